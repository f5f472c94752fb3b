#pragma once
// When a step of an update must be done by, and the span it was given (which its texts name).
#include <algorithm>
#include <chrono>
#include <string>

namespace velmora::update {

struct Deadline {
    std::chrono::steady_clock::time_point at;
    std::chrono::milliseconds span;

    static Deadline in(std::chrono::milliseconds span) { return {std::chrono::steady_clock::now() + span, span}; }

    std::chrono::milliseconds left() const {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(at - std::chrono::steady_clock::now());
        return std::max(rest, std::chrono::milliseconds(0));
    }
};

// "30 seconds", "1 second", or "1500 ms" for a span that is no whole number of seconds.
inline std::string span_text(std::chrono::milliseconds span) {
    const auto ms = span.count();
    if (ms % 1000 != 0) return std::to_string(ms) + " ms";
    return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

}  // namespace velmora::update
