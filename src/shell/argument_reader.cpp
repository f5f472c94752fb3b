/*
 * Moves one named value out of a call's JSON payload, or fails with a text that names the command
 * and the key. It also builds the backquoted argument-error text the print commands send back.
 */
#include "shell/argument_reader.hpp"

namespace velmora::shell {

Result<nlohmann::ordered_json> take_argument(platform::Payload& payload, std::string_view command, std::string_view key) {
    const std::string name(command), k(key);
    if (std::holds_alternative<platform::BytesPayload>(payload))
        return fail("command " + name + " expected a value for key " + k + " but the IPC call used a bytes payload");
    auto& args = std::get<nlohmann::ordered_json>(payload);
    // A payload that is not an object is reported the same way as an object without the key, for
    // example: command print_receipt missing required key options.
    if (args.is_object())
        if (auto it = args.find(k); it != args.end()) return std::move(*it);
    return fail("command " + name + " missing required key " + k);
}

std::string invalid_args(std::string_view key, std::string_view command, std::string_view cause) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(cause);
}

}  // namespace velmora::shell
