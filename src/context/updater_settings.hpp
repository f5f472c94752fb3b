#pragma once
// What the updater service takes from the configuration.
#include <string>
#include <vector>

namespace velmora::context {

struct UpdaterSettings {
    std::vector<std::string> endpoints;  // release manifest addresses (HTTPS, ".../latest.json")
    std::string pubkey;                  // base64 of a minisign public key file (base64 -w0 key.pub)
    std::string windows_install_mode;    // "passive"
    bool dialog = true;                  // present; nothing reads it
};

}  // namespace velmora::context
