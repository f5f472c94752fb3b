/*
 * Checks a downloaded release before it replaces the program. check_program_header reads the ELF
 * header through an open descriptor. check_program_starts runs the file with start_check_flag in
 * its own process group and collects its standard output through a pipe until the pipe closes or
 * the deadline passes. It then waits for the exit without reaping, kills the group, reaps, and
 * compares exit status and output with the expected answer. Fd closes the pipe ends on every
 * return path.
 */
#include "update/release_program.hpp"

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "update/in_quotes.hpp"
#include "update/release_comment.hpp"
#include "update/deadline.hpp"

extern char** environ;

namespace velmora::update {
namespace {

using Clock = std::chrono::steady_clock;

// Output past this many bytes is still read but discarded, so a talkative child neither blocks on
// a full pipe nor grows the kept text.
constexpr std::size_t kAnswerMaxBytes = 256;

struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// How a started check ended, in words.
std::string ending(int status) {
    if (WIFEXITED(status)) return "it ended with exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("it was ended by signal ") + std::to_string(WTERMSIG(status));
    return "it ended abnormally";
}

}  // namespace

Result<void> check_program_header(int fd) {
    const std::string refusal = "The update is not a program for " + std::string(release_target()) +
                                ": its file does not begin with the header of an x86-64 ELF executable";
    Elf64_Ehdr header{};
    // A file shorter than the 64-byte header fails the same way as a wrong one.
    if (::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return fail(refusal);
    const bool elf = std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
                     header.e_ident[EI_DATA] == ELFDATA2LSB && header.e_ident[EI_VERSION] == EV_CURRENT;
    if (!elf || header.e_machine != EM_X86_64 || (header.e_type != ET_EXEC && header.e_type != ET_DYN)) return fail(refusal);
    return {};
}

Result<void> check_program_starts(const std::filesystem::path& program, std::string_view answer,
                                  std::chrono::milliseconds deadline) {
    const std::string context = "The update did not start on this machine";
    std::array<int, 2> pipe_fds{-1, -1};
    // O_CLOEXEC keeps the read end out of the child; the dup2 onto descriptor 1 gives the child a
    // copy without the flag.
    if (::pipe2(pipe_fds.data(), O_CLOEXEC) != 0) return fail(context + ": " + std::strerror(errno));
    Fd out_read(pipe_fds[0]);
    Fd out_write(pipe_fds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_write.fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that whatever it starts goes with it when it is ended.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string path = program.string();
    std::string flag(start_check_flag);
    std::vector<char*> argv{path.data(), flag.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return fail(context + ": " + std::strerror(spawned));
    ::close(std::exchange(out_write.fd, -1));

    const auto end = Clock::now() + deadline;
    auto left = [&end] {
        return std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    };
    // The parent's write end is closed, so read returns 0 once the child and everything that
    // inherited its output have closed it.
    std::string said;
    bool closed = false;
    while (!closed && left() > 0) {
        pollfd watch{out_read.fd, POLLIN, 0};
        // Each wait is at most 100 ms, or less near the deadline; a timeout or EINTR loops back to
        // recheck the deadline.
        const int ready = ::poll(&watch, 1, static_cast<int>(std::min<long long>(left(), 100)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(out_read.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closed = true;
        } else if (said.size() < kAnswerMaxBytes) {
            said.append(buffer, static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(n), kAnswerMaxBytes - said.size())));
        }
    }
    // Looked at without reaping it, so that its process group cannot be another's when it is ended.
    siginfo_t info{};
    bool ended = false;
    while (true) {
        info.si_pid = 0;
        ended = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
        // If the deadline passed during reading, the child is looked at once and then given up on.
        if (ended || left() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-pid, SIGKILL);  // it, when it runs on, and anything it left running
    int status = 0;
    // This reap blocks, retrying only on EINTR; the SIGKILL above makes it return even for a child
    // that ran on.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A timeout is reported before a bad exit status, and a bad exit status before a wrong answer.
    if (!ended)
        return fail(context + ": it did not answer " + std::string(start_check_flag) + " within " + span_text(deadline));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail(context + ": " + ending(status) + " when started with " + std::string(start_check_flag));
    // Only one trailing line feed is dropped: "velmora 1.3.0 linux-x86_64\n" matches, but "\r\n"
    // or two line feeds do not.
    if (!said.empty() && said.back() == '\n') said.pop_back();
    if (said != answer)
        return fail("The update answered " + std::string(start_check_flag) + " with " + in_quotes(said) + ", not with " +
                    in_quotes(answer));
    return {};
}

}  // namespace velmora::update
