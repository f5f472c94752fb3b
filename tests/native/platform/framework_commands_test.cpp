// The grant and the layer's framework commands must describe the same set.
#include <gtest/gtest.h>

#include "context/app_context.hpp"
#include "platform/framework_commands.hpp"

using namespace velmora;

// Each grant entry must be both named as a framework command and implemented, so the grant cannot
// allow a command the layer cannot answer. The app's own commands listed below must never count as
// framework commands.
TEST(FrameworkCommands, EveryGrantedCommandIsImplemented) {
    auto context = context::build_app_context();
    ASSERT_TRUE(context);
    // With an empty grant the loop would pass without checking anything.
    ASSERT_FALSE(context->grant.allowed.empty());
    for (const auto& entry : context->grant.allowed) {
        EXPECT_TRUE(platform::is_framework_command(entry.command)) << entry.command;
        EXPECT_TRUE(platform::has_framework_command(entry.command)) << entry.command;
    }
    for (const char* native : {"get_printers", "open_devtools", "print_receipt", "print_kitchen", "install_update",
                               "get_app_version", "check_for_updates"})
        EXPECT_FALSE(platform::is_framework_command(native)) << native;
}
