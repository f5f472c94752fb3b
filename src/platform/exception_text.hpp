#pragma once
// What an exception that reached an edge of this layer leaves behind: one short text.
#include <string>
#include <string_view>

#include "common/exception_cause.hpp"

namespace velmora::platform {

// "Command <name> failed: <cause>"
std::string command_failed(std::string_view command, std::string_view cause);

// One line on standard error: `context` + ": " + cause. Never throws.
void log_failure(std::string_view context, std::string_view cause) noexcept;

}  // namespace velmora::platform
