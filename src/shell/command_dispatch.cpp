/*
 * Turns a page call's command name into one of the native commands and runs it.
 * find_native_command picks the command by length and then by text. run_command answers printers,
 * version, devtools and the two print commands on the calling thread. It hands the two updater
 * commands to the app's spawn_command, with a closure holding the updater flows and the responder.
 * Argument errors in the print commands become rejections before any printing starts.
 */
#include "shell/command_dispatch.hpp"

#include "app_version.hpp"
#include "printer/print_commands.hpp"
#include "shell/argument_reader.hpp"
#include "shell/receipt_options_reader.hpp"
#include "shell/updater_plugin.hpp"

namespace velmora::shell {
namespace {

using platform::PageCall;

// Resolves with the value or rejects with the error text, giving the responder one answer here.
template <class T>
void answer(PageCall& call, Result<T> result) {
    if (result) call.responder->resolve(std::move(*result));
    else call.responder->reject(result.error());
}

// Both print commands: read `options`, then run the body on this (the main) thread.
using PrintBody = Result<std::string> (*)(printer::ReceiptRenderer&, const printer::ReceiptOptions&);

void print_wrapper(PageCall& call, printer::ReceiptRenderer& renderer, PrintBody body) {
    constexpr std::string_view key = "options";
    auto value = take_argument(call.payload, call.command, key);
    // The missing-key cause and the parse cause are wrapped the same way, for example: invalid
    // args `options` for command `print_kitchen`: missing field `text`.
    if (!value) return call.responder->reject(invalid_args(key, call.command, value.error()));
    auto options = receipt_options_arg(std::move(*value));
    if (!options) return call.responder->reject(invalid_args(key, call.command, options.error()));
    answer(call, body(renderer, *options));
}

// Looked up on the calling thread before anything is spawned. It is null when no UpdaterPlugin is
// registered under its name, and each updater closure then sends that as its rejection.
std::shared_ptr<update::UpdateFlows> update_flows(const PageCall& call) {
    auto updater = call.app.plugin<UpdaterPlugin>(UpdaterPlugin::plugin_name);
    return updater ? updater->flows() : nullptr;
}

}  // namespace

std::optional<NativeCommand> find_native_command(std::string_view name) {
    // Switching on length first leaves at most three full comparisons. A 13-byte name is checked
    // only against open_devtools, print_receipt and print_kitchen.
    switch (name.size()) {
        case 12:
            if (name == "get_printers") return NativeCommand::get_printers;
            break;
        case 13:
            if (name == "open_devtools") return NativeCommand::open_devtools;
            if (name == "print_receipt") return NativeCommand::print_receipt;
            if (name == "print_kitchen") return NativeCommand::print_kitchen;
            break;
        case 14:
            if (name == "install_update") return NativeCommand::install_update;
            break;
        case 15:
            if (name == "get_app_version") return NativeCommand::get_app_version;
            break;
        case 17:
            if (name == "check_for_updates") return NativeCommand::check_for_updates;
            break;
        default:
            break;
    }
    return std::nullopt;
}

namespace {

void run_command(NativeCommand command, PageCall& call, printer::ReceiptRenderer& renderer) {
    switch (command) {
        case NativeCommand::get_printers:
            answer(call, printer::get_printers());
            break;
        case NativeCommand::open_devtools:
            // The outcome is the web view's business; the page only learns that it was asked.
            if (call.webview) call.webview->open_inspector();
            call.responder->resolve(nullptr);
            break;
        case NativeCommand::print_receipt:
            print_wrapper(call, renderer, printer::print_receipt);
            break;
        case NativeCommand::print_kitchen:
            print_wrapper(call, renderer, printer::print_kitchen);
            break;
        case NativeCommand::get_app_version:
            call.responder->resolve(std::string(app_version));
            break;
        case NativeCommand::check_for_updates:
            // The flows and the responder are copied into the closure, so it does not depend on
            // call after this case returns.
            call.app.spawn_command(call.command, call.responder, [flows = update_flows(call), responder = call.responder] {
                if (!flows) return responder->reject("Failed to build updater: the updater is not registered");
                auto result = flows->check_for_updates();
                if (result) responder->resolve(std::move(*result));
                else responder->reject(result.error());
            });
            break;
        case NativeCommand::install_update:
            call.app.spawn_command(call.command, call.responder, [flows = update_flows(call), responder = call.responder] {
                if (!flows) return responder->reject("Updater failed: the updater is not registered");
                // Coming back at all means the install failed.
                responder->reject(flows->install_update());
            });
            break;
    }
}

}  // namespace

// Unknown names return false before anything reads the payload, so the call is left untouched for
// any other handler.
bool dispatch_command(PageCall& call, printer::ReceiptRenderer& renderer) {
    const auto command = find_native_command(call.command);
    if (!command) return false;
    run_command(*command, call, renderer);
    return true;
}

}  // namespace velmora::shell
