// Number text forms, masks and TAB against the reference cases.
#include "text/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/errors.h"
#include "platform/screen.h"
#include "text/input.h"

namespace mvx {
namespace {

// v is a float, so each table literal is rounded to single precision before fileNum sees it.
struct NumCase {
    float v;
    const char* text;
};

// The rows fix the rules of the single-precision form: at most seven significant digits, no zero
// before the point, and an exponent once the plain form no longer fits. 1234567 stays plain, while
// 12345678 needs eight digits and becomes 1.234568E+07. On the small side .0000001 fits in seven
// decimals, but 0.00000012 would need eight and becomes 1.2E-07.
TEST(NumText, ReferenceTable) {
    const NumCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {-1.0f, "-1"},
        {0.25f, ".25"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0000001f, ".0000001"},
        {0.00000001f, "1E-08"},
        {1.0f / 3.0f, ".3333333"},
        {2.0f / 3.0f, ".6666667"},
        {3000.0f, "3000"},
        {12.5f, "12.5"},
        {0.5f, ".5"},
        {0.001f, ".001"},
        {-2.5f, "-2.5"},
        {10000000.0f, "1E+07"},
        {1000000.0f, "1000000"},
        {0.00000012f, "1.2E-07"},
        {1.5e-8f, "1.5E-08"},
        {145.45f, "145.45"},
        {51.5f, "51.5"},
        {0.2f, ".2"},
        {0.1f, ".1"},
        {63.75f, "63.75"},
        // Ties on the exact binary value go up: 12345675 and 12345665 are exact floats.
        {12345675.0f, "1.234568E+07"},
        {12345665.0f, "1.234567E+07"},
        {9999999.5f, "1E+07"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
    };
    for (const NumCase& c : cases) {
        EXPECT_EQ(fileNum(c.v), c.text) << "value " << static_cast<double>(c.v);
    }
}

// The file form read back and written again gives the same text, for values
// over the whole single-precision range (what the settings files rely on).
TEST(NumText, FileFormReadsBackToTheSameText) {
    // The fixed seed gives the same 30000 bit patterns on every run, so a failure can be repeated.
    std::mt19937 gen(20240607);
    for (int i = 0; i < 30000; ++i) {
        // Random bits, unlike random values from an interval, reach large and tiny exponents,
        // subnormals and both signs.
        const std::uint32_t bits = gen();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs have no text form; fileNum throws on them.
        if (!std::isfinite(v)) continue;
        const std::string text = fileNum(v);
        const std::optional<double> back = parseNumberEntry(text);
        ASSERT_TRUE(back.has_value()) << text;
        // The texts are compared, not the floats, because seven digits do not single out every
        // float. 12345678 is written as 1.234568E+07 and reads back as 12345680, which is a
        // different value with the same text.
        ASSERT_EQ(fileNum(static_cast<float>(*back)), text) << "bits " << bits;
    }
}

// The three forms differ only in blanks. plainNum keeps a place for the sign and adds a blank
// behind, builtNum keeps just the sign place, and fileNum has neither. A minus fills the sign
// place, and negative zero counts as positive.
TEST(NumText, ThreeUses) {
    EXPECT_EQ(plainNum(5), " 5 ");
    EXPECT_EQ(builtNum(5), " 5");
    EXPECT_EQ(fileNum(5), "5");
    EXPECT_EQ(plainNum(-2.5f), "-2.5 ");
    EXPECT_EQ(builtNum(-2.5f), "-2.5");
    EXPECT_EQ(plainNum(-0.0f), " 0 ");
    EXPECT_EQ(plainNum(0.5f), " .5 ");
}

// Doubles get sixteen digits and the exponent letter D. The seventeen digits of 12345678901234567
// are one too many, so it rounds to 1.234567890123457D+16.
TEST(NumText, DoublePrecision) {
    EXPECT_EQ(fileNumDouble(1.0 / 3.0), ".3333333333333333");
    EXPECT_EQ(fileNumDouble(0.1), ".1");
    EXPECT_EQ(fileNumDouble(1e17), "1D+17");
    EXPECT_EQ(fileNumDouble(1234567890123456.0), "1234567890123456");
    EXPECT_EQ(fileNumDouble(12345678901234567.0), "1.234567890123457D+16");
    EXPECT_EQ(fileNumDouble(-0.0), "0");
}

TEST(NumText, NonFiniteIsAnOverflowNotAText) {
    for (float v : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        try {
            (void)fileNum(v);
            // Without this line a call that returned normally would pass the test unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), err::kOverflow);
        }
    }
    EXPECT_THROW((void)maskText(std::nan(""), "##.#"), RuntimeError);
}

struct MaskCase {
    double v;
    const char* mask;
    const char* text;
};

TEST(MaskText, ReferenceTable) {
    const MaskCase cases[] = {
        {0.5, "##.#", " 0.5"},
        {123.4, "##.#", "%123.4"},
        {0.5, "##.##", " 0.50"},
        {-0.001, "##.##", "-0.00"},
        {-0.004f, "##.##", "-0.00"},
        {0.0, "##.##", " 0.00"},
        {12.345, "##.##", "12.35"},  // stored just above the tie
        {-12.3, "##.#", "%-12.3"},
        {-2.25, "##.#", "-2.3"},  // exact tie, away from zero
        {2.25, "##.#", " 2.3"},
        {2.35f, "##.#", " 2.3"},  // the float is 2.34999990..., below
                                  // the tie
        {99.96, "##.#", "%100.0"},
        {-0.5, "#.##", "-.50"},
        {0.5, ".##", ".50"},
        {1234.5, "####.#", "1234.5"},
        {-5.0, "###.##", " -5.00"},
        {7.0, "###", "  7"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(maskText(c.v, c.mask), c.text) << c.v << " under " << c.mask;
    }
}

TEST(Rounding, HalfEvenAndFloor) {
    const double cases[][2] = {{0.5, 0},     {1.5, 2},     {2.5, 2},   {-0.5, 0},
                               {-1.5, -2},   {-2.5, -2},   {0.4, 0},   {0.6, 1},
                               {254.5, 254}, {255.5, 256}, {-0.6, -1}, {7.0, 7}};
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c[0]), c[1]) << c[0];
    EXPECT_EQ(floorInt(7.9), 7);
    // Floor goes towards minus infinity, where a plain integer cast would give 0.
    EXPECT_EQ(floorInt(-0.5), -1);
    EXPECT_EQ(floorInt(-2.0), -2);
}

TEST(Tab, PastTheColumnContinuesOnTheNextLine) {
    Screen s;
    s.put(std::string(49, 'x'));  // cursor at column 50
    s.tab(45);
    EXPECT_EQ(s.row(), 2);
    EXPECT_EQ(s.column(), 45);
    // The cursor already stands at column 45, so this second call must not move on to another
    // line.
    s.tab(45);
    EXPECT_EQ(s.column(), 45);
    s.put("A");
    // Columns count from 1 and string positions from 0, so column 45 is position 44.
    EXPECT_EQ(s.rowText(2).substr(44, 1), "A");
    EXPECT_EQ(s.rowTrimmed(2), std::string(44, ' ') + "A");
}

TEST(PrintNum, WritesThePlainForm) {
    Screen s;
    s.put("X=");
    printNum(s, 5);
    s.put("|");
    EXPECT_EQ(s.rowTrimmed(1), "X= 5 |");
}

}  // namespace
}  // namespace mvx
