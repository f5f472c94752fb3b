/*
 * Tests that Updater::build refuses configurations that cannot work. Also tests that
 * updater_config takes the endpoint and program file from the VELMORA_TEST_UPDATE_* variables only
 * when VELMORA_TEST_SETTINGS is set at compile time.
 */
#include "update/updater.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora::update {
namespace {

// A real key: base64 of a minisign public key file.
constexpr const char* kPubkey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTQ0MkMyOUYwODkyMjhGOQpSV1Q1S0pJSW44SkNwTlJTWmxnV29BaDF6S0VGcHI5MzdkbjkxTmxkMmF4akYxMFRzdjhzeEtPVQo=";

UpdaterConfig config(std::vector<std::string> endpoints, std::string pubkey = kPubkey) {
    return UpdaterConfig{std::move(endpoints), std::move(pubkey), "passive", "1.2.2", "/tmp/velmora", {}, {}, {}};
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
    // Each case expects one exact message. With two endpoints the error names the second,
    // non-HTTPS one, so later endpoints are checked too, not only the first.
    for (const auto& [c, error] : cases) {
        auto updater = Updater::build(c);
        ASSERT_FALSE(updater.ok()) << error;
        EXPECT_EQ(updater.error(), error);
    }
    // The scheme check ignores letter case: an upper-case HTTPS endpoint builds.
    EXPECT_TRUE(Updater::build(config({"HTTPS://updates.example/latest.json"})).ok());
}

// The test settings must never reach a release build.
TEST(UpdaterConfig, ReadsTheTestSettingsOnlyInATestBuild) {
    ::setenv("VELMORA_TEST_UPDATE_ENDPOINT", "https://127.0.0.1:1/latest.json", 1);
    ::setenv("VELMORA_TEST_UPDATE_PROGRAM", "/tmp/elsewhere/velmora", 1);
    UpdateEnvironment environment{{{"https://updates.example/latest.json"}, kPubkey, "passive"}, "1.2.2",
                                  "/opt/velmora/velmora", {"velmora"}};
    // The variables are unset right after this call so they do not linger into later tests.
    auto config = updater_config(environment);
    ::unsetenv("VELMORA_TEST_UPDATE_ENDPOINT");
    ::unsetenv("VELMORA_TEST_UPDATE_PROGRAM");
#if VELMORA_TEST_SETTINGS
    EXPECT_EQ(config.endpoints, std::vector<std::string>{"https://127.0.0.1:1/latest.json"});
    EXPECT_EQ(config.program_file, "/tmp/elsewhere/velmora");
#else
    EXPECT_EQ(config.endpoints, std::vector<std::string>{"https://updates.example/latest.json"});
    EXPECT_EQ(config.program_file, "/opt/velmora/velmora");
#endif
}

}  // namespace
}  // namespace velmora::update
