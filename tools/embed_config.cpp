// Build step: config/velmora.json + config/grant.json + the permission catalogue + the window icon +
// the bridge scripts → C++ source. Anything that cannot be valid stops the build here.
#include <png.h>
#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/semantic_version.hpp"
#include "context/url.hpp"
#include "context/window_pattern.hpp"
#include "update/minisign.hpp"

namespace {

using nlohmann::json;
using velmora::Result;
using velmora::fail;

struct Options {
    std::map<std::string, std::string> values;
    std::string get(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

[[noreturn]] void die(const std::string& message) {
    std::cerr << "embed_config: " << message << "\n";
    std::exit(1);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) die("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

json read_json(const std::string& path) {
    try {
        return json::parse(read_file(path));
    } catch (const json::exception& e) {
        die(path + ": " + e.what());
    }
}

// A C++ string literal for any bytes.
std::string literal(std::string_view bytes) {
    std::string out = "std::string_view{\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n\"\n\"";
        } else if (c >= 0x20 && c < 0x7f && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\", " + std::to_string(bytes.size()) + "}";
}

std::string owned(std::string_view bytes) { return "std::string(" + literal(bytes) + ")"; }

std::string text_of(const json& value, const std::string& where) {
    if (!value.is_string()) die(where + " must be a text");
    return value.get<std::string>();
}

bool flag(const json& window, const std::string& key) {
    if (!window.contains(key) || !window[key].is_boolean()) die("window setting \"" + key + "\" must be true or false");
    return window[key].get<bool>();
}

int size_value(const json& window, const std::string& key) {
    if (!window.contains(key) || !window[key].is_number_unsigned() || window[key].get<unsigned>() > 100000)
        die("window setting \"" + key + "\" must be a whole number of logical pixels");
    return window[key].get<int>();
}

bool is_reverse_domain(const std::string& id) {
    if (id.find('.') == std::string::npos) return false;
    std::istringstream parts(id);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (part.empty() || part.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") !=
                                std::string::npos)
            return false;
    }
    return id.back() != '.';
}

std::vector<unsigned char> read_icon(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) die(path + ": " + image.message);
    if (image.width != 32 || image.height != 32) die(path + ": the default window icon must be 32 x 32 pixels");
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) die(path + ": " + image.message);
    for (std::size_t corner : {std::size_t{0}, std::size_t{31}, std::size_t{31 * 32}, std::size_t{32 * 32 - 1}})
        if (rgba[corner * 4 + 3] != 0) die(path + ": the icon's corners must be fully transparent");
    return rgba;
}

void expand(const json& sets, const std::string& name, std::vector<std::string>& out, std::set<std::string>& seen,
            int depth) {
    if (depth > 8) die("permission set " + name + " refers to itself");
    if (!sets.contains(name)) die("unknown permission or set \"" + name + "\"");
    for (const json& item : sets[name]) {
        const std::string entry = text_of(item, "permission set " + name);
        if (sets.contains(entry)) {
            expand(sets, entry, out, seen, depth + 1);
        } else if (entry.find(':') != std::string::npos && entry.find(":default") == std::string::npos) {
            if (seen.insert(entry).second) out.push_back(entry);
        } else {
            die("unknown permission or set \"" + entry + "\" in " + name);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i + 1 < argc; i += 2) opt.values[argv[i]] = argv[i + 1];
    const std::string config_path = opt.get("--config");
    const json config = read_json(config_path);
    const json grant = read_json(opt.get("--grant"));
    const json catalogue = read_json(opt.get("--catalogue"));
    const auto where = [&](const std::string& what) { return config_path + ": " + what; };

    // Identity and version.
    const std::string product = text_of(config["identity"]["product_name"], where("identity.product_name"));
    const std::string version = text_of(config["identity"]["version"], where("identity.version"));
    if (auto v = velmora::context::parse_semantic_version(version); !v)
        die(where("version \"" + version + "\" is not a semantic version: " + v.error()));
    std::string identifier = opt.get("--identifier");
    if (identifier.empty()) identifier = text_of(config["identity"]["identifier"], where("identity.identifier"));
    if (!is_reverse_domain(identifier)) die("application identifier \"" + identifier + "\" is not in reverse-domain form");

    // Build values.
    const std::string dev_url = text_of(config["build"]["dev_url"], where("build.dev_url"));
    if (auto u = velmora::context::parse_url(dev_url); !u)
        die(where("development server address \"" + dev_url + "\" is not a URL: " + u.error()));
    const std::string dist = text_of(config["build"]["frontend_dist"], where("build.frontend_dist"));

    // Updater.
    const json& updater = config["updater"];
    std::vector<std::string> endpoints;
    if (!opt.get("--endpoint").empty()) {
        endpoints.push_back(opt.get("--endpoint"));
    } else {
        for (const json& e : updater["endpoints"]) endpoints.push_back(text_of(e, where("updater.endpoints")));
    }
    if (endpoints.empty()) die(where("updater.endpoints is empty"));
    for (const std::string& e : endpoints) {
        auto u = velmora::context::parse_url(e);
        if (!u || u->scheme != "https" || !u->path.ends_with("/latest.json"))
            die("release manifest address \"" + e + "\" must be an HTTPS address ending in /latest.json");
    }
    std::string pubkey = opt.get("--pubkey");
    if (pubkey.empty()) {
        const std::string file = opt.get("--config-dir") + "/" + text_of(updater["pubkey_file"], where("updater.pubkey_file"));
        const std::string raw = read_file(file);
        std::string encoded(sodium_base64_ENCODED_LEN(raw.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                          sodium_base64_VARIANT_ORIGINAL);
        pubkey = encoded.c_str();
    }
    // The program's own reader: a key that passes here is one the updater can use. Its length
    // varies (minisign writes the key id in the comment line without leading zeros).
    if (auto key = velmora::update::decode_public_key_setting(pubkey); !key.ok())
        die("update public key: " + key.error());
    const std::string install_mode = text_of(updater["windows_install_mode"], where("updater.windows_install_mode"));

    // Windows.
    if (!config["windows"].is_array() || config["windows"].empty()) die(where("windows must list the window \"main\""));
    std::ostringstream windows;
    std::set<std::string> labels;
    for (const json& w : config["windows"]) {
        const std::string label = text_of(w["label"], where("window label"));
        labels.insert(label);
        windows << "    c.windows.push_back(WindowSettings{" << owned(label) << ", " << flag(w, "created_at_start") << ", "
                << owned(text_of(w["content"], where("window content"))) << ", "
                << owned(text_of(w["title"], where("window title"))) << ", " << size_value(w, "width") << ", "
                << size_value(w, "height") << ", " << size_value(w, "min_width") << ", " << size_value(w, "min_height");
        for (const char* key : {"centered", "resizable", "maximizable", "minimizable", "closable", "decorations",
                                "visible", "focus", "fullscreen", "maximized", "always_on_top", "skip_taskbar",
                                "devtools", "incognito", "drag_drop", "zoom_hotkeys", "javascript"})
            windows << ", " << flag(w, key);
        windows << "});\n";
        if (size_value(w, "min_width") > size_value(w, "width") || size_value(w, "min_height") > size_value(w, "height"))
            die(where("window \"" + label + "\" is smaller than its minimum size"));
    }

    // Grant: the listed sets expanded into commands, one entry per command and window pattern.
    std::vector<std::string> commands;
    std::set<std::string> seen;
    for (const json& p : grant["permissions"]) expand(catalogue["sets"], text_of(p, "grant permission"), commands, seen, 0);
    std::ostringstream grant_entries;
    const bool local_only = grant.value("local_only", true);
    std::size_t entry_count = 0;
    for (const json& pattern_json : grant["windows"]) {
        const std::string pattern = text_of(pattern_json, "grant window pattern");
        if (auto compiled = velmora::context::WindowPattern::compile(pattern); !compiled)
            die("window grant: " + compiled.error());
        for (const std::string& command : commands) {
            grant_entries << "    GrantSource{" << literal(command) << ", " << literal(pattern) << ", " << local_only << "},\n";
            ++entry_count;
        }
    }

    const std::vector<unsigned char> icon = read_icon(opt.get("--icon"));
    std::ostringstream icon_bytes;
    for (std::size_t i = 0; i < icon.size(); ++i) icon_bytes << unsigned{icon[i]} << (i % 32 == 31 ? ",\n" : ",");

    std::ofstream out(opt.get("--out"));
    out << "// Generated by tools/embed_config from config/. Do not edit.\n"
        << "#include \"context/generated_configuration.hpp\"\n\n"
        << "namespace velmora::context::generated {\nnamespace {\n"
        << "const GrantSource grant_entries[] = {\n" << grant_entries.str()
        << (entry_count == 0 ? "    GrantSource{},\n" : "") << "};\n"
        << "const std::uint8_t icon_rgba[" << icon.size() << "] = {\n" << icon_bytes.str() << "};\n"
        << "}  // namespace\n\n"
        << "Configuration configuration() {\n    Configuration c;\n"
        << "    c.identity = Identity{" << owned(product) << ", " << owned(version) << ", " << owned(identifier) << "};\n"
        << "    c.package = PackageDescription{" << owned(text_of(config["package"]["authors"], where("package.authors")))
        << ", " << owned(text_of(config["package"]["description"], where("package.description"))) << ", "
        << owned(text_of(config["package"]["name"], where("package.name"))) << "};\n"
        << windows.str();
    const json& csp = config["security"]["content_security_policy"];
    if (!csp.is_null()) out << "    c.security.content_security_policy = std::string(" << owned(text_of(csp, "csp")) << ");\n";
    out << "    c.security.global_bridge = " << config["security"]["global_bridge"].get<bool>() << ";\n"
        << "    c.build.dev_url = " << owned(dev_url) << ";\n"
        << "    c.build.frontend_dist = " << owned(dist) << ";\n";
    for (const json& i : config["bundle"]["icons"])
        out << "    c.build.bundle_icons.emplace_back(" << owned(text_of(i, "bundle icon")) << ");\n";
    out << "    c.build.installer_kind = " << owned(text_of(config["bundle"]["installer"], "bundle.installer")) << ";\n";
    for (const std::string& e : endpoints) out << "    c.updater.endpoints.emplace_back(" << owned(e) << ");\n";
    out << "    c.updater.pubkey = " << owned(pubkey) << ";\n"
        << "    c.updater.windows_install_mode = " << owned(install_mode) << ";\n"
        << "    c.updater.dialog = " << updater.value("dialog", true) << ";\n"
        << "    return c;\n}\n\n"
        << "std::span<const GrantSource> grant() { return {grant_entries, " << entry_count << "}; }\n"
        << "std::span<const std::uint8_t> window_icon_rgba() { return icon_rgba; }\n"
        << "BridgeScripts bridge_scripts() {\n    return BridgeScripts{" << literal(read_file(opt.get("--core-script")))
        << ",\n" << literal(read_file(opt.get("--log-script"))) << ",\n" << literal(read_file(opt.get("--updater-script")))
        << "};\n}\n"
        << "std::string_view internal_bridge_script() {\n    return " << literal(read_file(opt.get("--internal-script")))
        << ";\n}\n\n}  // namespace velmora::context::generated\n";

    std::ofstream version_header(opt.get("--version-out"));
    version_header << "#pragma once\n// Generated from config/velmora.json: the program's one version text.\n"
                   << "#include <string_view>\n\nnamespace velmora {\ninline constexpr std::string_view app_version = "
                   << literal(version) << ";\n}\n";
    if (!out || !version_header) die("cannot write the generated sources");
    return 0;
}
