// A configuration that cannot be valid stops the build step with a message naming the value.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    // Stays -1 when popen fails or the build step does not exit normally.
    int exit_code;
    std::string output;
};

// Runs the build step over config/ with one document edited, and the key file replaced if given.
Outcome embed(const std::function<void(json& config, json& grant)>& edit, const std::string& key_file = {}) {
    // The folder carries the process id, so test processes running at once do not share one; it is
    // removed at the end of each run.
    const fs::path dir = fs::temp_directory_path() / ("velmora-config-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Each run starts from the shipped documents, so only the given edit differs from a passing
    // configuration.
    json config = json::parse(read_file(VELMORA_SOURCE_DIR "/config/velmora.json"));
    json grant = json::parse(read_file(VELMORA_SOURCE_DIR "/config/grant.json"));
    edit(config, grant);
    std::ofstream(dir / "velmora.json") << config.dump();
    std::ofstream(dir / "grant.json") << grant.dump();
    // The shipped key is always copied first; a given key_file then replaces its content, trunc
    // dropping the copied bytes.
    fs::copy_file(VELMORA_SOURCE_DIR "/config/update-key.pub", dir / "update-key.pub", fs::copy_options::overwrite_existing);
    if (!key_file.empty()) std::ofstream(dir / "update-key.pub", std::ios::trunc) << key_file;
    const std::string src = VELMORA_SOURCE_DIR;
    // Paths are single-quoted for the shell, and 2>&1 sends error messages into the pipe so they
    // end up in output.
    const std::string command = std::string("'") + VELMORA_EMBED_CONFIG + "' --config '" + (dir / "velmora.json").string() +
                                "' --config-dir '" + dir.string() + "' --grant '" + (dir / "grant.json").string() +
                                "' --catalogue '" + src + "/src/platform/permission_catalogue.json' --icon '" + src +
                                "/icons/32x32.png' --internal-script '" + src + "/src/platform/bridge/internals.js' --core-script '" +
                                src + "/src/platform/bridge/core.js' --log-script '" + src +
                                "/src/platform/bridge/log.js' --updater-script '" + src + "/src/platform/bridge/updater.js' --out '" +
                                (dir / "out.cpp").string() + "' --version-out '" + (dir / "version.hpp").string() + "' 2>&1";
    Outcome outcome{-1, {}};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1024];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
        const int status = pclose(pipe);
        // The exit status is decoded only for a normal exit; a run ended by a signal keeps -1.
        outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Removed whether or not the step ran, so the next call starts from an empty folder.
    fs::remove_all(dir);
    return outcome;
}

}  // namespace

TEST(ConfigValidation, TheShippedConfigurationPasses) {
    // With no edit, the shipped configuration must pass.
    const Outcome outcome = embed([](json&, json&) {});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.output;
}

TEST(ConfigValidation, InvalidValuesFailTheBuildWithAClearMessage) {
    struct Case {
        std::function<void(json&, json&)> edit;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](json& c, json&) { c["identity"]["version"] = "1.2"; }, "version \"1.2\" is not a semantic version"},
        {[](json& c, json&) { c["identity"]["version"] = "v1.2.2"; }, "version \"v1.2.2\" is not a semantic version"},
        {[](json& c, json&) { c["build"]["dev_url"] = "localhost:1420"; },
         "development server address \"localhost:1420\" is not a URL"},
        {[](json&, json& g) { g["windows"] = {"[main"}; }, "unclosed character class in pattern \"[main\""},
        {[](json& c, json&) { c["updater"]["endpoints"] = {"http://updates.velmora.uz/latest.json"}; },
         "must be an HTTPS address ending in /latest.json"},
        {[](json& c, json&) { c["identity"]["identifier"] = "velmora"; }, "is not in reverse-domain form"},
        {[](json&, json& g) { g["permissions"] = {"window:allow-close"}; }, "unknown permission or set"},
        {[](json& c, json&) { c["windows"][0]["min_width"] = 2000; }, "smaller than its minimum size"},
    };
    // Each case must both fail and print its message; a nonzero exit with another message still
    // fails the test.
    for (const Case& c : cases) {
        const Outcome outcome = embed(c.edit);
        EXPECT_NE(outcome.exit_code, 0) << c.message;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    }
}

TEST(ConfigValidation, TheUpdateKeyIsCheckedByTheUpdatersOwnReader) {
    const std::string shipped = read_file(VELMORA_SOURCE_DIR "/config/update-key.pub");
    // Everything after the first line: the key line without its untrusted comment.
    const std::string key_line = shipped.substr(shipped.find('\n') + 1);
    // minisign writes the key id of the comment without leading zeros: the setting is then shorter.
    const Outcome short_id = embed([](json&, json&) {}, "untrusted comment: minisign public key 3E8F0A1B2C3D4E\n" + key_line);
    EXPECT_EQ(short_id.exit_code, 0) << short_id.output;

    const std::pair<std::string, std::string> bad[] = {
        {"untrusted comment: minisign public key 1\nRWQ=\n", "update public key: The updater public key is not a minisign public key"},
        {"no key here\n", "update public key: The updater public key is not a minisign public key"},
    };
    for (const auto& [file, message] : bad) {
        const Outcome outcome = embed([](json&, json&) {}, file);
        EXPECT_NE(outcome.exit_code, 0) << message;
        EXPECT_NE(outcome.output.find(message), std::string::npos) << outcome.output;
    }
}
