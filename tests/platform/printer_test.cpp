/*
 * Checks a Printer that appends to a file. Text from put() collects in the current line, and the
 * file is written when that line ends, through endLine(), through line() or because an 81st
 * character arrives. An append that fails therefore shows up at the line end and not at the put().
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/errors.h"
#include "tests/support/platform_rig.h"

namespace mvx {
namespace {

using testing::readFile;
using testing::ScratchDir;

TEST(Printer, EachLineIsAppendedWithCrLfAsItEnds) {
    ScratchDir dir("platform_prn_lines");
    const std::string path = dir.file("HFP_PRN.TXT");
    testing::writeFile(path, "old\r\n");
    Printer prn(path);
    prn.put("abc");
    EXPECT_EQ(readFile(path), "old\r\n");  // nothing until the line ends
    prn.put("def");
    prn.endLine();
    EXPECT_EQ(readFile(path), "old\r\nabcdef\r\n");
    prn.endLine();
    prn.line("\f");
    EXPECT_EQ(readFile(path), "old\r\nabcdef\r\n\r\n\f\r\n");
    EXPECT_EQ(prn.column(), 1);
}

TEST(Printer, WrapsAt80ColumnsByEndingTheLine) {
    ScratchDir dir("platform_prn_wrap");
    const std::string path = dir.file("p.txt");
    Printer prn(path);
    prn.put(std::string(80, 'a'));
    // Column 81 stands for a full line whose end is still to come. The b ends it and lands in
    // column 1, which leaves the column at 2.
    EXPECT_EQ(prn.column(), 81);
    prn.put("b");
    EXPECT_EQ(prn.column(), 2);
    prn.endLine();
    // Exactly 80 then a line end gives one line end, not an empty line.
    prn.put(std::string(80, 'c'));
    prn.endLine();
    EXPECT_EQ(readFile(path),
              std::string(80, 'a') + "\r\n" + "b\r\n" + std::string(80, 'c') + "\r\n");
}

TEST(Printer, ControlCharactersCountAsColumns) {
    ScratchDir dir("platform_prn_ctl");
    const std::string path = dir.file("p.txt");
    Printer prn(path);
    // The page end: CR, LF and FF separated by print-zone commas, then the line end.
    printPageEnd(prn);
    EXPECT_EQ(readFile(path), testing::kPrinterPageEnd);
    Printer tabbed(path);
    tabbed.put("\f");
    // The form feed takes column 1, so the tab starts from column 2 and adds three blanks to reach
    // 5.
    tabbed.tab(5);
    EXPECT_EQ(tabbed.column(), 5);
}

TEST(Printer, AFolderThatCannotHoldTheFileIsADeviceFault) {
    ScratchDir dir("platform_prn_fault");
    // Building the printer and putting text stay outside the try because neither may throw here:
    // the missing folder is noticed when the line is written.
    Printer prn(dir.file("missing-folder/HFP_PRN.TXT"));
    prn.put("lost");
    try {
        prn.endLine();
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), err::kDeviceFault);
        EXPECT_TRUE(e.isDeviceError());
        EXPECT_NE(e.deviceValue(), 0);
        EXPECT_EQ(e.deviceName(), dir.file("missing-folder/HFP_PRN.TXT"));
    }
    // The failed line is dropped; the printer goes on with the next one.
    EXPECT_EQ(prn.column(), 1);
}

TEST(Printer, AFullDeviceIsOutOfPaper) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    Printer prn("/dev/full");
    prn.put("x");
    try {
        prn.endLine();
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        // The same full device gives kDiskFull from appendTextFile(); the printer has to report it
        // as out of paper.
        EXPECT_EQ(e.code(), err::kOutOfPaper);
        EXPECT_EQ(e.deviceName(), "/dev/full");
    }
}

TEST(Printer, DefaultsToTheFileInTheCurrentFolder) {
    EXPECT_EQ(Printer().path(), "HFP_PRN.TXT");
}

}  // namespace
}  // namespace mvx
