#pragma once
// Glob patterns over window labels: "*" any run, "?" one character, "[a-z]" / "[!x]" classes, "\" escapes.
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace velmora::context {

class WindowPattern {
public:
    static Result<WindowPattern> compile(std::string_view pattern);
    bool matches(std::string_view label) const;
    const std::string& text() const { return text_; }

private:
    struct Token {
        enum class Kind { literal, any_one, any_run, set } kind;
        char literal = 0;
        bool negated = false;
        std::vector<std::pair<char, char>> ranges;
    };
    static bool match_from(const std::vector<Token>& tokens, std::size_t t, std::string_view label);

    std::string text_;
    std::vector<Token> tokens_;
};

}  // namespace velmora::context
