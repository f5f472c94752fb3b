#pragma once
// The one command handler: the seven native commands, matched by length and then byte for byte.
#include <optional>
#include <string_view>

#include "platform/page_call.hpp"
#include "printer/rendering/receipt_renderer.hpp"

namespace velmora::shell {

enum class NativeCommand {
    get_printers,
    open_devtools,
    print_receipt,
    print_kitchen,
    install_update,
    get_app_version,
    check_for_updates,
};

std::optional<NativeCommand> find_native_command(std::string_view name);

// Taken (true): the call belongs to a command now. Declined (false): nothing was done with it.
// The print commands draw with `renderer`, which the handler keeps for the life of the program.
// An exception is left to the platform layer, which makes it the call's rejection.
bool dispatch_command(platform::PageCall& call, printer::ReceiptRenderer& renderer);

}  // namespace velmora::shell
