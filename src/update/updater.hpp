#pragma once
// The updater service: checks the release manifest, downloads a newer release, verifies its
// minisign signature and installs it. One is built per flow; nothing is kept between flows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/result.hpp"
#include "update/http_client.hpp"
#include "update/minisign.hpp"
#include "update/release_comment.hpp"
#include "update/release_date.hpp"
#include "update/release_manifest.hpp"
#include "update/updater_config.hpp"

namespace velmora::update {

// The release on offer for this target.
struct ReleaseOffer {
    std::string current_version;
    std::string version;
    std::optional<std::string> notes;
    std::optional<ReleaseDate> date;
    PlatformRelease download;
};

// The largest release download taken, twenty-odd times the program's size: a server that sends
// more is refused before it can fill the disk, well before the signature could be checked.
inline constexpr std::uint64_t max_download_bytes = std::uint64_t{64} << 20;

class Updater {
public:
    static Result<Updater> build(UpdaterConfig config);

    // No value when the newest release is not newer than the running program.
    Result<std::optional<ReleaseOffer>> check() const;

    // Downloads (at most max_download_bytes), calls `on_finished` once the file is complete,
    // verifies the signature and that its trusted comment names the offered, newer release, then
    // installs. Nothing unverified is made executable; a failed check deletes the download.
    Result<void> download_and_install(const ReleaseOffer& offer, const ProgressCallback& on_piece,
                                      const std::function<void()>& on_finished) const;

    [[noreturn]] void restart() const;

private:
    Updater(UpdaterConfig config, MinisignPublicKey key, context::SemanticVersion version)
        : config_(std::move(config)), key_(key), version_(std::move(version)), http_(config_.ca_file) {}

    UpdaterConfig config_;
    MinisignPublicKey key_;
    context::SemanticVersion version_;
    HttpClient http_;
};

}  // namespace velmora::update
