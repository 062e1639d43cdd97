// The whole flow in-process: start-up from the delivered settings files, the
// guided sequence into the main menu, the ways out.
#include "app/dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/main_menu.h"
#include "core/settings.h"
#include "tests/support/app_rig.h"

namespace mvx {
namespace {

using testing::AppRig;
using testing::readFile;
using testing::ScratchCwd;

void installDataFiles() {
    for (const char* name : {kSettingsFile, kDisplayTypesFile}) {
        std::filesystem::copy_file(std::filesystem::path(MVX_DATA_DIR) / name, name);
    }
}

TEST(Run, FreshInstallationToTheMainMenuAndOut) {
    ScratchCwd dir("run_fresh");
    installDataFiles();
    const std::string settings_before = readFile(kSettingsFile);
    // Welcome screen (month, solar flux), the two location menus, then the
    // main menu: exit through choice 18.
    AppRig t({"", "", "4", "14", "18", "E"});
    EXPECT_EQ(run(t.app), 0);
    EXPECT_EQ(t.io.remaining(), 0u);
    EXPECT_TRUE(t.reported().empty());
    EXPECT_EQ(t.con.screen().fg(), 7);
    EXPECT_EQ(t.con.screen().bg(), 0);
    // The settings of the delivered files reached the record; nothing was written.
    EXPECT_EQ(t.cv.TXNAME, "East Coast (USA)");
    EXPECT_EQ(t.cv.RXNAME, "Western Europe");
    EXPECT_EQ(t.cv.COLORSET, 5);
    EXPECT_EQ(t.cv.NDISP, 4);
    EXPECT_EQ(readFile(kSettingsFile), settings_before);
    // The main menu came straight after the location step, with the panel filled.
    EXPECT_NE(t.io.transcript().find("Tx Location:  East Coast (USA)"), std::string::npos);
    EXPECT_NE(t.io.transcript().find("Rx Location:  Western Europe"), std::string::npos);
}

TEST(Run, EndOfInputAtTheMainMenuLeavesRun) {
    ScratchCwd dir("run_end_of_input");
    installDataFiles();
    AppRig t({"", "", "4", "14"});
    EXPECT_THROW(run(t.app), EndOfInput);
    EXPECT_EQ(t.row(4).substr(0, 35), "       {CURRENT VARIABLES}        |");
    EXPECT_EQ(t.at(25, 10), "Enter Choice: <Default=Pick Time/Display: Type 0 or ENTER>");
}

TEST(Run, ReloadShowsTheWelcomeScreenAgain) {
    ScratchCwd dir("run_reload");
    installDataFiles();
    AppRig t({"", "", "4", "14", "18", "R", "7", "", "4", "14", "18", "E"});
    EXPECT_EQ(run(t.app), 0);
    EXPECT_EQ(t.cv.LASTMON, 7);
    EXPECT_EQ(t.io.remaining(), 0u);
}

TEST(MainMenu, PanelValueWithoutNumberTextIsReportedNotShown) {
    AppRig t({"", "19"});
    t.cv.TXPWR = std::nanf("");
    EXPECT_EQ(MainMenu(t.app), Step::MainMenu);
    EXPECT_EQ(t.reported(), std::vector<int>{6});
    EXPECT_EQ(t.io.transcript().find("nan"), std::string::npos);
    EXPECT_EQ(t.io.remaining(), 0u);
}

TEST(Dispatch, SideActionsReturnToTheMainMenu) {
    AppRig t({""});
    EXPECT_EQ(dispatch(t.app, Step::CommandShell), Step::MainMenu);
    EXPECT_EQ(t.shell.runs, 1);
    EXPECT_EQ(dispatch(t.app, Step::LocationFile), Step::MainMenu);
    EXPECT_EQ(t.cv.CTYFILE, "HFP_CTY.DAT");
    EXPECT_EQ(dispatch(t.app, Step::Exit), Step::Exit);
}

}  // namespace
}  // namespace mvx
