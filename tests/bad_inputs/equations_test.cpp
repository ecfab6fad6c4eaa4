// Bad inputs for the equations layer (equations/): vectors, and the stream set's equation names
// and counts as U3SEL gives them beside U3SNF and U3SETF.
// One row of the table each (tests/support/bad_inputs.hpp): what is given, and what
// the routine must do with it; every row runs in a child process of its own.
#include "bad_inputs.hpp"

namespace u3test::bad_inputs {
namespace {

// Calls the vector and equation-list routines with counts that are negative or near the largest
// INTEGER, and checks what they write and return. A row pairs its description with a function that
// makes the calls and reports through Probe. Output goes to Guarded buffers of a known fill:
// untouched() accepts no write at all, guards_intact() only writes inside the list.
const Rows kRows = {
    // ---- counts that overflow ---------------------------------------------------------------
    {"SEL_CountsThatOverflow",
     "U3SEL with NEQ the largest INTEGER less 1, LOVBAL true, NCBAL 2",
     "writes nothing and gives the no-fit marker",
     [](Probe &p) {
       const std::int64_t one = 1, zero = 0, two = 2, nword = 4;
       const Words icbal = {1, 2};
       const u3_logical yes = -1;
       Guarded<std::int64_t> names(16, 7);
       // NEQ goes in as the count of names already listed. One stream brings an energy balance,
       // LOVBAL one name and NCBAL two, so four more would make the largest INTEGER plus 3. The 16
       // words hold just those four at NWORD 4.
       std::int64_t neq = kMax - 1;
       U3SEL(&one, &zero, &zero, &zero, id2("B1").data(), &two, icbal.data(), &yes, &nword,
             &neq, names.data());
       p.check(names.untouched(), "names written");
       p.check(no_fit(neq), "NEQ " + std::to_string(neq));
     }},
    {"SEL_NamePositionThatOverflows",
     "U3SEL with NEQ 2^61 and NWORD 8 (the name's words would lie past the largest INTEGER), "
     "one stream",
     "writes nothing and gives the no-fit marker",
     [](Probe &p) {
       const std::int64_t one = 1, zero = 0, nword = 8;
       const Words icbal = {1};
       const u3_logical no = 0;
       Guarded<std::int64_t> names(16, 7);
       // One more name still fits the count; it is the word offset that fails. 2^61 * 8 = 2^64
       // wraps to 0 in 64 bits, which would land on the first name.
       std::int64_t neq = std::int64_t{1} << 61;
       U3SEL(&one, &zero, &zero, &zero, id2("B1").data(), &zero, icbal.data(), &no, &nword,
             &neq, names.data());
       p.check(names.untouched(), "names written");
       p.check(no_fit(neq), "NEQ " + std::to_string(neq));
     }},
    {"StreamSetCounts_SumPastTheLargest",
     "U3SNF, U3SEL and U3SETF with the counts (largest, largest, -largest, -largest) and "
     "(largest, 1, -largest, 0), NCBAL 0, LOVBAL false",
     "the counts summed exactly: no energy balance for the first, one for the second; the "
     "three agree",
     [](Probe &p) {
       // The totals are 0 and 1, yet adding from the left passes the largest INTEGER at the second
       // count in both cases. nf is the count all three routines must reach.
       struct Case {
         std::int64_t n[4], nf;
       } cases[] = {{{kMax, kMax, -kMax, -kMax}, 0}, {{kMax, 1, -kMax, 0}, 1}};
       const std::int64_t zero = 0, nword = 4;
       const double fscl = 2.0, hscl = 1000.0, unused = 0.0;
       const u3_logical no = 0;
       for (const Case &c : cases) {
         // -9 matches neither expected count, so a result that U3SNF never sets is noticed.
         std::int64_t nf = -9, neq = 0, nscl = 0;
         U3SNF(&c.n[0], &c.n[1], &c.n[2], &c.n[3], &zero, &no, &nf);
         Guarded<std::int64_t> names(8, 7);
         U3SEL(&c.n[0], &c.n[1], &c.n[2], &c.n[3], id2("B1").data(), &zero, nullptr, &no,
               &nword, &neq, names.data());
         Guarded<double> escl(2, 0.0);
         U3SETF(&c.n[0], &c.n[1], &c.n[2], &c.n[3], &fscl, &hscl, &unused, &unused, &zero, &no,
                &nscl, escl.data());
         p.check(nf == c.nf && neq == c.nf && nscl == c.nf,
                 "NFSET " + std::to_string(nf) + ", names " + std::to_string(neq) +
                     ", scales " + std::to_string(nscl));
         p.check(names.guards_intact() && escl.guards_intact(), "written past the lists");
       }
     }},
    // ---- vectors ----------------------------------------------------------------------------
    {"Vectors_NegativeCounts",
     "U3IVCOPY, U3RVCOPY, U3IVINIT, U3RVINIT with N -1 and with N 0",
     "nothing written",
     [](Probe &p) {
       for (std::int64_t n : {-1, 0}) {
         // Destinations hold 3, sources 4 and the initial value is 9, so one element written by
         // any of the four calls shows.
         Guarded<std::int64_t> i(2, 3), isrc(2, 4);
         Guarded<double> r(2, 3.0), rsrc(2, 4.0);
         const std::int64_t iv = 9;
         const double rv = 9.0;
         U3IVCOPY(&n, isrc.data(), i.data());
         U3RVCOPY(&n, rsrc.data(), r.data());
         U3IVINIT(&n, &iv, i.data());
         U3RVINIT(&n, &rv, r.data());
         p.check(i.untouched() && r.untouched(), "written for N " + std::to_string(n));
       }
     }},
};

}  // namespace
}  // namespace u3test::bad_inputs
