// Bad inputs for the numeric layer (numeric/): its beads, column grouping, sort permutations,
// pattern checks and reports, U3NJAC and U3NPAT.
// One row of the table each (tests/support/bad_inputs.hpp): what is given, and what
// the routine must do with it; every row runs in a child process of its own.
#include "bad_inputs.hpp"

namespace u3test::bad_inputs {
namespace {

// One U3NPAT call site: a model whose residuals are the products
// x(1) * x(j), NAE of them over NY variables, the arrays the caller's own.
struct NpatCall {
  // The member initialisers lean on one another: XREF and VATTR take their length from x, and ICOL
  // takes its length from IROW. IROW and ICOL have room for a full pattern of NAE * NY entries,
  // for instance 9 words for NpatCall(3, 3). F starts at 0 and is filled only after the first
  // call.
  NpatCall(std::int64_t nae_, std::int64_t ny_)
      : nae(nae_), ny(ny_), x(static_cast<std::size_t>(ny_)), xref(x.size(), 1.0),
        f(static_cast<std::size_t>(nae_), 0.0), vattr(x.size(), 0),
        irow(static_cast<std::size_t>(nae_ * ny_), 0), icol(irow.size(), 0), pertol(100, 1.0) {
    // X starts at 1.5, 2.5, 3.5 and so on. No two values are equal and none is 0, so a product
    // x(1) * x(j) changes whenever one of its variables does.
    for (std::size_t j = 0; j < x.size(); ++j) x[j] = 1.5 + static_cast<double>(j);
  }
  void call() { call(irow.data(), icol.data()); }
  // Takes IROW and ICOL from outside so that a row can pass guarded arrays and see whether the
  // routine wrote to them. The rest of the state stays in the struct, which is how ICALLF and NNZ
  // carry over from one call to the next.
  void call(std::int64_t *ir, std::int64_t *ic) {
    const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
    const std::int64_t imovez = 0, rowoff = 0;
    U3NPAT(&nae, &ny, x.data(), xref.data(), vattr.data(), f.data(), &nnz, ir, ic, pertol.data(),
           &persiz, &zertol, &imovez, &zmvtol, &rowoff, &icallf, &ierr);
    ++calls;
    // U3NPAT hands control back for residuals at the X it has just set, so F must be recomputed
    // before the next call. The index wraps when NAE exceeds NY: with NAE 4 and NY 3, f(4) is x(1)
    // * x(1) again and nothing is read past x.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = x[0] * x[i % x.size()];
  }
  // The order of these declarations matters. Members are initialised in this order whatever the
  // constructor's list says, and xref, vattr, irow and icol need nae, ny or an earlier vector to
  // exist already.
  std::int64_t nae, ny;
  Reals x, xref, f;
  Words vattr, irow, icol;
  Reals pertol;
  // ICALLF 0 opens a run. IERR starts at -9, a value no row expects, so a call that leaves it
  // unset shows up in the checks. The count in calls lets the loops around call() stop when a run
  // does not end by itself.
  std::int64_t nnz = 0, icallf = 0, ierr = -9, calls = 0;
};

// The grouping of the three columns of f1 = x1 x2, f2 = x2^2, f3 = 3 x3 over
// the entries (1,1), (1,2), (2,2), (3,3) (U3VGRP), checked made.
std::int64_t njac_grouping(Probe &p) {
  // Columns 1 and 2 both have an entry in row 1, so perturbing them together would mix their
  // effects in f1. Column 3 shares no row with either. The caller owns the bead returned and
  // releases it with U3FGRP.
  const std::int64_t nae = 3, ny = 3, nz = 4, zero = 0;
  const Words irow = {1, 1, 2, 3}, icol = {1, 2, 2, 3}, vattr(3, 0);
  std::int64_t grp = 0, ierr = -9;
  U3VGRP(&nae, &ny, &nz, irow.data(), icol.data(), vattr.data(), &zero, &zero, &grp, &ierr);
  p.check(ierr == 0 && grp > 0, "no grouping");
  return grp;
}

// A whole U3NJAC run over the grouping NB of three columns (f1 = x1 x2,
// f2 = x2^2, f3 = 3 x3 over (1,1), (1,2), (2,2), (3,3)), with the arrays that
// IN_PLEX names lying in beads of the plex ("F", "ICOL", "XREF", "VATTR",
// "PERTOL"; the others the caller's own): X after every call, then AJAC.
// Type codes 1 to 3 with tolerances of their own, and X(1) 0, so that the
// steps depend on XREF, VATTR and PERTOL.
Reals njac_trace(std::int64_t nb, const std::string &in_plex) {
  auto residuals = [](const Reals &x) { return Reals{x[0] * x[1], x[1] * x[1], 3.0 * x[2]}; };
  const Words icol = {1, 2, 2, 3};
  Words vattr(3, 0);
  // U3VPPT stores the type code in the attribute word, so variable 1 gets code 1, variable 2 code
  // 2 and variable 3 code 3. With three different words, reading the wrong one changes a step and
  // so the trace.
  for (std::int64_t j = 0; j < 3; ++j) {
    const std::int64_t code = j + 1;
    U3VPPT(&vattr[static_cast<std::size_t>(j)], &code);
  }
  Reals pertol(100, 1.0), xref = {0.5, 2.0, 3.0};
  // The tolerances run 1.0, 1.125, 1.25 up to 13.375, a different value in each place. Multiples
  // of 0.125 are exact in binary, so the fill adds no rounding of its own to a comparison made bit
  // for bit.
  for (std::size_t k = 0; k < pertol.size(); ++k) pertol[k] = 1.0 + 0.125 * static_cast<double>(k);
  Reals x = {0.0, 2.0, 3.0}, f = residuals(x), ajac(4, -1.0), trace;
  // Both copies of each array exist in every run, whichever one is passed. The plex therefore
  // holds the same beads in the reference run and in the runs compared with it, and only the
  // addresses given to U3NJAC differ.
  const PlexWords pf(bits(f)), pcol(icol), pxref(bits(xref)), pvattr(vattr), ppertol(bits(pertol));
  auto where = [&](const char *name) { return in_plex.find(name) != std::string::npos; };
  const double persiz = 1e-6;
  std::int64_t icallf = 0, ierr = 0, calls = 0;
  // The limit of 20 calls turns a run that never reaches ICALLF 2 into a failed check instead of
  // an endless loop.
  while (icallf != 2 && ierr == 0 && calls < 20) {
    // The address is asked for again before each call. An allocation inside U3NJAC can move the
    // plex, and a pointer kept from the call before would then point at memory the bead has left.
    double *fa = where("F") ? reinterpret_cast<double *>(pf.at()) : f.data();
    U3NJAC(&nb, x.data(), where("XREF") ? reinterpret_cast<const double *>(pxref.at()) : xref.data(),
           where("VATTR") ? pvattr.at() : vattr.data(), fa, where("ICOL") ? pcol.at() : icol.data(),
           where("PERTOL") ? reinterpret_cast<const double *>(ppertol.at()) : pertol.data(), &persiz,
           ajac.data(), &icallf, &ierr);
    // X is recorded as the routine left it, before the residuals are worked out from it. Both the
    // caller's F and its copy in the bead are then refreshed, so the next call sees the same
    // values whichever of them it is given.
    ++calls;
    trace.insert(trace.end(), x.begin(), x.end());
    f = residuals(x);
    std::memcpy(pf.at(), f.data(), f.size() * sizeof(double));
  }
  // An empty trace marks a run that failed or did not end. Callers must check the reference trace
  // for this, because two empty traces compare equal.
  if (ierr != 0 || icallf != 2) return {};
  // AJAC goes last, so a trace holds 3 values for each call followed by the 4 Jacobian entries. A
  // run with a different number of calls differs in length alone.
  trace.insert(trace.end(), ajac.begin(), ajac.end());
  return trace;
}

// A whole U3NPAT run of NpatCall(3, 3)'s model with the arrays that IN_PLEX
// names in beads of the plex ("F", "XREF", "VATTR", "PERTOL"): X after every
// call, then the pattern.  Type codes 1 to 3, tolerances of their own, X(2)
// 0, so that the steps depend on them.
Words npat_trace(const std::string &in_plex) {
  // Serves here as storage for the arrays and counters. Its call() is not used, since that would
  // pass the struct's own arrays, while this loop must choose an address for each array anew.
  NpatCall c(3, 3);
  c.x[1] = 0.0;
  c.xref = {0.5, 2.0, 3.0};
  for (std::int64_t j = 0; j < 3; ++j) {
    const std::int64_t code = j + 1;
    U3VPPT(&c.vattr[static_cast<std::size_t>(j)], &code);
  }
  for (std::size_t k = 0; k < c.pertol.size(); ++k) c.pertol[k] = 1.0 + 0.125 * static_cast<double>(k);
  // These copies are taken after X(2), XREF, VATTR and PERTOL have been set. Taken earlier, the
  // beads would hold the constructor's values and the runs could not agree.
  const PlexWords pf(bits(c.f)), pxref(bits(c.xref)), pvattr(c.vattr), ppertol(bits(c.pertol));
  auto where = [&](const char *name) { return in_plex.find(name) != std::string::npos; };
  const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
  const std::int64_t imovez = 0, rowoff = 0;
  Words trace;
  while (c.icallf != 2 && c.calls < 10) {
    U3NPAT(&c.nae, &c.ny, c.x.data(), where("XREF") ? reinterpret_cast<const double *>(pxref.at()) : c.xref.data(),
           where("VATTR") ? pvattr.at() : c.vattr.data(),
           where("F") ? reinterpret_cast<const double *>(pf.at()) : c.f.data(), &c.nnz, c.irow.data(),
           c.icol.data(), where("PERTOL") ? reinterpret_cast<const double *>(ppertol.at()) : c.pertol.data(),
           &persiz, &zertol, &imovez, &zmvtol, &rowoff, &c.icallf, &c.ierr);
    ++c.calls;
    // Any error ends the run with an empty trace, so that a partly filled trace is not mistaken
    // for a result.
    if (c.ierr != 0) return {};
    // X is stored as its bit pattern, which lets it share one vector of words with the pattern and
    // makes the comparison exact, down to the sign of a zero.
    const Words xb = bits(c.x);
    trace.insert(trace.end(), xb.begin(), xb.end());
    // The factor is x(1) + 1, unlike the plain product in call(). For x = (1.5, 0, 3.5) the
    // residuals are (3.75, 0, 8.75). The bead's copy is refreshed along with F, for the same
    // reason as in njac_trace.
    for (std::size_t i = 0; i < c.f.size(); ++i) c.f[i] = (c.x[0] + 1.0) * c.x[i % c.x.size()];
    std::memcpy(pf.at(), c.f.data(), c.f.size() * sizeof(double));
  }
  if (c.icallf != 2) return {};
  // Only the first NNZ places of IROW and ICOL hold entries, and what lies behind them is left
  // out. NNZ itself needs no place in the trace, since it fixes the trace's length.
  trace.insert(trace.end(), c.irow.begin(), c.irow.begin() + c.nnz);
  trace.insert(trace.end(), c.icol.begin(), c.icol.begin() + c.nnz);
  return trace;
}

// A row holds a name, the input, the outcome required and the function that runs it. The functions
// capture nothing, so each builds its arrays and beads in its own body and reports through the
// Probe. Rows that need a moving plex must call stress() before they make their beads.
const Rows kRows = {
    // ---- arguments that lie in the plex -----------------------------------------------------
    {"IERR_OfARefusedCallInPlexBead",
     "U3NJAC with NBGRP 0, U3VGRP with NAE 0, U3NPAT with NAE 0, U3GIDX_BLK without an "
     "MSIDX bead, U3NU_CHK_PAT with NAE 0 and with a column outside 1..NY, each with IERR "
     "(and U3GIDX_BLK's NNZC) in a bead of the plex, under stress (the refusal's message "
     "moves the plex)",
     "IERR 1, 1, 1, 2 (NNZC 0), -1 and -1 in the bead",
     [](Probe &p) {
       stress();
       // OUT(1) is IERR, OUT(2) the count that the routine may also write.
       struct Call {
         // The member call is a plain function pointer, so the lambdas stored in it cannot
         // capture. What they share has to be static, and what differs is built inside them.
         const char *who;
         std::int64_t ierr;
         void (*call)(std::int64_t *out);
       };
       // Static so that the lambdas below can name them without a capture. The routines called
       // here are expected to refuse their arguments, so a few words serve as every array.
       static const Words w(4, 0);
       static Reals r(100, 1.0);
       const Call calls[] = {
           {"U3NJAC", 1,
            [](std::int64_t *out) {
              const std::int64_t nbgrp = 0;
              const double persiz = 1e-6;
              std::int64_t icallf = 1;
              U3NJAC(&nbgrp, r.data(), r.data(), w.data(), r.data(), w.data(), r.data(), &persiz,
                     r.data(), &icallf, out);
            }},
           {"U3VGRP", 1,
            [](std::int64_t *out) {
              // NBVGRP goes to OUT(2), so both results of this call lie in the plex. Only IERR is
              // checked for it.
              const std::int64_t nae = 0, ny = 1, nz = 1, zero = 0;
              U3VGRP(&nae, &ny, &nz, w.data(), w.data(), w.data(), &zero, &zero, out + 1, out);
            }},
           {"U3NPAT", 1,
            [](std::int64_t *out) {
              const std::int64_t nae = 0, ny = 1, zero = 0;
              const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
              std::int64_t nnz = 0, ir = 0, ic = 0, icallf = 0;
              U3NPAT(&nae, &ny, r.data(), r.data(), w.data(), r.data(), &nnz, &ir, &ic, r.data(),
                     &persiz, &zertol, &zero, &zmvtol, &zero, &icallf, out);
            }},
           {"U3GIDX_BLK", 2,
            [](std::int64_t *out) {
              // The MSIDX bead is destroyed first so that the refusal does not depend on whether
              // one exists at this point. IERR 2 stands for that case, and NNZC must come back as
              // 0 instead of the -9 put there.
              U3_MSIDX_MB_DESTROY();
              const std::int64_t maxn = 3;
              Words idx(3, 5);
              U3GIDX_BLK(&maxn, out + 1, idx.data(), out);
            }},
           {"U3NU_CHK_PAT over no equations", -1,
            [](std::int64_t *out) {
              const std::int64_t kdiag = 4, nae = 0, ny = 2, nz = 1;
              const Words rows = {1}, cols = {1};
              U3NU_CHK_PAT(&kdiag, &nae, &ny, &nz, rows.data(), cols.data(), out);
            }},
           {"U3NU_CHK_PAT with a column outside 1..NY", -1,
            [](std::int64_t *out) {
              // Entry (2, 3) has a column beyond NY 2, while both rows are within NAE 2. The
              // column alone must bring about the -1.
              const std::int64_t kdiag = 4, nae = 2, ny = 2, nz = 2;
              const Words rows = {1, 2}, cols = {1, 3};
              U3NU_CHK_PAT(&kdiag, &nae, &ny, &nz, rows.data(), cols.data(), out);
            }},
       };
       for (const Call &c : calls) {
         const std::string who = c.who;
         // A fresh bead for each call, filled with -9, so that a result left by the call before
         // cannot pass for this one's.
         PlexWords out({-9, -9});
         c.call(out.at());
         // The result is read through the bead and not through the pointer handed to the routine.
         // If the plex moved during the call that pointer is stale, and an IERR written through it
         // would be lost: the bead would still show -9.
         const Words got = out.words();
         p.check(got[0] == c.ierr, who + ": IERR " + std::to_string(got[0]));
         if (who == "U3GIDX_BLK") p.check(got[1] == 0, who + ": NNZC " + std::to_string(got[1]));
       }
     }},
    // ---- numeric-layer bead handles ---------------------------------------------------------
    {"NUBEAD_MainBeadTooShortForItsFields",
     "a bead of 8 words whose word 1 names a bead spelling the numeric-layer tag, given to "
     "U3NU_PUT_FPMDL1 (word 9 would lie past its end) and U3NU_DESTROY",
     "IERR 2 for both, nothing written or released, guard words intact",
     [](Probe &p) {
       // The 24 characters of the tag fill 6 words of 4 characters, and the count 6 goes in front
       // of them. That makes the 7 words of the bead allocated next.
       Words tag = u3test::packed("USER3M N. L. BEAD V1.0  ", 6);
       tag.insert(tag.begin(), 6);
       std::int64_t n = 7, tag_bead = 0, main = 0, loc = 0;
       DMS_ALLOCI(&n, &tag_bead, &loc);
       // The tag must be copied before the second DMS_ALLOCI, which overwrites loc and may move
       // the plex.
       std::copy(tag.begin(), tag.end(), ib0() + loc);
       n = 8;
       DMS_ALLOCI(&n, &main, &loc);
       // Only word 1 is set, so the bead passes for a numeric-layer bead by its tag and can be
       // refused only for its length. The copy in m is what the bead is compared with at the end.
       Words m(8, 0);
       m[0] = tag_bead;
       std::copy(m.begin(), m.end(), ib0() + loc);
       const std::int64_t fp = 77;
       // U3NU_DESTROY gets a copy of the number, because it sets its handle to 0 when it succeeds.
       // The number in main is still needed for the checks and the release.
       std::int64_t ierr = -9, handle = main;
       U3NU_PUT_FPMDL1(&main, &fp, &ierr);
       p.check(ierr == 2, "PUT: IERR " + std::to_string(ierr));
       ierr = -9;
       U3NU_DESTROY(&handle, &ierr);
       p.check(ierr == 2 && handle == main, "DESTROY: IERR " + std::to_string(ierr));
       p.check(u3host::check_guards(), "a guard word was written");
       // The bead's place is looked up again, as loc dates from before the calls.
       const std::int64_t *w = ib0() + u3host::bead_index(main);
       p.check(Words(w, w + 8) == m, "the bead changed");
       // Both beads are still allocated, since the destruction was refused, and the row has to
       // release them itself.
       DMS_FREEBD(&main);
       DMS_FREEBD(&tag_bead);
     }},
    {"NUBEAD_ParameterBeadReleasedUnderTheHandle",
     "U3NU_SET_PERSIZ and U3NU_GET_PUBPAR on a numeric-layer bead whose parameter bead was "
     "released, then U3NU_DESTROY",
     "IERR 2 and nothing written; the destruction releases the rest, nothing twice",
     [](Probe &p) {
       std::int64_t ibead = 0, ierr = -9;
       U3NU_CREATE(&ibead, &ierr);
       // Offset 8 is word 9 of the bead, which holds the number of the parameter bead. Freeing a
       // local copy of that number leaves word 9 as it was, now naming a released bead.
       std::int64_t params = ib0()[u3host::bead_index(ibead) + 8];
       DMS_FREEBD(&params);
       const double v = 3.0;
       U3NU_SET_PERSIZ(&ibead, &v, &ierr);
       p.check(ierr == 2, "SET: IERR " + std::to_string(ierr));
       // The outputs start at -7, so that an output written despite the refusal can be seen.
       std::int64_t i1 = -7, i2 = -7, i3 = -7;
       double r[5] = {-7, -7, -7, -7, -7};
       U3NU_GET_PUBPAR(&ibead, &i1, &i2, &r[0], &r[1], &i3, &r[2], &r[3], &r[4], &ierr);
       p.check(ierr == 2 && i1 == -7 && r[0] == -7, "GET: IERR " + std::to_string(ierr));
       // The destruction must succeed where SET and GET refuse: the handle comes back as 0 and the
       // parameter bead already gone is passed over. A second release of it would appear in
       // guard_faults().
       U3NU_DESTROY(&ibead, &ierr);
       p.check(ierr == 0 && ibead == 0, "DESTROY: IERR " + std::to_string(ierr));
       p.check(u3host::guard_faults().empty(), "a bead released twice");
     }},
    {"NUBEAD_GroupingBeadWordsNamingReleasedBeads",
     "U3NU_DESTROY of a numeric-layer bead whose grouping bead's words 5 and 7 name one bead, "
     "already released",
     "the grouping bead and the rest released, nothing twice",
     [](Probe &p) {
       std::int64_t ibead = 0, ierr = -9;
       U3NU_CREATE(&ibead, &ierr);
       std::int64_t gone = kept_bead(Words(3, 0));
       // Words 5 and 7 name the same bead. Releasing it before the destruction covers two cases at
       // once: a number that is stale, and a number that occurs twice.
       std::int64_t grp = kept_bead({3, 2, 3, 2, gone, 0, gone, 0});
       DMS_FREEBD(&gone);
       U3NU_PUT_NBVGRP(&ibead, &grp, &ierr);
       U3NU_DESTROY(&ibead, &ierr);
       // A bead index of 0 means that the number no longer names a bead, which shows that the
       // grouping bead went with its owner.
       p.check(ierr == 0 && u3host::bead_index(grp) == 0, "the grouping bead stays");
       p.check(u3host::guard_faults().empty(), "a bead released twice");
     }},
    // ---- column grouping --------------------------------------------------------------------
    {"VGRP_EntriesOutsideThePattern",
     "U3VGRP with IFXFLG 1 over entries whose column is 0, NY + 1 or negative, or whose row "
     "lies outside 1..NAE after the offset; VATTR holds exactly NY words",
     "no attribute word read outside VATTR, IROW as given, a grouping bead of the entries "
     "inside",
     [](Probe &p) {
       // ROWOFF is subtracted from each row, so 2, 2, 3, 3, 9, 0 become 1, 1, 2, 2, 8, -1. Paired
       // with the columns 1, 0, 2, 3, 1, -4 only (1,1) and (2,2) lie inside the 2 by 2 pattern.
       // The second and fourth entries fail by column, the fifth by row and the last by both.
       const std::int64_t nae = 2, ny = 2, nz = 6, rowoff = 1, ifx = 1;
       Guarded<std::int64_t> vattr(2, 0), irow(Words{2, 2, 3, 3, 9, 0}), icol(Words{1, 0, 2, 3, 1, -4});
       std::int64_t nb = -1, ierr = -1;
       U3VGRP(&nae, &ny, &nz, irow.data(), icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
       p.check(ierr == 0 && nb > 0, "no grouping bead");
       // The offset must not remain applied to the caller's IROW, so the array is compared with
       // the rows as given and not with the shifted ones.
       p.check(irow.inner() == Words{2, 2, 3, 3, 9, 0} && irow.guards_intact(), "IROW changed");
       p.check(vattr.untouched(), "VATTR written");
       U3FGRP(&nb);
       p.check(nb == 0, "not released");
     }},
    {"VGRP_SizesThatDoNotFit",
     "U3VGRP with NY the largest INTEGER and half of it, one entry; U3VGRP_SAVE_TO_BEAD of a "
     "record whose NY and NAE are the largest INTEGER",
     "NBVGRP 0, IERR 0, nothing left behind",
     [](Probe &p) {
       const Words irow = {1}, icol = {1}, vattr = {0};
       // Adding 1 to the largest INTEGER overflows. Half of it survives that, but its size in
       // bytes does not fit. A single check on one of these steps would miss the other value.
       for (const std::int64_t ny : {kMax, kMax / 2}) {
         const std::int64_t one = 1, zero = 0;
         std::int64_t nb = -1, ierr = -1;
         U3VGRP(&one, &ny, &one, irow.data(), icol.data(), vattr.data(), &zero, &zero, &nb, &ierr);
         // A size that cannot be met is told by NBVGRP 0 alone, with IERR 0. Callers must
         // therefore look at the bead number as well as at IERR.
         p.check(nb == 0 && ierr == 0, "NY " + std::to_string(ny) + ": NBVGRP " + std::to_string(nb));
       }
       // The record is built by hand in an area of 8 words: words 1 and 2 carry the sizes and the
       // array places in words 5 to 8 are 0. It stays the row's own and is freed below whatever
       // the save does.
       const std::int64_t eight = 8;
       std::int64_t ih = RTO_IMALLOC(&eight);
       const Words rec = {kMax, kMax, 1, 1, 0, 0, 0, 0};
       std::copy(rec.begin(), rec.end(), ib0() + ih);
       std::int64_t nb = -1;
       U3VGRP_SAVE_TO_BEAD(&ih, &nb);
       p.check(nb == 0, "a bead from a record that does not fit");
       RTO_IFREE(&ih);
     }},
    {"VGRP_EntriesThatCannotBeAllocated",
     "U3VGRP with NZ 2^42 over arrays of one entry",
     "NBVGRP 0, IERR 0, nothing thrown, nothing read beyond the arrays, nothing allocated",
     [](Probe &p) {
       // 2^42 entries take 2^45 bytes at 8 bytes a word. That number fits an INTEGER, so an
       // overflow check lets it pass and the allocation itself has to fail in an orderly way.
       const std::int64_t one = 1, zero = 0, nz = std::int64_t{1} << 42;
       Guarded<std::int64_t> irow(Words{1}), icol(Words{1}), vattr(Words{0});
       std::int64_t nb = -1, ierr = -1;
       const std::int64_t before = u3host::allocation_count();
       U3VGRP(&one, &one, &nz, irow.data(), icol.data(), vattr.data(), &zero, &one, &nb, &ierr);
       p.check(nb == 0 && ierr == 0, "NBVGRP " + std::to_string(nb) + ", IERR " + std::to_string(ierr));
       // The count is compared as well as the result, because a refusal by the plex would also
       // give NBVGRP 0. The request must not reach the plex at all.
       p.check(u3host::allocation_count() == before, "the plex asked");
       p.check(irow.inner() == Words{1} && irow.guards_intact(), "IROW written");
     }},
    {"VGRP_RowOffsetNearTheLargestInteger",
     "U3VGRP with ROWOFF the largest INTEGER less 1 over rows the largest INTEGER (row 1), "
     "-5 and the smallest INTEGER (below every row)",
     "no signed overflow; a grouping bead of the entry in row 1, IROW as given",
     [](Probe &p) {
       // The largest INTEGER less ROWOFF is 1, a valid row. For -5 the same subtraction falls
       // below the smallest INTEGER, so the range has to be settled without subtracting first.
       const std::int64_t nae = 1, ny = 2, nz = 3, rowoff = kMax - 1, ifx = 0;
       const Words rows = {kMax, -5, INT64_MIN};
       Guarded<std::int64_t> irow(rows), icol(Words{1, 2, 2}), vattr(Words{0, 0});
       std::int64_t nb = -1, ierr = -1;
       U3VGRP(&nae, &ny, &nz, irow.data(), icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
       p.check(ierr == 0 && nb > 0, "no grouping bead");
       p.check(irow.inner() == rows && irow.guards_intact(), "IROW changed");
       if (nb > 0) U3FGRP(&nb);
     }},
    {"VGRP_BeadWithArraysGoneOrShort",
     "U3VGRP_READ_FM_BEAD of a grouping bead whose group-list bead is released and whose "
     "row-pointer bead is shorter than NAE + 1 words",
     "a record without a group list, the pointers read as far as they go and 0 beyond, "
     "nothing read outside the beads",
     [](Probe &p) {
       // The bead is released only after its number has gone into word 5 of the grouping bead.
       // With NAE 4 the row pointers should take 5 words, and the bead named in word 7 has 2.
       std::int64_t gone = kept_bead(Words(3, 0));
       const std::int64_t ptr = kept_bead({1, 2});
       std::int64_t grp = kept_bead({2, 4, 4, 1, gone, 0, ptr, 0});
       DMS_FREEBD(&gone);
       std::int64_t ih = -1;
       U3VGRP_READ_FM_BEAD(&grp, &ih);
       p.check(ih > 0, "no record");
       if (ih > 0) {
         // The record is copied out first, as its words are needed for the release below. Words 5
         // and 7 are places of arrays in the plex, with 0 for an array that is absent.
         const Words rec(ib0() + ih, ib0() + ih + 8);
         p.check(rec[4] == 0, "a group list from a released bead");
         // The two words of the short bead come first, then three zeros up to NAE + 1 = 5 words.
         p.check(rec[6] > 0 && Words(ib0() + rec[6], ib0() + rec[6] + 5) == Words{1, 2, 0, 0, 0},
                 "row pointers");
         // The arrays are released before the record that names them. The loop works on copies of
         // the places, and a place of 0 is skipped because nothing was allocated for it.
         for (std::int64_t l : {rec[6], rec[4], ih})
           if (l > 0) RTO_IFREE(&l);
       }
       U3FGRP(&grp);
       p.check(grp == 0 && u3host::guard_faults().empty(), "release");
     }},
    {"NJAC_GroupingThatDoesNotFitThePattern",
     "a whole U3NJAC run over a grouping bead whose group list names columns 0 and NY + 1 and "
     "ends in a group longer than the list, whose row pointers run outside 1..NZ + 1, with "
     "ICOL holding 0, -1 and NY + 1",
     "the run ends after MAXGRP + 2 calls; nothing written outside X, F and AJAC; X and F "
     "back at the base point; nothing left behind",
     [](Probe &p) {
       // The list is a count followed by that many columns. The first group has 3 columns, 1, 0
       // and 4, of which only 1 exists. The next claims 9 columns with a single word left. The
       // pointers -5 and 99 lie outside 1..5, and 3 followed by 99 would run far past ICOL.
       const std::int64_t list = kept_bead({3, 1, 0, 4, 9, 2}), ptr = kept_bead({-5, 3, 99, 1});
       // Word 4 is the number of groups, 3, although the list cannot supply that many. The number
       // of calls follows this word, hence the 5 calls checked below.
       std::int64_t grp = kept_bead({3, 3, 4, 3, list, 0, ptr, 0});
       Guarded<double> x(Reals{1.0, 2.0, 3.0}), f(Reals{0.0, 0.0, 0.0}), ajac(4, -1.0);
       Guarded<std::int64_t> icol(Words{1, 0, -1, 4});
       const Words vattr(3, 0);
       const Reals xref(3, 1.0), pertol(100, 1.0);
       const double persiz = 1e-6;
       std::int64_t icallf = 0, ierr = 0, calls = 0;
       while (icallf != 2 && ierr == 0 && calls < 20) {
         U3NJAC(&grp, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz,
                ajac.data(), &icallf, &ierr);
         ++calls;
         // Stays inside both arrays, so damage to the guard words can only come from U3NJAC.
         for (std::int64_t i = 1; i <= 3; ++i) f(i) = 10.0 * x(i);
       }
       p.check(ierr == 0 && icallf == 2 && calls == 5, "the run: calls " + std::to_string(calls));
       // The comparison is exact. X has to come back to the very values it had, not to values
       // close to them.
       p.check(x.inner() == Reals{1.0, 2.0, 3.0}, "X not restored");
       p.check(x.guards_intact() && f.guards_intact() && ajac.guards_intact() && icol.guards_intact(),
               "written outside");
       U3FGRP(&grp);
       p.check(grp == 0, "not released");
     }},
    {"NJAC_ResidualsAndColumnsInPlexBeads",
     "a whole U3NJAC run, under stress, with F and ICOL in beads of the plex (the run's first "
     "call allocates its scratch areas, then reads the base residuals and the columns)",
     "the AJAC of a run with F and ICOL outside the plex",
     [](Probe &p) {
       // Has to come before the grouping and the beads are made, so that the plex already moves
       // during the runs.
       stress();
       // f1 = x1 x2, f2 = x2^2, f3 = 3 x3 over the entries (1,1), (1,2), (2,2), (3,3).
       std::int64_t grp = njac_grouping(p);
       const Words icol = {1, 2, 2, 3}, vattr(3, 0);
       const Reals xref(3, 1.0), pertol(100, 1.0);
       const double persiz = 1e-6;
       auto residuals = [](const Reals &x) { return Reals{x[0] * x[1], x[1] * x[1], 3.0 * x[2]}; };
       // The run with F and ICOL where IN_PLEX says; its AJAC.
       auto run = [&](bool in_plex) {
         // Each run starts from fresh arrays, with AJAC at -1, so the second run cannot inherit
         // entries from the first.
         Reals x = {1.0, 2.0, 3.0}, f = residuals(x), ajac(4, -1.0);
         const PlexWords pcol(icol);
         PlexWords pf(bits(f));
         std::int64_t icallf = 0, ierr = 0, calls = 0;
         while (icallf != 2 && ierr == 0 && calls < 20) {
           // Taken afresh for each call, as the plex may have moved since the last one.
           double *fa = in_plex ? reinterpret_cast<double *>(pf.at()) : f.data();
           const std::int64_t *ca = in_plex ? pcol.at() : icol.data();
           U3NJAC(&grp, x.data(), xref.data(), vattr.data(), fa, ca, pertol.data(), &persiz,
                  ajac.data(), &icallf, &ierr);
           ++calls;
           // F and its bead are both updated, so the two runs are fed identical residuals and can
           // differ only through the addresses used.
           f = residuals(x);
           std::memcpy(pf.at(), f.data(), f.size() * sizeof(double));
         }
         p.check(ierr == 0 && icallf == 2, "the run did not end: IERR " + std::to_string(ierr));
         return ajac;
       };
       const Reals want = run(false), got = run(true);
       // Guards against two runs that agree but are both wrong. At x = (1, 2, 3) the entries are
       // x2 = 2, x1 = 1, 2 x2 = 4 and 3, and the first and last are tested. The margin of 1e-4
       // allows for the error of a difference quotient.
       p.check(std::abs(want[0] - 2.0) < 1e-4 && std::abs(want[3] - 3.0) < 1e-4,
               "the run outside the plex is not the Jacobian");
       // No margin here: the same arithmetic on the same values must give the same bits.
       p.check(got == want, "AJAC differs");
       U3FGRP(&grp);
     }},
    {"NJAC_ReferencesAttributesAndTolerancesInPlexBeads",
     "a whole U3NJAC run, under stress, with XREF, VATTR and PERTOL, each alone and all with F "
     "and ICOL, in beads of the plex (the run's first call with ICALLF 1 allocates its scratch "
     "areas and perturbs the first group)",
     "X after every call and AJAC bit for bit as with the arrays outside the plex",
     [](Probe &p) {
       stress();
       std::int64_t grp = njac_grouping(p);
       const Reals want = njac_trace(grp, "");
       // Without this check, a routine that failed in every run would pass, as empty traces are
       // equal to one another.
       p.check(!want.empty(), "the run outside the plex did not end");
       for (const char *in : {"XREF", "VATTR", "PERTOL", "F ICOL XREF VATTR PERTOL"})
         p.check(njac_trace(grp, in) == want, std::string("X or AJAC differ with ") + in + " in the plex");
       U3FGRP(&grp);
     }},
    // ---- sort permutations ------------------------------------------------------------------
    {"SORTPERM_CountThatDoesNotFit",
     "U3_COMPUTE_SORT_PERM over 2 keys with N the largest INTEGER and half of it",
     "NBPERM 0, the keys untouched, nothing allocated",
     [](Probe &p) {
       Guarded<std::int64_t> keys(Words{2, 1});
       // For the largest INTEGER even one extra word overflows the length. For half of it the
       // length fits as a count of words but not as a count of bytes.
       for (const std::int64_t n : {kMax, kMax / 2}) {
         std::int64_t nbperm = -1;
         const std::int64_t before = u3host::allocation_count();
         U3_COMPUTE_SORT_PERM(keys.data(), &n, &nbperm);
         p.check(nbperm == 0, "a bead number");
         p.check(u3host::allocation_count() == before, "the plex asked");
       }
       p.check(keys.inner() == Words{2, 1} && keys.guards_intact(), "keys written");
     }},
    {"KB03_SegmentsOutsideTheArray",
     "U3_KB03ZB with IFIRST 0 and -5; U3_KB03XB with M 0 and M > LAST; U3_KB03YB with K 0, "
     "L 0, LAST beyond N and ISPLIT outside M..LAST + 1; U3_KB03B with NSTACK 0 and -1",
     "nothing written outside the arrays; ISPLIT LAST + 1; the sort without a list sorts "
     "and leaves STACK alone",
     [](Probe &p) {
       // The keys are in descending order and the permutation is the identity, so even one
       // exchange by the routines would show.
       Guarded<std::int64_t> keys(Words{4, 3, 2, 1}), perm(Words{1, 2, 3, 4}), stack(2, 9);
       const std::int64_t four = 4, zero = 0, neg = -5, one = 1, three = 3, five = 5, two = 2;
       U3_KB03ZB(keys.data(), &four, &zero, perm.data());
       U3_KB03ZB(keys.data(), &four, &neg, perm.data());
       std::int64_t isplit = 0;
       // An empty or invalid segment is answered with ISPLIT = LAST + 1: LAST 3 gives 4, and LAST
       // 1 gives 2.
       U3_KB03XB(&zero, &three, &isplit, keys.data(), perm.data());
       p.check(isplit == 4, "ISPLIT for M 0");
       U3_KB03XB(&three, &one, &isplit, keys.data(), perm.data());
       p.check(isplit == 2, "ISPLIT for M > LAST");
       std::int64_t l = 2;
       // The four calls each break one argument and keep the rest in range: K 0, then L 0, then
       // LAST 5 with N 4, then ISPLIT -5 where 1..5 is allowed. L has a variable of its own in the
       // second call so that a change to either value can be seen.
       U3_KB03YB(&one, &four, &two, &zero, &l, keys.data(), &two, stack.data(), &four, perm.data());
       std::int64_t l0 = 0;
       U3_KB03YB(&one, &four, &two, &one, &l0, keys.data(), &two, stack.data(), &four, perm.data());
       U3_KB03YB(&one, &five, &two, &one, &l, keys.data(), &two, stack.data(), &four, perm.data());
       U3_KB03YB(&one, &four, &neg, &one, &l, keys.data(), &two, stack.data(), &four, perm.data());
       p.check(l == 2 && l0 == 0 && stack.untouched(), "list written");
       p.check(keys.inner() == Words{4, 3, 2, 1} && perm.inner() == Words{1, 2, 3, 4} &&
                   keys.guards_intact() && perm.guards_intact(),
               "keys or permutation written");
       // Without room for a list the sort must still finish. Q starts at 0 and ends as 4, 3, 2, 1,
       // the places the sorted keys came from: key 1 stood in place 4. The one word of S must keep
       // its 9.
       for (const std::int64_t nstack : {zero, std::int64_t{-1}}) {
         Guarded<std::int64_t> k(Words{4, 3, 2, 1}), q(4, 0), s(1, 9);
         U3_KB03B(k.data(), &four, &nstack, q.data(), s.data());
         p.check(k.inner() == Words{1, 2, 3, 4} && q.inner() == Words{4, 3, 2, 1}, "not sorted");
         p.check(s.untouched() && k.guards_intact() && q.guards_intact(), "written outside");
       }
     }},
    {"SORTPERM_NoPermutationBead",
     "U3_APPLY_SORT_PERM_RVEC, _IVEC and U3_DESTROY_SORT_PERM with a number that names no "
     "bead, with -3, and with a bead whose entries repeat a value",
     "vectors and bead unchanged, nothing released, no fault of the engine",
     [](Probe &p) {
       // Word 1 is the count, and the entries 1, 1, 2 name place 1 twice and place 3 not at all.
       // Applying them would duplicate one value of the vector and lose another.
       PlexWords bad(Words{3, 1, 1, 2});
       Guarded<double> r(Reals{1.0, 2.0, 3.0});
       Guarded<std::int64_t> v(Words{1, 2, 3});
       const std::int64_t none = 999999, neg = -3;
       for (const std::int64_t *nb : {&none, &neg}) {
         U3_APPLY_SORT_PERM_RVEC(r.data(), nb);
         U3_APPLY_SORT_PERM_IVEC(v.data(), nb);
         U3_DESTROY_SORT_PERM(nb);
       }
       // This number does name a live bead, so only a look at its entries can tell that it is no
       // permutation.
       const std::int64_t nbad = bad.number();
       U3_APPLY_SORT_PERM_RVEC(r.data(), &nbad);
       U3_APPLY_SORT_PERM_IVEC(v.data(), &nbad);
       p.check(r.inner() == Reals{1.0, 2.0, 3.0} && v.inner() == Words{1, 2, 3} &&
                   r.guards_intact() && v.guards_intact(),
               "vector changed");
       p.check(bad.words() == Words{3, 1, 1, 2}, "bead changed");
       p.check(u3host::guard_faults().empty(), "engine fault");
     }},
    // ---- pattern check and comparison reports -----------------------------------------------
    {"CHK_PAT_PlacesThatDoNotFit",
     "U3NU_CHK_PAT of a good pattern of 2 entries with NAE = NY = 2^40 (NAE*NY does not fit)",
     "no message, IERR left as it was",
     [](Probe &p) {
       // NAE * NY would be 2^80. A check that numbers the places of the pattern by that product
       // would overflow and might report a fault in a pattern that has none.
       const std::int64_t big = std::int64_t{1} << 40, nz = 2, kdiag = 9;
       Guarded<std::int64_t> istor(Words{1, 2}), jstor(Words{1, 2});
       // IERR starts at 5 because the routine is to write it only when it finds a fault. A 0 here
       // could not be told from a success code that the routine had written.
       std::int64_t ierr = 5;
       U3NU_CHK_PAT(&kdiag, &big, &big, &nz, istor.data(), jstor.data(), &ierr);
       p.check(ierr == 5 && u3host::printed().empty(), "a fault reported");
     }},
    {"CMP_PAT_RowsUnsortedOutsideAndColumnZero",
     "U3NU_CMP_PAT at IPRINT 9 whose pattern 1 has rows (2, 1, 5) with NAE 2 and a column 0",
     "nothing read outside the arrays, the row that would count -1 lists only pattern 2's "
     "entry, column 0 with a blank name, IERR 0",
     [](Probe &p) {
       u3host::capture_unit(u3test::kReportUnit);
       // Pattern 1 has the entries (2,1), (1,0) and (5,2), and pattern 2 has only (1,1). Row 5
       // lies beyond NAE 2, and the rows are not in ascending order, which counts taken from row
       // starts would rely on.
       Guarded<std::int64_t> r1(Words{2, 1, 5}), c1(Words{1, 0, 2}), r2(Words{1}), c2(Words{1});
       const Words names = u3test::packed("N1N2N3N4", 4);
       const std::int64_t nae = 2, nword = 1, nz1 = 3, nz2 = 1, unit = u3test::kReportUnit, iprint = 9;
       std::int64_t ierr = 7;
       // The two closing arguments are the lengths of the titles "A" and "B", passed by value at
       // the end as Fortran compilers commonly expect.
       U3NU_CMP_PAT(&nae, &nword, names.data(), names.data(), "A", &nz1, r1.data(), c1.data(), "B", &nz2,
                    r2.data(), c2.data(), &unit, &iprint, &ierr, 1, 1);
       const std::string t = u3host::unit_text(u3test::kReportUnit);
       p.check(ierr == 0, "IERR");
       // A name field is 44 characters wide. "N3N4" with 40 blanks is the name of row 2, and the
       // 44 blanks after it are the field where the column's name would stand.
       p.check(t.find(" N3N4" + std::string(40, ' ') + " " + std::string(44, ' ') + "  X    \n") !=
                   std::string::npos,
               "column 0 not listed with a blank name");
       const std::string row1 = "\n N1N2" + std::string(40, ' ') + " ";
       // The search starts at the list itself, so that the same name earlier in the report does
       // not count. If the heading is absent the start is npos, the second find fails too, and the
       // check below reports it.
       const std::size_t at = t.find(row1, t.find(" List of"));
       // The 51 characters compared after the row's name are a name field of 44 and the 7 up to
       // the mark. The last find then makes sure that no second line for row 1 follows.
       p.check(at != std::string::npos && t.compare(at, row1.size() + 51, row1 + "N1N2" + std::string(40, ' ') +
                                                                        "      X") == 0 &&
                   t.find(row1, at + 1) == std::string::npos,
               "row 1 lists more than pattern 2's entry");
     }},
    {"CMP_JAC_EntryNumbersBelowOne",
     "U3NU_CMP_JAC of one differing entry with IROW 0 and ICOL -3",
     "blank name fields, nothing read before the name arrays, IERR 0",
     [](Probe &p) {
       u3host::capture_unit(u3test::kReportUnit);
       const Words names = u3test::packed("N1N2", 2);
       // With NWORD 2 a name starts at word 2 * (number - 1), so row 0 would start 2 words before
       // the names and column -3 would start 8 words before them.
       const Words irow{0}, icol{-3};
       const std::vector<double> a1{1.0}, a2{2.0};
       // The values 1 and 2 differ by far more than either tolerance, so the entry is sure to be
       // listed and its name fields can be examined.
       const double rtol = 0.01, atol = 1e-6;
       const std::int64_t nword = 2, nz = 1, unit = u3test::kReportUnit, iprint = 4;
       std::int64_t ierr = 7;
       U3NU_CMP_JAC(&nword, names.data(), names.data(), &nz, irow.data(), icol.data(), "A", a1.data(), "B",
                    a2.data(), &rtol, &atol, &unit, &iprint, &ierr, 1, 1);
       const std::string t = u3host::unit_text(u3test::kReportUnit);
       p.check(ierr == 0, "IERR");
       // The 91 blanks cover both name fields and the gaps around them. The two values behind them
       // tie the match to the entry's own line.
       p.check(t.find(std::string(91, ' ') + " 1.000000E+00  2.000000E+00\n") != std::string::npos,
               "names not blank");
     }},
    // ---- numerical pattern ------------------------------------------------------------------
    {"NPAT_CallWithoutARun",
     "U3NPAT with ICALLF 1 after the run before it has ended: no run is under way, there is "
     "no base point",
     "IERR 1 and a '!! ' line; X, NNZ, IROW, ICOL and ICALLF untouched, no bead made",
     [](Probe &p) {
       // A complete run comes first, so the call under test meets whatever state a finished run
       // leaves behind, not the state of a process in which U3NPAT has yet to be called.
       NpatCall c(2, 2);
       while (c.icallf != 2 && c.calls < 8) c.call();
       p.check(c.icallf == 2 && c.ierr == 0, "the run before did not end");
       const u3host::Census before = u3host::census();
       // ICALLF 1 claims that a run is going on. NNZ 17 is more than the 4 entries the arrays can
       // hold, so using it as a count would write outside them.
       c.icallf = 1;
       c.nnz = 17;
       Guarded<std::int64_t> irow(4, -5), icol(4, -5);
       // Marks the end of the output so far, so that a line printed by the finished run cannot
       // satisfy the check.
       const std::size_t mark = p.out().size();
       c.call(irow.data(), icol.data());
       p.check(c.ierr == 1, "IERR " + std::to_string(c.ierr));
       p.check(p.inconsistency_since(mark), "no '!! ' line");
       p.check(c.icallf == 1 && c.nnz == 17, "ICALLF or NNZ changed");
       p.check(c.x == Reals({1.5, 2.5}), "X changed");
       p.check(irow.untouched() && icol.untouched(), "IROW or ICOL written");
       // The census is compared with the one taken after the run had ended, so beads made and then
       // kept by the refused call would show.
       p.check(u3host::census() == before, "the census changed");
     }},
    {"NPAT_SizesChangedDuringARun",
     "U3NPAT called with NY 3 and NAE 4 during a run started with NY 2 and NAE 2, whose "
     "base point holds 2 values",
     "IERR 1 and a '!! ' line, nothing read past the run's beads nor written; the run then "
     "ends with its own sizes and gives its beads back",
     [](Probe &p) {
       // Two calls bring the run to the point where the base residuals have been taken and a
       // variable is perturbed, which is when U3NPAT holds a base point between calls.
       NpatCall c(2, 2);
       c.call();
       c.call();
       const Reals x = c.x;
       // A second set of arrays, large enough for its own sizes. What is too small for NY 3 is the
       // base point U3NPAT kept from c's run, not anything passed in.
       NpatCall bigger(4, 3);
       bigger.icallf = 1;
       bigger.nnz = c.nnz;
       const std::size_t mark = p.out().size();
       bigger.call();
       p.check(bigger.ierr == 1, "IERR " + std::to_string(bigger.ierr));
       p.check(p.inconsistency_since(mark), "no '!! ' line");
       p.check(bigger.x == Reals({1.5, 2.5, 3.5}) && bigger.nnz == 0, "written");
       p.check(c.x == x, "the run's X changed");
       while (c.icallf == 1 && c.calls < 8) c.call();
       // The refused call must leave the run's state as it was: c goes on from where it stopped,
       // with its own sizes, and has to reach ICALLF 2.
       p.check(c.icallf == 2 && c.ierr == 0, "the run did not end");
       // Counts the beads U3NPAT keeps between calls. They must be gone once the run is over.
       p.check(u3host::census().call_beads == 0, "the run's beads stay");
     }},
    {"NPAT_ReferencesAttributesTolerancesAndResidualsInPlexBeads",
     "a whole U3NPAT run, under stress, with XREF, VATTR, PERTOL and F, each alone and all "
     "together, in beads of the plex (the call with the base residuals makes their bead, "
     "then perturbs variable 1)",
     "X after every call and the pattern as with the arrays outside the plex",
     [](Probe &p) {
       stress();
       const Words want = npat_trace("");
       // Needed for the same reason as in the U3NJAC row: a trace of a failed run is empty, and
       // empty traces are equal.
       p.check(!want.empty(), "the run outside the plex did not end");
       for (const char *in : {"XREF", "VATTR", "PERTOL", "F", "F XREF VATTR PERTOL"})
         p.check(npat_trace(in) == want, std::string("X or the pattern differ with ") + in + " in the plex");
     }},
    {"NPAT_XInAPlexBeadBaseResidualsRefused",
     "U3NPAT, under stress, with X in a bead of the plex, whose call with the base residuals "
     "has their bead refused",
     "IERR -1 and a '!! ' line; X as it was, nothing written through an address the plex "
     "left",
     [](Probe &p) {
       stress();
       NpatCall c(2, 2);
       PlexWords px(bits(c.x));
       // Only X goes through the bead, with its address taken anew at each call. F stays at the
       // constructor's zeros, which does no harm because the run is stopped at its second call.
       auto call = [&] {
         const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
         const std::int64_t imovez = 0, rowoff = 0;
         U3NPAT(&c.nae, &c.ny, reinterpret_cast<double *>(px.at()), c.xref.data(), c.vattr.data(), c.f.data(),
                &c.nnz, c.irow.data(), c.icol.data(), c.pertol.data(), &persiz, &zertol, &imovez, &zmvtol,
                &rowoff, &c.icallf, &c.ierr);
       };
       call();
       p.check(c.ierr == 0 && c.icallf == 1, "the first call");
       const std::size_t mark = p.out().size();
       // Set after the first call, so that the refusal falls on the bead for the base residuals
       // and not on those the run needs to start. The 0 afterwards switches it off before the
       // checks.
       u3host::fail_allocation_at(1);
       call();
       u3host::fail_allocation_at(0);
       p.check(c.ierr == -1, "IERR " + std::to_string(c.ierr));
       p.check(p.inconsistency_since(mark), "no '!! ' line");
       // Read back through the bead, wherever it lies now, and compared by bits with the starting
       // values 1.5 and 2.5.
       p.check(px.words() == bits(Reals{1.5, 2.5}), "X changed");
       p.check(u3host::check_guards(), "a guard word was written");
     }},
    {"NPAT_CountsThatCannotBeAllocated",
     "U3NPAT's first call with NY 2^40 and with NAE 2^40 (X, F and the rest of one or two "
     "elements)",
     "IERR -1 and a '!! ' line, nothing thrown, X untouched, nothing allocated",
     [](Probe &p) {
       const std::int64_t big = std::int64_t{1} << 40;
       // The two counts are tried separately, each beside a small partner of 2. The product 2^41
       // fits an INTEGER, so the refusal cannot come from an overflow of NAE * NY.
       for (const bool big_ny : {true, false}) {
         const std::int64_t nae = big_ny ? 2 : big, ny = big_ny ? big : 2;
         Guarded<double> x(Reals{0.0, 2.0}), xref(Reals{1.0, 1.0}), f(Reals{0.0, 0.0});
         Guarded<std::int64_t> vattr(2, 0), irow(4, 0), icol(4, 0);
         const Reals pertol(100, 1.0);
         const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
         const std::int64_t imovez = 1, rowoff = 0;
         std::int64_t nnz = 5, icallf = 0, ierr = -9;
         const std::int64_t before = u3host::allocation_count();
         const std::size_t mark = p.out().size();
         U3NPAT(&nae, &ny, x.data(), xref.data(), vattr.data(), f.data(), &nnz, irow.data(), icol.data(),
                pertol.data(), &persiz, &zertol, &imovez, &zmvtol, &rowoff, &icallf, &ierr);
         const std::string what = big_ny ? "NY 2^40: " : "NAE 2^40: ";
         // ICALLF has to stay 0: the run has not begun, and a caller looping on ICALLF must not
         // take it for one under way.
         p.check(ierr == -1 && icallf == 0, what + "IERR " + std::to_string(ierr));
         p.check(p.inconsistency_since(mark), what + "no '!! ' line");
         p.check(x.inner() == Reals{0.0, 2.0} && x.guards_intact() && irow.untouched() && icol.untouched(),
                 what + "an array written");
         p.check(u3host::allocation_count() == before, what + "the plex asked");
       }
     }},
    {"COMPRESS_PAT_ColumnsBelowOne",
     "U3_COMPRESS_PAT over entries whose columns are 0 and -3, beside one of column 1 whose "
     "variable is free; VATTR holds one word",
     "nothing read before VATTR; every entry kept, NNZ 3",
     [](Probe &p) {
       // VATTR has a word for column 1 only. Used as indices, columns 0 and -3 would read 1 and 4
       // words before it, so they must be recognised before the attribute is looked up.
       std::vector<std::int64_t> vattr(1, 0);
       Words irow{1, 2, 3}, icol{0, -3, 1};
       std::int64_t nnz = 3;
       U3_COMPRESS_PAT(vattr.data(), irow.data(), icol.data(), &nnz);
       // Entries without a valid column are kept in their places and not dropped. Column 1 stays
       // because its variable is free, so nothing is compressed at all.
       p.check(nnz == 3 && icol == Words({0, -3, 1}), "NNZ " + std::to_string(nnz));
     }},
};

}  // namespace
}  // namespace u3test::bad_inputs
