// Bad inputs for the stream transfers (streams/): between stream vectors and x, by descriptor
// (U3_MSTRM_PLX2X, X2PLX, U3SXTP, U3SPTX, U3SVMP, ...), and the stream set's counts.
// One row of the table each (tests/support/bad_inputs.hpp): what is given, and what
// the routine must do with it; every row runs in a child process of its own.
#include "bad_inputs.hpp"

namespace u3test::bad_inputs {
namespace {

// A build of one inlet over OLD, in FORM, whose descriptor a build over NOW
// after it has made stale.
Build stale_build(const Words &old, const Words &now, std::int64_t form = 0) {
  // The descriptor is kept in B's own words, outside the engine, so the second build can replace
  // the subset's index without changing it. B then still states OLD's component count and slot
  // while the engine's index describes NOW. The order of the two calls is what makes it stale.
  const Build b = build(old, 1, 0, form);
  build(now, 1, 0, form);
  return b;
}

// FEED's variables in x from a build over all three components (form 0).
Reals feed_x(const Words &desc) {
  // Six words are the three component flows followed by total flow, enthalpy and pressure. A
  // descriptor over fewer components fills fewer words, and the rest stay 0. The transfer must be
  // one the engine accepts, so callers read x before they spoil the descriptor.
  Reals x(6, 0.0);
  plx2x(desc.data(), u3host::stream_data(problem.feed).data(), 1, x.data());
  return x;
}

// FEED's and PROD's variables in x (FEED's from word 1, PROD's from 7) from
// a build over all three components with FEED in and PROD out.
Reals feed_prod_x(const Build &b) {
  Reals x = feed_x(b.min);
  // The resize keeps FEED's words 1 to 6 and adds six zeros. The second transfer is given the
  // start of x, not word 7, because the outlet's descriptor itself carries the position: 6 + 1 = 7
  // up to 12.
  x.resize(12, 0.0);
  plx2x(b.mout.data(), u3host::stream_data(problem.prod).data(), 1, x.data());
  return x;
}

// U3SXTP of inlet FEED and outlet PROD (descriptors DMIN, DMOUT) from X into
// the vectors IN and OUT; of the inlet alone when DMOUT is null.
void sxtp_feed_prod(const std::int64_t *dmin, const std::int64_t *dmout, const double *x,
                    double *in, double *out) {
  const std::int64_t one = 1, zero = 0, nsubst = 1, subpos = 1, flopt = 0;
  // The outlet count follows the pointer: with DMOUT null it is 0, and the routine gets the dummy
  // descriptor and the one-word Q in place of the outlet's. OUT is not passed on in that case, so
  // it may be null as well.
  const std::int64_t nmout = dmout ? 1 : 0, lsvec = u3host::lsvec();
  Words none(kDesc, 0);
  // Q stands in for each vector whose stream count is 0, and NONE for each such descriptor.
  // Neither is checked afterwards.
  Reals q(1, 0.0);
  U3SXTP(&one, &zero, &nmout, &zero, dmin, none.data(), dmout ? dmout : none.data(), none.data(),
         &nsubst, &subpos, kConven.data(), &lsvec, &flopt, x, in, q.data(), dmout ? out : q.data(),
         q.data());
}

// U3_MSTRM_PLX2X of DESC over the stream vector SVEC from SUBPOS: its '!! '
// line, and X of NX elements untouched.
void plx2x_refused(Probe &p, const Words &desc, const double *svec, std::size_t nx,
                   std::int64_t subpos = 1) {
  // The fill of -7.0 is what untouched() compares with, so a refused transfer must leave all NX
  // words and the guards as they were. Callers pass NX as the size x has under the descriptor's
  // own count, so a transfer that went by a larger count in the index would run into the guards.
  Guarded<double> x(nx, -7.0);
  // The mark is the length of the output so far. Only text after it counts, so a '!! ' line from
  // an earlier pass of a caller's loop cannot satisfy this check.
  const std::size_t mark = p.out().size();
  plx2x(desc.data(), svec, subpos, x.data());
  p.check(p.inconsistency_since(mark), "no '!! ' line");
  p.check(x.untouched(), "x written");
}

// U3_MSTRM_X2PLX of DESC from X into a copy of FEED's data, from SUBPOS: its
// '!! ' line, and the copy untouched (its guards included).
void x2plx_refused(Probe &p, const Words &desc, const double *x, std::int64_t subpos = 1) {
  // The guarded block starts as FEED's real data, not a constant fill, so untouched() does not
  // serve here. The contents are compared with a saved copy instead, and the guards are checked
  // apart from them, which also shows a write before word 1 when SUBPOS is 0 or negative.
  Guarded<double> s(u3host::stream_data(problem.feed));
  const Reals before = s.inner();
  const std::size_t mark = p.out().size();
  x2plx(desc.data(), s.data(), subpos, x);
  p.check(p.inconsistency_since(mark), "no '!! ' line");
  p.check(s.guards_intact() && s.inner() == before, "stream vector written");
}

// U3_MSTRM_NAM of DESC in block B1 into NNAMES names of 8 words: its '!! '
// line, and the names untouched.
void nam_refused(Probe &p, const Words &desc, std::int64_t nnames) {
  const std::int64_t nword = 8;
  // NNAMES is the number of variables under the descriptor's own count, components plus three. For
  // one component that is 4 names, or 4 * 8 = 32 words, each filled with 7.
  Guarded<std::int64_t> names(static_cast<std::size_t>(nnames * nword), 7);
  const std::size_t mark = p.out().size();
  U3_MSTRM_NAM(desc.data(), id2("B1").data(), &nword, names.data());
  p.check(p.inconsistency_since(mark), "no '!! ' line");
  p.check(names.untouched(), "names written");
}

// U3SXTP of B's inlet, and of its outlet when SVMOUT is given, from X into
// the stream vectors SVMIN and SVMOUT.
void sxtp(const Build &b, const Reals &x, double *svmin, double *svmout = nullptr) {
  // A null SVMOUT turns into a null outlet descriptor, which makes the outlet count 0 in
  // sxtp_feed_prod. B's outlet descriptor is therefore not looked at for an inlet alone.
  sxtp_feed_prod(b.min.data(), svmout ? b.mout.data() : nullptr, x.data(), svmin, svmout);
}

// Under stress, TRANSFER from x into a copy of FEED's data and then into
// FEED's own data in the engine's storage, over a build of all three
// components with flash code KODE: the data end as the copy's (flash
// included; the flash itself moves the plex under stress).
using TransferInto = void (*)(const Build &b, const Reals &x, double *svec);
void storage_as_copy(Probe &p, TransferInto transfer, std::int64_t kode = 1) {
  stress();
  Build b = build({1, 2, 3});
  // Word 6 of the descriptor is the flash code. It is changed in the descriptor after the build,
  // so the index in the engine stays the one the build made.
  b.min[5] = kode;
  const Reals x = feed_x(b.min);
  // The copy has to be taken before either transfer, while the engine's data are still the
  // starting point of both. After the second transfer the storage holds its result, and a copy
  // taken then would only be compared with itself.
  Reals want = u3host::stream_data(problem.feed);
  transfer(b, x, want.data());
  // The address of FEED's data is asked for here, after the first transfer, since that transfer's
  // flash may have moved the plex. An address fetched at the top of the function could point at
  // where the data used to lie. From here on, following a move is up to the routine being called.
  transfer(b, x, stored(problem.feed));
  p.check(u3host::stream_data(problem.feed) == want,
          "stream data differ from the copy's (KODE " + std::to_string(kode) + ")");
}

// Each row gives its name, what is passed in, what must come of it, and a body that does the
// checks through the Probe. The bodies leave stress mode on, indexes stale and stream data changed
// when they end. That is harmless only because no two rows share a process, so a row must not
// count on what another one did.
const Rows kRows = {
    // ---- arguments that lie in the plex -----------------------------------------------------
    {"X2PLX_StreamVectorInEngineStorage",
     "U3_MSTRM_X2PLX whose SVEC is the stream's own data in the engine's storage, under stress",
     "the stream's data end as with a copy outside the plex (flash included)",
     [](Probe &p) {
       storage_as_copy(p, [](const Build &b, const Reals &x, double *svec) {
         x2plx(b.min.data(), svec, 1, x.data());
       });
     }},
    {"SXTP_StreamVectorsInEngineStorage",
     "U3SXTP whose SVMIN is the inlet's own data in the engine's storage, under stress",
     "the stream's data end as with a copy outside the plex (flash included)",
     [](Probe &p) {
       storage_as_copy(p, [](const Build &b, const Reals &x, double *svec) { sxtp(b, x, svec); });
     }},
    {"X2PLX_SXTP_StreamVectorInEngineStorageKodes2And4",
     "U3_MSTRM_X2PLX and U3SXTP whose SVEC (SVMIN) is the stream's own data in the engine's "
     "storage, with KODE 2 and 4, under stress",
     "the stream's data end as with a copy outside the plex (flash included)",
     [](Probe &p) {
       // Each call of storage_as_copy starts over with its own build, x and copy of FEED's data.
       // The data left behind by the previous transfer are simply the new starting point, so the
       // four comparisons do not depend on each other.
       for (const std::int64_t kode : {2, 4}) {
         storage_as_copy(p, [](const Build &b, const Reals &x, double *svec) {
           x2plx(b.min.data(), svec, 1, x.data());
         }, kode);
         storage_as_copy(p, [](const Build &b, const Reals &x, double *svec) {
           sxtp(b, x, svec);
         }, kode);
       }
     }},
    {"SXTP_OutletVectorInEngineStorageAfterInletFlash",
     "U3SXTP whose SVMIN and SVMOUT are the inlet's and the outlet's own data in the engine's "
     "storage, under stress (the outlet's vector is reached after the inlet's flash)",
     "both streams' data end as with copies outside the plex (flashes included)",
     [](Probe &p) {
       stress();
       const Build b = build({1, 2, 3}, 1, 1);
       const Reals x = feed_prod_x(b);
       // Both copies are taken before the first call, so the call on the copies and the call on
       // the storage start from the same numbers.
       Reals in = u3host::stream_data(problem.feed), out = u3host::stream_data(problem.prod);
       sxtp_feed_prod(b.min.data(), b.mout.data(), x.data(), in.data(), out.data());
       // Both addresses are worked out before the routine starts. The inlet's flash can then move
       // the plex while the outlet's address is still waiting to be used, which is the case this
       // row is about.
       sxtp_feed_prod(b.min.data(), b.mout.data(), x.data(), stored(problem.feed),
                      stored(problem.prod));
       p.check(u3host::stream_data(problem.feed) == in, "inlet data differ from the copy's");
       p.check(u3host::stream_data(problem.prod) == out, "outlet data differ from the copy's");
     }},
    {"SPTX_ArraysInPlexBeadsAcrossWarnings",
     "U3SPTX of FEED and PROD over components 1 and 3 (both carry MEOH: a warning each), "
     "under stress, with the stream vectors, X, LB, UB, SBND, SCL and VATTR in beads of the "
     "plex",
     "every array as from a call with them outside the plex; the two warnings",
     [](Probe &p) {
       stress();
       const Build b = build({1, 3}, 1, 1);
       // NVAR is 10 because each of the two streams has 2 components and 3 state variables: 2 * (2
       // + 3). All six arrays in the block have this length.
       const std::int64_t one = 1, zero = 0, nsubst = 1, subpos = 1, nofix = 0, nvar = 10;
       const std::int64_t lsvec = u3host::lsvec();
       const double fscl = 1.0, hscl = 1.0e6, pscl = 1.0e5, unused = 0.0;
       const Reals svin = u3host::stream_data(problem.feed),
                   svout = u3host::stream_data(problem.prod);
       Words none(kDesc, 0);
       Reals q(1, 0.0);
       // X, LB, UB, SBND, SCL (REAL bits) and VATTR, one after another.
       auto call = [&](const double *in, const double *out, std::int64_t *a) {
         // One block of 60 words holds all six arrays, so a single bead can carry them in the
         // plex. Reals and integers are both 64 bits wide, which lets the same words be viewed as
         // either.
         double *r = reinterpret_cast<double *>(a);
         // The order of the arguments is not the order in the block. VATTR, the integer array, is
         // passed before SCL but lies last, at offset 50, while SCL lies at offset 40.
         U3SPTX(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(), none.data(),
                in, q.data(), out, q.data(), &nsubst, &subpos, kConven.data(), &lsvec, &fscl,
                &hscl, &pscl, &unused, &nofix, r, r + nvar, r + 2 * nvar, r + 3 * nvar,
                a + 5 * nvar, r + 4 * nvar);
       };
       // This first call, with everything outside the plex, gives the expected answer. Comparing
       // as integer words makes the later test one of exact bits rather than of rounded values.
       Words want(6 * nvar, 0);
       call(svin.data(), svout.data(), want.data());
       p.check(u3host::printed().size() == 2, "not a warning a stream");
       // Clearing here makes the second count cover the second call alone. Without it the two
       // warnings above would be counted again and the total would be 4.
       u3host::clear_logs();
       // The three beads are all made before any address is taken, and at() is called only in the
       // argument list. Making a bead can move the others under stress, so an address kept from
       // before the last one was made might no longer hold.
       const PlexWords pin(bits(svin)), pout(bits(svout));
       PlexWords got(Words(6 * nvar, 0));
       call(reinterpret_cast<const double *>(pin.at()),
            reinterpret_cast<const double *>(pout.at()), got.at());
       p.check(got.words() == want, "the arrays differ");
       p.check(u3host::printed().size() == 2, "not a warning a stream");
     }},
    {"SXTP_DescriptorsAndXInPlexBeadsAcrossFlashes",
     "U3SXTP of FEED and PROD, both flashed, under stress, with the descriptors and X in "
     "beads of the plex (the outlet's are read after the inlet's flash)",
     "both vectors as from a call with the descriptors and X outside the plex",
     [](Probe &p) {
       stress();
       const Build b = build({1, 2, 3}, 1, 1);
       Reals x = feed_prod_x(b);
       x[6] *= 1.5;  // PROD's first flow moves: its flash has work to do
       Reals win = u3host::stream_data(problem.feed), wout = u3host::stream_data(problem.prod);
       // GIN and GOUT are copied before the first call flashes WIN and WOUT, so both calls start
       // from the same stream data and differ only in where the descriptors and X lie.
       Reals gin = win, gout = wout;
       sxtp_feed_prod(b.min.data(), b.mout.data(), x.data(), win.data(), wout.data());
       const PlexWords dmin(b.min), dmout(b.mout), px(bits(x));
       sxtp_feed_prod(dmin.at(), dmout.at(), reinterpret_cast<const double *>(px.at()),
                      gin.data(), gout.data());
       p.check(gin == win, "the inlet's vector differs");
       p.check(gout == wout, "the outlet's vector differs");
     }},
    // ---- a descriptor from an earlier build -------------------------------------------------
    {"PLX2X_OldDescriptorAfterBiggerBuild",
     "U3_MSTRM_PLX2X with a descriptor of a build over 1 component, after a build over 3",
     "writes its '!! ' line and leaves x (sized by the old NZC) untouched",
     [](Probe &p) {
       // Old count 1, new count 3: x has 1 + 3 = 4 words, while a transfer going by the index
       // would write 6. The guards after word 4 would show the difference.
       const Build old = stale_build({2}, {1, 2, 3});
       plx2x_refused(p, old.min, u3host::stream_data(problem.feed).data(), 4);
     }},
    {"PLX2X_OldDescriptorAfterSmallerBuild",
     "U3_MSTRM_PLX2X with a descriptor of a build over 3 components, after a build over 1",
     "writes its '!! ' line and leaves x untouched",
     [](Probe &p) {
       // The reverse case: x has the 6 words of the old descriptor, and the index now lists a
       // single component. Running past x is not the danger here, so the fill inside x is what
       // shows a transfer that went ahead.
       const Build old = stale_build({1, 2, 3}, {2});
       plx2x_refused(p, old.min, u3host::stream_data(problem.feed).data(), 6);
     }},
    {"X2PLX_OldDescriptorAfterBiggerBuild",
     "U3_MSTRM_X2PLX, fraction form, with a descriptor of a build over 1 component, after a "
     "build over 3",
     "writes its '!! ' line, reads nothing past x and leaves the stream vector untouched",
     [](Probe &p) {
       // Form 1 is given to both builds, so the descriptor and the index disagree in component
       // count alone.
       const Build old = stale_build({2}, {1, 2, 3}, 1);
       Guarded<double> x(6, 0.5);
       x2plx_refused(p, old.min, x.data());
     }},
    {"NAM_OldDescriptorAfterBiggerBuild",
     "U3_MSTRM_NAM with a descriptor of a build over 1 component, after a build over 3",
     "writes its '!! ' line and leaves the names (sized by the old NZC) untouched",
     [](Probe &p) {
       const Build old = stale_build({2}, {1, 2, 3});
       nam_refused(p, old.min, 4);
     }},
    {"SVL_OldDescriptorAfterBiggerBuild",
     "U3SVL over a descriptor of a build over 1 component, after a build over 3",
     "writes a '!! ' line and leaves the names (sized by the old NZC) untouched",
     [](Probe &p) {
       const Build old = stale_build({2}, {1, 2, 3});
       const std::int64_t one = 1, zero = 0, nword = 8;
       Words none(kDesc, 0);
       // U3SVL is called directly, as nam_refused serves U3_MSTRM_NAM only. The room is again 4
       // names of 8 words, the size that fits the old descriptor.
       Guarded<std::int64_t> names(4 * nword, 7);
       U3SVL(&one, &zero, &zero, &zero, old.min.data(), none.data(), none.data(), none.data(),
             id2("B1").data(), &nword, names.data());
       p.check(p.inconsistency_since(), "no '!! ' line");
       p.check(names.untouched(), "names written");
     }},
    {"X2PLX_OldDescriptorAfterSmallerBuild",
     "U3_MSTRM_X2PLX with a descriptor of a build over 3 components, after a build over 1",
     "writes its '!! ' line and leaves the stream vector untouched",
     [](Probe &p) {
       // stale_build does not fit here, because x has to be read between the two builds. Once the
       // second build is done the old descriptor is refused, and feed_x would return zeros.
       const Build old = build({1, 2, 3});
       const Reals x = feed_x(old.min);
       build({2});
       x2plx_refused(p, old.min, x.data());
     }},
    {"PLX2X_OldDescriptorSameCount",
     "U3_MSTRM_PLX2X with a descriptor of a build over (2), after a build over (3)",
     "no '!! ' line: x holds ETOH's flow, then the total flow, enthalpy and pressure, and "
     "nothing past the descriptor's 4 variables",
     [](Probe &p) {
       // Both builds cover one component, so the counts agree and the descriptor is accepted
       // although it is old. The transfer then follows the index as it is now: x(1) is the flow of
       // component 3, at sv[2] counting from 0, and not that of component 2.
       const Build old = stale_build({2}, {3});
       const Reals sv = u3host::stream_data(problem.feed);
       Guarded<double> x(4, -7.0);
       plx2x(old.min.data(), sv.data(), 1, x.data());
       p.check(!p.inconsistency_since(), "a '!! ' line");
       p.check(x.guards_intact(), "x written past its 4 variables");
       p.check(x(1) == sv[2], "x(1) is not ETOH's flow");
       // In the stream vector the three component flows come first and the state values follow,
       // hence the 3 added to each offset. In x they follow the single flow, with total flow at 2
       // and pressure at 4.
       p.check(x(2) == sv[3 + DMS_SV_FT] && x(4) == sv[3 + DMS_SV_P],
               "total flow or pressure not in place");
     }},
    {"PLX2X_SlotThatDoesNotResolve",
     "U3_MSTRM_PLX2X with a descriptor naming slot 2 (only slot 1 exists)",
     "writes its '!! ' line and leaves x untouched",
     [](Probe &p) {
       Build b = build({1, 2, 3});
       // Word 8 of the descriptor is the slot number. One build fills slot 1 only, so 2 names a
       // slot that was never filled, while the component count in word 7 stays right.
       b.min[7] = 2;
       plx2x_refused(p, b.min, u3host::stream_data(problem.feed).data(), 6);
     }},
    {"PLX2X_WholeListOverABrokenIndex",
     "U3_MSTRM_PLX2X with a descriptor over every component, the subset's index broken in turn: "
     "the MSIDX bead's word 5 naming itself, a capacity of 2 over a slot table of 2 words, no "
     "slot in use, slot 1's list naming a bead of 1 word holding 3, a bead of 5 words whose word "
     "1 is 3, and no bead",
     "writes its '!! ' line and leaves x untouched, each time",
     [](Probe &p) {
       // Word W of the MSIDX bead (0) or of its slot table (1), where it lies now.
       auto word = [](int of, std::int64_t w) -> std::int64_t & {
         // The bead's place is looked up afresh on every use, since any allocation may move it.
         // The reference returned is good only until the next one. The slot table is reached
         // through word 5 of the MSIDX bead, so OF = 1 works only while that word is whole.
         std::int64_t *m = ib0() + u3host::bead_index(U3_MSIDX_MIDXBD[0]);
         return of == 0 ? m[w - 1] : ib0()[u3host::bead_index(m[4]) + w - 1];
       };
       // A bead of the caller's of N words, word 1 FIRST.
       auto callers_bead = [](std::int64_t n, std::int64_t first) {
         std::int64_t bead = 0, loc = 0;
         // The bead belongs to the row and not to the subset's index, so the row has to free it
         // once the index no longer names it.
         DMS_ALLOCI(&n, &bead, &loc);
         ib0()[loc] = first;
         return bead;
       };
       // One way to break the index: a single word, found by OF and W, is overwritten and later
       // put back. What goes there is the number of a new bead when BEADS_WORDS is above 0, and
       // VALUE otherwise.
       struct Break {
         const char *what;
         int of;
         std::int64_t w;
         std::int64_t beads_words;  // a bead of the caller's put there: its words, 0 for none
         std::int64_t value;        // else the value put there
       };
       // A VALUE of -1 is a marker for the MSIDX bead's own number, which is known only at run
       // time. The last three rows all overwrite word 1 of the slot table, the entry for slot 1.
       const Break breaks[] = {{"word 5 names the MSIDX bead", 0, 5, 0, -1},
                               {"capacity 2", 0, 3, 0, 2},
                               {"no slot in use", 0, 4, 0, 0},
                               {"a 1-word bead", 1, 1, 1, 0},
                               {"a 5-word bead", 1, 1, 5, 0},
                               {"no bead", 1, 1, 0, 0}};
       for (const Break &b : breaks) {
         const Build whole = build({1, 2, 3});
         const std::int64_t msidx = U3_MSIDX_MIDXBD[0], kept = word(b.of, b.w);
         // The bead is allocated before the word is written, because allocating may move the plex
         // and leave a reference from word() pointing at the old place. Both sizes of bead get 3
         // in word 1, equal to the number of components built over.
         const std::int64_t bead = b.beads_words > 0 ? callers_bead(b.beads_words, 3) : 0;
         word(b.of, b.w) = bead != 0 ? bead : b.value == -1 ? msidx : b.value;
         const std::size_t mark = p.out().size();
         plx2x_refused(p, whole.min, u3host::stream_data(problem.feed).data(), 6);
         // plx2x_refused has already asked for the line. This second check over the same output
         // adds the name of the break, so that a failure tells which pass of the loop it came
         // from.
         p.check(p.inconsistency_since(mark), std::string(b.what) + ": no '!! ' line");
         // The index's bead number goes back first, since word() finds the bead through it. With
         // any other number there, the next line would mend a word somewhere else.
         U3_MSIDX_MIDXBD[0] = msidx;
         word(b.of, b.w) = kept;
         // The bead is freed only after the slot table has its old entry back, so at no time does
         // the index name a bead that is gone.
         if (bead != 0) DMS_FREEBD(&bead);
         // A transfer that works again shows that the broken word was the cause of the refusal and
         // that the next break starts from a whole index.
         p.check(feed_x(whole.min)[0] == u3host::stream_data(problem.feed)[0],
                 std::string(b.what) + ": mended, the transfer is refused still");
       }
     }},
    {"X2PLX_SlotZero",
     "U3_MSTRM_X2PLX with a descriptor naming slot 0",
     "writes its '!! ' line and leaves the stream vector untouched",
     [](Probe &p) {
       Build b = build({1, 2, 3});
       // x is read while the descriptor still names slot 1. After the next line the same read
       // would be refused.
       const Reals x = feed_x(b.min);
       b.min[7] = 0;
       x2plx_refused(p, b.min, x.data());
     }},
    {"NAM_SlotThatDoesNotResolve",
     "U3_MSTRM_NAM with a descriptor naming slot 7",
     "writes its '!! ' line and leaves the names untouched",
     [](Probe &p) {
       Build b = build({1, 2, 3});
       b.min[7] = 7;
       nam_refused(p, b.min, 6);
     }},
    // ---- positions outside the stream vector or the caller's arrays -------------------------
    {"PLX2X_SubposZeroOrNegative",
     "U3_MSTRM_PLX2X with SUBPOS(1) 0 and with -3",
     "writes its '!! ' line and leaves x untouched, each time",
     [](Probe &p) {
       const Build b = build({1, 2, 3});
       for (std::int64_t subpos : {0, -3}) {
         // The vector is a guarded copy, so with SUBPOS 0 or -3 the words before its start are
         // guards and not some unrelated memory.
         Guarded<double> s(u3host::stream_data(problem.feed));
         plx2x_refused(p, b.min, s.data(), 6, subpos);
       }
     }},
    {"X2PLX_SubposZeroOrNegative",
     "U3_MSTRM_X2PLX with SUBPOS(1) 0 and with -3",
     "writes its '!! ' line and leaves the stream vector and the words before it untouched",
     [](Probe &p) {
       const Build b = build({1, 2, 3});
       const Reals x = feed_x(b.min);
       for (std::int64_t subpos : {0, -3}) x2plx_refused(p, b.min, x.data(), subpos);
     }},
    {"SVMP_LeadingDimensionTooSmall",
     "U3SVMP with LDF 1 and with LDF -2, for streams of 3 components",
     "writes its '!! ' line and leaves every output untouched, each time",
     [](Probe &p) {
       const Build b = build({1, 2, 3}, 1, 1);
       for (std::int64_t ldf : {1, -2}) {
         const std::size_t mark = p.out().size();
         const std::int64_t one = 1, zero = 0;
         Words none(kDesc, 0);
         // Three components need a column of at least 3 words, so an LDF of 1 would make columns
         // overlap and -2 would step backwards. The arrays have the room that the right LDF would
         // need, so only the value of LDF is wrong.
         Guarded<std::int64_t> kft(1, 0), kfi(3, 0), kh(1, 0), kp(1, 0), kq(1, 0);
         Guarded<std::int64_t> kft2(1, 0), kfi2(3, 0), kh2(1, 0), kp2(1, 0), kq2(1, 0);
         U3SVMP(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(),
                none.data(), &ldf, kft.data(), kfi.data(), kh.data(), kp.data(), kq.data(),
                kft2.data(), kfi2.data(), kh2.data(), kp2.data(), kq2.data());
         p.check(p.inconsistency_since(mark), "no '!! ' line for LDF " + std::to_string(ldf));
         p.check(kfi.untouched() && kfi2.untouched() && kft.untouched() && kh.untouched() &&
                     kp.untouched() && kft2.untouched(),
                 "outputs written for LDF " + std::to_string(ldf));
       }
     }},
    {"SVMP_LeadingDimensionLarger",
     "U3SVMP with LDF 5 for streams of 3 components",
     "the positions, column k starting at word 5(k-1)+1, the rest untouched",
     [](Probe &p) {
       const Build b = build({1, 2, 3}, 1, 1);
       const std::int64_t one = 1, zero = 0, ldf = 5;
       Words none(kDesc, 0);
       Guarded<std::int64_t> kft(1, 0), kfi(5, 0), kh(1, 0), kp(1, 0), kq(1, 0);
       Guarded<std::int64_t> kft2(1, 0), kfi2(5, 0), kh2(1, 0), kp2(1, 0), kq2(1, 0);
       U3SVMP(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(), none.data(),
              &ldf, kft.data(), kfi.data(), kh.data(), kp.data(), kq.data(), kft2.data(),
              kfi2.data(), kh2.data(), kp2.data(), kq2.data());
       // The inlet's variables are 1 to 6 and the outlet's 7 to 12. The flows take 1, 2, 3 and 7,
       // 8, 9, and words 4 and 5 of each column keep their fill of 0 because LDF is 5 and there
       // are only 3 components.
       p.check(kfi.inner() == Words({1, 2, 3, 0, 0}) && kfi2.inner() == Words({7, 8, 9, 0, 0}),
               "component positions");
       // The state variables follow the flows: total flow at 3 + 1 = 4, then enthalpy at 5 and
       // pressure at 6. The outlet's total flow comes at 6 + 4 = 10.
       p.check(kft(1) == 4 && kh(1) == 5 && kp(1) == 6 && kft2(1) == 10, "state positions");
       p.check(kq.untouched() && kq2.untouched() && kfi.guards_intact(), "outputs overrun");
     }},
    {"SVMP_NoMaterialStream",
     "U3SVMP with one inlet heat stream at KF 4 and no material stream, LDF 0 and LDF -1",
     "LDF 0: KFQIN(1) 4, no '!! ' line; LDF -1: its '!! ' line and KFQIN untouched",
     [](Probe &p) {
       const std::int64_t one = 1, zero = 0;
       Words none(kDesc, 0), q(kDesc, 0);
       q[0] = 4;
       // With no material stream there is no column to lay out, so an LDF of 0 is accepted. A
       // negative one is refused even so.
       for (std::int64_t ldf : {0, -1}) {
         const std::size_t mark = p.out().size();
         // W is passed for all the outputs but KFQIN. None of them has a stream to report, so
         // sharing one guarded word lets a single check cover them all.
         Guarded<std::int64_t> kq(1, 0), w(1, 0);
         U3SVMP(&zero, &one, &zero, &zero, none.data(), q.data(), none.data(), none.data(),
                &ldf, w.data(), w.data(), w.data(), w.data(), kq.data(), w.data(), w.data(),
                w.data(), w.data(), w.data());
         const std::string at = " for LDF " + std::to_string(ldf);
         p.check(p.inconsistency_since(mark) == (ldf < 0), "'!! ' line" + at);
         p.check(ldf < 0 ? kq.untouched() : kq(1) == 4, "KFQIN" + at);
         p.check(w.untouched(), "material outputs written" + at);
       }
     }},
    // ---- counts that overflow ---------------------------------------------------------------
    {"SNF_CountsThatOverflow",
     "U3SNF with NCBAL = the largest INTEGER, LOVBAL true, one stream; and with NMIN and NQIN "
     "both the largest INTEGER",
     "the no-fit marker for the first; 1 for the second (the set has streams)",
     [](Probe &p) {
       const std::int64_t one = 1, zero = 0, big = kMax;
       const u3_logical yes = -1, no = 0;
       std::int64_t nf = 0;
       // NCBAL is already the largest INTEGER, so any equation added to the component balances
       // goes over the top.
       U3SNF(&one, &zero, &zero, &zero, &big, &yes, &nf);
       p.check(no_fit(nf), "NFSET " + std::to_string(nf));
       // Only whether there are streams matters here. Added up in 64 bits the two counts would
       // wrap to -2 and look like an empty set, yet the answer must be 1.
       U3SNF(&big, &big, &zero, &zero, &zero, &no, &nf);
       p.check(nf == 1, "NFSET " + std::to_string(nf));
     }},
    {"SNNZ_CountsThatOverflow",
     "U3SNNZ with NCBAL 2^62 and four material streams",
     "the no-fit marker",
     [](Probe &p) {
       // Four streams times 2^62 is 2^64, which wraps to 0 in 64 bits. A count that let this
       // happen would come out small and look reasonable, so the marker is the only sign of it.
       const std::int64_t two = 2, zero = 0, ncbal = std::int64_t{1} << 62;
       const u3_logical yes = -1;
       std::int64_t nz = 0;
       U3SNNZ(&two, &zero, &two, &zero, &ncbal, &yes, &nz);
       p.check(no_fit(nz), "NZSET " + std::to_string(nz));
     }},
    {"SNY_CountsThatOverflow",
     "U3SNY with NQIN the largest INTEGER and NQOUT 1",
     "the no-fit marker",
     [](Probe &p) {
       const std::int64_t zero = 0, one = 1, big = kMax;
       Words none(kDesc, 0);
       std::int64_t ny = 0;
       // One more than the largest INTEGER wraps to the most negative one, so the sum of just two
       // heat stream counts has to be guarded.
       U3SNY(&zero, &big, &zero, &one, none.data(), none.data(), none.data(), none.data(), &ny);
       p.check(no_fit(ny), "NYSET " + std::to_string(ny));
     }},
    {"MSTRM_NY_CountThatOverflows",
     "U3_MSTRM_NY of a descriptor whose NZC is the largest INTEGER less 1",
     "the no-fit marker",
     [](Probe &p) {
       Words d(kDesc, 0);
       // Word 7 is NZC. The three state variables take the count to the largest INTEGER plus 2,
       // although NZC itself is still a valid number.
       d[6] = kMax - 1;
       std::int64_t ny = 0;
       U3_MSTRM_NY(d.data(), &ny);
       p.check(no_fit(ny), "NY " + std::to_string(ny));
     }},
    {"SETF_CountsThatOverflow",
     "U3SETF with NEQ the largest INTEGER less 1, LOVBAL true, NCBAL 2; and with NMIN and NQIN "
     "both the largest INTEGER, NEQ 0",
     "the first writes nothing and gives the no-fit marker; the second writes "
     "the one energy scale at ESCL(1), NEQ 1",
     [](Probe &p) {
       const std::int64_t one = 1, zero = 0, two = 2, big = kMax;
       const double fscl = 2.0, hscl = 1000.0, unused = 0.0;
       const u3_logical yes = -1, no = 0;
       Guarded<double> escl(4, 0.0);
       // NEQ starts one below the largest INTEGER, which leaves room for one more equation, and
       // this set has more than that.
       std::int64_t neq = kMax - 1;
       U3SETF(&one, &zero, &zero, &zero, &fscl, &hscl, &unused, &unused, &two, &yes, &neq,
              escl.data());
       p.check(escl.untouched(), "ESCL written");
       p.check(no_fit(neq), "NEQ " + std::to_string(neq));
       neq = 0;
       U3SETF(&big, &big, &zero, &zero, &fscl, &hscl, &unused, &unused, &zero, &no, &neq,
              escl.data());
       // ESCL is still untouched from the first call, so the same array serves both. The energy
       // scale is the flow scale times the enthalpy scale, 2 * 1000 = 2000.
       p.check(neq == 1 && escl(1) == 2000.0 && escl.guards_intact(), "energy scale");
     }},
    {"SETF_NegativeNeq",
     "U3SETF with NEQ -3, LOVBAL true, NCBAL 2, one stream",
     "writes nothing before ESCL and leaves NEQ -3, as U3SEL appends no name there",
     [](Probe &p) {
       const std::int64_t one = 1, zero = 0, two = 2;
       const double fscl = 2.0, hscl = 1000.0, unused = 0.0;
       const u3_logical yes = -1;
       Guarded<double> escl(4, 0.0);
       // Appending after NEQ would begin at ESCL(-2), before the array. The guards in front of it
       // would show such a write.
       std::int64_t neq = -3;
       U3SETF(&one, &zero, &zero, &zero, &fscl, &hscl, &unused, &unused, &two, &yes, &neq,
              escl.data());
       p.check(escl.untouched(), "ESCL written");
       p.check(neq == -3, "NEQ " + std::to_string(neq));
     }},
    {"SNNZ_NegativeCounts",
     "U3SNNZ with NMIN -3, NQIN -2, NMOUT 1, NQOUT 1, NCBAL 2, LOVBAL true",
     "a negative count counts as 0: 1 + 2 + 2 + 1 = 6",
     [](Probe &p) {
       const std::int64_t nmin = -3, nqin = -2, one = 1, two = 2;
       const u3_logical yes = -1;
       // The result starts at -9, a value no count can have, so a routine that returned without
       // setting it would fail the check.
       std::int64_t nz = -9;
       U3SNNZ(&nmin, &nqin, &one, &one, &two, &yes, &nz);
       p.check(nz == 6, "NZSET " + std::to_string(nz));
     }},
    {"SNY_DescriptorsThatOverflow",
     "U3SNY with two inlet material descriptors whose NZC is 2^62 each",
     "the no-fit marker",
     [](Probe &p) {
       const std::int64_t zero = 0, two = 2;
       Words d(2 * kDesc, 0), none(kDesc, 0);
       // Descriptors lie end to end, KDESC words apart, so the second one's NZC is at KDESC + 6.
       // The two counts add up to 2^63, one past the largest INTEGER, before any state variable is
       // counted.
       d[6] = d[kDesc + 6] = std::int64_t{1} << 62;
       std::int64_t ny = 0;
       U3SNY(&two, &zero, &zero, &zero, d.data(), none.data(), none.data(), none.data(), &ny);
       p.check(no_fit(ny), "NYSET " + std::to_string(ny));
     }},
    // ---- failures reported as success -------------------------------------------------------
    {"X2PLX_FlashWorkAreaRefused",
     "U3_MSTRM_X2PLX when the engine refuses the flash's REAL work area, and when it refuses "
     "the INTEGER one",
     "the caller can tell: the unreliable-flash message or a '!! ' line, each time",
     [](Probe &p) {
       const Build b = build({1, 2, 3});
       // The build and x come before an allocation is set to fail, so that the count of
       // allocations starts with the transfer itself.
       const Reals x = feed_x(b.min);
       for (std::int64_t k : {1, 2}) {
         // The printed text is searched as a whole, without a mark, so it has to be cleared for
         // each pass. Otherwise the message from the first refusal would also pass the second.
         u3host::clear_logs();
         const std::size_t mark = p.out().size();
         Reals s = u3host::stream_data(problem.feed);
         u3host::fail_allocation_at(k);
         x2plx(b.min.data(), s.data(), 1, x.data());
         // A 0 switches the refusals off again, so that the checks and the next pass run with a
         // working engine.
         u3host::fail_allocation_at(0);
         p.check(p.inconsistency_since(mark) ||
                     printed_text().find("may not be reliable") != std::string::npos,
                 "allocation " + std::to_string(k) + " refused: nothing says so");
       }
     }},
    {"X2PLX_BadKode",
     "U3_MSTRM_X2PLX with KODE 3",
     "the bad-code message and no flash",
     [](Probe &p) {
       Build b = build({1, 2, 3});
       const Reals x = feed_x(b.min);
       b.min[5] = 3;
       Reals s = u3host::stream_data(problem.feed);
       // The counter runs over the whole process, so the check compares it before and after the
       // call instead of expecting 0.
       const std::int64_t flashes = u3host::flash_calls();
       x2plx(b.min.data(), s.data(), 1, x.data());
       p.check(u3host::flash_calls() == flashes, "flashed");
       p.check(printed_text().find("Bad KODE") != std::string::npos, "no message");
     }},
    {"X2PLX_NotConventional",
     "U3_MSTRM_X2PLX with two substreams",
     "the class message and the stream vector untouched",
     [](Probe &p) {
       const Build b = build({1, 2, 3});
       const Reals x = feed_x(b.min);
       Guarded<double> s(u3host::stream_data(problem.feed));
       const Reals before = s.inner();
       // The routine is called directly because the x2plx helper has no argument for the number of
       // substreams. TYPES has two entries to match NSUBST, so the count is the one thing out of
       // the ordinary.
       const std::int64_t nsubst = 2, subpos = 1, flopt = 0;
       const Words types = {1, 1};
       U3_MSTRM_X2PLX(b.min.data(), s.data(), &nsubst, &subpos, types.data(), x.data(), &flopt);
       p.check(s.guards_intact() && s.inner() == before, "stream vector written");
       p.check(printed_text().find("CONVEN stream class") != std::string::npos, "no message");
     }},
    // ---- smaller ones -----------------------------------------------------------------------
    {"SNY_NegativeCount",
     "U3SNY with NQIN -2 and NQOUT 1, no material stream",
     "NYSET 1: a negative count counts as 0",
     [](Probe &p) {
       const std::int64_t zero = 0, one = 1, neg = -2;
       Words none(kDesc, 0);
       std::int64_t ny = -9;
       U3SNY(&zero, &neg, &zero, &one, none.data(), none.data(), none.data(), none.data(), &ny);
       p.check(ny == 1, "NYSET " + std::to_string(ny));
     }},
    {"ISTRM_X2P_MaterialStream",
     "U3_ISTRM_X2P given FEED's number (a material stream)",
     "FEED's data untouched",
     [](Probe &p) {
       // The image is taken before the call and compared after it. A routine that took FEED for an
       // information stream would leave 99.0 somewhere in its data.
       const StreamImage before = image(problem.feed);
       const double v = 99.0;
       U3_ISTRM_X2P(&problem.feed, &v);
       p.check(image(problem.feed) == before, "FEED changed");
     }},
    {"ISTRM_P2X_MaterialStream",
     "U3_ISTRM_P2X given FEED's number (a material stream)",
     "VALUE untouched (not FEED's first component flow)",
     [](Probe &p) {
       double v = -7.0;
       U3_ISTRM_P2X(&problem.feed, &v);
       p.check(v == -7.0, "VALUE " + std::to_string(v));
     }},
    {"ISTRM_X2P_UnknownStream",
     "U3_ISTRM_X2P given a stream number the engine does not have",
     "nothing written",
     [](Probe &p) {
       // An unknown stream has no data of its own to look at, so Q1, a stream that does exist, is
       // watched for a stray write.
       const StreamImage before = image(problem.q1);
       const std::int64_t none = 9999;
       const double v = 99.0;
       U3_ISTRM_X2P(&none, &v);
       p.check(image(problem.q1) == before, "Q1 changed");
     }},
};

}  // namespace
}  // namespace u3test::bad_inputs
