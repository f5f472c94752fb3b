// A verified release before it replaces the program: this machine's kind of executable, and it starts.
#include "update/release_program.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "temp_folder.hpp"

namespace velmora::update {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Opens the file read-only and passes the descriptor to check_program_header, closing it after the
// check.
Result<void> header_of(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    auto checked = check_program_header(fd);
    ::close(fd);
    return checked;
}

// Cases start from this running test binary, an x86-64 ELF executable read through /proc/self/exe.
// The patched lambda copies it before overwriting one header field, so each case starts from
// unchanged bytes. Every refused case must get the same message.
TEST(ReleaseProgram, MustBeAnX8664ElfExecutable) {
    TempFolder folder;
    const std::string own = read_file("/proc/self/exe");
    ASSERT_GT(own.size(), 64u);
    // Offsets of the ELF header: class 4, data 5, type 16, machine 18.
    const auto patched = [&own](std::size_t at, std::string bytes) { return std::string(own).replace(at, bytes.size(), bytes); };
    const std::string refusal =
        "The update is not a program for linux-x86_64: its file does not begin with the header of an x86-64 ELF executable";
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    // The 40-byte prefix is shorter than the 64-byte ELF64 header that the size assertion above
    // guarantees own has.
    for (const Case& c : {
             Case{"this test program", own, true},
             Case{"a position-dependent program", patched(16, std::string("\x02\x00", 2)), true},
             Case{"a shell script", "#!/bin/sh\necho old\n", false},
             Case{"a Windows package", "MZ\x90" + std::string(200, '\0'), false},
             Case{"an aarch64 program", patched(18, std::string("\xb7\x00", 2)), false},
             Case{"a 32-bit program", patched(4, "\x01"), false},
             Case{"a big-endian program", patched(5, "\x02"), false},
             Case{"an object file", patched(16, std::string("\x01\x00", 2)), false},
             Case{"a header cut short", own.substr(0, 40), false},
             Case{"an empty file", "", false},
         }) {
        write_file(folder / "release", c.bytes);
        const auto checked = header_of(folder / "release");
        if (c.accepted) {
            EXPECT_TRUE(checked.ok()) << c.what << ": " << checked.error();
        } else {
            ASSERT_FALSE(checked.ok()) << c.what;
            EXPECT_EQ(checked.error(), refusal) << c.what;
        }
    }
}

// Each case writes a shell script as the release and runs check_program_starts with a 400 ms
// deadline. To pass, the script must print exactly the expected name, with or without a line feed,
// and exit with status 0. A wrong name gets its own message without the "did not start" prefix.
TEST(ReleaseProgram, MustStartAndAnswerWithItsName) {
    TempFolder folder;
    const std::string answer = "velmora 1.3.0 linux-x86_64";
    const std::string started = (folder / "started").string();
    struct Case {
        const char* what;
        std::string script;
        std::string error;  // "" when it passes
    };
    const std::string context = "The update did not start on this machine: ";
    // The third case passes only when the release is started with exactly one argument,
    // --self-check. The last case writes its background child's pid to the started file for the
    // check after the loop.
    for (const Case& c : {
             Case{"the answer", "echo 'velmora 1.3.0 linux-x86_64'", ""},
             Case{"the answer without a line feed", "printf 'velmora 1.3.0 linux-x86_64'", ""},
             Case{"the answer with the flag seen", "[ \"$1\" = --self-check ] && [ $# = 1 ] && echo 'velmora 1.3.0 linux-x86_64'", ""},
             Case{"another release's name", "echo 'velmora 1.0.0 linux-x86_64'",
                  R"(The update answered --self-check with "velmora 1.0.0 linux-x86_64", not with "velmora 1.3.0 linux-x86_64")"},
             Case{"a failure", "echo 'velmora 1.3.0 linux-x86_64'; exit 3",
                  context + "it ended with exit status 3 when started with --self-check"},
             Case{"a crash", "kill -SEGV $$", context + "it was ended by signal 11 when started with --self-check"},
             // It and what it started are ended at the deadline.
             Case{"one that runs on", "sleep 30 & echo $! > '" + started + "'; sleep 30",
                  context + "it did not answer --self-check within 400 ms"},
         }) {
        write_file(folder / "release", "#!/bin/sh\n" + c.script + "\n");
        ::chmod((folder / "release").c_str(), 0700);
        const auto checked = check_program_starts(folder / "release", answer, std::chrono::milliseconds(400));
        if (c.error.empty()) {
            EXPECT_TRUE(checked.ok()) << c.what << ": " << checked.error();
        } else {
            ASSERT_FALSE(checked.ok()) << c.what;
            EXPECT_EQ(checked.error(), c.error) << c.what;
        }
    }
    // What it started was ended too: gone, or dead and not yet reaped by its new parent, once the
    // signal has been taken (on a busy machine that can take a moment).
    const std::string process = "/proc/" + std::to_string(std::stoi(read_file(started))) + "/stat";
    // The state field follows the last ')' and a space, because the command name in parentheses
    // may contain spaces. An empty read counts as gone and Z as a zombie.
    const auto ended = [&process] {
        const std::string stat = read_file(process);
        const std::size_t state = stat.rfind(')');
        return stat.empty() || (state != std::string::npos && stat.substr(state + 2, 1) == "Z");
    };
    // Polls up to 1000 times at 10 ms, about ten seconds, before judging.
    for (int i = 0; i < 1000 && !ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended()) << read_file(process);
    // A file this machine cannot start at all.
    write_file(folder / "release", std::string(64, '\x7f'));
    // 64 identical bytes give neither an ELF header nor a #! line, so starting the file fails and
    // the system's error text follows the prefix.
    const auto garbage = check_program_starts(folder / "release", answer, std::chrono::seconds(2));
    ASSERT_FALSE(garbage.ok());
    EXPECT_EQ(garbage.error(), context + "Exec format error");
}

}  // namespace
}  // namespace velmora::update
