// AppContext as the build made it from config/.
#include <gtest/gtest.h>

#include "app_version.hpp"
#include "context/app_context.hpp"

using namespace velmora::context;

// Builds the context from what the build embedded, then checks the identity, the single window and
// the updater. The version is compared three ways: the configured text, the compiled constant and
// the parsed package version. This keeps the three from drifting apart.
TEST(AppContext, CarriesTheConfiguredWindowIdentityAndUpdater) {
    auto context = build_app_context();
    // Building returns either the context or an error text. The error is streamed so that a failed
    // run shows why.
    ASSERT_TRUE(context) << context.error();
    const Configuration& c = context->configuration;
    EXPECT_EQ(c.identity.product_name, "Velmora");
    EXPECT_EQ(c.identity.version, "1.2.2");
    EXPECT_EQ(velmora::app_version, "1.2.2");
    // text() gives the version back as it was written, so the parsed package version must
    // round-trip to exactly the constant's string.
    EXPECT_EQ(context->package.version.text(), velmora::app_version);
    EXPECT_EQ(context->package.name, "Velmora");
    EXPECT_EQ(context->package.description, "Velmora Admin Panel");

    ASSERT_EQ(c.windows.size(), 1u);
    const WindowSettings& w = c.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.title, "Velmora");
    EXPECT_EQ(w.content, "index.html");
    EXPECT_EQ(std::pair(w.width, w.height), std::pair(1280, 800));
    EXPECT_EQ(std::pair(w.min_width, w.min_height), std::pair(1024, 600));
    // The flags are joined with && and || so one line covers the whole group. A failure here does
    // not say which flag differs.
    EXPECT_TRUE(w.centered && w.resizable && w.decorations && w.devtools && w.created_at_start);
    EXPECT_FALSE(w.incognito || w.zoom_hotkeys || w.fullscreen || w.maximized);
    EXPECT_FALSE(c.security.content_security_policy);
    EXPECT_TRUE(c.security.global_bridge);

    ASSERT_EQ(c.updater.endpoints.size(), 1u);
    EXPECT_TRUE(c.updater.endpoints[0].starts_with("https://"));
    EXPECT_TRUE(c.updater.endpoints[0].ends_with("/latest.json"));
    // Only the length of the public key is pinned, not its content.
    EXPECT_EQ(c.updater.pubkey.size(), 152u);
    EXPECT_EQ(c.updater.windows_install_mode, "passive");
    EXPECT_EQ(c.build.frontend_dist, "../dist");
}

TEST(AppContext, IconIs32By32RgbaWithClearCorners) {
    auto context = build_app_context();
    ASSERT_TRUE(context);
    const WindowIcon& icon = context->default_window_icon;
    // 32 × 32 pixels at four bytes each gives 4096 bytes.
    ASSERT_EQ(icon.rgba.size(), 4096u);
    // Pixels 0, 31, 992 (31 × 32, the start of the last row) and 1023 are the four corners. Byte 3
    // of each pixel is alpha, so pixel 31 reads index 127.
    for (std::size_t pixel : {0u, 31u, 992u, 1023u}) EXPECT_EQ(icon.rgba[pixel * 4 + 3], 0) << pixel;
    // (16 × 32 + 16) is the pixel at the centre of the image.
    EXPECT_GT(icon.rgba[(16 * 32 + 16) * 4 + 3], 0);  // the emblem itself is opaque
}

TEST(WindowGrant, AllowsReadOnlyFrameworkCommandsForMainOnly) {
    auto context = build_app_context();
    ASSERT_TRUE(context);
    const WindowGrant& grant = context->grant;
    // The app adds no permissions of its own, so only framework commands can be granted.
    EXPECT_FALSE(grant.app_defines_permissions);
    struct Case {
        const char* command;
        const char* label;
        bool local;
        bool allowed;
    };
    // Each case gives a command, a window label, whether the request is local, and the expected
    // verdict. "window:title" is refused both for label "second" and for a non-local request, so
    // label and locality each gate it. Commands that change state, and the app's own
    // "get_app_version", are refused.
    for (auto [command, label, local, allowed] :
         {Case{"app:name", "main", true, true}, Case{"app:version", "main", true, true},
          Case{"app:identifier", "main", true, true}, Case{"window:title", "main", true, true},
          Case{"window:inner_size", "main", true, true}, Case{"window:scale_factor", "main", true, true},
          Case{"window:title", "second", true, false}, Case{"window:title", "main", false, false},
          Case{"window:close", "main", true, false}, Case{"window:set_title", "main", true, false},
          Case{"window:set_size", "main", true, false}, Case{"webview:create_webview", "main", true, false},
          Case{"updater:check", "main", true, false}, Case{"log:log", "main", true, false},
          Case{"get_app_version", "main", true, false}}) {
        EXPECT_EQ(grant.allows(command, label, local), allowed) << command << " from " << label;
    }
}
