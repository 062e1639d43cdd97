// The comma-separated record reader and writer of the data files.
#include "text/record_io.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace mvx {
namespace {

// Gives the code of the RuntimeError that f throws, or 0 if it returns normally. An exception of
// another type passes through and fails the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.code();
    }
    return 0;
}

TEST(RecordReader, ItemsQuotedUnquotedAndNumbers) {
    // The three records end in CR LF, LF and a lone CR, and all three must separate records.
    // Blanks and commas inside quotes belong to the text.
    RecordReader r("\"Y\",  N ,5,.5,-2,\"a, b\",  \"  lead\"\r\n1E3,,\"\",x y\n3\r");
    EXPECT_EQ(r.readText(), "Y");
    EXPECT_EQ(r.readText(), "N");  // unquoted: leading and trailing blanks dropped
    EXPECT_EQ(r.readNumber(), 5.0f);
    EXPECT_EQ(r.readNumber(), 0.5f);
    EXPECT_EQ(r.readNumber(), -2.0f);
    EXPECT_EQ(r.readText(), "a, b");
    EXPECT_EQ(r.readText(), "  lead");
    // The first record is used up here, but items remain on the next line, so this is not yet the
    // end.
    EXPECT_FALSE(r.atEnd());
    EXPECT_EQ(r.readNumber(), 1000.0f);
    EXPECT_EQ(r.readNumber(), 0.0f);  // empty item
    EXPECT_EQ(r.readText(), "");
    EXPECT_EQ(r.readText(), "x y");
    EXPECT_EQ(r.readNumber(), 3.0f);
    // The CR behind the 3 closes the last record and does not start another, empty item.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(errorOf([&] { r.readText(); }), err::kInputPastEnd);
}

TEST(RecordReader, TrailingEmptyLinesAndEofMarkAreTheEnd) {
    // Lines that are empty or hold only blanks give no items here, and the mark \x1a hides
    // whatever follows it, so atEnd is already true after the 2.
    RecordReader r("1,2\r\n\r\n  \r\n\x1a junk");
    EXPECT_EQ(r.readNumber(), 1.0f);
    EXPECT_EQ(r.readNumber(), 2.0f);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(errorOf([&] { r.readNumber(); }), err::kInputPastEnd);
    EXPECT_TRUE(RecordReader("").atEnd());
}

// An item that fails to convert is still consumed, which is why the 7 can be read straight after
// the error on abc. Quotes do not stop an item from being read as a number.
TEST(RecordReader, NonNumericNumberIsTypeMismatchAndReadingGoesOn) {
    RecordReader r("abc,7,\"12\",1e40");
    EXPECT_EQ(errorOf([&] { r.readNumber(); }), 13);
    EXPECT_EQ(r.readNumber(), 7.0f);
    EXPECT_EQ(r.readNumber(), 12.0f);
    // The largest float is about 3.4E+38, so 1e40 cannot be held.
    EXPECT_EQ(errorOf([&] { r.readNumber(); }), 13);  // beyond single precision
    EXPECT_TRUE(r.atEnd());
}

TEST(RecordWriter, FileFormAndRoundTrip) {
    RecordWriter w;
    w.text("Y");
    w.number(0.5f);
    w.number(3000);
    w.number(-2);
    w.text("East Coast (USA)");
    w.number(12345678.0f);
    w.endRecord();
    w.number(1);
    w.endRecord();
    // Commas stand only between items, and endRecord adds CR LF and starts the next item without a
    // comma. Texts are quoted and numbers are not.
    EXPECT_EQ(w.data(), "\"Y\",.5,3000,-2,\"East Coast (USA)\",1.234568E+07\r\n1\r\n");

    RecordReader r(w.data());
    EXPECT_EQ(r.readText(), "Y");
    EXPECT_EQ(r.readNumber(), 0.5f);
    EXPECT_EQ(r.readNumber(), 3000.0f);
    EXPECT_EQ(r.readNumber(), -2.0f);
    EXPECT_EQ(r.readText(), "East Coast (USA)");
    // The writer kept seven digits of 12345678, so the value comes back as 12345680.
    EXPECT_EQ(r.readNumber(), 12345680.0f);
    EXPECT_EQ(r.readNumber(), 1.0f);
    EXPECT_TRUE(r.atEnd());
}

TEST(RecordWriter, QuoteOrLineEndInATextCannotBreakTheRecord) {
    RecordWriter w;
    w.text("a\"b\r\nc");
    w.number(2);
    w.endRecord();
    RecordReader r(w.data());
    // The double quote turns into an apostrophe, and CR and LF each turn into one blank, so the
    // text keeps its length of six characters but not its exact content.
    EXPECT_EQ(r.readText(), "a'b  c");
    EXPECT_EQ(r.readNumber(), 2.0f);
    EXPECT_TRUE(r.atEnd());
}

TEST(RecordWriter, EndOfFileMarkInATextCannotEndTheFile) {
    // The reader stops at the mark: written as it stands, it would cut off the
    // rest of the text and every record after it.
    RecordWriter w;
    for (const char* name : {"before\x1a", "after"}) {
        w.text(name);
        w.endRecord();
    }
    // The mark has become a blank, so the second record stays within reach of the reader.
    EXPECT_EQ(w.data(), "\"before \"\r\n\"after\"\r\n");
    RecordReader r(w.data());
    EXPECT_EQ(r.readText(), "before ");
    EXPECT_EQ(r.readText(), "after");
    EXPECT_TRUE(r.atEnd());
}

// Each width is formatted with its own digit limit. The float 42.35f must go through number, since
// widened to double it would show the digits of its binary error.
TEST(RecordWriter, DoublePrecisionFileForm) {
    RecordWriter w;
    w.numberDouble(42.35);
    w.numberDouble(-0.0);
    w.number(42.35f);
    w.endRecord();
    EXPECT_EQ(w.data(), "42.35,0,42.35\r\n");
    RecordWriter wide;
    wide.numberDouble(1.23456789);
    wide.number(1.23456789f);
    // No endRecord was called, so data() holds the open record without a line end. The nine digits
    // fit a double, while the float is cut to seven.
    EXPECT_EQ(wide.data(), "1.23456789,1.234568");
}

}  // namespace
}  // namespace mvx
