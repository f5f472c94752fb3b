#include "platform/bridge_router.hpp"

#include "platform/bridge_message.hpp"
#include "platform/exception_text.hpp"

namespace velmora::platform {
namespace {

void answer(Responder& responder, Result<nlohmann::ordered_json> result) {
    if (result) responder.resolve(std::move(*result));
    else responder.reject(result.error());
}

void route(std::string_view text, const CallingWindow& window, const BridgeTarget& target,
           const std::shared_ptr<Responder>& responder, std::string& command) {
    Result<std::string> read = read_bridge_command(text);
    if (!read) return responder->reject(read.error());
    command = std::move(*read);
    const std::string refused = "Command " + command + " not allowed by ACL";
    if (is_framework_command(command)) {
        if (!target.context->grant.allows(command, window.label, window.local_page))
            return responder->reject(refused);
        return answer(*responder, run_framework_command(command, *target.context, *window.state));
    }
    // The program's own commands serve the program's own pages only.
    if (!window.local_page) return responder->reject(refused);
    PageCall call;
    call.command = command;
    call.payload = read_bridge_payload(text);
    call.webview = window.view;
    call.app = target.app;
    call.responder = responder;
    if (!target.handler(call)) responder->reject("Command " + command + " not found");
}

}  // namespace

void route_message(std::string_view text, const CallingWindow& window, const BridgeTarget& target,
                   const std::shared_ptr<Responder>& responder) noexcept {
    std::string command;
    try {
        route(text, window, target, responder, command);
    } catch (...) {
        const std::string cause = current_exception_cause();
        try {
            // Before the name is read the message itself is what failed.
            responder->reject(command.empty() ? "invalid bridge message: " + cause : command_failed(command, cause));
        } catch (...) {
            log_failure("A page call failed and the page could not be told", cause);
        }
    }
}

}  // namespace velmora::platform
