#include "update/program_restart.hpp"

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace velmora::update {

void restart_program(const std::filesystem::path& program_file, const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    if (args.empty()) args.push_back(program_file.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int error = ::posix_spawn(&pid, program_file.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        // The new version is in place already; it starts with the next manual start.
        std::string line = "Failed to restart " + program_file.string() + ": " + std::strerror(error) + "\n";
        std::fputs(line.c_str(), stderr);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Other threads (window, web view, the other flows) are still running: leave without
    // running destructors under their feet.
    ::_exit(0);
}

}  // namespace velmora::update
