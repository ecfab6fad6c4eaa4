// engine.cpp: the case stated to the engine stand-in, and the engine's own
// routine for a stream of a block going back from x.
#include "engine.hpp"

#include <cstring>
#include <stdexcept>

#include "u3host_problem.hpp"
#include "u3util.h"

namespace u3run {

namespace {

// The engine takes the stream from x as the library would without the block:
// the same transfer and flash, through the library's own routine.
void x2plx_of_block(const std::int64_t desc[16], double svec[], const std::int64_t *nsubst,
                    const std::int64_t subpos[], const std::int64_t subtype[], const double x[],
                    const std::int64_t *flopt, std::int64_t *, std::int64_t *, std::int64_t *) {
  // The descriptor is const, so words 8 and 9 are cleared in a copy; the caller's stays as it was.
  // The three unnamed trailing arguments are left unwritten.
  std::int64_t d[16];
  std::memcpy(d, desc, sizeof d);
  d[8] = d[9] = 0;
  U3_MSTRM_X2PLX(d, svec, nsubst, subpos, subtype, x, flopt);
}

// Two words per id, id k at words 2k and 2k + 1, padded with blanks. An empty group still gets two
// blank words, so its data pointer has something to point at.
std::vector<std::int64_t> id_words(const std::vector<std::string> &ids) {
  std::vector<std::int64_t> w(2 * (ids.empty() ? 1 : ids.size()), u3host::kBlankWord);
  for (std::size_t k = 0; k < ids.size(); ++k) u3host::pack_text(ids[k], &w[2 * k], 2);
  return w;
}

std::int64_t index_of(const Case &c, const std::string &id) {
  for (std::size_t k = 0; k < c.components.size(); ++k)
    if (c.components[k].id == id) return static_cast<std::int64_t>(k + 1);
  throw std::invalid_argument("'" + id + "' is not a component of the case");
}

std::int64_t stream_number(const std::string &id) {
  const auto w = u3host::packed_text(id, 2);
  return DMS_FISTRM(w.data());
}

}  // namespace

// The cast drops the function's type, so the compiler cannot check it: the parameter list of
// x2plx_of_block must stay as the library calls it.
void register_engine_routines() {
  u3host::register_function("XKUSER3", "U3_MSTRM_X2PLX_2",
                            reinterpret_cast<void *>(&x2plx_of_block));
}

// The order matters: the reset comes before anything is stated, the streams are added before the
// block that names them, and the vectors are read back last, once the id lists and lsvec they are
// sized by are set.
Plant state_case(const Case &c) {
  u3host::reset();
  std::vector<u3host::ComponentSpec> comps;
  for (const auto &k : c.components) comps.push_back({k.id, k.data, k.given});
  u3host::set_problem_components(comps);
  Plant p;
  p.ncomp = static_cast<std::int64_t>(c.components.size());
  p.lsvec = u3host::lsvec();
  auto add = [&](const MaterialStream &s) {
    u3host::MaterialState st;
    st.flows.assign(static_cast<std::size_t>(p.ncomp), 0.0);
    // Flows are placed by component index, not by their order in the case; a component the stream
    // does not list stays at 0, and an unknown id throws.
    for (const auto &[id, v] : s.flows)
      st.flows[static_cast<std::size_t>(index_of(c, id) - 1)] += v;
    st.t = s.t;
    st.p = s.p;
    u3host::add_material_stream(s.id, st);
  };
  for (const auto &s : c.inlets) {
    add(s);
    p.min.push_back(s.id);
  }
  for (const auto &s : c.outlets) {
    add(s);
    p.mout.push_back(s.id);
  }
  for (const auto &q : c.info) {
    u3host::add_info_stream(q.id, q.work ? u3host::StreamClass::work : u3host::StreamClass::heat,
                            q.value);
    (q.outlet ? p.qout : p.qin).push_back(q.id);
  }
  // The block's ports list the material streams first and the information streams after them, on
  // both sides: inlets S1, S2 and heat Q1 give S1, S2, Q1.
  std::vector<std::string> ins = p.min, outs = p.mout;
  ins.insert(ins.end(), p.qin.begin(), p.qin.end());
  outs.insert(outs.end(), p.qout.begin(), p.qout.end());
  u3host::add_block(c.block_id, ins, outs, c.options.kdiag);
  u3host::set_diag(c.options.kdiag, c.options.kdiag);
  // With no components named for the block, no group is made and the id is the text MISSING;
  // otherwise the group holds 1-based indices into the case's list.
  if (c.block_components.empty()) {
    p.cgid = u3host::packed_text("MISSING", 2);
  } else {
    std::vector<std::int64_t> entries;
    for (const auto &id : c.block_components) entries.push_back(index_of(c, id));
    u3host::add_group("U3RUNGRP", entries);
    p.cgid = u3host::packed_text("U3RUNGRP", 2);
  }
  p.ids_min = id_words(p.min);
  p.ids_qin = id_words(p.qin);
  p.ids_mout = id_words(p.mout);
  p.ids_qout = id_words(p.qout);
  read_streams(p);
  register_engine_routines();
  return p;
}

void read_streams(Plant &p) {
  auto material = [&](const std::vector<std::string> &ids, std::vector<double> &sv) {
    // Streams lie end to end, lsvec words each: with lsvec 12, stream k = 1 fills words 12 to 23.
    // An empty group keeps room for one zeroed stream.
    sv.assign(static_cast<std::size_t>(p.lsvec) * (ids.empty() ? 1 : ids.size()), 0.0);
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const auto v = u3host::stream_data(stream_number(ids[k]));
      // At most lsvec words are taken, so a longer vector cannot run into the next stream's part;
      // a shorter one leaves zeros behind it.
      std::copy(
          v.begin(),
          v.begin() + std::min<std::ptrdiff_t>(p.lsvec, static_cast<std::ptrdiff_t>(v.size())),
          sv.begin() + static_cast<std::ptrdiff_t>(k) * p.lsvec);
    }
  };
  auto info = [&](const std::vector<std::string> &ids, std::vector<double> &qv) {
    qv.assign(ids.empty() ? 1 : ids.size(), 0.0);
    for (std::size_t k = 0; k < ids.size(); ++k)
      qv[k] = u3host::stream_data(stream_number(ids[k]))[0];
  };
  material(p.min, p.svmin);
  material(p.mout, p.svmout);
  info(p.qin, p.qvin);
  info(p.qout, p.qvout);
}

// The reverse of read_streams, with the same layout: each vector must still hold lsvec words per
// material id and one per information id, in the order of the ids.
void write_streams(const Plant &p) {
  auto material = [&](const std::vector<std::string> &ids, const std::vector<double> &sv) {
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const auto b = sv.begin() + static_cast<std::ptrdiff_t>(k) * p.lsvec;
      u3host::set_stream_data(stream_number(ids[k]), std::vector<double>(b, b + p.lsvec));
    }
  };
  auto info = [&](const std::vector<std::string> &ids, const std::vector<double> &qv) {
    // The loop runs over the ids, not the values, so the spare word of an empty group is never
    // written to the engine.
    for (std::size_t k = 0; k < ids.size(); ++k)
      u3host::set_stream_data(stream_number(ids[k]), {qv[k]});
  };
  material(p.min, p.svmin);
  material(p.mout, p.svmout);
  info(p.qin, p.qvin);
  info(p.qout, p.qvout);
}

}  // namespace u3run
