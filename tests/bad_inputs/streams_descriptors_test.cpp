// Bad inputs for stream descriptors and what builds them (streams/): U3SDESC, U3SDESC1 and
// U3SDESC2, the MSIDX bead, component groups and IDs.
// One row of the table each (tests/support/bad_inputs.hpp): what is given, and what
// the routine must do with it; every row runs in a child process of its own.
#include "bad_inputs.hpp"

namespace u3test::bad_inputs {
namespace {

// A build by U3SDESC (ENTRY 0, over all components), U3SDESC1 (1) or
// U3SDESC2 (2, block B1) over SUBSET of NMIN inlets and one inlet
// information stream, from the arrays as given (they may lie in the plex).
// IERR, or -9 for U3SDESC, which has none.
std::int64_t build_entry(int entry, const Words &subset, std::int64_t nmin,
                         const std::int64_t *idmin, const std::int64_t *idqin,
                         std::int64_t *descmin, std::int64_t *descqin) {
  // NZSUB is the length of SUBSET, so the two can't disagree here; rows that need a false count
  // call the entries themselves. One block of zeros stands in for the arrays that don't matter to
  // the build.
  const std::int64_t one = 1, zero = 0, nsubst = 1, nz = static_cast<std::int64_t>(subset.size());
  const Words blk = id2("B1");
  Words none(2 * kDesc, 0);
  // U3SDESC reports no status, so for ENTRY 0 this -9 is returned as it stands. A caller that
  // compares two such results learns nothing from them and has to look for a '!! ' line as well.
  std::int64_t ierr = -9;
  // ENTRY 0 passes neither SUBSET nor its length: U3SDESC covers the whole component list whatever
  // the caller gave.
  if (entry == 0)
    U3SDESC(&nmin, &one, &zero, &zero, &nsubst, kConven.data(), idmin, idqin, none.data(),
            none.data(), descmin, descqin, none.data(), none.data());
  else if (entry == 1)
    U3SDESC1(&nmin, &one, &zero, &zero, &nsubst, kConven.data(), &nz, subset.data(), idmin, idqin,
             none.data(), none.data(), descmin, descqin, none.data(), none.data(), &ierr);
  else
    U3SDESC2(&nmin, &one, &zero, &zero, &nsubst, kConven.data(), &nz, subset.data(), idmin, idqin,
             none.data(), none.data(), blk.data(), descmin, descqin, none.data(), none.data(),
             &ierr);
  return ierr;
}
// Indexed by the same 0, 1, 2 that build_entry takes as ENTRY.
const char *const kEntryName[] = {"U3SDESC", "U3SDESC1", "U3SDESC2"};

// A build that must be refused: IERR -1 and no descriptor written.
void build_refused(Probe &p, const Build &b) {
  p.check(b.ierr == -1, "IERR " + std::to_string(b.ierr));
  // Comparing the vectors compares their lengths too, so B must come from a build of one inlet;
  // two inlets would fail here even with all words zero.
  p.check(b.min == Words(kDesc, 0), "descriptor written");
}

// The MSIDX bead released and its number made FEED's stream bead's; FEED's
// bead and data as they were before.
StreamImage msidx_number_on_feed() {
  // Taken before the destroy, so a change made to FEED by that call would show up in the caller's
  // comparison as well.
  const StreamImage before = image(problem.feed);
  // The real bead has to go while its number is still known: the next line overwrites the one
  // place that holds it.
  U3_MSIDX_MB_DESTROY();
  U3_MSIDX_MIDXBD[0] = problem.feed;
  return before;
}

// The words of the MSIDX bead, where they lie now.
std::int64_t *msidx_words() { return ib0() + u3host::bead_index(U3_MSIDX_MIDXBD[0]); }

// The IDs of FEED and OTHER1, two words each.
Words two_inlet_ids() {
  Words ids = id2("FEED");
  const Words other = id2("OTHER1");
  ids.insert(ids.end(), other.begin(), other.end());
  return ids;
}

// Under stress, U3SDESC1 of FEED and OTHER1 over (1, 3) with the IDs in a
// bead of the plex, and the descriptors as well when DESC_IN_PLEX: the
// descriptors of a build from arrays outside the plex.
void sdesc1_ids_in_plex(Probe &p, bool desc_in_plex) {
  stress();
  // The reference is built under the same stress as the build it is compared with, so where the
  // arrays lie is what differs between the two.
  const Build want = build({1, 3}, 2, 0);
  PlexWords pid(two_inlet_ids());
  // Optional, so that a descriptor bead is made just for the row that asks for one; otherwise the
  // plain array below receives the descriptors.
  std::optional<PlexWords> pdesc;
  if (desc_in_plex) pdesc.emplace(Words(2 * kDesc, 0));
  Words desc(2 * kDesc, 0);
  const Words sub = {1, 3};
  // Two inlets over two components. The addresses of the beads are taken here, at the call, and
  // not kept from an earlier point at which the plex may have lain elsewhere.
  const std::int64_t ierr = sdesc1(2, 2, sub.data(), pid.at(), pdesc ? pdesc->at() : desc.data());
  p.check(ierr == 0, "IERR " + std::to_string(ierr));
  // words() reads the bead after the build, wherever it lies by then. The whole array is compared,
  // so the second inlet's descriptor counts as much as the first's.
  p.check((pdesc ? pdesc->words() : desc) == want.min, "descriptors differ");
}

// Under stress, U3_CGID2IDX with CGID read in place from words 1-2 of an
// MSIDX bead made over GROUP: NNZC and the list as LIST, the bead's words
// then NAMED (or the message KEPT).
void cgid2idx_in_place(Probe &p, const char *group, const Words &list, const char *named,
                       const std::string &kept) {
  // The bead is made before stress begins, so the call under test is the first library call to run
  // with it.
  U3_MSIDX_MB_CREATE(id2(group).data());
  stress();
  std::int64_t nnzc = -9, lidx = 0;
  // CGID is both input and output: the group is read from it, and MISSING is written back if the
  // group is unknown. Here it lies in the plex, in which the same call also allocates the list it
  // returns, so the address passed in may be out of date when the routine comes to write.
  U3_CGID2IDX(msidx_words(), &nnzc, &lidx);
  const auto n = static_cast<std::int64_t>(list.size());
  p.check(nnzc == n, "NNZC " + std::to_string(nnzc));
  std::string shown;
  for (const std::int64_t k : list) shown += (shown.empty() ? "" : ", ") + std::to_string(k);
  // LIDX is an index from ib0(), so the list is ib0()[LIDX] up to ib0()[LIDX + n - 1]. The test on
  // LIDX comes first because with 0 there is no list to read. The count read is the expected one,
  // not the NNZC returned.
  p.check(lidx > 0 && Words(ib0() + lidx, ib0() + lidx + n) == list,
          "the list is not (" + shown + ")");
  // msidx_words() is called afresh instead of reusing the pointer given to U3_CGID2IDX, as the
  // bead may have moved since.
  p.check(Words(msidx_words(), msidx_words() + 2) == id2(named), kept);
  // The list belongs to the caller once it is returned, so it is released here; LIDX 0 means there
  // is nothing to release.
  if (lidx > 0) RTO_IFREE(&lidx);
}

// U3_MSIDX_MB_DESTROY while U3_MSIDX_MIDXBD names BEAD, a bead of 5 words of
// the caller's: the number is forgotten, the bead neither released nor
// written (UNCHANGED of its index); the bead is released then.
void destroy_over_callers_bead(Probe &p, std::int64_t bead,
                               const std::function<bool(std::int64_t at)> &unchanged) {
  // This first destroy releases the genuine MSIDX bead, which would be lost once its number is
  // overwritten. The second one, after the number is replaced, is the call under test.
  U3_MSIDX_MB_DESTROY();
  U3_MSIDX_MIDXBD[0] = bead;
  U3_MSIDX_MB_DESTROY();
  p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
  // BEAD is this function's own copy of the number, so it can still be looked up after the library
  // has forgotten it. An index above 0 means that the bead exists.
  const std::int64_t at = u3host::bead_index(bead);
  p.check(at > 0, "the caller's bead was released");
  // The words are read only if the bead is still there; otherwise UNCHANGED would be handed an
  // index that leads nowhere.
  if (at > 0) {
    p.check(unchanged(at), "the bead was written");
    // The library had no claim on this bead, so its release remains the caller's task.
    DMS_FREEBD(&bead);
  }
}

// A row holds its name, what is given, what must come of it, and the probe. The probes capture
// nothing, so whatever a row needs beyond the common set-up, such as another group in the MSIDX
// bead, it arranges for itself.
const Rows kRows = {
    // ---- arguments that lie in the plex -----------------------------------------------------
    {"CGID2IDX_GroupReadInPlaceFromMsidxBead",
     "U3_CGID2IDX with CGID read in place from words 1-2 of the MSIDX bead (group G2), under stress",
     "NNZC 1 and the list (2); the bead still names G2",
     [](Probe &p) { cgid2idx_in_place(p, "G2", {2}, "G2", "the MSIDX bead no longer names G2"); }},
    {"SDESC1_IdsAndDescriptorsInPlexBeads",
     "U3SDESC1 with the stream IDs and the descriptor array in beads of the plex, under stress",
     "the descriptors of a build from arrays outside the plex",
     [](Probe &p) { sdesc1_ids_in_plex(p, true); }},
    {"SDESC_SDESC2_IdsAndDescriptorsInPlexBeads",
     "U3SDESC and U3SDESC2 with the IDs and the descriptor arrays of two inlets and an "
     "information stream in beads of the plex, under stress",
     "the descriptors of a build from arrays outside the plex",
     [](Probe &p) {
       stress();
       const Words ids = two_inlet_ids(), qid = id2("Q1");
       // U3SDESC1 is left out of this loop because it has no information stream here; the rows
       // built on sdesc1_ids_in_plex cover it.
       for (int entry : {0, 2}) {
         const std::string who = kEntryName[entry];
         Words dmin(2 * kDesc, 0), dqin(kDesc, 0);
         const std::int64_t want =
             build_entry(entry, {1, 3}, 2, ids.data(), qid.data(), dmin.data(), dqin.data());
         const PlexWords pid(ids), pqid(qid);
         PlexWords pdmin(Words(2 * kDesc, 0)), pdqin(Words(kDesc, 0));
         // The position in the output before the second build, so that a '!! ' line from the
         // reference build isn't counted against this one.
         const std::size_t mark = p.out().size();
         const std::int64_t ierr =
             build_entry(entry, {1, 3}, 2, pid.at(), pqid.at(), pdmin.at(), pdqin.at());
         // For U3SDESC both results are -9, so the comparison holds whatever happens and the
         // search for a '!! ' line is what detects a failure. For U3SDESC2 the IERR values are
         // compared as well.
         p.check(ierr == want && !p.inconsistency_since(mark), who + ": the build failed");
         p.check(pdmin.words() == dmin, who + ": material descriptors differ");
         p.check(pdqin.words() == dqin, who + ": information descriptor differs");
       }
     }},
    {"SDESC1_IdsInPlexBead",
     "U3SDESC1 with the stream IDs in a bead of the plex, under stress",
     "the descriptors of a build from IDs outside the plex",
     [](Probe &p) { sdesc1_ids_in_plex(p, false); }},
    {"CGID2IDX_UnknownGroupReadInPlaceFromMsidxBead",
     "U3_CGID2IDX with CGID read in place from words 1-2 of the MSIDX bead, naming no group, "
     "under stress",
     "NNZC 3 and the list (1, 2, 3); the bead's words set to MISSING",
     [](Probe &p) {
       // An unknown group selects every component, hence three entries, and MISSING replaces
       // NOGROUP in the bead itself because CGID is those very words.
       cgid2idx_in_place(p, "NOGROUP", {1, 2, 3}, "MISSING", "the MSIDX bead's words are not MISSING");
     }},
    {"SDESC1_SubsetInPlexBead",
     "U3SDESC1 with IZSUB in a bead of the plex, under stress",
     "the descriptors of a build from a list outside the plex",
     [](Probe &p) {
       stress();
       const Build want = build({1, 3});
       // Here the list is the only argument in the plex; the ID and the descriptor stay in
       // ordinary arrays, so a difference points to how IZSUB is read.
       const PlexWords sub({1, 3});
       const Words id = id2("FEED");
       Words d(kDesc, 0);
       const std::int64_t ierr = sdesc1(1, 2, sub.at(), id.data(), d.data());
       p.check(ierr == 0 && d == Words(want.min.begin(), want.min.begin() + kDesc),
               "descriptors differ");
     }},
    {"CREATE_DESC_IdAndDescriptorInPlexBeads",
     "U3_MSTRM_CREATE_DESC with ID and DESC in beads of the plex, under stress",
     "the descriptor of a call with arrays outside the plex",
     [](Probe &p) {
       stress();
       // Registers the subset first, so that slot 1, which both calls below name, is in use.
       build({1, 2, 3});
       const std::int64_t kf = 5, nsubst = 1, slot = 1;
       Words want(kDesc, 0);
       U3_MSTRM_CREATE_DESC(&kf, &nsubst, kConven.data(), id2("FEED").data(), &slot, want.data());
       const PlexWords id(id2("FEED"));
       PlexWords d(Words(kDesc, 0));
       // Same KF, class and slot as the call before; ID is read from one bead and DESC written to
       // another.
       U3_MSTRM_CREATE_DESC(&kf, &nsubst, kConven.data(), id.at(), &slot, d.at());
       p.check(d.words() == want, "descriptor differs");
     }},
    {"MB_CREATE_GroupFromTheOldMsidxBead",
     "U3_MSIDX_MB_CREATE given the words 1-2 of the MSIDX bead it replaces, under stress",
     "the new bead keeps that group",
     [](Probe &p) {
       U3_MSIDX_MB_CREATE(id2("G123").data());
       stress();
       // The argument points into the bead that this call replaces. The two words have to be taken
       // out before the old bead is released, or the new bead would be given whatever lies there
       // afterwards.
       U3_MSIDX_MB_CREATE(msidx_words());
       p.check(U3_MSIDX_MIDXBD[0] > 0 && Words(msidx_words(), msidx_words() + 2) == id2("G123"),
               "group lost");
     }},
    {"SDESC1_SDESC2_IerrInPlexBead",
     "U3SDESC1 and U3SDESC2 of one inlet over components 1 and 3 with IERR in a bead of the "
     "plex, under stress (the build's registration allocates)",
     "IERR 0 in the bead and the descriptors of a build with IERR outside the plex",
     [](Probe &p) {
       stress();
       for (int entry : {1, 2}) {
         const std::string who = kEntryName[entry];
         // A separate caller is needed because build_entry keeps IERR in a local variable, while
         // this row has to choose where IERR lies.
         auto run = [entry](Words &d, std::int64_t *ierr) {
           const std::int64_t one = 1, zero = 0, nsubst = 1, nz = 2;
           const Words sub = {1, 3}, id = id2("FEED"), blk = id2("B1");
           Words none(kDesc, 0);
           if (entry == 1)
             U3SDESC1(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                      id.data(), none.data(), none.data(), none.data(), d.data(), none.data(),
                      none.data(), none.data(), ierr);
           else
             U3SDESC2(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                      id.data(), none.data(), none.data(), none.data(), blk.data(), d.data(),
                      none.data(), none.data(), none.data(), ierr);
         };
         Words want(kDesc, 0), got(kDesc, 0);
         std::int64_t plain = -9;
         run(want, &plain);
         // Starts at -9, so a status written to the bead's former place would leave -9 in the bead
         // and fail the check for 0.
         PlexWords ierr({-9});
         run(got, ierr.at());
         // words() reads the bead where it lies after the build, not through the address that was
         // passed in.
         p.check(plain == 0 && ierr.words() == Words{0},
                 who + ": IERR " + std::to_string(ierr.words()[0]));
         p.check(got == want, who + ": descriptors differ");
       }
     }},
    // ---- repeated or unordered components ---------------------------------------------------
    {"GIDX_BLK_GroupWithRepeatedEntry",
     "U3GIDX_BLK over group GREP, entries {2, 2, 3}",
     "IERR 0, NNZC 2, the list (2, 3): each component once",
     [](Probe &p) {
       // U3GIDX_BLK takes no group argument; it reads the group from the MSIDX bead, so the bead
       // has to name GREP before the call.
       U3_MSIDX_MB_CREATE(id2("GREP").data());
       const std::int64_t maxn = 3;
       std::int64_t nnzc = -9, ierr = -9;
       Guarded<std::int64_t> idx(3, 0);
       U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
       p.check(ierr == 0, "IERR " + std::to_string(ierr));
       // Guarded counts from 1, as the library does. Entries {2, 2, 3} give idx(1) = 2 and idx(2)
       // = 3, and NNZC counts the components kept, 2, not the three entries.
       p.check(nnzc == 2 && idx(1) == 2 && idx(2) == 3, "NNZC " + std::to_string(nnzc));
       p.check(idx.guards_intact(), "IDX overrun");
     }},
    {"CGID2IDX_GroupWithRepeatedEntry",
     "U3_CGID2IDX and U3__NZCIDX_SUB (MAXN 3) over group GREP, entries {2, 2, 3}",
     "NNZC 2 and the list (2, 3) each time; IDX(3) untouched",
     [](Probe &p) {
       // A named, writable array, because U3_CGID2IDX may overwrite CGID.
       Words cgid = id2("GREP");
       std::int64_t nnzc = -9, lidx = 0;
       U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
       p.check(nnzc == 2 && lidx > 0 && ib0()[lidx] == 2 && ib0()[lidx + 1] == 3,
               "U3_CGID2IDX NNZC " + std::to_string(nnzc));
       if (lidx > 0) RTO_IFREE(&lidx);
       const std::int64_t maxn = 3;
       std::int64_t ierr = -9;
       // Set back to -9, since the 2 left by U3_CGID2IDX would otherwise pass for the result of
       // the next call.
       nnzc = -9;
       // The fill value 5 can't be a component index, as there are 3 components. With MAXN 3 the
       // routine has room for a third entry, so idx(3) still being 5 shows that it wrote no more
       // than NNZC words.
       Guarded<std::int64_t> idx(3, 5);
       U3__NZCIDX_SUB(id2("GREP").data(), id2("MIXED").data(), &maxn, &nnzc, idx.data(), &ierr);
       p.check(ierr == 0 && nnzc == 2, "U3__NZCIDX_SUB IERR " + std::to_string(ierr) +
                                           ", NNZC " + std::to_string(nnzc));
       p.check(idx(1) == 2 && idx(2) == 3 && idx(3) == 5 && idx.guards_intact(), "IDX");
     }},
    {"SDESC1_RepeatedIndex",
     "U3SDESC1 with IZSUB (2, 2, 3)",
     "IERR -1 and no descriptor written",
     [](Probe &p) {
       // The list has to rise strictly: 2 followed by 2 is refused here, as 3 followed by 1 is in
       // the next row. The group routines differ, for they drop the repeated entry and go on.
       build_refused(p, build({2, 2, 3}));
     }},
    {"SDESC1_UnsortedList",
     "U3SDESC1 with IZSUB (3, 1)",
     "IERR -1 and no descriptor written",
     [](Probe &p) {
       build_refused(p, build({3, 1}));
     }},
    {"SDESC1_IndexOutOfRange",
     "U3SDESC1 with IZSUB (0, 2) and with (2, 4) over 3 components",
     "IERR -1 and no descriptor written, each time",
     [](Probe &p) {
       // Component indices run from 1 to 3, so 0 is just below the range and 4 just above it. The
       // other index in each list is valid, which shows that one bad entry at either end is enough
       // for a refusal.
       for (const Words &sub : {Words{0, 2}, Words{2, 4}}) build_refused(p, build(sub));
     }},
    {"SDESC1_NoComponent",
     "U3SDESC1 with NZSUB 0 and with NZSUB -4",
     "IERR -1 and no descriptor written, each time",
     [](Probe &p) {
       for (std::int64_t nz : {0, -4}) {
         // The list holds a valid index, so the count alone is the reason for the refusal.
         const Words sub = {1}, id = id2("FEED");
         Words d(kDesc, 0);
         const std::int64_t ierr = sdesc1(1, nz, sub.data(), id.data(), d.data());
         p.check(ierr == -1, "IERR " + std::to_string(ierr));
         p.check(d == Words(kDesc, 0), "descriptor written");
       }
     }},
    {"SDESC1_SDESC2_SubsetLongerThanTheComponents",
     "U3SDESC1 and U3SDESC2 with NZSUB 2^40 and with NZSUB 4 (3 components), IZSUB one word "
     "and three words",
     "IERR -1 before IZSUB is read past its words: no descriptor written, no slot in use, no "
     "message and no '!! ' line",
     [](Probe &p) {
       const Words id = id2("FEED"), blk = id2("B1");
       // Each list is in order and in range but shorter than NZSUB claims. With NZSUB 4 and words
       // 1, 2, 3, a routine that checked the entries before the count would read a fourth word
       // that the list doesn't have.
       for (const auto &[nz, sub] : {std::pair{std::int64_t{1} << 40, Words{1}},
                                      std::pair{std::int64_t{4}, Words{1, 2, 3}}}) {
         for (int entry : {1, 2}) {
           const std::string who = std::string(kEntryName[entry]) + " NZSUB " +
                                   std::to_string(nz);
           const std::int64_t one = 1, zero = 0, nsubst = 1;
           Words none(kDesc, 0), d(kDesc, 0);
           std::int64_t ierr = -9;
           const std::size_t mark = p.out().size();
           if (entry == 1)
             U3SDESC1(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                      id.data(), none.data(), none.data(), none.data(), d.data(), none.data(),
                      none.data(), none.data(), &ierr);
           else
             U3SDESC2(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                      id.data(), none.data(), none.data(), none.data(), blk.data(), d.data(),
                      none.data(), none.data(), none.data(), &ierr);
           p.check(ierr == -1, who + ": IERR " + std::to_string(ierr));
           p.check(d == Words(kDesc, 0), who + ": descriptor written");
           // Word 4 of the MSIDX bead counts the slots in use; 0 shows that the refusal came
           // before anything was registered.
           p.check(msidx_words()[3] == 0, who + ": a slot in use");
           // Two channels are looked at: the '!! ' lines in the probe's output since the mark, and
           // the messages printed through the host.
           p.check(!p.inconsistency_since(mark) && u3host::printed().empty(),
                   who + ": a message or a '!! ' line");
         }
       }
     }},
    {"SDESC1_NoMsidxBead",
     "U3SDESC1 without an MSIDX bead",
     "IERR -1 and no descriptor written",
     [](Probe &p) {
       // With the bead gone there is nowhere to register the subset, so a list that is valid in
       // itself is refused.
       U3_MSIDX_MB_DESTROY();
       build_refused(p, build({1, 2}));
     }},
    {"SDESC1_NotConventional",
     "U3SDESC1 with two substreams",
     "IERR -1, no descriptor written and the class message",
     [](Probe &p) {
       const Words sub = {1}, id = id2("FEED");
       Words d(kDesc, 0);
       // The last argument replaces the conventional class by one of two substreams; the component
       // list itself is valid.
       const std::int64_t ierr = sdesc1(1, 1, sub.data(), id.data(), d.data(), {1, 1});
       p.check(ierr == -1 && d == Words(kDesc, 0), "built");
       p.check(printed_text().find("CONVEN stream class") != std::string::npos, "no message");
     }},
    // ---- a stale MSIDX bead number ----------------------------------------------------------
    {"MB_CREATE_NumberNamesAStreamBead",
     "U3_MSIDX_MB_CREATE while U3_MSIDX_MIDXBD names FEED's stream bead",
     "FEED's bead and data untouched; a new MSIDX bead is made",
     [](Probe &p) {
       const StreamImage before = msidx_number_on_feed();
       U3_MSIDX_MB_CREATE(id2("G123").data());
       p.check(image(problem.feed) == before, "FEED changed or released");
       // An MSIDX bead has 5 words, so the length together with a number other than FEED's shows
       // that a new bead was made and its number stored.
       p.check(U3_MSIDX_MIDXBD[0] != problem.feed &&
                   u3host::bead_length(U3_MSIDX_MIDXBD[0]) == 5,
               "no new MSIDX bead");
     }},
    {"MB_DESTROY_NumberNamesAStreamBead",
     "U3_MSIDX_MB_DESTROY while U3_MSIDX_MIDXBD names FEED's stream bead",
     "FEED's bead and data untouched; the number is forgotten",
     [](Probe &p) {
       const StreamImage before = msidx_number_on_feed();
       U3_MSIDX_MB_DESTROY();
       p.check(image(problem.feed) == before, "FEED changed or released");
       p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
     }},
    {"MB_DESTROY_NumberNamesARealBeadOfFiveWords",
     "U3_MSIDX_MB_DESTROY while U3_MSIDX_MIDXBD names a REAL bead of 5 words of the caller's",
     "that bead untouched and not released; the number is forgotten",
     [](Probe &p) {
       const std::int64_t n = 5;
       std::int64_t bead = 0, loc = 0;
       DMS_ALLOCR(&n, &bead, &loc);
       // The integer and real views of the plex share one base address and have words of the same
       // size, so LOC can be used as an offset from ib0() seen as doubles.
       double *r = reinterpret_cast<double *>(ib0()) + loc;
       // The values 1.5 to 5.5 are exact in binary, so the comparison below can ask for equality
       // without a tolerance.
       for (int i = 0; i < 5; ++i) r[i] = 1.5 + i;
       // This bead has the length of an MSIDX bead, so length alone can't tell the two apart. The
       // probe reads at the index looked up after the destroy, not at LOC.
       destroy_over_callers_bead(p, bead, [](std::int64_t at) {
         const double *now = reinterpret_cast<const double *>(ib0()) + at;
         return Reals(now, now + 5) == Reals({1.5, 2.5, 3.5, 4.5, 5.5});
       });
     }},
    {"SDESC1_NumberNamesAStreamBead",
     "U3SDESC1 while U3_MSIDX_MIDXBD names FEED's stream bead",
     "FEED's bead and data untouched, IERR -1, no descriptor written; the number is forgotten",
     [](Probe &p) {
       const StreamImage before = msidx_number_on_feed();
       const Build b = build({1, 2});
       p.check(image(problem.feed) == before, "FEED changed or released");
       p.check(b.ierr == -1 && b.min == Words(kDesc, 0), "built");
       // Unlike a plain refusal, this one also clears the stored number, so a later call doesn't
       // come upon FEED's bead again.
       p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
     }},
    {"GIDX_BLK_NumberNamesAStreamBead",
     "U3GIDX_BLK while U3_MSIDX_MIDXBD names FEED's stream bead",
     "FEED's bead and data untouched, IERR 2, NNZC 0",
     [](Probe &p) {
       const StreamImage before = msidx_number_on_feed();
       const std::int64_t maxn = 3;
       std::int64_t nnzc = -9, ierr = -9;
       Words idx(3, 0);
       U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
       p.check(image(problem.feed) == before, "FEED changed or released");
       p.check(ierr == 2 && nnzc == 0, "IERR " + std::to_string(ierr));
       // U3GIDX_BLK isn't expected to clear the number, so the row does it; otherwise FEED's bead
       // would still be named as the MSIDX bead after the row.
       U3_MSIDX_MIDXBD[0] = 0;
     }},
    {"MB_DESTROY_NumberNamesAnIntegerBeadOfFiveWords",
     "U3_MSIDX_MB_DESTROY while U3_MSIDX_MIDXBD names an INTEGER bead of 5 words of the "
     "caller's, (7, 8, 9, 10, 11): more slots in use than slots, word 5 no slot table",
     "that bead untouched and not released; the number is forgotten",
     [](Probe &p) {
       const std::int64_t n = 5;
       // Read as an MSIDX bead, words 1-2 would be the group, word 3 the number of slots (9), word
       // 4 the slots in use (10) and word 5 the slot table's bead (11). Ten in use out of nine
       // can't be true, so the contents give the bead away although its type and length fit.
       const Words words = {7, 8, 9, 10, 11};
       std::int64_t bead = 0, loc = 0;
       DMS_ALLOCI(&n, &bead, &loc);
       std::copy(words.begin(), words.end(), ib0() + loc);
       destroy_over_callers_bead(p, bead, [&words](std::int64_t at) {
         return Words(ib0() + at, ib0() + at + 5) == words;
       });
     }},
    {"MB_DESTROY_SlotTableNumberNamesAStreamBead",
     "U3_MSIDX_MB_DESTROY while word 5 of the MSIDX bead names FEED's stream bead",
     "FEED's bead and data untouched; the number is forgotten",
     [](Probe &p) {
       const StreamImage before = image(problem.feed);
       // A copy of the number, because the destroy clears the stored one and the bead may have to
       // be released by hand at the end.
       const std::int64_t ibead = U3_MSIDX_MIDXBD[0];
       std::int64_t table = ib0()[u3host::bead_index(ibead) + 4];
       // The genuine slot table is released first; once word 5 is overwritten nothing would name
       // it any more.
       DMS_FREEBD(&table);
       // The index is looked up again, not kept from two lines above, as a call to the bead
       // manager lies in between.
       ib0()[u3host::bead_index(ibead) + 4] = problem.feed;
       U3_MSIDX_MB_DESTROY();
       p.check(image(problem.feed) == before, "FEED changed or released");
       p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
       // The row accepts either outcome for the MSIDX bead itself: if the destroy left it in place
       // because of the false word, it is released here.
       if (u3host::bead_index(ibead) > 0) DMS_FREEBD(&ibead);
     }},
    {"SDESC1_SlotTableWordNamesAStreamBead",
     "a second U3SDESC1 after the slot table's word 1 (slot 1's list) was made FEED's stream "
     "bead",
     "FEED's bead and data untouched; the build succeeds",
     [](Probe &p) {
       const Build first = build({1, 2, 3});
       p.check(first.ierr == 0, "first build IERR " + std::to_string(first.ierr));
       const std::int64_t table = ib0()[u3host::bead_index(U3_MSIDX_MIDXBD[0]) + 4];
       // Word 5 of the MSIDX bead names the slot table, and the table's word 1 names the bead with
       // slot 1's component list, which the first build filled.
       std::int64_t list = ib0()[u3host::bead_index(table)];
       // The real list bead goes before its word is overwritten, so that it isn't left without an
       // owner.
       DMS_FREEBD(&list);
       ib0()[u3host::bead_index(table)] = problem.feed;
       // Taken after the words were tampered with, so the comparison covers just the second build.
       const StreamImage before = image(problem.feed);
       const Build second = build({1, 3});
       p.check(image(problem.feed) == before, "FEED changed or released");
       p.check(second.ierr == 0, "second build IERR " + std::to_string(second.ierr));
     }},
    {"SDESC1_SlotTableWordsNameOneBeadTwice",
     "a second U3SDESC1 after both words of slot 1 were made to name slot 1's list bead",
     "the list bead released once; the build succeeds",
     [](Probe &p) {
       const Build first = build({1, 2, 3});
       p.check(first.ierr == 0, "first build IERR " + std::to_string(first.ierr));
       const std::int64_t table = ib0()[u3host::bead_index(U3_MSIDX_MIDXBD[0]) + 4];
       const std::int64_t at = u3host::bead_index(table);
       // A slot has two words in the table: the first names its list bead, the second its position
       // map. For slot 1 these are at + 0 and at + 1.
       std::int64_t map = ib0()[at + 1];
       DMS_FREEBD(&map);
       // Both words now name the list bead, so code that releases a slot word by word would come
       // to the same bead twice. The table's index is looked up again after the release above.
       ib0()[u3host::bead_index(table) + 1] = ib0()[u3host::bead_index(table)];
       const Build second = build({1, 3});
       p.check(second.ierr == 0, "second build IERR " + std::to_string(second.ierr));
     }},
    {"MB_CREATE_NumberOfAReleasedBead",
     "U3_MSIDX_MB_CREATE while U3_MSIDX_MIDXBD names a bead already released",
     "a new MSIDX bead is made, nothing else released",
     [](Probe &p) {
       const std::int64_t n = 5;
       std::int64_t bead = 0, loc = 0;
       DMS_ALLOCI(&n, &bead, &loc);
       DMS_FREEBD(&bead);
       U3_MSIDX_MB_DESTROY();
       U3_MSIDX_MIDXBD[0] = bead;
       U3_MSIDX_MB_CREATE(id2("G123").data());
       p.check(u3host::bead_length(U3_MSIDX_MIDXBD[0]) == 5, "no new MSIDX bead");
     }},
    {"GIDX_BLK_NoMsidxBead",
     "U3GIDX_BLK without an MSIDX bead",
     "IERR 2, NNZC 0, IDX untouched, the invalid-bead message",
     [](Probe &p) {
       U3_MSIDX_MB_DESTROY();
       const std::int64_t maxn = 3;
       std::int64_t nnzc = -9, ierr = -9;
       // IDX is filled with 5 and not 0, so that even zeros written by the routine would be
       // noticed by untouched().
       Guarded<std::int64_t> idx(3, 5);
       U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
       p.check(ierr == 2 && nnzc == 0 && idx.untouched(), "IERR " + std::to_string(ierr));
       p.check(printed_text().find("INVALID BEAD NUMBER") != std::string::npos, "no message");
     }},
    {"MB_DESTROY_Twice",
     "U3_MSIDX_MB_DESTROY called twice",
     "the second does nothing",
     [](Probe &p) {
       // Gives the bead a slot in use, so the first destroy has a slot table and its beads to
       // release; the second then finds the number already 0.
       build({1, 2});
       U3_MSIDX_MB_DESTROY();
       U3_MSIDX_MB_DESTROY();
       p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
     }},
    // ---- failures reported as success -------------------------------------------------------
    {"SDESC_RegistrationFails",
     "U3SDESC without an MSIDX bead",
     "writes a '!! ' line and no descriptor",
     [](Probe &p) {
       U3_MSIDX_MB_DESTROY();
       const std::int64_t one = 1, zero = 0, nsubst = 1;
       const Words id = id2("FEED");
       Words d(kDesc, 0), none(kDesc, 0);
       U3SDESC(&one, &zero, &zero, &zero, &nsubst, kConven.data(), id.data(), none.data(),
               none.data(), none.data(), d.data(), none.data(), none.data(), none.data());
       // U3SDESC has no IERR, so the '!! ' line is the one sign of failure a caller gets. Without
       // a mark the whole output of the row is searched.
       p.check(p.inconsistency_since(), "no '!! ' line");
       p.check(d == Words(kDesc, 0), "descriptor written");
     }},
    {"SDESC_RefusedAllocationLeavesInertDescriptors",
     "U3SDESC, U3SDESC1 and U3SDESC2 with each allocation of the build refused in turn "
     "(U3SDESC's temporary list, the subset list, the position map)",
     "U3SDESC a '!! ' line, the others IERR -1; the descriptors written as by a build that "
     "succeeds, naming a slot that does not resolve: U3_MSTRM_PLX2X, U3_MSTRM_X2PLX (without "
     "a block ID) and U3_MSTRM_NAM given them write their '!! ' line and do nothing",
     [](Probe &p) {
       const Words id = id2("FEED"), qid = id2("Q1"), sub = {1, 2, 3};
       for (int entry : {0, 1, 2}) {
         // Filled with 5, as D and DQ are below. A failing build that wrote nothing would leave
         // all 5s and so differ from the descriptors of the build that succeeded.
         Words want(kDesc, 5), wantq(kDesc, 5);
         build_entry(entry, sub, 1, id.data(), qid.data(), want.data(), wantq.data());
         // U3SDESC makes three allocations, as it first needs a temporary list of all components;
         // the other two entries are given their list and make two. So the position map is
         // allocation 3 for U3SDESC but allocation 2 for U3SDESC1 and U3SDESC2.
         for (std::int64_t k = 1; k <= (entry == 0 ? 3 : 2); ++k) {
           const std::string who =
               std::string(kEntryName[entry]) + ", allocation " + std::to_string(k) + ": ";
           Words d(kDesc, 5), dq(kDesc, 5);
           std::size_t mark = p.out().size();
           u3host::fail_allocation_at(k);
           const std::int64_t ierr =
               build_entry(entry, sub, 1, id.data(), qid.data(), d.data(), dq.data());
           // Switched off before the checks, so that the transfers and the name lookup below fail
           // because of the descriptor and not because of a refused allocation.
           u3host::fail_allocation_at(0);
           p.check(entry == 0 ? p.inconsistency_since(mark) : ierr == -1,
                   who + "the failure is not reported");
           // The descriptors are written in spite of the failure, so a caller that ignores it goes
           // on with them. The three calls that follow show what then happens: a '!! ' line and no
           // data touched.
           p.check(d == want && dq == wantq, who + "descriptors not as by a build");

           // The value -7 fills the output, so a transfer that copied anything, even zeros, would
           // be seen.
           Guarded<double> x(6, -7.0);
           mark = p.out().size();
           plx2x(d.data(), u3host::stream_data(problem.feed).data(), 1, x.data());
           p.check(p.inconsistency_since(mark) && x.untouched(), who + "U3_MSTRM_PLX2X");

           // A descriptor with the block ID (U3SDESC2's) goes to the engine's
           // own transfer, not the library's.
           Guarded<double> sv(u3host::stream_data(problem.feed));
           // The transfer is aimed at a guarded copy of FEED's data and not at the stream itself,
           // so a stray write is caught by the comparison or by the guards and FEED stays fit for
           // the next round.
           const Reals before = sv.inner();
           const Reals xs(6, 0.5);
           mark = p.out().size();
           if (entry != 2) x2plx(d.data(), sv.data(), 1, xs.data());
           p.check(entry == 2 || (p.inconsistency_since(mark) && sv.guards_intact() &&
                                  sv.inner() == before),
                   who + "U3_MSTRM_X2PLX");

           const std::int64_t nword = 8;
           Guarded<std::int64_t> names(6 * nword, 7);
           // The mark is moved on before this call too; a '!! ' line from one of the transfers
           // would otherwise be taken for U3_MSTRM_NAM's.
           mark = p.out().size();
           U3_MSTRM_NAM(d.data(), id2("B1").data(), &nword, names.data());
           p.check(p.inconsistency_since(mark) && names.untouched(), who + "U3_MSTRM_NAM");
         }
       }
     }},
    // ---- smaller ones -----------------------------------------------------------------------
    {"CGID2IDX_EmptyGroup",
     "U3_CGID2IDX on group GEMPTY (single entry 0), the caller releasing nothing for NNZC 0",
     "NNZC 0, LIDX 0, no scratch area left",
     [](Probe &p) {
       Words cgid = id2("GEMPTY");
       // LIDX starts at -9 here, not at 0 as in rows that expect a list, so the 0 checked below
       // must have been written by the routine.
       std::int64_t nnzc = -9, lidx = -9;
       U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
       p.check(nnzc == 0 && lidx == 0, "NNZC " + std::to_string(nnzc));
     }},
    {"CGID2IDX_GroupWithoutEntries",
     "U3_CGID2IDX and U3_CGID2IDX1 on group GNONE (no entries at all), the caller releasing "
     "nothing for NNZC 0; U3GIDX_BLK over it",
     "NNZC 0, LIDX 0, no scratch area left; U3GIDX_BLK as for the empty group: IERR 2, NNZC 0",
     [](Probe &p) {
       Words cgid = id2("GNONE");
       std::int64_t nnzc = -9, lidx = -9;
       U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
       p.check(nnzc == 0 && lidx == 0, "U3_CGID2IDX NNZC " + std::to_string(nnzc));
       // Both results are reset, because U3_CGID2IDX has just left the same zeros that are
       // expected of U3_CGID2IDX1.
       nnzc = lidx = -9;
       U3_CGID2IDX1(cgid.data(), id2("MIXED").data(), &nnzc, &lidx);
       p.check(nnzc == 0 && lidx == 0, "U3_CGID2IDX1 NNZC " + std::to_string(nnzc));
       U3_MSIDX_MB_CREATE(id2("GNONE").data());
       const std::int64_t maxn = 3;
       std::int64_t ierr = -9;
       nnzc = -9;
       Guarded<std::int64_t> idx(3, 5);
       U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
       // IERR 2 is also what U3GIDX_BLK gives without a valid MSIDX bead, so the status alone
       // doesn't tell a caller which of the two cases it has met.
       p.check(ierr == 2 && nnzc == 0 && idx.untouched(), "U3GIDX_BLK IERR " +
                                                              std::to_string(ierr));
     }},
    {"CGID2IDX_UnknownGroup",
     "U3_CGID2IDX on a group the engine does not have",
     "CGID becomes MISSING, the list is every component",
     [](Probe &p) {
       Words cgid = id2("NOSUCH");
       std::int64_t nnzc = -9, lidx = 0;
       U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
       // The caller's own array is changed, so code that needs the original ID after the call has
       // to keep a copy.
       p.check(cgid == id2("MISSING"), "CGID kept");
       p.check(nnzc == 3 && lidx > 0 && ib0()[lidx] == 1 && ib0()[lidx + 2] == 3, "list");
       if (lidx > 0) RTO_IFREE(&lidx);
     }},
    {"NZCIDX_SUB_RoomTooSmall",
     "U3__NZCIDX_SUB of G123 with MAXN 2, and with MAXN -1",
     "status 2 and IDX untouched, each time",
     [](Probe &p) {
       for (std::int64_t maxn : {2, -1}) {
         std::int64_t nnzc = -9, ierr = -9;
         // IDX has two words, as many as the larger MAXN of the loop, so an attempt to store the
         // group's third entry would run into the guard.
         Guarded<std::int64_t> idx(2, 5);
         U3__NZCIDX_SUB(id2("G123").data(), id2("MIXED").data(), &maxn, &nnzc, idx.data(),
                        &ierr);
         // Too little room is status 2 from this routine, but IERR 1 from U3GIDX_BLK in the next
         // row; the codes of the two can't be interchanged.
         p.check(ierr == 2 && idx.untouched(), "MAXN " + std::to_string(maxn));
       }
     }},
    {"GIDX_BLK_RoomTooSmall",
     "U3GIDX_BLK of G123 with MAXN 2, and with MAXN 0",
     "IERR 1, NNZC 0 and IDX untouched, each time",
     [](Probe &p) {
       U3_MSIDX_MB_CREATE(id2("G123").data());
       for (std::int64_t maxn : {2, 0}) {
         std::int64_t nnzc = -9, ierr = -9;
         Guarded<std::int64_t> idx(2, 5);
         U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
         // Nothing is stored in part: with MAXN 2 the first two of the three entries would fit,
         // yet IDX stays as it was and NNZC is 0.
         p.check(ierr == 1 && nnzc == 0 && idx.untouched(), "MAXN " + std::to_string(maxn));
       }
     }},
    // ---- component IDs ----------------------------------------------------------------------
    {"COMPINDEX_EmptyOrStrangeIds",
     "U3_GET_COMPINDEX of a text of length 0 and of one holding NUL and control characters",
     "-1",
     [](Probe &p) {
       // The length argument decides, not the letters behind the pointer: with length 0 nothing
       // may be matched.
       p.check(U3_GET_COMPINDEX("WATER", 0) == -1, "length 0");
       // Five characters with no terminating NUL at the end and one in second place, so a routine
       // that searched for the end of the text instead of using the length would stop after the W.
       const char odd[] = {'W', '\0', '\t', 'T', '\x7f'};
       p.check(U3_GET_COMPINDEX(odd, 5) == -1, "odd text");
     }},
};

}  // namespace
}  // namespace u3test::bad_inputs
