#pragma once
// One message the page posted to the script bridge, from its text to its answer. In this order:
// the size bound, the command name, the window grant for framework commands or the page's origin
// for the program's own, and only for a call that passes them its arguments and the command.
// Nothing it runs lets an exception out (it is called from a GTK signal): an exception becomes the
// rejection "Command <name> failed: <cause>".
#include <memory>
#include <string_view>

#include "context/app_context.hpp"
#include "platform/framework_commands.hpp"
#include "platform/page_call.hpp"

namespace velmora::platform {

// Where the program's own commands go.
struct BridgeTarget {
    const context::AppContext* context = nullptr;
    AppHandle app;
    CommandHandler handler = nullptr;
};

// The window whose page posted the message.
struct CallingWindow {
    std::string_view label;
    bool local_page = false;  // it shows a page of the program's own origin
    WindowState* state = nullptr;
    WebView* view = nullptr;
};

void route_message(std::string_view text, const CallingWindow& window, const BridgeTarget& target,
                   const std::shared_ptr<Responder>& responder) noexcept;

}  // namespace velmora::platform
