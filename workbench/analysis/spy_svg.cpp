// spy_svg.cpp: spy_svg, the SVG spy plot of the analytic and the numerical patterns.
//
// The marks live in a nested <svg> whose viewBox is the matrix itself (one unit a row or a
// column), so that a mark is a <rect> with four short integer attributes whatever the plot's
// size; its colour comes from its group. Frame, axis labels and legend are in the outer
// picture's units (pixels at the natural size).
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "analysis.hpp"
#include "internal.hpp"

namespace u3run {

namespace {

constexpr double kPlot = 600;  // the longer side of the plot, in pixels
constexpr double kLeft = 70, kTop = 50, kRight = 20, kBottom = 90;

// Length of the valid UTF-8 sequence at s[k] that is an XML character, or 0.
std::size_t xml_char_length(std::string_view s, std::size_t k) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(k);
  if (c < 0x80) return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
  if (n == 0 || k + n > s.size() || b(k + 1) < lo || b(k + 1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (b(k + i) < 0x80 || b(k + i) > 0xBF) return 0;
  // U+FFFE and U+FFFF are no XML characters.
  if (n == 3 && c == 0xEF && b(k + 1) == 0xBF && b(k + 2) >= 0xBE) return 0;
  return n;
}

// Text as XML character data or attribute value: the five markup characters as entities, and
// a '?' for each byte that is no XML character (a control character, broken UTF-8).
void append_escaped(std::string &out, std::string_view s) {
  for (std::size_t k = 0; k < s.size();) {
    switch (s[k]) {
      case '&':
        out += "&amp;";
        ++k;
        continue;
      case '<':
        out += "&lt;";
        ++k;
        continue;
      case '>':
        out += "&gt;";
        ++k;
        continue;
      case '"':
        out += "&quot;";
        ++k;
        continue;
      case '\'':
        out += "&apos;";
        ++k;
        continue;
      default: break;
    }
    const std::size_t n = xml_char_length(s, k);
    if (n == 0) {
      out += '?';
      ++k;
    } else {
      out.append(s, k, n);
      k += n;
    }
  }
}

std::string px(double v) {
  char b[32];
  const int n = std::snprintf(b, sizeof b, "%.1f", v);
  return std::string(b, static_cast<std::size_t>(n));
}

struct Kind {
  const char *id, *colour, *label;
};
constexpr Kind kKinds[3] = {{"both", "#0072b2", "in both patterns"},
                            {"only-analytic", "#e69f00", "only in the analytic pattern"},
                            {"only-numeric", "#cc3311", "only in the numerical pattern"}};

}  // namespace

std::string spy_svg(const Entries &analytic, const Entries &numeric, const Names &names,
                    const std::string &caption) {
  const std::int64_t nrows = std::max(analytic.nrows, numeric.nrows);
  const std::int64_t ncols = std::max(analytic.ncols, numeric.ncols);
  const detail::Compressed a =
      detail::compress(analytic, true, "the analytic pattern", nrows, ncols);
  const detail::Compressed n =
      detail::compress(numeric, true, "the numerical pattern", nrows, ncols);

  // Geometry: the matrix keeps its aspect; a mark is at least about 1.5 pixels wide.
  const std::int64_t extent = std::max<std::int64_t>({nrows, ncols, 1});
  const double scale = kPlot / static_cast<double>(extent);
  const double w = static_cast<double>(std::max<std::int64_t>(ncols, 1)) * scale;
  const double h = static_cast<double>(std::max<std::int64_t>(nrows, 1)) * scale;
  const std::string mark = std::to_string(std::max<std::int64_t>(1, (extent + 399) / 400));
  const double tw = kLeft + std::max(w, 380.0) + kRight,
               th = kTop + h + kBottom + (caption.empty() ? 0 : 24);

  // The three groups' marks, written in one merge.
  std::string groups[3];
  std::int64_t counts[3] = {0, 0, 0};
  detail::merge_rows(a, n, [&](std::int64_t i, std::int64_t j, std::int64_t ka, std::int64_t kn) {
    const int g = ka >= 0 && kn >= 0 ? 0 : (ka >= 0 ? 1 : 2);
    std::string &s = groups[g];
    s += "<rect x=\"";
    s += std::to_string(j);
    s += "\" y=\"";
    s += std::to_string(i);
    s += "\" width=\"" + mark + "\" height=\"" + mark + "\"><title>";
    append_escaped(s, detail::equation_name(names, i + 1));
    s += " / ";
    append_escaped(s, detail::variable_name(names, j + 1));
    s += "</title></rect>\n";
    ++counts[g];
  });

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(tw) + "\" height=\"" + px(th) +
         "\" viewBox=\"0 0 " + px(tw) + " " + px(th) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<title>Sparsity patterns: " + std::to_string(nrows) + " equations x " +
         std::to_string(ncols) + " variables</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += "<text x=\"" + px(kLeft) +
         "\" y=\"20\" font-size=\"14\">Jacobian pattern: analytic against numerical</text>\n";
  svg += "<text x=\"" + px(kLeft) + "\" y=\"" + px(kTop - 8) + "\">variables 1 to " +
         std::to_string(ncols) + " &#8594;</text>\n";
  svg += "<text transform=\"translate(" + px(kLeft - 22) + " " + px(kTop) +
         ") rotate(90)\">equations 1 to " + std::to_string(nrows) + " &#8594;</text>\n";
  svg += "<rect x=\"" + px(kLeft) + "\" y=\"" + px(kTop) + "\" width=\"" + px(w) + "\" height=\"" +
         px(h) + "\" fill=\"none\" stroke=\"#999999\"/>\n";
  svg += "<svg x=\"" + px(kLeft) + "\" y=\"" + px(kTop) + "\" width=\"" + px(w) + "\" height=\"" +
         px(h) + "\" viewBox=\"0 0 " + std::to_string(std::max<std::int64_t>(ncols, 1)) + " " +
         std::to_string(std::max<std::int64_t>(nrows, 1)) + "\" preserveAspectRatio=\"none\">\n";
  for (int g = 0; g < 3; ++g) {
    svg += "<g id=\"" + std::string(kKinds[g].id) + "\" fill=\"" + kKinds[g].colour + "\">\n";
    svg += groups[g];
    svg += "</g>\n";
  }
  svg += "</svg>\n";

  // The legend: a swatch, what it means and how many entries.
  double y = kTop + h + 25;
  svg += "<g id=\"legend\">\n";
  for (int g = 0; g < 3; ++g, y += 20) {
    svg += "<rect x=\"" + px(kLeft) + "\" y=\"" + px(y - 10) +
           "\" width=\"12\" height=\"12\" fill=\"" + kKinds[g].colour + "\"/>";
    svg += "<text x=\"" + px(kLeft + 20) + "\" y=\"" + px(y) + "\">" + kKinds[g].label + " (" +
           std::to_string(counts[g]) + ")</text>\n";
  }
  svg += "</g>\n";
  if (!caption.empty()) {
    svg += "<text id=\"caption\" x=\"" + px(kLeft) + "\" y=\"" + px(y + 8) + "\" fill=\"#cc3311\">";
    append_escaped(svg, caption);
    svg += "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace u3run
