#pragma once
// What an exception that reached an edge of this layer leaves behind: one short text.
#include <string>
#include <string_view>

namespace velmora::platform {

// The cause of the exception being handled (call it inside a catch): its what(), "out of memory"
// for a failed allocation, "unknown error" for a thrown value that is no exception.
std::string current_exception_cause() noexcept;

// "Command <name> failed: <cause>"
std::string command_failed(std::string_view command, std::string_view cause);

// One line on standard error: `context` + ": " + cause. Never throws.
void log_failure(std::string_view context, std::string_view cause) noexcept;

}  // namespace velmora::platform
