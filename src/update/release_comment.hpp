#pragma once
// The trusted comment of a release's signature names the release: "velmora <version>", as the
// release recipe signs it. The signature covers the comment, so it is what ties a download to the
// version it is offered as: without reading it, a genuinely signed older release offered under a
// newer version would roll the program back.
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "context/semantic_version.hpp"

namespace velmora::update {

// "velmora " + version
std::string release_comment(std::string_view version);

// Succeeds when the comment names exactly the offered version and that version is newer than the
// running one; otherwise the text says which of the two failed.
Result<void> check_release_comment(std::string_view trusted_comment, std::string_view offered_version,
                                   const context::SemanticVersion& running);

}  // namespace velmora::update
