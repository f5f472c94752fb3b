/*
 * Builds an updater only from a configuration that passes its checks, then reads the release
 * manifest and installs the offered release. build() refuses an empty or non-HTTPS endpoint list,
 * an undecodable public key and a running version that is not semantic, and keeps the decoded key
 * and parsed version for the other two methods. check() decides whether a newer release exists for
 * this target. download_and_install() takes that offer through download, signature,
 * trusted-comment and program checks before the release replaces the program file.
 */
#include "update/updater.hpp"

#include "update/program_restart.hpp"
#include "update/in_quotes.hpp"
#include "update/release_comment.hpp"
#include "update/release_program.hpp"
#include "update/deadline.hpp"
#include "update/staged_download.hpp"
#include "update/version_order.hpp"

namespace velmora::update {
namespace {

// Cap on one manifest body: 1 << 20 = 1,048,576 bytes.
constexpr std::size_t kManifestMaxBytes = 1 << 20;

}  // namespace

Result<Updater> Updater::build(UpdaterConfig config) {
    if (config.endpoints.empty()) return fail("Updater does not have any endpoints set.");
    // Every endpoint is checked, not just the first, because check() may fall through to any of
    // them.
    for (const auto& endpoint : config.endpoints)
        if (!is_https_url(endpoint)) return fail("Updater endpoint must use HTTPS: " + endpoint);
    auto key = decode_public_key_setting(config.pubkey);
    if (!key) return fail(key.error());
    auto version = context::parse_semantic_version(config.current_version);
    if (!version)
        return fail("The running version " + in_quotes(config.current_version) + " is not a semantic version (" +
                    version.error() + ")");
    return Updater(std::move(config), *key, std::move(*version));
}

Result<std::optional<ReleaseOffer>> Updater::check() const {
    // Holds the latest failure, so the final error names what went wrong at the last address
    // tried.
    std::string cause;
    // Addresses are tried in order, all of them within the one deadline; the first valid manifest decides.
    const Deadline deadline = Deadline::in(config_.deadlines.check);
    for (const auto& endpoint : config_.endpoints) {
        // With addresses A and B and the default 30 s check deadline, if A uses up all 30 s, B is
        // never asked and the cause becomes the timeout text.
        if (deadline.left().count() == 0) {
            cause = "the answer did not come within " + span_text(deadline.span);
            break;
        }
        auto body = http_.get_text(endpoint, kManifestMaxBytes, deadline);
        if (!body) {
            cause = body.error();
            continue;
        }
        auto manifest = parse_release_manifest(*body);
        if (!manifest) {
            cause = manifest.error();
            continue;
        }
        // The first valid manifest ends the loop even when it offers nothing newer; later
        // addresses are not asked, and an equal version counts as up to date.
        if (compare_versions(manifest->version, version_) <= 0) return std::optional<ReleaseOffer>{};
        auto entry = manifest->platforms.find(release_target());
        // A newer release without an entry for this target fails at once instead of trying the
        // next address.
        if (entry == manifest->platforms.end())
            return fail("Release " + manifest->version_text + " has no download for " + std::string(release_target()));
        return std::optional<ReleaseOffer>{ReleaseOffer{config_.current_version, manifest->version_text,
                                                        manifest->notes, manifest->pub_date, entry->second}};
    }
    // Reached only when every address failed to give a readable manifest or the deadline ran out
    // first.
    return fail("Could not fetch a valid release JSON from the remote: " + cause);
}

Result<void> Updater::download_and_install(const ReleaseOffer& offer, const ProgressCallback& on_piece,
                                           const std::function<void()>& on_finished) const {
    const auto& url = offer.download.url;
    // The address is checked before any staged file is created, so a refused offer leaves nothing
    // on disk.
    if (!is_https_url(url)) return fail("The release download address must use HTTPS: " + url);

    // The download is staged next to the program file that install_over later replaces.
    auto staged = StagedDownload::create_beside(config_.program_file);
    if (!staged) return fail(staged.error());
    // The download has its own deadline, separate from the one check() used, and is bounded by
    // max_download_bytes (64 << 20 = 67,108,864 bytes).
    if (auto got = http_.download(url, staged->fd(), on_piece, max_download_bytes, Deadline::in(config_.deadlines.download)); !got)
        return fail("Could not download the update: " + got.error());
    // on_finished runs as soon as the bytes are in, before the signature is even parsed, so its
    // line can appear even when a later step fails.
    on_finished();

    auto signature = parse_signature(offer.download.signature);
    if (!signature) return fail(signature.error());
    if (auto verified = verify_file(key_, *signature, staged->fd()); !verified) return fail(verified.error());
    // Passing version_ lets the comment check refuse a properly signed release that is not newer
    // than the running one.
    if (auto named = check_release_comment(signature->trusted_comment, offer.version, version_); !named)
        return fail(named.error());

    // On Linux the release is the program file itself: it must be one this machine runs, and start,
    // before it takes the program's place.
    if (auto kind = check_program_header(staged->fd()); !kind) return fail(kind.error());
    // The header check, finish_writing and the start check all work on the staged file; a failure
    // in any of them returns before install_over touches the program file.
    if (auto finished = staged->finish_writing(config_.program_file); !finished) return fail(finished.error());
    if (auto started = check_program_starts(staged->path(), release_comment(offer.version), config_.deadlines.start); !started)
        return fail(started.error());
    return staged->install_over(config_.program_file);
}

// Starts the program again with the arguments saved at start.
void Updater::restart() const { restart_program(config_.program_file, config_.arguments); }

}  // namespace velmora::update
