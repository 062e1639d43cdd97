// The reading rules of the console: numbers, text answers, whole lines.
#include "text/input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/errors.h"
#include "tests/support/scripted_io.h"

namespace mvx {
namespace {

TEST(ParseNumberEntry, Accepted) {
    // Values come back rounded to single precision, so "0.1" must equal 0.1f widened to double,
    // not the double 0.1. A blank entry or a lone point counts as 0, and 1e-50, too small for a
    // float, becomes 0 instead of being refused.
    const std::pair<const char*, double> cases[] = {
        {"12", 12},    {"-2.5", -2.5}, {".5", 0.5},      {"5.", 5},
        {"1E3", 1000}, {"1e3", 1000},  {"+3", 3},        {" 12 ", 12},
        {"", 0},       {"   ", 0},     {"2.5E-1", 0.25}, {"1D2", 100},
        {"-0", 0},     {".", 0},       {"1e-50", 0},     {"0.1", static_cast<double>(0.1f)},
    };
    for (const auto& [text, want] : cases) {
        std::optional<double> got = parseNumberEntry(text);
        ASSERT_TRUE(got.has_value()) << '"' << text << '"';
        EXPECT_EQ(*got, want) << '"' << text << '"';
        // -0.0 == 0 holds, so the comparison above cannot catch a negative zero; the sign bit has
        // to be looked at.
        EXPECT_FALSE(std::signbit(*got) && *got == 0) << "negative zero from " << text;
    }
}

TEST(ParseNumberEntry, Refused) {
    // 1e40 and -1e39 are well formed but lie beyond the largest float, about 3.4e38.
    for (const char* text : {"abc", "1,2", "1 2", "--1", "1E", "E3", "12abc", "+", "-", "1.2.3",
                             "1E+", "1e40", "-1e39", "0x10", "1,"}) {
        EXPECT_FALSE(parseNumberEntry(text).has_value()) << '"' << text << '"';
    }
}

TEST(LeadingNumber, OfATypedText) {
    struct Case {
        const char* text;
        std::optional<double> value;  // nullopt: too large, refused
    };
    // Reading stops where the number does: "12E+" has no exponent digits, so it gives 12, where
    // the whole-entry parser refuses "1E". Values keep double precision, yet 1E39 is refused
    // although a double could hold it.
    const Case cases[] = {
        {"42.35", 42.35},
        {"-71.05", -71.05},
        {"  12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".5", 0.5},
        {"-.25N", -0.25},
        {"+5", 5},
        {"1E3", 1000},
        {"1d2", 100},
        {"12E", 12},
        {"12E+", 12},
        {"3 4", 3},
        {"inf", 0},
        {"nan", 0},
        {"-0", 0},
        {"1E-400", 0},
        {"3.4E38", 3.4e38},
        {"1E39", std::nullopt},
        {"-1E400", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> v = leadingNumber(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_EQ(*v, *c.value);
            EXPECT_FALSE(std::signbit(*v) && *v == 0);  // no "-0" to write
        }
    }
}

TEST(ParseAnswer, QuotedItemRules) {
    struct Case {
        const char* entry;
        std::optional<std::string> answer;  // nullopt: "Redo from start"
    };
    // Blanks are dropped outside quotes and kept inside. An unclosed quote runs to the end of the
    // entry, trailing blank included, and a quote that is not the first character is ordinary
    // text.
    const Case cases[] = {
        {"", ""},
        {"   W1  ", "W1"},
        {"ve3", "ve3"},
        {"Boston, MA", std::nullopt},
        {"\"Boston, MA\"", "Boston, MA"},
        {"  \" padded \"  ", " padded "},
        {"\"unclosed, to the end ", "unclosed, to the end "},
        {"\"quoted\" extra", std::nullopt},
        {"\"a\",\"b\"", std::nullopt},
        {"\"\"", ""},
        {"O\"Hara", "O\"Hara"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(parseAnswer(c.entry), c.answer);
    }
}

TEST(InputNumber, RedoFromStartOnALineOfItsOwn) {
    ScriptedIO io({"abc", "1,2", " 12 "});
    Console con(io);
    con.put("Enter: ");
    EXPECT_EQ(inputNumber(con), 12.0f);
    EXPECT_EQ(con.screen().rowTrimmed(1), "Enter: abc");
    EXPECT_EQ(con.screen().rowTrimmed(2), "Redo from start");
    EXPECT_EQ(con.screen().rowTrimmed(3), "1,2");  // read again at column 1, prompt not rewritten
    EXPECT_EQ(con.screen().rowTrimmed(4), "Redo from start");
    EXPECT_EQ(con.screen().rowTrimmed(5), " 12");
    // Three entries and two messages fill rows 1 to 5, which leaves the cursor on row 6.
    EXPECT_EQ(con.row(), 6);
    EXPECT_EQ(con.column(), 1);
}

TEST(InputText, BlanksDroppedAndCommaRefused) {
    // Three answers serve two calls: the second call refuses "a,b" and goes on to read "  n".
    ScriptedIO io({"  y ", "a,b", "  n"});
    Console con(io);
    EXPECT_EQ(inputText(con), "y");
    EXPECT_EQ(inputText(con), "n");
    EXPECT_EQ(con.screen().rowTrimmed(3), "Redo from start");
}

TEST(InputText, QuestionMarkBeforeEveryEntry) {
    ScriptedIO io({"a,b", "Y"});
    Console con(io);
    con.put("Save? <Default=N> ");
    EXPECT_EQ(inputText(con, true), "Y");
    EXPECT_EQ(con.screen().rowTrimmed(1), "Save? <Default=N> ? a,b");
    EXPECT_EQ(con.screen().rowTrimmed(2), "Redo from start");
    EXPECT_EQ(con.screen().rowTrimmed(3), "? Y");
}

TEST(InputLine, TakenAsTyped) {
    // The comma and outer blanks survive here, though inputText would refuse the one and drop the
    // others.
    ScriptedIO io({" my,file.dat "});
    Console con(io);
    EXPECT_EQ(inputLine(con), " my,file.dat ");
}

TEST(InputNumber, EndOfInputPropagates) {
    // "x" is refused, so the retry finds the script empty; the exception must leave the retry
    // loop.
    ScriptedIO io({"x"});
    Console con(io);
    EXPECT_THROW(inputNumber(con), EndOfInput);
}

TEST(Upper, AsciiOnly) {
    EXPECT_EQ(upper("yEs-1"), "YES-1");
}

}  // namespace
}  // namespace mvx
