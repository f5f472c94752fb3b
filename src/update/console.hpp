#pragma once
// One console line per event; each line leaves in one write so lines of flows running at the
// same time never mix.
#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::update {

inline void print_line(std::FILE* stream, std::string_view text) {
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

inline void print_out(std::string_view text) { print_line(stdout, text); }
inline void print_err(std::string_view text) { print_line(stderr, text); }

}  // namespace velmora::update
