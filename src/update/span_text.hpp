#pragma once
#include <chrono>
#include <string>

namespace velmora::update {

// "30 seconds", or "1500 ms" for a span that is no whole number of seconds: deadlines in texts.
inline std::string span_text(std::chrono::milliseconds span) {
    const auto ms = span.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
}

}  // namespace velmora::update
