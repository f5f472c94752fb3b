#pragma once
// The three update flows. All run on the async runtime's worker threads.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "context/updater_settings.hpp"

namespace velmora::update {

class Updater;
struct ReleaseOffer;

// Everything the flows need from the running program; built once by the shell at start.
struct UpdateEnvironment {
    context::UpdaterSettings settings;
    std::string current_version;          // from PackageIdentity
    std::filesystem::path program_file;   // /proc/self/exe, resolved at start
    std::vector<std::string> arguments;   // argv, for the restart after an install
};

class UpdateFlows {
public:
    explicit UpdateFlows(UpdateEnvironment environment);

    // Removes stale downloads, waits 3 s, checks, installs when offered. Prints its console lines;
    // returns on failure.
    void startup_update_check();
    // UpdateInfo (keys sorted) or the rejection text.
    Result<nlohmann::ordered_json> check_for_updates();
    // Returns only on failure, with the rejection text; a successful install ends the process.
    std::string install_update();

private:
    // The download-and-install step; only one runs at a time in this process.
    Result<void> install(const Updater& updater, const ReleaseOffer& offer, const char* finished_line);

    UpdateEnvironment environment_;
    std::atomic<bool> installing_{false};
};

}  // namespace velmora::update
