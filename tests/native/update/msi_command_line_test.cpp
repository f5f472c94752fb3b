/*
 * Tests the installer command line: the package path is quoted, then come the mode switch and
 * AUTOLAUNCHAPP=True, then the restarted program's arguments (argv[0] dropped) quoted into
 * LAUNCHAPPARGS. Only the mode name "passive" maps to a switch.
 */
#include "update/msi_command_line.hpp"

#include <gtest/gtest.h>

namespace velmora::update {
namespace {

TEST(MsiCommandLine, PassesTheProgramArgumentsToTheRestartedProgram) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"C:\\Velmora\\velmora.exe"}, R"(LAUNCHAPPARGS="")"},
        {{"velmora.exe", "--kiosk", "--lang=ru"}, R"(LAUNCHAPPARGS="--kiosk --lang=ru")"},
        {{"velmora.exe", "C:\\Receipts Folder\\"}, R"(LAUNCHAPPARGS="""C:\Receipts Folder\\""")"},
        {{"velmora.exe", "say \"hi\"", ""}, R"(LAUNCHAPPARGS="""say \""hi\"""" """"")"},
    };
    for (const auto& [args, tail] : cases) {
        EXPECT_EQ(msi_parameters("C:\\Temp\\velmora.msi", args, "/passive"),
                  "/i \"C:\\Temp\\velmora.msi\" /passive AUTOLAUNCHAPP=True " + tail);
    }
}

TEST(MsiCommandLine, KnowsOnlyThePassiveMode) {
    EXPECT_EQ(msi_mode_switch("passive"), "/passive");
    EXPECT_EQ(msi_mode_switch("quiet /x"), std::nullopt);
    EXPECT_EQ(msi_mode_switch(""), std::nullopt);
}

}  // namespace
}  // namespace velmora::update
