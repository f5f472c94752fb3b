#pragma once
// What a verified release must show before it may replace the program: that it is a program of this
// machine's kind, and that it starts here. A release for another platform, or one this machine
// cannot load, would otherwise take the program's place and leave nothing that runs.
#include <chrono>
#include <filesystem>
#include <string_view>

#include "common/result.hpp"

namespace velmora::update {

// The argument a release is started with once before it is installed: it answers with its release
// name ("velmora <version> <platform>") and ends, opening nothing.
inline constexpr std::string_view start_check_flag = "--self-check";

// The file behind `fd` begins with the header of a 64-bit little-endian x86-64 ELF executable
// (a program or a position-independent one).
Result<void> check_program_header(int fd);

// Starts `program` with start_check_flag, standard input empty; it must end with status 0 within
// `deadline`, its standard output being `answer` (a line feed after it allowed). One that runs on is
// ended, with everything it started.
Result<void> check_program_starts(const std::filesystem::path& program, std::string_view answer,
                                  std::chrono::milliseconds deadline);

}  // namespace velmora::update
