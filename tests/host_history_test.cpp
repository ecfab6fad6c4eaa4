// Tests of the stand-in's history device: rtoprintf forms text as printf
// does for the conversions it supports, and refuses, writing nothing, a
// device that is not the framework's and a format outside its set.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fixture.hpp"

namespace {

class HostHistory : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    u3host::capture_history();
  }
};

TEST_F(HostHistory, FormsTextAsPrintfDoes) {
  const std::string one = "a -7 b    42|3   |+9 7 ff FF 10\n",
                    two = "-9223372036854775808 12 -3 5 0.333 1.500000e+10 0.25 text z % -0003.14\n";
  EXPECT_EQ(rtoprintf(rtHisDev, "a %i b %5d|%-4d|%+d %u %x %X %o\n", -7, 42, 3, 9, 7u, 255u,
                      255u, 8u),
            static_cast<int>(one.size()));
  EXPECT_EQ(rtoprintf(rtHisDev, "%lld %ld %hd %zu %.3f %e %g %s %c %% %08.2f\n",
                      static_cast<long long>(INT64_MIN), 12L, static_cast<short>(-3),
                      static_cast<std::size_t>(5), 1.0 / 3.0, 1.5e10, 0.25, "text", 'z', -3.14159),
            static_cast<int>(two.size()));
  EXPECT_EQ(u3host::history_text(), one + two);
  EXPECT_TRUE(u3host::history_faults().empty());
}

TEST_F(HostHistory, RefusesOtherDevicesAndFormatsOutsideItsSet) {
  static int not_a_device = 0;
  rt_device *other = reinterpret_cast<rt_device *>(&not_a_device);
  struct Case {
    rt_device *dev;
    const char *format;
  };
  const Case cases[] = {
      {other, "text\n"},     {nullptr, "text\n"},      {rtHisDev, "%n\n"},
      {rtHisDev, "%p\n"},    {rtHisDev, "%*d\n"},      {rtHisDev, "%q\n"},
      {rtHisDev, "%Lf\n"},   {rtHisDev, "%ls\n"},      {rtHisDev, "ends in %"},
      {rtHisDev, "%5.2ld%"}, {rtHisDev, "%i %y"},
  };
  for (const Case &c : cases) {
    u3host::reset();
    u3host::capture_history();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    EXPECT_EQ(rtoprintf(c.dev, c.format, 1, 2), -1) << c.format;
#pragma GCC diagnostic pop
    EXPECT_EQ(u3host::history_text(), "") << c.format;
    EXPECT_EQ(u3host::history_faults().size(), 1u) << c.format;
  }
  u3host::reset();  // the faults were the point of the test
  u3host::set_report_unit(u3test::kReportUnit);
}

}  // namespace
