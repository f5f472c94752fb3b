#pragma once
// Which of two semantic versions is newer: build metadata never counts, a pre-release comes before
// its release, pre-release identifiers compare numerically or by text.
#include <compare>

#include "context/semantic_version.hpp"

namespace velmora::update {

std::strong_ordering compare_versions(const context::SemanticVersion& a, const context::SemanticVersion& b);

}  // namespace velmora::update
