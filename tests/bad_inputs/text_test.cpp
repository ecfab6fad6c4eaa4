// Bad inputs for packed and C text, names and messages (base/packtext, ctext, message;
// equations/names; streams/u3pkcr, u3clst): the foundations that every layer uses.
// One row of the table each (tests/support/bad_inputs.hpp): what is given, and what
// the routine must do with it; every row runs in a child process of its own.
#include "bad_inputs.hpp"

namespace u3test::bad_inputs {
namespace {

// Each row has a name, the input, the required outcome and a body. Nearly all the bodies call the
// routines directly, with the length of each text passed by value at the end of the argument list.
// These lengths are written out by hand, so a changed literal needs its length changed too.
const Rows kRows = {
    // ---- text, names and messages -----------------------------------------------------------
    {"Text_NoRoom",
     "U3S2I with NWORD -1; U3I2S with NWORD 3 into a text of 5 characters; U3PKCR with N -4; "
     "U3TRIM_LOFC and U3TRIM_ROFC with NWORD 0; U3CLST of length 0",
     "nothing written beyond what each is given",
     [](Probe &p) {
       const std::int64_t neg = -1, three = 3, minus4 = -4, zero = 0;
       Guarded<std::int64_t> w(2, 7);
       U3S2I("ABCDEFGH", &neg, w.data(), 8);
       p.check(w.untouched(), "U3S2I wrote");
       Guarded<char> s(5, 'x');
       // A packed word holds 4 characters, so 3 words make 12, and the text has room for 5. Those
       // 5 may be written, which is why only the guards are checked below.
       const Words packed = u3test::packed("ABCDEFGHIJKL", 3);
       U3I2S(&three, packed.data(), s.data(), 5);
       p.check(s.guards_intact(), "U3I2S wrote past the text");
       Guarded<char> t(6, 'y');
       U3PKCR(&minus4, t.data(), 6);
       p.check(t.untouched(), "U3PKCR wrote");
       // One array serves both trims, as neither may write to it. A write by either would show in
       // the single check after them.
       Guarded<std::int64_t> dst(2, 7);
       U3TRIM_LOFC(".", &zero, packed.data(), dst.data(), 1);
       U3TRIM_ROFC(".", &zero, packed.data(), dst.data(), 1);
       p.check(dst.untouched(), "U3TRIM_*OFC wrote");
       Guarded<char> c(1, 'z');
       U3CLST(c.data(), 0);
       p.check(c.untouched(), "U3CLST wrote");
     }},
    {"Names_NoRoomOrNoText",
     "U3VNAM and U3ENAM with NWORD -5 and with a local name of length 0; RTO_CPYNAM with "
     "NWORD 0",
     "nothing written with no room; a name with an empty local part otherwise",
     [](Probe &p) {
       const std::int64_t neg = -5, four = 4, zero = 0, one = 1;
       Guarded<std::int64_t> v(4, 7);
       U3VNAM(id2("B1").data(), "TOUT", &neg, v.data(), 4);
       U3ENAM(id2("B1").data(), "BAL", &neg, v.data(), 3);
       // Both calls share V and must leave it alone, so this check has to come before the next
       // call, which does write a name into it.
       p.check(v.untouched(), "written with NWORD -5");
       U3VNAM(id2("B1").data(), "", &four, v.data(), 0);
       p.check(v.guards_intact(), "written past the name");
       // The two arrays have different fills, 7 and 8, so even one word copied with NWORD 0 would
       // show in D.
       Guarded<std::int64_t> d(4, 7), s(4, 8);
       RTO_CPYNAM(&one, &one, d.data(), s.data(), &zero);
       p.check(d.untouched(), "RTO_CPYNAM wrote");
     }},
    {"Messages_TextIsNeverAFormat",
     "U3ERROR_SIG_ERROR and u3error_sig_error_c whose name and lines hold '%s%n%x'",
     "the text printed as it stands",
     [](Probe &p) {
       const std::int64_t kdiag = 4, code = 7, nlines = 1;
       // The line is padded to 74 characters, the width passed for LINES. If the text were used as
       // a printf format, %s would read an argument that was never passed and %n would write
       // through one.
       const std::string line = u3test::pad("100%s%n%x done", 74);
       U3ERROR_SIG_ERROR(&kdiag, "R%s%n", &code, &nlines, line.data(), 5, 74);
       // The C routine takes a single text and no line count. The newline splits it into two
       // lines, so the parts before and after it are looked for separately.
       u3error_sig_error_c(4, "R%s%n", 8, "50%n%s\n%x%x");
       const std::string t = printed_text();
       p.check(t.find("100%s%n%x done") != std::string::npos, "line 1 changed");
       p.check(t.find("50%n%s") != std::string::npos && t.find("%x%x") != std::string::npos,
               "C text changed");
       p.check(t.find("R%s%n") != std::string::npos, "name changed");
     }},
    {"Messages_NegativeLineCount",
     "U3ERROR_SIG_WARNING with NLINES -3",
     "no text line read; at most the code line printed",
     [](Probe &p) {
       const std::int64_t kdiag = 4, code = 7, nlines = -3;
       U3ERROR_SIG_WARNING(&kdiag, "RTN", &code, &nlines, nullptr, 3, 74);
       // The code line may still be printed, so a message of one line is accepted. Anything longer
       // means that the negative count was taken as a number of lines.
       for (const auto &m : u3host::printed()) p.check(m.size() <= 1, "text lines printed");
     }},
    {"Text_MissingReadsAsBlanks",
     "a null text with a positive length given to U3_GET_COMPINDEX, U3VNAM, U3ENAM, U3S2I, "
     "U3TRIM_LOFC, U3TRIM_ROFC, every U3ERROR_ routine (as NAME, as LINES), U3NU_CMP_PAT, "
     "U3NU_CMP_JAC (as H1 and H2) and U3_MSTRM_HAS_ZCFLOW (as CBLKID and CSTRMID)",
     "what each gives for a blank text of that length, and no '!! ' line",
     [](Probe &p) {
       // The blank text is longer than any length passed below, the largest being two lines of 74,
       // or 148 characters. The same buffer can therefore stand for every argument.
       const std::string blank(200, ' ');
       const char *const b = blank.data();
       p.check(U3_GET_COMPINDEX(nullptr, 5) == -1, "U3_GET_COMPINDEX");
       // Names, packed text and cuts: the words a blank text gives.
       const std::int64_t four = 4;
       using Namer = void (*)(const std::int64_t *, const char *, const std::int64_t *,
                              std::int64_t *, u3_len);
       for (const auto &[who, namer] : {std::pair<const char *, Namer>{"U3VNAM", U3VNAM},
                                        std::pair<const char *, Namer>{"U3ENAM", U3ENAM}}) {
         // Both arrays start with the same fill, so a word that the routine leaves alone compares
         // equal as well. What matters is that null and blank give the same result, not what that
         // result is.
         Guarded<std::int64_t> want(4, 7), got(4, 7);
         namer(id2("B1").data(), b, &four, want.data(), 6);
         namer(id2("B1").data(), nullptr, &four, got.data(), 6);
         p.check(got.guards_intact() && got.inner() == want.inner(), who);
       }
       Guarded<std::int64_t> want(4, 7), got(4, 7);
       U3S2I(b, &four, want.data(), 10);
       U3S2I(nullptr, &four, got.data(), 10);
       p.check(got.guards_intact() && got.inner() == want.inner(), "U3S2I");
       const Words src = u3test::packed("AB CD EF", 4);
       using Cut = void (*)(const char *, const std::int64_t *, const std::int64_t *,
                            std::int64_t *, u3_len);
       for (const auto &[who, cut] : {std::pair<const char *, Cut>{"U3TRIM_LOFC", U3TRIM_LOFC},
                                      std::pair<const char *, Cut>{"U3TRIM_ROFC", U3TRIM_ROFC}}) {
         Guarded<std::int64_t> w(4, 7), g(4, 7);
         cut(b, &four, src.data(), w.data(), 1);
         cut(nullptr, &four, src.data(), g.data(), 1);
         p.check(g.guards_intact() && g.inner() == w.inner(), who);
       }
       // Messages: what is printed, and what goes to the report unit.
       const auto said = [](const std::function<void()> &call) {
         // The printed messages are cleared, but the report unit is only measured, and what the
         // call adds is cut out from that length on. The bar keeps the two apart, so text that
         // moved from one to the other would make a difference.
         u3host::clear_logs();
         const std::size_t at = u3host::unit_text(u3test::kReportUnit).size();
         call();
         return printed_text() + "|" + u3host::unit_text(u3test::kReportUnit).substr(at);
       };
       const std::int64_t kdiag = 4, code = 7, two = 2, level = 2;
       using Signal = void (*)(const std::int64_t *, const char *, const std::int64_t *,
                               const std::int64_t *, const char[], u3_len, u3_len);
       const std::pair<const char *, Signal> signals[] = {
           {"U3ERROR_SIG_TERMINAL", U3ERROR_SIG_TERMINAL}, {"U3ERROR_SIG_SEVERE", U3ERROR_SIG_SEVERE},
           {"U3ERROR_SIG_ERROR", U3ERROR_SIG_ERROR},       {"U3ERROR_SIG_WARNING", U3ERROR_SIG_WARNING},
           {"U3ERROR_SIG_ZQINFO", U3ERROR_SIG_ZQINFO},     {"U3ERROR_SIG_INFO", U3ERROR_SIG_INFO}};
       for (const auto &[who, sig] : signals) {
         // The copy sig = sig is needed because a name from a structured binding cannot be
         // captured by a lambda's default capture before C++20.
         const std::string w1 = said([&, sig = sig] { sig(&kdiag, b, &code, &two, b, 6, 74); });
         const std::string g1 =
             said([&, sig = sig] { sig(&kdiag, nullptr, &code, &two, nullptr, 6, 74); });
         p.check(!w1.empty() && g1 == w1, std::string(who) + ": " + g1 + " for " + w1);
       }
       const std::string wz = said([&] {
         U3ERROR_ZQ_PRINT(&kdiag, &level, &code, b, &two, b, 6, 74);
       });
       const std::string gz = said([&] {
         U3ERROR_ZQ_PRINT(&kdiag, &level, &code, nullptr, &two, nullptr, 6, 74);
       });
       p.check(!wz.empty() && gz == wz, "U3ERROR_ZQ_PRINT: " + gz + " for " + wz);
       // Report headings.
       const Words names = u3test::packed("X1      ", 2), irow{1}, icol{1};
       // The two values differ by 1.0, far more than either tolerance allows, so the comparison
       // has a difference to deal with.
       const std::vector<double> a1{1.0}, a2{2.0};
       const double rtol = 0.01, atol = 1e-6;
       const std::int64_t nword = 2, nz = 1, nae = 1, unit = u3test::kReportUnit, iprint = 8;
       std::int64_t ierr = 7;
       // H is passed for both headings, so one call covers the two null arguments together. The
       // output goes to the unit that said() watches.
       const auto cmp_pat = [&](const char *h) {
         return said([&] {
           U3NU_CMP_PAT(&nae, &nword, names.data(), names.data(), h, &nz, irow.data(),
                        icol.data(), h, &nz, irow.data(), icol.data(), &unit, &iprint, &ierr,
                        20, 20);
         });
       };
       const auto cmp_jac = [&](const char *h) {
         return said([&] {
           U3NU_CMP_JAC(&nword, names.data(), names.data(), &nz, irow.data(), icol.data(), h,
                        a1.data(), h, a2.data(), &rtol, &atol, &unit, &iprint, &ierr, 20, 20);
         });
       };
       p.check(cmp_pat(nullptr) == cmp_pat(b), "U3NU_CMP_PAT");
       p.check(cmp_jac(nullptr) == cmp_jac(b), "U3NU_CMP_JAC");
       const std::int64_t water = 1;
       const double flow = 1.0;
       const auto zc = [&](const char *t) {
         return said([&] { U3_MSTRM_HAS_ZCFLOW(&water, &flow, t, t, &kdiag, 8, 8); });
       };
       p.check(zc(nullptr) == zc(b), "U3_MSTRM_HAS_ZCFLOW");
       // This covers the whole row, since no mark is given: a missing text has to be read as
       // blanks without being reported as an inconsistency.
       p.check(!p.inconsistency_since(), "a '!! ' line: " + p.out());
     }},
    {"Text_MissingIsNeverWritten",
     "a null text with a positive length given for the result of U3I2S, U3_GET_COMPID, "
     "U3CLST and U3PKCR",
     "nothing written, and the call returns",
     [](Probe &p) {
       const std::int64_t three = 3, one = 1, four = 4;
       const Words packed = u3test::packed("ABCDEFGHIJKL", 3);
       // Here the null pointer is where the result should go, with a length that promises room.
       // Nothing can be compared afterwards, so the test is that all four calls return. A write
       // through the pointer would end the child process before the last check.
       U3I2S(&three, packed.data(), nullptr, 12);
       U3_GET_COMPID(&one, nullptr, 8);
       U3CLST(nullptr, 8);
       U3PKCR(&four, nullptr, 4);
       p.check(!p.inconsistency_since(), "a '!! ' line");
     }},
};

}  // namespace
}  // namespace u3test::bad_inputs
