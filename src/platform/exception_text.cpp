#include "platform/exception_text.hpp"

#include <cstdio>
#include <exception>
#include <new>

namespace velmora::platform {

std::string current_exception_cause() noexcept {
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            return "out of memory";
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown error";
        }
    } catch (...) {
        // Copying what() itself ran out of memory.
        return {};
    }
}

std::string command_failed(std::string_view command, std::string_view cause) {
    return "Command " + std::string(command) + " failed: " + std::string(cause);
}

void log_failure(std::string_view context, std::string_view cause) noexcept {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(context.size()), context.data(), static_cast<int>(cause.size()),
                 cause.data());
    std::fflush(stderr);
}

}  // namespace velmora::platform
