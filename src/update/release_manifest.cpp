/*
 * Reads the release manifest JSON into ReleaseManifest and stops at the first problem, with a text
 * naming the field. version must be a semantic version, notes and pub_date are optional, and each
 * platforms entry needs text url and signature. Keys not read here are ignored.
 */
#include "update/release_manifest.hpp"

#include <nlohmann/json.hpp>

#include "update/in_quotes.hpp"

namespace velmora::update {
namespace {

using nlohmann::json;

Result<std::string> text_field(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    // where prefixes the message, so a missing url reads "platforms.linux-x86_64: "url" is missing
    // or not a text"; top-level fields pass an empty prefix.
    if (it == object.end() || !it->is_string()) return fail(where + "\"" + key + "\" is missing or not a text");
    return it->get<std::string>();
}

bool absent(const json& object, const char* key) {
    auto it = object.find(key);
    // A null counts as absent, but a present value of another type still fails in text_field.
    return it == object.end() || it->is_null();
}

}  // namespace

Result<ReleaseManifest> parse_release_manifest(std::string_view body) {
    // Exceptions are off, so invalid JSON yields a discarded value, which is tested next.
    json doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("the answer is not JSON");
    if (!doc.is_object()) return fail("the answer is not a JSON object");

    ReleaseManifest manifest;
    auto version = text_field(doc, "version", "");
    if (!version) return fail(version.error());
    auto semver = context::parse_semantic_version(*version);
    if (!semver) return fail("\"version\": " + in_quotes(*version) + " is not a semantic version (" + semver.error() + ")");
    manifest.version_text = std::move(*version);
    manifest.version = std::move(*semver);

    if (!absent(doc, "notes")) {
        auto notes = text_field(doc, "notes", "");
        if (!notes) return fail(notes.error());
        manifest.notes = std::move(*notes);
    }
    if (!absent(doc, "pub_date")) {
        auto text = text_field(doc, "pub_date", "");
        if (!text) return fail(text.error());
        auto date = parse_rfc3339(*text);
        if (!date) return fail("\"pub_date\": " + date.error());
        manifest.pub_date = *date;
    }

    auto platforms = doc.find("platforms");
    // An empty platforms object is accepted; whether this machine's target is listed is not
    // checked here.
    if (platforms == doc.end() || !platforms->is_object()) return fail("\"platforms\" is missing or not an object");
    for (const auto& [target, entry] : platforms->items()) {
        std::string where = "platforms." + target + ": ";
        if (!entry.is_object()) return fail(where + "not an object");
        auto url = text_field(entry, "url", where);
        if (!url) return fail(url.error());
        auto signature = text_field(entry, "signature", where);
        if (!signature) return fail(signature.error());
        manifest.platforms.emplace(target, PlatformRelease{std::move(*url), std::move(*signature)});
    }
    return manifest;
}

}  // namespace velmora::update
