// The location file: the record line, the end record, the line-by-line reader.
#include "text/location_file.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace mvx {
namespace {

TEST(LocationRecordLine, NumberFormsAndTextsThatCannotBreakTheFile) {
    // A quote, a line end or the end-of-file mark inside a text would end the
    // field, the record or the whole file for the reader.
    const LocationRecord e{"W1", 1.23456789, -0.0, "A \"B\"\r\nC\x1a", "NA", "08", "05"};
    EXPECT_EQ(locationRecordLine(e), "\"W1\",1.23456789,0,\"A 'B'  C \",\"NA\",\"08\",\"05\"\r\n");
    EXPECT_EQ(locationRecordLine(e, NumberForm::Single),
              "\"W1\",1.234568,0,\"A 'B'  C \",\"NA\",\"08\",\"05\"\r\n");
}

TEST(LocationFile, WrittenRecordsReadBackAndTheEndRecordEndsTheFile) {
    const LocationRecord e{"VE3", 43.65, -79.38, "Canada", "NA", "04", "05"};
    LocationFileReader file(locationRecordLine(e, NumberForm::Single) + endOfFileRecordLine());
    const LocationRecord back = file.next();
    EXPECT_EQ(back.prefix, "VE3");
    EXPECT_EQ(back.lat_deg, 43.65f);
    EXPECT_EQ(back.lon_deg, -79.38f);
    EXPECT_EQ(back.country, "Canada");
    EXPECT_EQ(back.cq_zone, "05");
    EXPECT_FALSE(back.isEnd());
    EXPECT_TRUE(file.next().isEnd());
    EXPECT_EQ(endOfFileRecordLine(),
              "\"EOF\",\"0\",\"0\",\"END OF VEXO FILE\",\"EOF\",\"EOF\",\"EOF\"\r\n");
}

// Files edited elsewhere: LF or CR line ends, blanks around items, an
// unquoted text, a DOS end mark; the fields of each record come from its own line.
TEST(LocationFileReader, ReadsRecordsLineByLine) {
    LocationFileReader file(
        "\"W1\",42.35,71.05,\"USA\",\"NA\",\"08\",\"05\",\"extra\"\n"
        "\n"
        "  \"VE3\" , 43.65 ,79.38, Canada ,\"NA\",\"04\",\"05\"\r"
        "\"EOF\",\"0\",\"0\",\"END OF VEXO FILE\",\"EOF\",\"EOF\",\"EOF\"\r\n");
    const LocationRecord w1 = file.next();
    EXPECT_EQ(w1.prefix, "W1");
    EXPECT_EQ(w1.lat_deg, 42.35f);
    EXPECT_EQ(w1.lon_deg, 71.05f);
    EXPECT_EQ(w1.cq_zone, "05");
    const LocationRecord ve3 = file.next();
    EXPECT_EQ(ve3.prefix, "VE3");
    EXPECT_EQ(ve3.lat_deg, 43.65f);
    EXPECT_EQ(ve3.country, "Canada");
    EXPECT_EQ(ve3.itu_zone, "04");
    EXPECT_EQ(file.lineNumber(), 3);
    EXPECT_TRUE(file.next().isEnd());

    LocationFileReader marked("\"W1\",1,2,\"A\",\"B\",\"C\",\"D\"\r\n\x1a\"EOF\"\r\n");
    EXPECT_EQ(marked.next().prefix, "W1");
    try {
        (void)marked.next();
        ADD_FAILURE() << "read past the end mark";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), err::kInputPastEnd);
    }
}

// Files that end, or break, before their end record: one report (ENTER is the
// only answer given, so a second wait would end the script), rows printed so
// far kept, the receiver handed back.
}  // namespace
}  // namespace mvx
