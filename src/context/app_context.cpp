/*
 * Assembles the AppContext from the generated configuration: it checks the development server
 * address, parses the version, builds the window grant, then fills in the icon, the bridge scripts
 * and the embedded asset table. Each check returns a failure message that quotes the bad value,
 * and the first failure ends the build.
 */
#include "context/app_context.hpp"

#include <cstdlib>

#include "context/generated_configuration.hpp"
#include "context/url.hpp"

namespace velmora::context {
namespace {

// Outside VELMORA_TEST_SETTINGS builds this always returns the configured identity version.
std::string_view version_to_parse(const Configuration& configuration) {
#if defined(VELMORA_TEST_SETTINGS)
    // Test-only builds can be told to start from a broken version, to exercise the failure path.
    if (const char* broken = std::getenv("VELMORA_TEST_CONTEXT_VERSION")) return broken;
#endif
    return configuration.identity.version;
}

}  // namespace

Result<AppContext> build_app_context() {
    AppContext context;
    context.configuration = generated::configuration();
    // The address is only checked here; the parsed result is dropped.
    if (auto dev = parse_url(context.configuration.build.dev_url); !dev)
        return fail("invalid development server address \"" + context.configuration.build.dev_url + "\": " + dev.error());
    context.assets = &embedded_asset_table();

    const std::string_view version_text = version_to_parse(context.configuration);
    auto version = parse_semantic_version(version_text);
    if (!version) return fail("invalid version \"" + std::string(version_text) + "\": " + version.error());
    const PackageDescription& package = context.configuration.package;
    context.package = PackageIdentity{context.configuration.identity.product_name, std::move(*version), package.authors,
                                      package.description, package.name};

    auto grant = build_window_grant(generated::grant());
    if (!grant) return fail(grant.error());
    context.grant = std::move(*grant);

    // The span is copied, not the generated 32 x 32 RGBA bytes it points to.
    context.default_window_icon = WindowIcon{32, 32, generated::window_icon_rgba()};
    context.bridge_scripts = generated::bridge_scripts();
    context.internal_bridge_script = generated::internal_bridge_script();
    return context;
}

}  // namespace velmora::context
