#pragma once
// What one updater is built from: the configuration's settings and the running program.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "update/update_flows.hpp"

namespace velmora::update {

// How long each step of an update may take, whatever the server does: a request that runs past its
// deadline fails and leaves the install to the next try.
struct UpdateDeadlines {
    std::chrono::milliseconds check{std::chrono::seconds(30)};      // the manifest, every address together
    std::chrono::milliseconds download{std::chrono::minutes(10)};   // the release, from asking to its last byte
    std::chrono::milliseconds start{std::chrono::seconds(10)};      // the new program's start check
};

struct UpdaterConfig {
    std::vector<std::string> endpoints;
    std::string pubkey;
    std::string windows_install_mode;
    std::string current_version;
    std::filesystem::path program_file;
    std::vector<std::string> arguments;
    std::optional<std::string> ca_file;  // test builds only; the system's trust store otherwise
    UpdateDeadlines deadlines;
};

// In a test build, VELMORA_TEST_UPDATE_ENDPOINT (one address; empty = none),
// VELMORA_TEST_UPDATE_PUBKEY, VELMORA_TEST_UPDATE_CAINFO, VELMORA_TEST_UPDATE_PROGRAM (the
// program file to replace) and VELMORA_TEST_UPDATE_DEADLINES ("check,download,start" in
// milliseconds) override the environment. Other builds never read them.
UpdaterConfig updater_config(const UpdateEnvironment& environment);

}  // namespace velmora::update
