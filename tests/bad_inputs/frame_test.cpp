// Bad inputs for the calling frame (frame/): an exception from the C++ heap, contained in the
// export that meets it.
// One row of the table each (tests/support/bad_inputs.hpp): what is given, and what
// the routine must do with it; every row runs in a child process of its own.
#include "bad_inputs.hpp"

#include <cctype>
#include <functional>

namespace u3test::bad_inputs {
namespace {

// Makes the k-th C++ heap allocation throw inside each of five library calls, for k = 1, 2 and so
// on, until a call finishes without meeting the throw. After each throw it reads the output for
// the containment line, IERR where the routine has one, and the plex census against the one taken
// before. The calls share one built plex and run in table order, so a call must leave the plex fit
// for those after it.
const Rows kRows = {
    // ---- an exception from the C++ heap -----------------------------------------------------
    {"Containment_HeapAllocationThatThrows",
     "std::bad_alloc thrown by each of the library's allocations from the C++ heap in turn, "
     "during U3ERROR_SIG_ERROR, U3_MSTRM_PLX2X of FEED over (1, 3) (a flow outside the "
     "subset, warned of), U3SDESC1, and U3SPTX and U3SXTP of FEED and PROD",
     "every call returns and leaves nothing behind in the plex; a throw that the routine "
     "does not meet itself gives one '!! ' line naming it; U3SDESC1's IERR -1 each time; at "
     "least one throw contained",
     [](Probe &p) {
       // Everything the calls take is made before any allocation may throw.
       const Build b = build({1, 3}, 1, 1);
       const Reals feed = u3host::stream_data(problem.feed);
       Reals svin = feed, svout = u3host::stream_data(problem.prod), q(1, 0.0);
       const std::int64_t lsvec = u3host::lsvec(), nofix = 0, flopt = 0, nvar = 10;
       const double fscl = 1.0, hscl = 1.0e6, pscl = 1.0e5, unused = 0.0;
       Reals xs(static_cast<std::size_t>(nvar), 0.0), lb(xs), ub(xs), sbnd(xs), scl(xs);
       Words vattr(xs.size(), 0);
       // The census of a failed build, which leaves the MSIDX bead reset;
       // then the build again, which B's descriptors name.
       Words d(kDesc, 0);
       // This has to come before the rebuild: the census it leaves is the only other state
       // accepted after a throw in U3SDESC1.
       sdesc1(1, 0, id2("FEED").data(), id2("FEED").data(), d.data());
       const u3host::Census reset = u3host::census();
       p.check(sdesc1(1, 2, Words{1, 3}.data(), id2("FEED").data(), d.data()) == 0,
               "the build again");
       std::int64_t ierr = 0;
       const std::int64_t kdiag = 4, code = 7, nlines = 1, one = 1, zero = 0, nsubst = 1;
       const std::int64_t subpos = 1, nz = 2;
       const std::string line = u3test::pad("A LINE", 74);
       const Words sub = {1, 3}, id = id2("FEED");
       Words none(kDesc, 0);
       Reals x(8, 0.0);
       // flagged marks a routine that also reports failure through ierr. The std::function objects
       // are made here, before a throw is armed, so the count covers the call and not the test's
       // own setup.
       struct Call {
         const char *name;
         std::function<void()> run;
         bool flagged;
       };
       const Call calls[] = {
           {"U3ERROR_SIG_ERROR",
            [&] { U3ERROR_SIG_ERROR(&kdiag, "RTN", &code, &nlines, line.data(), 3, 74); },
            false},
           {"U3_MSTRM_PLX2X",
            [&] {
              U3_MSTRM_PLX2X(b.min.data(), feed.data(), &nsubst, &subpos, kConven.data(),
                             x.data());
            },
            false},
           {"U3SDESC1",
            [&] {
              // A throw here can leave the plex reset. The pass that ends this call's loop meets
              // no throw and builds it again, which U3SPTX and U3SXTP below depend on.
              U3SDESC1(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                       id.data(), none.data(), none.data(), none.data(), d.data(), none.data(),
                       none.data(), none.data(), &ierr);
            },
            true},
           {"U3SPTX",
            [&] {
              U3SPTX(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(),
                     none.data(), feed.data(), q.data(), svout.data(), q.data(), &nsubst,
                     &subpos, kConven.data(), &lsvec, &fscl, &hscl, &pscl, &unused, &nofix,
                     xs.data(), lb.data(), ub.data(), sbnd.data(), vattr.data(), scl.data());
            },
            false},
           {"U3SXTP",
            [&] {
              U3SXTP(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(),
                     none.data(), &nsubst, &subpos, kConven.data(), &lsvec, &flopt, xs.data(),
                     svin.data(), q.data(), svout.data(), q.data());
            },
            false},
       };
       int contained = 0;
       for (const Call &c : calls) {
         std::string lower = c.name;
         for (char &ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
         const std::string tag = "!! " + lower + ": the call was abandoned";
         // A routine with three allocations gets throws at k = 1, 2 and 3 and ends the loop at k =
         // 4. The cap stops a call whose allocations never run out.
         for (long k = 1; k <= 10000; ++k) {
           ierr = 0;
           u3host::clear_logs();
           const u3host::Census census = u3host::census();
           // Output builds up over the passes, so the text from this mark on belongs to this pass
           // alone.
           const std::size_t mark = p.out().size();
           throw_at_allocation(k);
           c.run();
           // Read the result first, then disarm with 0: the strings built below allocate too and
           // must not throw.
           const bool thrown = allocation_thrown();
           throw_at_allocation(0);
           if (!thrown) break;
           const std::string out = p.out().substr(mark);
           std::size_t lines = 0;
           // Stepping at past the start of a match makes find go on to the next one.
           for (std::size_t at = 0; (at = out.find(tag, at)) != std::string::npos; ++at) ++lines;
           const std::string who = std::string(c.name) + ", allocation " + std::to_string(k);
           // No line is allowed as well, since a routine may catch the throw itself; only passes
           // with a line count as contained.
           p.check(lines <= 1, who + ": more than one '!! ' line");
           if (lines == 1) {
             ++contained;
             p.check(out.find("std::bad_alloc") != std::string::npos, who + ": " + out);
           }
           if (c.flagged) p.check(ierr == -1, who + ": IERR " + std::to_string(ierr));
           // U3SDESC1 that fails after its reset leaves no slot in use.
           const bool as_reset = c.flagged && u3host::census() == reset;
           p.check(u3host::census() == census || as_reset, who + ": census " +
                                                   u3host::to_string(census) + " before, " +
                                                   u3host::to_string(u3host::census()) +
                                                   " after");
         }
       }
       // Without this the row would pass if no allocation ever threw, as each loop would break at
       // k = 1 with nothing checked.
       p.check(contained > 0, "no throw reached a routine's containment");
     }},
};

}  // namespace
}  // namespace u3test::bad_inputs
