/*
 * Turns one message posted to the script bridge into a rejection, a framework command's answer or
 * a PageCall for the program's handler. route checks the size, replaces lone surrogates, reads the
 * command name, and then sends a colon name through the window grant and any other name through
 * the local-page check and the optional name filter. route_message wraps route so that no
 * exception leaves it. The command name is written into the caller's string as soon as it is read,
 * so a later exception is reported against that command.
 */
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
           const std::shared_ptr<Responder>& responder, std::string& command, const std::function<void()>& text_read) {
    if (text.size() > bridge_message_max_size) return responder->reject(bridge_message_too_long());
    // When a repaired copy exists, `text` views its buffer, so `repaired` must live until the last
    // read of `text`.
    std::optional<std::string> repaired = with_lone_surrogates_replaced(text);
    if (repaired) text = *repaired;
    Result<std::string> read = read_bridge_command(text);
    if (!read) return responder->reject(read.error());
    command = std::move(*read);
    // Built once, so the grant check and the local-page check reject with the same text.
    const std::string refused = "Command " + command + " not allowed by ACL";
    if (is_framework_command(command)) {
        if (!target.context->grant.allows(command, window.label, window.local_page))
            return responder->reject(refused);
        return answer(*responder, run_framework_command(command, *target.context, *window.state));
    }
    // The program's own commands serve the program's own pages only.
    if (!window.local_page) return responder->reject(refused);
    const std::string not_found = "Command " + command + " not found";
    // With no filter every name goes on to the handler; with a filter, an unknown name is rejected
    // before its payload is parsed.
    if (target.knows && !target.knows(command)) return responder->reject(not_found);
    PageCall call;
    call.command = command;
    call.payload = read_bridge_payload(text, target.payload_key);
    // Reading the payload is the last use of `text`, so the repaired copy and, through text_read,
    // the caller's bytes can be released before the handler runs.
    repaired.reset();
    if (text_read) text_read();
    call.webview = window.view;
    call.app = target.app;
    call.responder = responder;
    // A declined call has not been answered, so it is rejected here as not found.
    if (!target.handler(call)) responder->reject(not_found);
}

}  // namespace

void route_message(std::string_view text, const CallingWindow& window, const BridgeTarget& target,
                   const std::shared_ptr<Responder>& responder, const std::function<void()>& text_read) noexcept {
    // Declared outside the try so that the catch can tell whether route got as far as reading the
    // name.
    std::string command;
    try {
        route(text, window, target, responder, command, text_read);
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
