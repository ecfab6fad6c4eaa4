// Bad inputs for the EO layer (eo/): list accessors, permutations, equation attribute words,
// substream, information-stream and polymer-attribute transfers.
// One row of the table each (tests/support/bad_inputs.hpp): what is given, and what
// the routine must do with it; every row runs in a child process of its own.
#include "bad_inputs.hpp"

namespace u3test::bad_inputs {
namespace {

// Polymer data over the problem: segments MEOH and ETOH, a catalyst
// attribute CDS of 3 sites, a polymer attribute LSE of 2 sites of the 2
// segments.  Withdrawn (u3host::clear_polymer) before the row ends.
void polymer_problem() {
  u3host::PolymerSpec spec;
  spec.polymers = {"WATER"};
  spec.segments = {"MEOH", "ETOH"};
  spec.catalyst_attributes = {{"CDS", 3}};
  // The 4 counts values, not sites: 2 sites times 2 segments. A name that asks for site 3 of LSE
  // is therefore already outside the attribute.
  spec.polymer_attributes = {{"LSE", 4}};
  u3host::set_polymer(spec);
}

// U3_MSTRM_ATTR_P2X (TO_X) or _X2P of FEED in block B1 over variables named NAMES.
void attr_call(bool to_x, const std::vector<std::string> &names, double *values) {
  const std::int64_t list = u3host::make_variable_list(names);
  Words varidx;
  // VARIDX counts from 1, so three names give 1, 2, 3: each name of the list is asked for once, in
  // order.
  for (std::size_t i = 1; i <= names.size(); ++i) varidx.push_back(static_cast<std::int64_t>(i));
  const std::int64_t n = static_cast<std::int64_t>(names.size()), blk = 1;
  if (to_x)
    U3_MSTRM_ATTR_P2X(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, varidx.data(), values, &list);
  else
    U3_MSTRM_ATTR_X2P(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, varidx.data(), values, &list);
  // The list serves this one call; a row that needs the same list over several calls makes and
  // releases its own.
  u3host::release_object(list);
}

// One substream transfer of STREAM's data over IMAP (NCOMP its length),
// from word SUBPOS: through the plain entry, or with ISUB > 0 through the
// given-index entry (SUBPOS as its element ISUB, 1 elsewhere).
struct EoSub {
  // The members' order is that of the rows' braces: {problem.feed, 1, 2, {0, 2, 1}, 1} is the
  // stream, SUBPOS 1, basis 2, the map and ISUB 1. Basis 1 is the flow basis, 2 the fraction
  // basis. A new member put in between would shift the values of the existing rows.
  std::int64_t stream, subpos, basis;
  // Element i is the place of component i among the carried ones, 0 when it is not carried: {0, 2,
  // 1} carries components 2 and 3, in exchanged places.
  Words imap;
  // ISUB 0 selects the plain entry, so a bad ISUB of 0 cannot be given to the given-index entry
  // through this struct.
  std::int64_t isub = 0, type = 1, block = 1;
  Words starts() const {
    // At least one element, so that an ISUB below 1 still has an array behind it. ISUB 3 with
    // SUBPOS 7 gives {1, 1, 7}.
    Words v(static_cast<std::size_t>(std::max<std::int64_t>(isub, 1)), 1);
    if (isub > 0) v[static_cast<std::size_t>(isub - 1)] = subpos;
    return v;
  }
};
void eo_p2x(const EoSub &c, double *x, std::int64_t *nfrac, const std::int64_t *imap = nullptr) {
  const std::int64_t ncomp = static_cast<std::int64_t>(c.imap.size()), nsubst = 1;
  // A map given by the caller replaces only the address. NCOMP is still the length of C's own map,
  // so the other map must hold as many words.
  if (imap == nullptr) imap = c.imap.data();
  if (c.isub == 0) {
    U3_MSTRM_P2X(&c.block, &c.stream, &nsubst, &c.subpos, &c.type, &c.basis, &ncomp, nfrac, imap,
                 x);
    return;
  }
  // The type is repeated over the whole length of STARTS, so that the element chosen by ISUB finds
  // C's type beside its start.
  const Words starts = c.starts(), types(starts.size(), c.type);
  U3_MSTRM_P2X_GIVENSUBSIDX(&c.block, &c.stream, &nsubst, starts.data(), types.data(), &c.basis,
                            &ncomp, nfrac, imap, x, &c.isub);
}
void eo_x2p(const EoSub &c, const double *x) {
  // NFRAC is a local here and is not handed back: the rows judge this direction by the stream's
  // data.
  const std::int64_t ncomp = static_cast<std::int64_t>(c.imap.size()), nsubst = 1, nfrac = 0;
  if (c.isub == 0) {
    U3_MSTRM_X2P(&c.block, &c.stream, &nsubst, &c.subpos, &c.type, &c.basis, &ncomp, &nfrac,
                 c.imap.data(), x);
    return;
  }
  const Words starts = c.starts(), types(starts.size(), c.type);
  const std::int64_t ktpzero = 1;
  U3_MSTRM_X2P_GIVENSUBSIDX(&c.block, &c.stream, &nsubst, starts.data(), types.data(), &c.basis,
                            &ncomp, &nfrac, c.imap.data(), x, &c.isub, &ktpzero);
}

// Each call of EO_P2X and EO_X2P with C: a '!! ' line, and nothing moved:
// neither X (guards included) nor NFRAC nor any stream's data.
void eo_refused(Probe &p, const EoSub &c, const std::string &who) {
  // Taken before the first call and compared after the second, so a store into a stream by P2X is
  // caught as well as one by X2P.
  const StreamImage feed = image(problem.feed), prod = image(problem.prod), q1 = image(problem.q1);
  Guarded<double> x(12, -7.0);
  std::int64_t nfrac = -7;
  // The row's output accumulates; the mark limits the search to what this one call prints. It is
  // set again before X2P, so that P2X's line cannot count for both.
  std::size_t mark = p.out().size();
  eo_p2x(c, x.data(), &nfrac);
  p.check(p.inconsistency_since(mark), who + ", P2X: no '!! ' line");
  p.check(x.untouched() && nfrac == -7, who + ", P2X: X or NFRAC written");
  // Nonzero values to store, so that a transfer that went ahead would show in FEED's image.
  Guarded<double> xin({0.5, 1.0, 0.5, 2.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25});
  mark = p.out().size();
  eo_x2p(c, xin.data());
  p.check(p.inconsistency_since(mark), who + ", X2P: no '!! ' line");
  p.check(image(problem.feed) == feed && image(problem.prod) == prod && image(problem.q1) == q1,
          who + ", X2P: a stream's data changed");
  // The list of messages covers the whole row up to here, not this call alone. A row that has
  // already caused a message cannot use this function.
  p.check(u3host::printed().empty(), who + ": a message");
}

// The bodies capture nothing and work on PROBLEM and the engine's state. Since a row has its
// process to itself, stress mode and the history capture are left on at its end.
const Rows kRows = {
    // ---- EO list accessors ------------------------------------------------------------------
    {"JAC_IndicesLcopyNotALogical",
     "RTOJAC_LBIRN and RTOJAC_LBICN of a Jacobian stored without offsets, LCOPY 2, -2, 3, "
     "the smallest and the largest INTEGER",
     "bit 0 alone asks for a copy; LCOPY comes back -1 or 0 exactly; in place the framework's "
     "own vector, a copy holds the same indices",
     [](Probe &p) {
       const std::int64_t jac = u3host::make_jacobian(3);
       // Rows 2, 1 and columns 1, 3: the two vectors differ in both entries, so one given for the
       // other, or indices shifted by one, would be seen.
       u3host::set_entries(jac, {{2, 1}, {1, 3}, {1.0, 2.0}});
       // The loop holds the routine's address; comparing it below picks the vector and the indices
       // to expect.
       for (auto *call : {RTOJAC_LBIRN, RTOJAC_LBICN})
         for (const std::int64_t given : {2LL, -2LL, 3LL, LLONG_MIN, LLONG_MAX}) {
           const std::string what = "LCOPY " + std::to_string(given);
           std::int64_t lb = 0, lcopy = given;
           call(&jac, &lb, &lcopy);
           // 2, -2 and LLONG_MIN are even, so they ask for no copy although they are not zero; 3
           // and LLONG_MAX are odd and ask for one.
           const bool copy = (given & 1) != 0;
           p.check(lcopy == (copy ? -1 : 0), what + " came back " + std::to_string(lcopy));
           // The framework's pointer turned into a plex index, the same kind of number as LB, so
           // that the two can be compared.
           const std::int64_t own = rto_iptr2plex_c(call == RTOJAC_LBIRN ? rtojac_rowptr(jac) : rtojac_colptr(jac));
           p.check(copy ? lb != own : lb == own, what + ": LB");
           const Words want = call == RTOJAC_LBIRN ? Words{2, 1} : Words{1, 3};
           // LB is tested first: the words are read at ib0() + LB, which has a meaning only for a
           // positive index.
           p.check(lb > 0 && Words(ib0() + lb, ib0() + lb + 2) == want, what + ": indices");
           // Only the copy belongs to the caller. In place, LB is the Jacobian's own vector, which
           // goes with the Jacobian below.
           if (copy) RTO_IFREE(&lb);
         }
       u3host::release_object(jac);
     }},
    // ---- EO permutations and equation attribute words ---------------------------------------
    {"PERM_CreateWithNegativeCount",
     "ZQ_U3PERM_VAR_CREATE and ZQ_U3PERM_EQN_CREATE with N -5 (the record's words N + 1 and "
     "N + 2 would lie before it)",
     "a record of no items (3, 0, 0) and NC 0; nothing read from the attribute words",
     [](Probe &p) {
       Guarded<std::int64_t> attr(1, 1);
       const std::int64_t n = -5;
       for (int eqn = 0; eqn < 2; ++eqn) {
         // Set to -9 so that an output the routine leaves alone is told from a 0 it has written.
         std::int64_t lperm = -9, nc = -9;
         if (eqn)
           ZQ_U3PERM_EQN_CREATE(attr.data(), &n, &lperm, &nc);
         else
           ZQ_U3PERM_VAR_CREATE(attr.data(), &n, &lperm, &nc);
         p.check(lperm > 0 && nc == 0, "LPERM " + std::to_string(lperm) + ", NC " +
                                           std::to_string(nc));
         // Without a record there is nothing to read or free; the failure is already noted, and
         // the other create still gets its turn.
         if (lperm <= 0) continue;
         // The first word is the record's length: 3 for a record without items, whose other two
         // words are 0.
         p.check(Words(ib0() + lperm, ib0() + lperm + 3) == Words({3, 0, 0}), "not (3, 0, 0)");
         RTO_IFREE(&lperm);
       }
       p.check(attr.untouched(), "the attribute word was written");
     }},
    {"PERM_RefusedRecordHandedOn",
     "ZQ_U3PERM_JAC_COPY_APPLY_ROW and _COL, and ZQ_U3PERM_COMP2UNCOMP, given the record "
     "index 0 that a refused create leaves",
     "NEWIDX 0 with nothing allocated; compressed to full 0 with its three lines (nxc 0); "
     "plex word 0 neither read as a record nor written",
     [](Probe &p) {
       std::int64_t lperm = 0, nc = 0;
       const std::int64_t zero = 0;
       const Words none;
       // The next allocation is refused. A create with N 0 still asks for a record, as the row
       // above shows, so this gives the index 0 the row needs.
       u3host::fail_allocation_at(1);
       ZQ_U3PERM_VAR_CREATE(none.data(), &zero, &lperm, &nc);
       // Ended at once, so that the calls below would get an array if they asked for one, and the
       // count would tell.
       u3host::fail_allocation_at(0);
       p.check(lperm == 0, "LPERM " + std::to_string(lperm));
       // Word 0 is kept to be put back at the end, and the allocation count is noted to show that
       // the refusals below come before any request.
       const std::int64_t word0 = ib0()[0], asked = u3host::allocation_count();
       ib0()[0] = 5;  // read as a record's length, it would lead elsewhere
       Guarded<std::int64_t> idx(3, 1);
       std::int64_t newidx = -9;
       ZQ_U3PERM_JAC_COPY_APPLY_ROW(&lperm, &lperm, idx.data(), &newidx);
       p.check(newidx == 0, "row NEWIDX " + std::to_string(newidx));
       // Set again, or the 0 left by the row call would pass for the column call's answer.
       newidx = -9;
       ZQ_U3PERM_JAC_COPY_APPLY_COL(&lperm, &lperm, idx.data(), &newidx);
       p.check(newidx == 0, "column NEWIDX " + std::to_string(newidx));
       p.check(u3host::allocation_count() == asked, "the engine was asked for an array");
       const std::size_t mark = p.out().size();
       const std::int64_t one = 1;
       // With index 0 the compressed problem counts as empty, so even the first position, 1, is
       // out of bounds.
       p.check(ZQ_U3PERM_COMP2UNCOMP(&lperm, &one) == 0, "not 0");
       p.check(p.out().substr(mark) ==
                   "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = 1\n  nxc = 0\n",
               "lines: " + p.out().substr(mark));
       p.check(ib0()[0] == 5 && idx.untouched(), "written");
       ib0()[0] = word0;
     }},
    {"RPMT_MathTypeBeyond32Bits",
     "U3RPMT with the math types 2^32 + 3 and -2^32 (3 and 0 once cut to 32 bits)",
     "both refused with their message on the history device; the word unchanged",
     [](Probe &p) {
       // These messages go to the history device and not to the printed output, so the capture has
       // to start before the first call.
       u3host::capture_history();
       const std::int64_t types[] = {(std::int64_t{1} << 32) + 3, -(std::int64_t{1} << 32)};
       for (const std::int64_t mt : types) {
         // The type lies above bit 0: 5 shifted left by one is 0x0a. Starting from 5, a stored 3
         // or 0 would change the word.
         std::int64_t w = 0x0a;  // math type 5
         U3RPMT(&w, &mt);
         p.check(w == 0x0a, "stored: " + std::to_string(w));
       }
       // The messages must show the values uncut, which also proves that the range was tested on
       // all 64 bits.
       p.check(u3host::history_text() ==
                   "!! u3rpmt_c: math type is out of range. 4294967299\n"
                   "!! u3rpmt_c: math type is out of range. -4294967296\n",
               "history: " + u3host::history_text());
     }},
    {"SET_PRECON_ValuesBeyondTheirFields",
     "U3R_SET_PRECON1 and U3R_SET_PRECON2 with specification 2^32 and connection 12 on a word "
     "of all ones (the fields are 4 and 3 bits wide)",
     "every bit outside the precondition's two fields unchanged",
     [](Probe &p) {
       const std::int64_t spec = std::int64_t{1} << 32, conn = 12;
       // All bits are set, so a bit cleared outside the two fields shows as a 0.
       std::int64_t w1 = -1, w2 = -1;
       U3R_SET_PRECON1(&w1, &spec, &conn);
       U3R_SET_PRECON2(&w2, &spec, &conn);
       // Precondition 1 has bits 6 to 9 and 14 to 16, precondition 2 has bits 10 to 13 and 17 to
       // 19. The fields lie side by side: connection 12 needs four bits, and its highest, shifted
       // by 14, would fall on bit 17, in the other precondition's field.
       const std::uint64_t f1 = 0xfull << 6 | 0x7ull << 14, f2 = 0xfull << 10 | 0x7ull << 17;
       // Setting the field bits again hides whatever was stored in them; a 0 that remains lies
       // outside.
       p.check((static_cast<std::uint64_t>(w1) | f1) == ~0ull, "precondition 1 spilled");
       p.check((static_cast<std::uint64_t>(w2) | f2) == ~0ull, "precondition 2 spilled");
     }},
    // ---- substream transfers ----------------------------------------------------------------
    {"P2X_VectorInStreamStorageUnderStress",
     "U3_MSTRM_P2X in the flow basis whose X is the spare words 12-15 of FEED's own data, "
     "over a substream of two components at word 1 whose first component flows but is not "
     "carried (a warning within the walk), under stress",
     "FEED's words 12-15 as X from a copy outside the plex; the rest of FEED as it was",
     [](Probe &p) {
       // The warning for the uncarried component then moves the plex in mid-transfer, so that an
       // address of FEED's data or of X taken before it is stale after it.
       stress();
       // With two components, words 1 and 2 are the flows and word 3 is their total, 0.3 + 0.5 =
       // 0.8. The last four words are the spare ones that serve as X.
       u3host::set_stream_data(problem.feed, {0.3, 0.5, 0.8, 300.0, 2.0e5, -1.0e6, 5.5, 6.5,
                                              7.5, 500.0, 25.0, 0.0, 0.0, 0.0, 0.0});
       const EoSub c{problem.feed, 1, 1, {0, 1}};
       Reals want(4, 0.0);
       std::int64_t nfrac = -7;
       eo_p2x(c, want.data(), &nfrac);
       // The flow of component 2, then the total 0.8, which still includes the uncarried 0.3, then
       // the enthalpy as word 6 times word 11, -1.0e6 * 25.0 = -2.5e7, then the pressure.
       p.check(want == Reals({0.5, 0.8, -2.5e7, 2.0e5}), "the copy outside the plex is wrong");
       Reals data = u3host::stream_data(problem.feed);
       std::copy(want.begin(), want.end(), data.begin() + 11);
       // The address is asked for only now, since the first call's warning may have moved FEED's
       // data. Offset 11 is word 12.
       eo_p2x(c, stored(problem.feed) + 11, &nfrac);
       p.check(u3host::stream_data(problem.feed) == data, "FEED's data differ");
       p.check(u3host::printed().size() == 2, "not one warning a call");
     }},
    {"P2X_MapInPlexBeadUnderStress",
     "U3_MSTRM_P2X_GIVENSUBSIDX in the fraction basis whose IMAP lies in a bead of the plex, "
     "with flow in an uncarried component before two carried ones, under stress",
     "X as with the map outside the plex",
     [](Probe &p) {
       stress();
       // Component 1 has flow but no place; component 2 goes to place 2 and component 3 to place
       // 1. The exchange makes a map read wrongly after a move show in X.
       const EoSub c{problem.feed, 1, 2, {0, 2, 1}, 1};
       // Both are preset alike, so the elements that P2X leaves alone compare equal and a stray
       // write into either is seen.
       Reals want(8, -7.0), got(8, -7.0);
       std::int64_t nfrac = -7;
       eo_p2x(c, want.data(), &nfrac);
       // The same words as in C, now in a bead that the warning's move takes along; the routine
       // has to find them again.
       const PlexWords map(c.imap);
       eo_p2x(c, got.data(), &nfrac, map.at());
       p.check(nfrac == 2, "NFRAC " + std::to_string(nfrac));
       p.check(got == want, "X differs from the one with the map outside the plex");
     }},
    {"P2X_X2P_StreamNotFound",
     "the four substream transfers given stream numbers 0, -3 and 9999",
     "a '!! ' line each, nothing moved",
     [](Probe &p) {
       // Three numbers through two entries in both directions: 12 calls, each checked for its own
       // line.
       for (std::int64_t s : {0, -3, 9999})
         for (std::int64_t isub : {0, 1})
           eo_refused(p, {s, 1, 2, {1, 2, 3}, isub}, "stream " + std::to_string(s));
     }},
    {"P2X_X2P_SubposOrIndexBelowOne",
     "the substream transfers with SUBPOS 0 and -4, and the given-index ones with ISUB 0 and -1",
     "a '!! ' line each, nothing read before the stream's data or SUBPOS, nothing moved",
     [](Probe &p) {
       for (std::int64_t pos : {0, -4})
         for (std::int64_t isub : {0, 1})
           eo_refused(p, {problem.feed, pos, 1, {1, 2, 3}, isub}, "SUBPOS " + std::to_string(pos));
       // Called directly, because EoSub would send ISUB 0 to the plain entry.
       for (std::int64_t isub : {0, -1}) {
         const std::int64_t ncomp = 3, nsubst = 1, basis = 1, block = 1, ktp = 1, type = 1;
         const Words imap = {1, 2, 3}, pos = {1};
         std::int64_t nfrac = -7;
         // One X is the output of P2X and the input of X2P, so a move in either direction shows:
         // in X itself, or as -7.0 in FEED's data.
         Guarded<double> x(12, -7.0);
         const StreamImage feed = image(problem.feed);
         const std::size_t mark = p.out().size();
         U3_MSTRM_P2X_GIVENSUBSIDX(&block, &problem.feed, &nsubst, pos.data(), &type, &basis,
                                   &ncomp, &nfrac, imap.data(), x.data(), &isub);
         U3_MSTRM_X2P_GIVENSUBSIDX(&block, &problem.feed, &nsubst, pos.data(), &type, &basis,
                                   &ncomp, &nfrac, imap.data(), x.data(), &isub, &ktp);
         p.check(p.inconsistency_since(mark), "ISUB " + std::to_string(isub) + ": no '!! ' line");
         p.check(x.untouched() && nfrac == -7 && image(problem.feed) == feed,
                 "ISUB " + std::to_string(isub) + ": something moved");
       }
     }},
    {"P2X_X2P_MapPlaceBeyondTheCarried",
     "the substream transfers over maps (3, 0, 0) and (1, 2, 4), which place a component "
     "beyond the number of carried ones",
     "a '!! ' line each, nothing written beyond the stream's variables, nothing moved",
     [](Probe &p) {
       // (3, 0, 0) carries one component but puts it at place 3; (1, 2, 4) carries three and puts
       // the last at place 4. The limit is the number of nonzero elements, not NCOMP, which is 3
       // in both.
       for (const Words &m : {Words{3, 0, 0}, Words{1, 2, 4}})
         for (std::int64_t basis : {1, 2})
           for (std::int64_t isub : {0, 1})
             eo_refused(p, {problem.feed, 1, basis, m, isub}, "basis " + std::to_string(basis));
     }},
    {"P2X_X2P_MapPlaceRepeated",
     "the substream transfers over maps (1, 1, 2), (1, 0, 1) and (2, 1, 2), which give one "
     "place to two components (P2X would write one's value over the other's and leave a "
     "place unwritten, X2P store one place's value for both)",
     "a '!! ' line each, nothing moved",
     [](Probe &p) {
       // Each place here is within the number of carried components, so a range test alone lets
       // these maps through: (1, 1, 2) carries three, uses places 1 and 2 and leaves place 3
       // without a value.
       for (const Words &m : {Words{1, 1, 2}, Words{1, 0, 1}, Words{2, 1, 2}})
         for (std::int64_t basis : {1, 2})
           for (std::int64_t isub : {0, 1})
             eo_refused(p, {problem.feed, 1, basis, m, isub}, "basis " + std::to_string(basis));
     }},
    {"X2P_MoreComponentsThanMolecularWeights",
     "U3_MSTRM_X2P over a substream of 4 components of type 1 (the engine has 3 molecular "
     "weights), then of type 3 (no weights read)",
     "type 1: a '!! ' line and nothing moved; type 3: the four flows stored",
     [](Probe &p) {
       const StreamImage feed = image(problem.feed);
       // Four flows, a total, the enthalpy and the pressure. The total of 9.0 is deliberately not
       // the sum of the flows.
       const Reals x = {0.5, 0.5, 0.5, 0.5, 9.0, -4.0e7, 3.0e5};
       EoSub c{problem.feed, 1, 1, {1, 2, 3, 4}};
       std::size_t mark = p.out().size();
       eo_x2p(c, x.data());
       p.check(p.inconsistency_since(mark), "type 1: no '!! ' line");
       p.check(image(problem.feed) == feed, "type 1: FEED changed");
       // Only the type changes, so the refusal above is due to the weights and not to the four
       // components as such.
       c.type = 3;
       mark = p.out().size();
       eo_x2p(c, x.data());
       const Reals d = u3host::stream_data(problem.feed);
       p.check(!p.inconsistency_since(mark), "type 3: a '!! ' line");
       // The fifth word is 2.0, the sum of the four stored flows, and not the 9.0 that X gives as
       // the total.
       p.check(Reals(d.begin(), d.begin() + 5) == Reals({0.5, 0.5, 0.5, 0.5, 2.0}),
               "type 3: the flows are not stored");
     }},
    {"P2X_X2P_UnknownBasisOfUnknownStreamAndBlock",
     "the substream transfers with basis 9 for stream 9999 and block 77, which the engine does "
     "not have",
     "the severe message of each direction with blank IDs, nothing moved",
     [](Probe &p) {
       const StreamImage feed = image(problem.feed);
       // The basis has to be refused with its message although the stream is unknown as well; a
       // '!! ' line for the stream alone would not satisfy the row.
       EoSub c{9999, 1, 9, {1, 2, 3}};
       c.block = 77;
       Guarded<double> x(12, -7.0);
       std::int64_t nfrac = -7;
       eo_p2x(c, x.data(), &nfrac);
       eo_x2p(c, x.data());
       const std::string t = printed_text();
       // Two blanks in a row after STREAM and after BLOCK: the IDs that could not be found take up
       // no room in the text.
       p.check(t.find("      DATA FOR STREAM  OF BLOCK  CANNOT BE COPIED FROM PLEX ") !=
                   std::string::npos,
               "no message of the plex-to-vector direction");
       // This text is also the beginning of the other direction's message, so it is the count of
       // two that shows a second one was printed.
       p.check(t.find("      DATA FOR STREAM  OF BLOCK  CANNOT BE COPIED FROM ") !=
                   std::string::npos && u3host::printed().size() == 2,
               "no message of the vector-to-plex direction");
       p.check(x.untouched() && nfrac == -7 && image(problem.feed) == feed, "something moved");
     }},
    {"COPY_TargetWithFewerVariables",
     "U3_MSTRM_COPY from a fraction-form stream of 7 variables at KF 1 onto a component-flow "
     "stream of 5 at KF 8, the last 5 of X's 12",
     "a '!! ' line, nothing written (not past X's end)",
     [](Probe &p) {
       Words from(kDesc, 0), to(kDesc, 0);
       // Word 0 is KF and word 10 the form, 1 for fractions and 0 for component flows. With two
       // components the fraction form has 5 + 2 = 7 variables and the flow form 2 + 3 = 5. Seven
       // values copied to position 8 would end at 14, beyond X's 12.
       from[0] = 1, from[1] = 3, from[6] = 2, from[10] = 1;
       to[0] = 8, to[1] = 3, to[6] = 2, to[10] = 0;
       Guarded<double> x(12, -7.0);
       Guarded<std::int64_t> vattr(12, 0);
       const std::size_t mark = p.out().size();
       U3_MSTRM_COPY(from.data(), to.data(), x.data(), vattr.data());
       p.check(p.inconsistency_since(mark), "no '!! ' line");
       p.check(x.untouched(), "X written");
     }},
    {"INFO_StreamsWithoutInformationValues",
     "U3_MSTRM_P2X_INFO and U3_MSTRM_X2P_INFO given FEED (material) and the numbers 0, -3, 9999",
     "X untouched, no stream's data changed",
     [](Probe &p) {
       const StreamImage feed = image(problem.feed), q1 = image(problem.q1);
       const std::int64_t idum = 0;
       // The explicit types give the braces a single element type, without which the loop over
       // them does not compile. FEED is the one number here that has a stream, but a material one.
       for (std::int64_t s : {problem.feed, std::int64_t{0}, std::int64_t{-3}, std::int64_t{9999}}) {
         Guarded<double> x(2, -7.0);
         U3_MSTRM_P2X_INFO(&idum, &s, x.data());
         U3_MSTRM_X2P_INFO(&idum, &s, x.data());
         p.check(x.untouched(), "X written for stream " + std::to_string(s));
       }
       // The images date from before the loop, so this one comparison covers X2P for all four
       // numbers.
       p.check(image(problem.feed) == feed && image(problem.q1) == q1, "a stream changed");
     }},
    {"INFO_HeatStreamHasOneValue",
     "U3_MSTRM_P2X_INFO and U3_MSTRM_X2P_INFO for heat stream Q1 with an X of one element",
     "one word each way: X's guards and the plex's intact",
     [](Probe &p) {
       const std::int64_t idum = 0;
       // With one element, a second word written by P2X falls on a guard at once.
       Guarded<double> x(1, -7.0);
       U3_MSTRM_P2X_INFO(&idum, &problem.q1, x.data());
       p.check(x.guards_intact() && x(1) == 1500.0, "X " + std::to_string(x(1)));
       // A value other than Q1's 1500.0, so that the store back can be told from no store at all.
       x(1) = 25.0;
       U3_MSTRM_X2P_INFO(&idum, &problem.q1, x.data());
       p.check(u3host::stream_data(problem.q1) == Reals({25.0}), "Q1's value not stored");
     }},
    {"HAS_ZCFLOW_ComponentNumberOrIdsOutOfRange",
     "U3_MSTRM_HAS_ZCFLOW for components 0, -1 and 99, and with IDs of length 0",
     "the warning with a blank component ID, or blank stream and block IDs",
     [](Probe &p) {
       const double f = 1.0;
       const std::int64_t kdiag = 4;
       // The problem's component list has no such numbers, so there is no name to print; the
       // warning must come all the same.
       for (std::int64_t c : {0, -1, 99})
         U3_MSTRM_HAS_ZCFLOW(&c, &f, "B1", "S1", &kdiag, 2, 2);
       const std::int64_t water = 1;
       // The last two arguments are the lengths of the ID strings. With 0 both IDs are blank,
       // while the component, number 1, is known and named.
       U3_MSTRM_HAS_ZCFLOW(&water, &f, "", "", &kdiag, 0, 0);
       const auto &m = u3host::printed();
       p.check(m.size() == 4, std::to_string(m.size()) + " messages");
       // The first three messages, one for each bad component number. The last one, with a known
       // component, is tested apart, and only when the count is right, since m[3] would not exist
       // otherwise.
       for (std::size_t i = 0; i + 1 < m.size(); ++i)
         p.check(m[i][0] == u3test::pad("      IN STREAM S1 OF BLOCK B1, THE FLOW OF COMPONENT",
                                        80),
                 "line 1: " + m[i][0]);
       if (m.size() == 4)
         p.check(m[3][0] == u3test::pad("      IN STREAM  OF BLOCK , THE FLOW OF COMPONENT WATER",
                                        80),
                 "line 1: " + m[3][0]);
     }},
    // ---- polymer attributes -----------------------------------------------------------------
    {"ATTR_X2P_NamesOutsideTheAttributesValues",
     "U3_MSTRM_ATTR_X2P, under stress, over names whose site or segment lies outside the "
     "attribute's values (also where (site - 1) * S would overflow), whose site is no integer "
     "or whose commas, closing parenthesis or every field are missing",
     "each name reported as an unknown attribute and skipped; no word of the streams written",
     [](Probe &p) {
       polymer_problem();
       stress();
       // CDS has sites 1 to 3, so 4 and 0 lie just outside at either end. LSE has 4 values over 2
       // segments, so its site 3 is the first outside. The last name is 256 characters long and
       // has no parenthesis at all.
       const std::vector<std::string> names = {
           "B1.CATSITE(4,CDS)", "B1.CATSITE(0,CDS)", "B1.CATSITE(-9223372036854775807,CDS)",
           "B1.POLSITESEG(ETOH,3,LSE)", "B1.POLSITESEG(ETOH,4611686018427387904,LSE)",
           "B1.POLSITE(X,LSE)", "B1.POLSITESEG(MEOH,LSE)", "B1.POLSEG(MEOH,LSE",
           std::string(250, 'A') + "POLSEG"};
       const StreamImage feed = image(problem.feed), prod = image(problem.prod);
       // Filled with 3.5, a value to store, so that a name wrongly accepted would change a
       // stream's image.
       Guarded<double> v(names.size(), 3.5);
       attr_call(false, names, v.data());
       p.check(image(problem.feed) == feed && image(problem.prod) == prod, "a stream written");
       p.check(v.untouched(), "VALUES written");
       // One message for each of the nine names also shows that a refusal does not end the walk
       // over the list.
       p.check(u3host::printed().size() == names.size(), "not one message a name");
       u3host::clear_polymer();
     }},
    {"ATTR_P2X_X2P_IndicesAndValuesInPlexBeads",
     "U3_MSTRM_ATTR_X2P and _P2X, under stress, with VARIDX and VALUES in beads of the plex, "
     "over names of which the second and the fourth are refused (each refusal's message "
     "moves the plex)",
     "the stream's values and VALUES as with the arrays outside the plex; one message a "
     "refused name and call",
     [](Probe &p) {
       polymer_problem();
       stress();
       const std::vector<std::string> names = {"B1.CATSITE(1,CDS)", "B1.CATSITE(4,CDS)",
                                               "B1.CATSITE(3,CDS)", "B1.CATSITE(0,CDS)",
                                               "B1.CATSITE(2,CDS)"};
       // One list for all five calls. attr_call is not used, as it builds VARIDX itself, outside
       // the plex.
       const std::int64_t list = u3host::make_variable_list(names), blk = 1, n = 5;
       const Words varidx = {1, 2, 3, 4, 5};
       auto x2p = [&](const std::int64_t *idx, const double *v) {
         U3_MSTRM_ATTR_X2P(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, idx, v, &list);
       };
       // 9.5 stands at the two refused names and must not reach the stream. The accepted values of
       // V1 and V2 differ throughout.
       const Reals v1 = {1.5, 9.5, 2.5, 9.5, 3.5}, v2 = {4.5, 9.5, 5.5, 9.5, 6.5};
       x2p(varidx.data(), v1.data());
       const StreamImage want = image(problem.feed);
       // V2 overwrites the values just stored; otherwise the comparison below would hold even if
       // the call with the beads stored nothing.
       x2p(varidx.data(), v2.data());
       {
         // The doubles go into the bead as their bit patterns. Both objects end with this block,
         // before the P2X half makes its own.
         const PlexWords idx(varidx), v(bits(v1));
         x2p(idx.at(), reinterpret_cast<const double *>(v.at()));
       }
       p.check(image(problem.feed) == want, "X2P: the stream's values differ");

       Reals mine(5, -7.0);
       U3_MSTRM_ATTR_P2X(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, varidx.data(),
                         mine.data(), &list);
       // The values come back by name, for sites 1, 3 and 2; the places of the refused names keep
       // their -7.0.
       p.check(mine == Reals({1.5, -7.0, 2.5, -7.0, 3.5}), "P2X: VALUES outside the plex");
       const PlexWords idx(varidx);
       PlexWords v(bits(Reals(5, -7.0)));
       U3_MSTRM_ATTR_P2X(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, idx.at(),
                         reinterpret_cast<double *>(v.at()), &list);
       // The words are asked for after the call, in which the messages moved the plex, and
       // compared bit by bit with the result outside it.
       p.check(v.words() == bits(mine), "P2X: VALUES in the plex differ");
       // Five calls, two refused names each.
       p.check(u3host::printed().size() == 10, std::to_string(u3host::printed().size()) +
                                                   " messages");
       u3host::release_object(list);
       u3host::clear_polymer();
     }},
    {"ATTR_P2X_UnknownStreamAndVariables",
     "U3_MSTRM_ATTR_P2X for a stream number that no stream has, and for variables beyond the "
     "variable list (blank names)",
     "a '!! ' line for the stream and nothing else; VALUES untouched",
     [](Probe &p) {
       polymer_problem();
       const std::int64_t list = u3host::make_variable_list({"B1.CATSITE(1,CDS)"});
       const std::int64_t unknown = 777, two = 2, blk = 1;
       // Index 1 is a good name and 5 lies beyond the list of one, so it is the unknown stream
       // that must stop the first call.
       const Words varidx = {1, 5};
       Guarded<double> v(2, 3.5);
       const std::size_t mark = p.out().size();
       U3_MSTRM_ATTR_P2X(&blk, &unknown, nullptr, nullptr, nullptr, &two, varidx.data(), v.data(),
                         &list);
       p.check(p.inconsistency_since(mark), "no '!! ' line");
       p.check(v.untouched(), "VALUES written");
       // Both indices lie outside the list, on either side. A blank name is passed over silently,
       // unlike the malformed names of the rows above, which get a message each.
       const Words beyond = {5, -1};
       U3_MSTRM_ATTR_P2X(&blk, &problem.feed, nullptr, nullptr, nullptr, &two, beyond.data(),
                         v.data(), &list);
       // The message list covers both calls, so the unknown stream too may have caused only its
       // '!! ' line.
       p.check(v.untouched() && u3host::printed().empty(), "a blank name moved or reported");
       u3host::release_object(list);
       u3host::clear_polymer();
     }},
};

}  // namespace
}  // namespace u3test::bad_inputs
