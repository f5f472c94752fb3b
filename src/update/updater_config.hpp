#pragma once
// What one updater is built from: the configuration's settings and the running program.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "update/update_flows.hpp"

namespace velmora::update {

struct UpdaterConfig {
    std::vector<std::string> endpoints;
    std::string pubkey;
    std::string windows_install_mode;
    std::string current_version;
    std::filesystem::path program_file;
    std::vector<std::string> arguments;
    std::optional<std::string> ca_file;  // test builds only; the system's trust store otherwise
};

// In a test build, VELMORA_TEST_UPDATE_ENDPOINT (one address; empty = none),
// VELMORA_TEST_UPDATE_PUBKEY, VELMORA_TEST_UPDATE_CAINFO and VELMORA_TEST_UPDATE_PROGRAM (the
// program file to replace) override the environment. Other builds never read them.
UpdaterConfig updater_config(const UpdateEnvironment& environment);

}  // namespace velmora::update
