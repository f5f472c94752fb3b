#pragma once
// The cause of the exception being handled, as one short text for a failure message.
#include <exception>
#include <new>
#include <string>

namespace velmora {

// Call it inside a catch: the exception's what(), "out of memory" for a failed allocation,
// "unknown error" for a thrown value that is no exception.
inline std::string current_exception_cause() noexcept {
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

}  // namespace velmora
