// Start-up failures: report on standard error, no window, exit code 101.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// exit_code stays -1 when the pipe cannot be opened or the program did not exit normally.
struct Outcome {
    int exit_code = -1;
    std::string standard_error;
};

// Runs the built program with DISPLAY and WAYLAND_DISPLAY removed so no window can open, adding
// any extra variables given in environment.
Outcome run_program(const std::string& environment) {
    // The order 2>&1 >/dev/null first points standard error at the pipe and then sends only
    // standard output to /dev/null, so the pipe carries standard error alone.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " '" VELMORA_PROGRAM "' 2>&1 >/dev/null";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.standard_error.append(buffer, n);
    const int status = pclose(pipe);
    // An ending by signal is reported as -1, not as an exit code.
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Returns the text after the last newline once trailing newlines are dropped: "a\nb\n\n" gives
// "b", and text without a newline comes back whole.
std::string last_line(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const auto at = trimmed.rfind('\n');
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

}  // namespace

TEST(StartupFailure, NoDisplayEndsWithTheRunFailureReport) {
    const Outcome outcome = run_program("");
    EXPECT_EQ(outcome.exit_code, 101);
    EXPECT_EQ(last_line(outcome.standard_error), "fatal error: error while running the application: cannot open the display");
}

// Skipped unless the build defines VELMORA_TEST_SETTINGS. The variable supplies a version the
// context refuses, so start-up fails during context creation.
TEST(StartupFailure, ABrokenContextEndsWithTheContextLineAndNoWindow) {
#if !defined(VELMORA_TEST_SETTINGS)
    GTEST_SKIP() << "needs the test-only settings of build-test";
#else
    // No display is needed: the context fails before anything of the window exists.
    const Outcome outcome = run_program("VELMORA_TEST_CONTEXT_VERSION=1.2");
    EXPECT_EQ(outcome.exit_code, 101);
    EXPECT_NE(outcome.standard_error.find("fatal error in thread 'app-context': invalid version \"1.2\""), std::string::npos)
        << outcome.standard_error;
    EXPECT_EQ(last_line(outcome.standard_error), "error: the generated application context failed during creation");
#endif
}

// Here 2>&1 alone sends both streams into the pipe, so the output must be exactly that one line,
// with nothing on standard error.
TEST(StartCheck, TheProgramAnswersWithItsReleaseNameAndOpensNothing) {
    // What the updater starts a new release with before installing it; no display is needed.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" VELMORA_PROGRAM "' --self-check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output, "velmora 1.2.2 linux-x86_64\n");
}
