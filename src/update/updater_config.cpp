/*
 * Builds one updater configuration from the program's environment: endpoints, key and install mode
 * from the settings; version, program file and arguments from the running program; no CA file and
 * default deadlines. Test builds then let environment variables replace those fields.
 */
#include "update/updater_config.hpp"

#include <cstdio>
#include <cstdlib>

namespace velmora::update {

UpdaterConfig updater_config(const UpdateEnvironment& environment) {
    UpdaterConfig config{environment.settings.endpoints,
                         environment.settings.pubkey,
                         environment.settings.windows_install_mode,
                         environment.current_version,
                         environment.program_file,
                         environment.arguments,
                         std::nullopt,
                         {}};
#if VELMORA_TEST_SETTINGS
    if (const char* endpoint = std::getenv("VELMORA_TEST_UPDATE_ENDPOINT")) {
        config.endpoints.clear();
        // A set but empty variable clears every endpoint, so Updater::build then fails with its
        // no-endpoints error.
        if (*endpoint) config.endpoints.emplace_back(endpoint);
    }
    // Taken even when empty, unlike the CA and program variables below, which an empty value
    // leaves unchanged.
    if (const char* pubkey = std::getenv("VELMORA_TEST_UPDATE_PUBKEY")) config.pubkey = pubkey;
    if (const char* ca = std::getenv("VELMORA_TEST_UPDATE_CAINFO"); ca && *ca) config.ca_file = ca;
    if (const char* program = std::getenv("VELMORA_TEST_UPDATE_PROGRAM"); program && *program)
        config.program_file = program;
    if (const char* deadlines = std::getenv("VELMORA_TEST_UPDATE_DEADLINES")) {
        long long check = 0, download = 0, start = 0;
        // Used only when all three numbers parse: "500,2000,1000" gives 500 ms, 2 s and 1 s, while
        // "500,2000" keeps all three defaults.
        if (std::sscanf(deadlines, "%lld,%lld,%lld", &check, &download, &start) == 3)
            config.deadlines = {std::chrono::milliseconds(check), std::chrono::milliseconds(download),
                                std::chrono::milliseconds(start)};
    }
#endif
    return config;
}

}  // namespace velmora::update
