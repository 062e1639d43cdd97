// The built-in monthly maps: as converted, in the source's order, and the
// same from every thread.
#include "p533/coefficients.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace mvx::p533 {
namespace {

// Binary mode leaves line endings untranslated, which a byte-for-byte comparison needs. A file
// that can't be opened gives an empty string rather than an error, so the caller has to check for
// that.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Coefficients, BuiltInTextIsTheShippedFileToTheByte) {
    for (int m = 1; m <= 12; ++m) {
        char name[32];
        std::snprintf(name, sizeof name, "/data/p533/month%02d.txt", m);
        const std::string file = slurp(std::string(MVX_SOURCE_DIR) + name);
        // ASSERT ends the test at the first missing or empty file, so a wrong source path isn't
        // reported as a text mismatch.
        ASSERT_FALSE(file.empty()) << name;
        EXPECT_EQ(builtInCoefficientText(m), file) << name;
    }
}

TEST(Coefficients, AccessorsKeepTheSourceOrder) {
    // January's values as the ITU's file lists them (first index fastest).
    const Coefficients& jan = builtInCoefficients(1);
    // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so values narrowed to float on the
    // way would fail.
    EXPECT_DOUBLE_EQ(jan.foF2(0, 0, 0), 5.2396593);
    EXPECT_DOUBLE_EQ(jan.foF2(1, 0, 0), -0.056523629);
    EXPECT_DOUBLE_EQ(jan.foF2(0, 1, 0), 0.933254);
    EXPECT_EQ(jan.foF2Orders()[0], 11);
    EXPECT_EQ(jan.foF2Orders()[9], 6);
    EXPECT_EQ(jan.m3000F2Orders()[8], 48);
    EXPECT_EQ(jan.m3000F2Orders()[9], 4);
    // fakabp(1..2, 1..3) and the first dud row.
    EXPECT_DOUBLE_EQ(jan.fakabp(0, 0), 27.210815);
    // Indices here count from 0: this is the source's fakabp(2,1). An accessor with its indices
    // swapped would return 8.1797819 instead.
    EXPECT_DOUBLE_EQ(jan.fakabp(1, 0), 5.6744471);
    EXPECT_DOUBLE_EQ(jan.fakabp(0, 1), 8.1797819);
    EXPECT_DOUBLE_EQ(jan.dud(0, 0, 0), 0.60209274);
    EXPECT_DOUBLE_EQ(jan.dud(4, 0, 0), 10.60091);
    EXPECT_DOUBLE_EQ(jan.dud(0, 1, 0), 0.21340638);
    EXPECT_DOUBLE_EQ(jan.fam(0, 0), 0.0051464401);
    EXPECT_DOUBLE_EQ(jan.fam(0, 1), 0.0075598657);
    // May's F2 deciles: upper then lower in the first index, then column, then block.
    const Coefficients& may = builtInCoefficients(5);
    EXPECT_DOUBLE_EQ(may.f2d(0, 0, 0), 1.2600002);
    // First index 8 is already a lower decile, a factor below 1, where index 0 is an upper one
    // above 1.
    EXPECT_DOUBLE_EQ(may.f2d(8, 0, 0), 0.68000001);
    EXPECT_DOUBLE_EQ(may.f2d(15, 0, 0), 0.74000001);
    EXPECT_DOUBLE_EQ(may.f2d(0, 1, 0), 1.2700005);
    EXPECT_DOUBLE_EQ(may.f2d(0, 0, 1), 1.2399998);
    EXPECT_DOUBLE_EQ(may.f2d(15, 5, 5), 0.83999997);
}

TEST(Coefficients, MonthsDifferAndOthersAreRefused) {
    EXPECT_NE(builtInCoefficients(1).foF2(0, 0, 0), builtInCoefficients(7).foF2(0, 0, 0));
    // Compares addresses, not values: a repeat call must hand back the same object, not a fresh
    // parse.
    EXPECT_EQ(&builtInCoefficients(3), &builtInCoefficients(3));
    EXPECT_THROW(builtInCoefficients(0), std::out_of_range);
    EXPECT_THROW(builtInCoefficients(13), std::out_of_range);
}

TEST(Coefficients, BrokenTextIsRefused) {
    std::string text(builtInCoefficientText(1));
    EXPECT_THROW(Coefficients::parse(text.substr(0, text.size() / 2)), std::runtime_error);
    std::string renamed = text;
    // The new name has the same length, so nothing else shifts. Were "xfm3" absent, replace would
    // throw outside EXPECT_THROW and fail the test.
    renamed.replace(renamed.find("xfm3"), 4, "xfm4");
    EXPECT_THROW(Coefficients::parse(renamed), std::runtime_error);
    std::string bad_number = text;
    // A parser that stopped at the x would accept 5.23; the whole token has to be a number.
    bad_number.replace(bad_number.find("5.2396593"), 9, "5.23x6593");
    EXPECT_THROW(Coefficients::parse(bad_number), std::runtime_error);
    EXPECT_NO_THROW(Coefficients::parse(text));
}

}  // namespace
}  // namespace mvx::p533
