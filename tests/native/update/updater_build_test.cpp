#include "update/updater.hpp"

#include <gtest/gtest.h>

namespace velmora::update {
namespace {

// A real key: base64 of a minisign public key file.
constexpr const char* kPubkey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTQ0MkMyOUYwODkyMjhGOQpSV1Q1S0pJSW44SkNwTlJTWmxnV29BaDF6S0VGcHI5MzdkbjkxTmxkMmF4akYxMFRzdjhzeEtPVQo=";

UpdaterConfig config(std::vector<std::string> endpoints, std::string pubkey = kPubkey) {
    return UpdaterConfig{std::move(endpoints), std::move(pubkey), "passive", "1.2.2", "/tmp/velmora", {}, {}};
}

TEST(UpdaterBuild, RefusesWhatCannotWork) {
    const std::pair<UpdaterConfig, std::string> cases[] = {
        {config({}), "Updater does not have any endpoints set."},
        {config({"http://updates.example/latest.json"}),
         "Updater endpoint must use HTTPS: http://updates.example/latest.json"},
        {config({"https://updates.example/latest.json", "ftp://updates.example/latest.json"}),
         "Updater endpoint must use HTTPS: ftp://updates.example/latest.json"},
        {config({"https://updates.example/latest.json"}, ""), "The updater public key is not a minisign public key"},
        {config({"https://updates.example/latest.json"}, "####"), "The updater public key is not valid base64"},
    };
    for (const auto& [c, error] : cases) {
        auto updater = Updater::build(c);
        ASSERT_FALSE(updater.ok()) << error;
        EXPECT_EQ(updater.error(), error);
    }
    EXPECT_TRUE(Updater::build(config({"HTTPS://updates.example/latest.json"})).ok());
}

}  // namespace
}  // namespace velmora::update
