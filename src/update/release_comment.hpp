#pragma once
// The trusted comment of a release's signature names the release: "velmora <version> <platform>",
// as the release recipe signs it. The signature covers the comment, so it is what ties a download
// to the version and the platform it is offered for: without reading it, a genuinely signed older
// release offered under a newer version would roll the program back, and a genuine release for
// another platform put under this one would replace the program with a file it cannot run.
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "context/semantic_version.hpp"

namespace velmora::update {

// The manifest key of the platform this program was built for: "linux-x86_64" or "windows-x86_64".
std::string_view release_target();

// "velmora " + version + " " + platform
std::string release_comment(std::string_view version, std::string_view platform = release_target());

// Succeeds when the comment names exactly the offered version for `platform` and that version is
// newer than the running one; otherwise the text says which of the two failed.
Result<void> check_release_comment(std::string_view trusted_comment, std::string_view offered_version,
                                   const context::SemanticVersion& running, std::string_view platform = release_target());

}  // namespace velmora::update
