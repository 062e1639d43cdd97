// The one table of error numbers: report texts and the plain file-error words.
#include "text/error_table.h"

#include <gtest/gtest.h>

namespace mvx {
namespace {

TEST(ErrorTable, ReportTexts) {
    EXPECT_EQ(errorText(5), "ILLEGAL FUNCTION CALL");
    EXPECT_EQ(errorText(62), "INPUT PAST END OF FILE");
    EXPECT_EQ(errorText(76), "PATH NOT FOUND");
    EXPECT_EQ(errorText(1), "");
    EXPECT_EQ(errorText(8), "");
    EXPECT_EQ(errorText(77), "");
}

TEST(ErrorTable, PlainFileErrorTexts) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {53, "file not found"},   {52, "bad file name"},  // both bad-name numbers read alike
        {64, "bad file name"},    {75, "it is a folder or cannot be used as a file"},
        {76, "folder not found"}, {61, "disk full"},
        {62, "error 62"},  // a number with a report text but no plain one
        {8, "error 8"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileErrorText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace mvx
