#pragma once
// The release manifest (latest.json) that the update server publishes:
//   { "version": "1.3.0", "notes": "...", "pub_date": "2025-01-15T10:30:00Z",
//     "platforms": { "linux-x86_64": { "url": "https://...", "signature": "<.minisig text>" },
//                    "windows-x86_64": { ... } } }
// `notes` and `pub_date` may be absent or null. `signature` holds the whole text of the release's
// .minisig file as minisign wrote it (four lines, JSON-escaped), not a base64 wrapping of it:
// whoever publishes can paste it and read it back, and JSON keeps it byte for byte.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "update/release_date.hpp"
#include "context/semantic_version.hpp"

namespace velmora::update {

struct PlatformRelease {
    std::string url;
    std::string signature;
};

struct ReleaseManifest {
    std::string version_text;
    context::SemanticVersion version;
    std::optional<std::string> notes;
    std::optional<ReleaseDate> pub_date;
    std::map<std::string, PlatformRelease, std::less<>> platforms;
};

// The failure text says what is wrong with the document, for the maintainer reading the console.
Result<ReleaseManifest> parse_release_manifest(std::string_view body);

}  // namespace velmora::update
