#pragma once
#include <string>
#include <string_view>

namespace velmora::update {

// "text" with its quotes, for error texts. Built by appending: GCC 12 warns falsely on
// `"\"" + std::string(...)` at -O2.
inline std::string in_quotes(std::string_view text) {
    std::string out = "\"";
    out.append(text);
    out += '"';
    return out;
}

}  // namespace velmora::update
