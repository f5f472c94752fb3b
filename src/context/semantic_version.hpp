#pragma once
// MAJOR.MINOR.PATCH[-pre][+build], as the package identity and the updater compare them.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace velmora::context {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre;
    std::string build;

    std::string text() const;
};

Result<SemanticVersion> parse_semantic_version(std::string_view text);

}  // namespace velmora::context
