/*
 * Compiles a glob once into a token list, then matches labels against it. compile turns each
 * character or bracket class into a Token and rejects malformed patterns; matches walks the tokens
 * and the label together, backtracking only at "*".
 */
#include "context/window_pattern.hpp"

namespace velmora::context {

Result<WindowPattern> WindowPattern::compile(std::string_view pattern) {
    WindowPattern compiled;
    compiled.text_ = std::string(pattern);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        Token token{};
        if (c == '*') {
            token.kind = Token::Kind::any_run;
        } else if (c == '?') {
            token.kind = Token::Kind::any_one;
        } else if (c == '\\') {
            // A backslash as the last character has nothing to escape and fails; otherwise the
            // next character becomes a literal, so "\*" matches only a star.
            if (i + 1 == pattern.size()) return fail("dangling escape at the end of pattern \"" + compiled.text_ + "\"");
            token.kind = Token::Kind::literal;
            token.literal = pattern[++i];
        } else if (c == '[') {
            token.kind = Token::Kind::set;
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '!') {
                token.negated = true;
                ++j;
            }
            bool closed = false;
            // The first member after "[" or "[!" may be "]" and is then literal, so "[]a]" matches
            // "]" or "a".
            for (bool first = true; j < pattern.size(); first = false) {
                if (pattern[j] == ']' && !first) {
                    closed = true;
                    break;
                }
                const char low = pattern[j];
                // A dash forms a range only when a character other than "]" follows it, so in
                // "[a-]" the dash is a member; "[z-a]" fails because its end is below its start.
                if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
                    if (pattern[j + 2] < low) return fail("invalid range in pattern \"" + compiled.text_ + "\"");
                    token.ranges.emplace_back(low, pattern[j + 2]);
                    j += 3;
                } else {
                    token.ranges.emplace_back(low, low);
                    ++j;
                }
            }
            if (!closed) return fail("unclosed character class in pattern \"" + compiled.text_ + "\"");
            i = j;
        } else {
            token.kind = Token::Kind::literal;
            token.literal = c;
        }
        compiled.tokens_.push_back(std::move(token));
    }
    return compiled;
}

bool WindowPattern::match_from(const std::vector<Token>& tokens, std::size_t t, std::string_view label) {
    for (; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        if (token.kind == Token::Kind::any_run) {
            // A star tries every split, shortest first: for "a*c" against "abbc" the rest is tried
            // on "bbc", then "bc", then "c", which matches.
            for (std::size_t skip = 0; skip <= label.size(); ++skip)
                if (match_from(tokens, t + 1, label.substr(skip))) return true;
            return false;
        }
        // Any other token consumes exactly one character; a set passes only when membership
        // differs from negated.
        if (label.empty()) return false;
        const char c = label.front();
        if (token.kind == Token::Kind::literal && c != token.literal) return false;
        if (token.kind == Token::Kind::set) {
            bool in = false;
            for (auto [low, high] : token.ranges) in = in || (c >= low && c <= high);
            if (in == token.negated) return false;
        }
        label.remove_prefix(1);
    }
    // After the last token the label must be used up, so "main" does not match "main-2".
    return label.empty();
}

bool WindowPattern::matches(std::string_view label) const { return match_from(tokens_, 0, label); }

}  // namespace velmora::context
