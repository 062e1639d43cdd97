// The error report: its lines by row, the explanation table, the device values.
#include "core/error_report.h"

#include <gtest/gtest.h>

#include "tests/support/app_rig.h"

namespace mvx {
namespace {

using testing::AppRig;

constexpr const char* kBanner =
    "***** ERROR ***** ERROR ***** ERROR ***** ERROR ***** ERROR ***** ERROR *****";

TEST(ErrorReport, FileNotFoundWithItsExplanation) {
    AppRig t({""});
    bool ok = true;
    // clang-format off
    ok = attempt(t.app, [] { throw RuntimeError(err::kFileNotFound); }); const int line = __LINE__;
    // clang-format on
    EXPECT_FALSE(ok);
    const std::vector<std::string> want = {
        kBanner,
        "",
        "Program Line Number for Error Fault is: " + std::to_string(line),
        "DOS Error Code for this Error is:       53",
        "The DOS Error Code explanation is:      FILE NOT FOUND",
        "Value of Device Error for MS-DOS Interrupt 24 Device Handler is:   0",
        "Name of Device for MS-DOS Interrupt 24 Device Handler Error is:",
        "",
        kBanner,
        "",
        "Hit <ENTER> to continue:",
    };
    for (std::size_t r = 0; r < want.size(); ++r)
        EXPECT_EQ(t.row(static_cast<int>(r + 1)), want[r]);
    EXPECT_EQ(t.con.screen().cell(3, 40).ch, ' ');  // the plain number's leading blank at TAB(40)
    EXPECT_EQ(t.con.screen().cell(3, 41).ch, std::to_string(line)[0]);
    EXPECT_EQ(t.con.row(), 12);  // ENTER read at the end of row 11
    EXPECT_EQ(t.io.readCount(), 1);
}

TEST(ErrorReport, NumberOutsideTheTableHasNoExplanationLine) {
    AppRig t({"whatever"});
    t.con.line("menu text above");
    ErrorReport(t.app, 99, 0);
    EXPECT_EQ(t.row(1), "menu text above");  // written below, screen not cleared
    EXPECT_EQ(t.row(2), kBanner);
    EXPECT_EQ(t.row(4), "Program Line Number for Error Fault is: 0");
    EXPECT_EQ(t.row(5), "DOS Error Code for this Error is:       99");
    EXPECT_EQ(t.row(6), "Value of Device Error for MS-DOS Interrupt 24 Device Handler is:   0");
    EXPECT_EQ(t.row(9), kBanner);
    EXPECT_EQ(t.row(11), "Hit <ENTER> to continue: whatever");
}

TEST(ErrorReport, DeviceErrorIsRecordedAndKept) {
    AppRig t({"", ""});
    EXPECT_FALSE(attempt(t.app, [] { throw RuntimeError(err::kOutOfPaper, 9, "LPT1"); }));
    EXPECT_EQ(t.app.device.value, 9);
    EXPECT_EQ(t.app.device.name, "LPT1");
    EXPECT_EQ(t.row(5), "The DOS Error Code explanation is:      OUT OF PAPER");
    EXPECT_EQ(t.row(6), "Value of Device Error for MS-DOS Interrupt 24 Device Handler is:   9");
    EXPECT_EQ(t.row(7), "Name of Device for MS-DOS Interrupt 24 Device Handler Error is:   LPT1");
    // A later error that is not a device error still shows the last device values.
    t.con.clear();
    EXPECT_FALSE(attempt(t.app, [] { throw RuntimeError(err::kDivisionByZero); }));
    EXPECT_EQ(t.row(7), "Name of Device for MS-DOS Interrupt 24 Device Handler Error is:   LPT1");
}

TEST(Attempt, SuccessShowsNothingAndEndOfInputPassesThrough) {
    AppRig t;
    int runs = 0;
    EXPECT_TRUE(attempt(t.app, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(t.row(1), "");
    EXPECT_THROW(attempt(t.app, [] { throw EndOfInput(); }), EndOfInput);
    // The report's own wait for ENTER ends the run when input has ended.
    EXPECT_THROW(attempt(t.app, [] { throw RuntimeError(5); }), EndOfInput);
}

}  // namespace
}  // namespace mvx
