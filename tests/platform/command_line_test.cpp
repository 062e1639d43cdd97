// The options every program shares, and --init's copying of the delivered files.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/platform_rig.h"

namespace mvx {
namespace {

using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// Each row runs handleOptions on its own streams and compares the status and both outputs exactly.
TEST(CommandLine, OptionsAndUnknownArguments) {
    // The two programs differ in the last flag. With false, --init is refused like any unknown
    // argument; with true, it is still refused when it follows --version.
    const ProgramInfo tool{"tool", "Usage: tool\n", false};
    const ProgramInfo main{"main", "Usage: main\n", true};
    struct Case {
        const ProgramInfo& program;
        std::vector<std::string> args;
        bool takes_files;
        // No value means that nothing was handled and the program should go on. 0 means help or
        // version text was printed, and 2 means an argument was refused.
        std::optional<int> status;
        std::string out;
        std::string err;
    };
    // Begins with the quote that closes the argument, so a row supplies only the text up to it:
    // "-h" plus this gives the whole message.
    const std::string see_tool = "\" (tool --help lists the options)\n";
    const Case cases[] = {
        {tool, {}, false, std::nullopt, "", ""},
        {tool, {"--help"}, false, 0, "Usage: tool\n", ""},
        {tool, {"--version"}, false, 0, "tool (SKIPCAST MVX) " MVX_TEST_VERSION "\n", ""},
        {tool, {"--init"}, false, 2, "", "tool: unknown argument \"--init" + see_tool},
        {tool, {"-h"}, false, 2, "", "tool: unknown argument \"-h" + see_tool},
        {tool, {"file"}, false, 2, "", "tool: unknown argument \"file" + see_tool},
        {tool, {"--help", "more"}, false, 2, "", "tool: unknown argument \"more" + see_tool},
        // A program with file arguments keeps them, but not an option among them.
        {tool, {"in.dat", "out.dat"}, true, std::nullopt, "", ""},
        {tool, {"in.dat"}, true, std::nullopt, "", ""},
        {tool, {"in.dat", "-x"}, true, 2, "", "tool: unknown argument \"-x" + see_tool},
        {main,
         {"--version", "--init"},
         false,
         2,
         "",
         "main: unknown argument \"--init\" (main --help lists the options)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        std::ostringstream out, err;
        EXPECT_EQ(handleOptions(c.program, c.args, c.takes_files, out, err), c.status);
        // Exact comparison also catches output in the wrong place: "--help" followed by "more"
        // must print no usage text before it is refused.
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

// The build tree finds the source data folder; copying never overwrites.
TEST(CommandLine, InitCopiesWhatIsMissingAndLeavesWhatIsThere) {
    const std::string from = dataDirectory();
    // Stops the test here on failure, since the paths read below are built from this folder.
    ASSERT_FALSE(from.empty());
    ScratchDir dir("command_line_init");
    // Puts one of the three delivered files in place beforehand, with contents of its own, so a
    // single call has to both copy and keep.
    writeFile(dir.file("MVX_DISP.DEF"), "mine\r\n");
    InitResult r = initFolder(from, dir.file(""));
    // The vectors compare in order, so the order in which files are copied is part of what is
    // checked.
    EXPECT_EQ(r.copied, (std::vector<std::string>{"HFP_MVX.DEF", "HFP_CTY.DAT"}));
    EXPECT_EQ(r.kept, std::vector<std::string>{"MVX_DISP.DEF"});
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(readFile(dir.file("MVX_DISP.DEF")), "mine\r\n");
    EXPECT_EQ(readFile(dir.file("HFP_MVX.DEF")), readFile(from + "/HFP_MVX.DEF"));
    EXPECT_EQ(readFile(dir.file("HFP_CTY.DAT")), readFile(from + "/HFP_CTY.DAT"));
    // Again: nothing left to copy.
    r = initFolder(from, dir.file(""));
    EXPECT_TRUE(r.copied.empty());
    // The two files copied by the first call now count as kept, together with the one that was
    // there from the start.
    EXPECT_EQ(r.kept.size(), 3u);
    // A folder that cannot take them is reported.
    r = initFolder(from, dir.file("no-such-folder"));
    // The report has to name the destination file, not just the folder.
    EXPECT_NE(r.failure.find("no-such-folder/HFP_MVX.DEF"), std::string::npos) << r.failure;
}

}  // namespace
}  // namespace mvx
