/*
 * Runs the program's three update paths on top of Updater: a check at startup that installs what
 * it finds, a check that reports the offer as JSON, and an explicit install. Each path builds a
 * fresh Updater from updater_config(environment_), calls check(), and on an offer goes through the
 * private install(). install() lets one download-and-install run at a time through the shared
 * installing_ flag. A successful install is followed by restart(), which does not return, so the
 * two installing paths come back only after a failure or when nothing is offered.
 */
#include "update/update_flows.hpp"

#include <chrono>
#include <thread>

#include "update/console.hpp"
#include "update/staged_download.hpp"
#include "update/updater.hpp"

namespace velmora::update {
namespace {

constexpr auto kStartupDelay = std::chrono::seconds(3);

// Console line for an offer: running 1.2.2 with 1.3.0 on offer gives "Update available: 1.2.2 ->
// 1.3.0".
std::string offered_line(const ReleaseOffer& offer) {
    return "Update available: " + offer.current_version + " -> " + offer.version;
}

}  // namespace

UpdateFlows::UpdateFlows(UpdateEnvironment environment) : environment_(std::move(environment)) {}

Result<void> UpdateFlows::install(const Updater& updater, const ReleaseOffer& offer, const char* finished_line) {
    // exchange returns the earlier value and sets true in one step, so a second caller that
    // arrives during an install sees true and is turned away before any download starts.
    if (installing_.exchange(true)) return fail("Another update is already being installed");
    // Download progress is dropped here; the second callback prints the caller's finished_line
    // once the file is complete.
    auto result = updater.download_and_install(
        offer, [](std::size_t, std::optional<std::uint64_t>) {}, [&] { print_out(finished_line); });
    // After a successful install the slot stays taken: the restart ends the process.
    if (!result) installing_ = false;
    return result;
}

void UpdateFlows::startup_update_check() {
    // What an earlier run left half-downloaded (the window closed mid-download) goes first.
    remove_stale_downloads(updater_config(environment_).program_file);
    std::this_thread::sleep_for(kStartupDelay);
    // A build failure ends the startup check without any console line, unlike check_for_updates,
    // which prints and returns it.
    auto updater = Updater::build(updater_config(environment_));
    if (!updater) return;
    auto offer = updater->check();
    if (!offer) return print_err("Failed to check updates: " + offer.error());
    // An empty optional means the newest release is not newer than the running one.
    if (!*offer) return print_out("App is up to date");
    print_out(offered_line(**offer));
    if (auto installed = install(*updater, **offer, "Update downloaded"); !installed)
        return print_err("Failed to install update: " + installed.error());
    print_out("Update installed, restarting...");
    updater->restart();
}

Result<nlohmann::ordered_json> UpdateFlows::check_for_updates() {
    auto updater = Updater::build(updater_config(environment_));
    if (!updater) {
        print_err("Failed to build updater: " + updater.error());
        return fail("Failed to build updater: " + updater.error());
    }
    auto offer = updater->check();
    if (!offer) {
        print_err("Failed to check for updates: " + offer.error());
        return fail("Failed to check: " + offer.error());
    }
    // ordered_json keeps insertion order, so the keys below are assigned alphabetically to come
    // out sorted.
    nlohmann::ordered_json info;  // keys in sorted order
    if (!*offer) {
        print_out("App is up to date");
        info["available"] = false;
        info["current_version"] = environment_.current_version;
        info["message"] = "App is up to date";
        return info;
    }
    const ReleaseOffer& release = **offer;
    print_out(offered_line(release));
    info["available"] = true;
    info["body"] = release.notes.value_or("");
    info["current_version"] = release.current_version;
    // A missing release date becomes JSON null rather than a missing key, so every offer carries
    // the same keys.
    info["date"] = release.date ? nlohmann::ordered_json(format_release_date(*release.date)) : nullptr;
    info["latest_version"] = release.version;
    return info;
}

// Unlike the startup check, a build or check failure here is only returned, not printed; only a
// failed download is also printed.
std::string UpdateFlows::install_update() {
    auto updater = Updater::build(updater_config(environment_));
    if (!updater) return "Updater failed: " + updater.error();
    auto offer = updater->check();
    if (!offer) return "Check failed: " + offer.error();
    if (!*offer) return "No update available";
    print_out("Downloading and installing update...");
    if (auto installed = install(*updater, **offer, "Update downloaded, ready to install"); !installed) {
        print_err("Failed to download update: " + installed.error());
        return "Download failed: " + installed.error();
    }
    print_out("Update installed, restarting...");
    // restart() is [[noreturn]], so no string follows a successful install.
    updater->restart();
}

}  // namespace velmora::update
