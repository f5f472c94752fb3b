/*
 * Builds the command-failure text and writes failure lines to standard error, flushing after each
 * line.
 */
#include "platform/exception_text.hpp"

#include <cstdio>

namespace velmora::platform {

std::string command_failed(std::string_view command, std::string_view cause) {
    return "Command " + std::string(command) + " failed: " + std::string(cause);
}

void log_failure(std::string_view context, std::string_view cause) noexcept {
    // The precision form prints exactly size bytes, so the views need no terminating null.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(context.size()), context.data(), static_cast<int>(cause.size()),
                 cause.data());
    std::fflush(stderr);
}

}  // namespace velmora::platform
