#pragma once
// One message the page posted to the script bridge, from its text to its answer. In this order:
// the size bound, the command name, the window grant for framework commands or the page's origin
// and the command table for the program's own, and only for a call that passes them its arguments
// and the command.
// Nothing it runs lets an exception out (it is called from a GTK signal): an exception becomes the
// rejection "Command <name> failed: <cause>".
#include <functional>
#include <memory>
#include <string_view>

#include "context/app_context.hpp"
#include "platform/bridge_message.hpp"
#include "platform/framework_commands.hpp"
#include "platform/page_call.hpp"

namespace velmora::platform {

// Whether the handler has a command of this name; a call of any other is declined before its
// arguments are read.
using CommandFilter = bool (*)(std::string_view name);

// Where the program's own commands go.
struct BridgeTarget {
    const context::AppContext* context = nullptr;
    AppHandle app;
    CommandHandler handler = nullptr;
    CommandFilter knows = nullptr;  // none: every name goes to the handler
    PayloadHashKey payload_key = random_payload_hash_key();
};

// The window whose page posted the message.
struct CallingWindow {
    std::string_view label;
    bool local_page = false;  // it shows a page of the program's own origin
    WindowState* state = nullptr;
    WebView* view = nullptr;
};

// `text_read`, when given, is called once nothing more is read from `text`, before the command runs,
// so that a long message's bytes need not stay while it prints.
void route_message(std::string_view text, const CallingWindow& window, const BridgeTarget& target,
                   const std::shared_ptr<Responder>& responder, const std::function<void()>& text_read = nullptr) noexcept;

}  // namespace velmora::platform
