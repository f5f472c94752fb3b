/*
 * Builds the signed release name "velmora <version> <platform>" and checks a signature's trusted
 * comment against it, then requires the offered version to be newer than the running one.
 * release_target is fixed at compile time, and any other platform fails to compile.
 */
#include "update/release_comment.hpp"

#include "update/in_quotes.hpp"
#include "update/version_order.hpp"

namespace velmora::update {

std::string_view release_target() {
#if defined(_WIN32) && defined(__x86_64__)
    return "windows-x86_64";
#elif defined(__linux__) && defined(__x86_64__)
    return "linux-x86_64";
#else
#error "no release target for this platform"
#endif
}

std::string release_comment(std::string_view version, std::string_view platform) {
    std::string comment = "velmora ";
    comment.append(version);
    comment += ' ';
    comment.append(platform);
    return comment;
}

Result<void> check_release_comment(std::string_view trusted_comment, std::string_view offered_version,
                                   const context::SemanticVersion& running, std::string_view platform) {
    const std::string expected = release_comment(offered_version, platform);
    // The comparison is byte for byte, so "velmora v1.3.0 linux-x86_64" or a doubled space does
    // not match.
    if (trusted_comment != expected)
        return fail("The update is signed as " + in_quotes(trusted_comment) + ", not as the offered release " +
                    in_quotes(expected));
    auto offered = context::parse_semantic_version(offered_version);
    // An unparsable offered version fails here too, and an equal version (compare result 0) is
    // refused like an older one.
    if (!offered || compare_versions(*offered, running) <= 0)
        return fail("The offered release " + std::string(offered_version) + " is not newer than the running " +
                    running.text());
    return {};
}

}  // namespace velmora::update
