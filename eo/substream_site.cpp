// substream_site.cpp: a substream transfer's place found and checked, and
// the messages of the substream transfers.
#include "substream_site.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "base/message.hpp"
#include "count.hpp"

namespace u3::eo {

namespace {

// The severe message for a basis that is neither 1 nor 2.
void unknown_basis(const Substream &s, Direction d) {
  const std::string head = "DATA FOR STREAM " + std::string(rtrim(stream_id(s.stream))) +
                           " OF BLOCK " + std::string(rtrim(block_id(s.block)));
  const fint kdiag = block_kdiag(s.block);
  if (d == Direction::to_vector) {
    const std::string l1 = head + " CANNOT BE COPIED FROM PLEX";
    signal(Severity::severe, kdiag, "U3_MSTRM_P2X", 1,
           {l1, "TO VARIABLE VECTOR BECAUSE THE EQUATION-ORIENTED REPRESENTATION OF",
            "THE STREAM HAS AN UNKNOWN COMPOSITION BASIS."});
  } else {
    const std::string l1 = head + " CANNOT BE COPIED FROM";
    signal(Severity::severe, kdiag, "U3_MSTRM_X2P", 1,
           {l1, "VARIABLE VECTOR TO PLEX BECAUSE THE EQUATION-ORIENTED REPRESENTATION",
            "OF THE STREAM HAS AN UNKNOWN COMPOSITION BASIS."});
  }
}

// The plex indices of word 1 of the stream's bead and of its data, 0 when
// the engine has no such stream.
std::array<fint, 2> locate_stream(fint stream) {
  fint lid = 0, ldat = 0;
  SHS_LOCATS(&stream, &lid, &ldat);
  return {lid > 0 ? lid : 0, ldat > 0 ? ldat : 0};
}

}  // namespace

Places check_places(const fint *imap, fint ncomp, fint &carried) {
  // The usual map carries every component in its order (IMAP(u) = u), or
  // numbers the carried ones in their order, each place one above the one
  // before: dense, and told by one reading of the map (the first by runs
  // of 32 places without a branch, given up at the first run that differs).
  constexpr fint kRun = 32;
  bool all_in_order = true;
  for (fint u = 0; all_in_order && u < ncomp; u += kRun) {
    const fint end = ncomp - u < kRun ? ncomp : u + kRun;
    std::uint64_t off = 0;
    for (fint v = u; v < end; ++v) off |= static_cast<std::uint64_t>(imap[v] ^ (v + 1));
    all_in_order = off == 0;
  }
  if (all_in_order) {
    carried = ncomp > 0 ? ncomp : 0;
    return Places::dense;
  }
  carried = 0;
  fint u = 0;
  for (; u < ncomp; ++u) {
    const fint j = imap[u];
    if (j <= 0) continue;
    if (j != carried + 1) break;
    ++carried;
  }
  if (u >= ncomp) return Places::dense;

  // Any other map: the places seen, a byte each (a bit each would make
  // every mark wait for the one before in the same word), for one window of
  // kWindow places at a time.  The first window (maps of up to kWindow
  // components, every realistic one) is marked in the reading of the map
  // that counts its places, each further one in a reading of its own.
  // Nothing is allocated.
  constexpr fint kWindow = 8192;
  std::array<unsigned char, kWindow> seen;
  auto clear = [&seen](fint places) { std::fill_n(seen.begin(), places, 0); };
  // Place LO + 1 + K of the window from LO marked; 1 when it was already.
  auto mark = [&seen](std::uint64_t k) {
    const std::uint64_t again = seen[k];
    seen[k] = 1;
    return again;
  };
  // A place above NCOMP lies beyond the carried ones, whatever else the map
  // holds, and is left unmarked.
  const fint first = ncomp < kWindow ? ncomp : kWindow;
  clear(first);
  carried = 0;
  fint top = 0;
  std::uint64_t again = 0;
  for (u = 0; u < ncomp; ++u) {
    const fint j = imap[u];
    if (j <= 0) continue;
    ++carried;
    top = j > top ? j : top;
    const auto k = static_cast<std::uint64_t>(j - 1);
    if (k < static_cast<std::uint64_t>(first)) again |= mark(k);
  }
  if (top > carried) return Places::beyond;
  // Every place now lies in 1..TOP, TOP <= NCOMP.
  for (fint lo = kWindow; lo < top && again == 0; lo += kWindow) {
    const fint width = top - lo < kWindow ? top - lo : kWindow;
    clear(width);
    for (u = 0; u < ncomp; ++u) {
      const fint j = imap[u];
      if (j <= lo) continue;
      const auto k = static_cast<std::uint64_t>(j - 1 - lo);
      if (k < static_cast<std::uint64_t>(width)) again |= mark(k);
    }
  }
  return again != 0 ? Places::repeated : Places::dense;
}

std::string_view inconsistency_tag(Direction d) {
  return d == Direction::to_vector ? "!! u3_mstrm_p2x: " : "!! u3_mstrm_x2p: ";
}

std::string stream_id(fint stream) {
  const fint lid = locate_stream(stream)[0];
  if (lid == 0) return std::string(8, ' ');
  const fint w[2] = {IB(lid + 5), IB(lid + 6)};
  return name8(w);
}

std::string block_id(fint block) {
  char id[8];
  const fint n = sizeof id;
  PDF_BLK_ID(&block, id, &n, n);
  return std::string(id, sizeof id);
}

fint block_kdiag(fint block) {
  fint kdiag = 0;
  PDFBLK_INQ_KDIAG(&block, &kdiag);
  return kdiag;
}

fint relocate_substream(fint stream, fint subpos) {
  const fint ldat = locate_stream(stream)[1];
  return ldat > 0 ? ldat + subpos - 1 : 0;
}

Site find_substream(const Substream &s, Direction d) {
  Site site;
  if (s.basis != kFlowBasis && s.basis != kFractionBasis) {
    unknown_basis(s, d);
    return site;
  }
  const std::string_view tag = inconsistency_tag(d);
  if (s.isub < 1) {
    inconsistency({tag, "invalid substream index"});
    return site;
  }
  const fint ldat = locate_stream(s.stream)[1];
  if (ldat == 0) {
    inconsistency({tag, "stream not found"});
    return site;
  }
  site.subpos = s.subpos[s.isub - 1];
  // The substream's last word, NCOMP + 9, within reach of the plex's indices.
  site.nwords = count_add(site.subpos, count_add(nonneg(s.ncomp), 8));
  if (site.subpos < 1 || count_add(ldat, site.nwords) == kNoFit) {
    inconsistency({tag, "invalid substream position"});
    return site;
  }
  // Places beyond the number of carried components would reach past the
  // stream's variables in the vector; a place given twice would have one
  // component's value written over another's and leave a place unwritten.
  switch (check_places(s.imap, s.ncomp, site.carried)) {
    case Places::dense:
      break;
    case Places::beyond:
      inconsistency({tag, "component map places a component beyond the carried ones"});
      return site;
    case Places::repeated:
      inconsistency({tag, "component map places two components at the same place"});
      return site;
  }
  site.first = ldat + site.subpos - 1;
  site.ok = true;
  return site;
}

void warn_uncarried_flow(fint kdiag, std::string_view sid, std::string_view blkid,
                         std::string_view cid) {
  const std::string comp(rtrim(cid));
  const std::string l1 = "IN STREAM " + std::string(rtrim(sid)) + " OF BLOCK " +
                         std::string(rtrim(blkid)) + ", THE FLOW OF COMPONENT " + comp;
  const std::string l2 = "IS NOT ZERO EVEN THOUGH " + comp + " IS NOT A NON-ZERO COMPONENT.";
  signal(Severity::warning, kdiag, "U3_MSTRM_HAS_ZCFLOW", 1, {l1, l2});
}

}  // namespace u3::eo
