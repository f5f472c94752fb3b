#include "platform/bridge_message.hpp"

namespace velmora::platform {

namespace {

using nlohmann::ordered_json;

Payload take_payload(ordered_json& message) {
    if (auto bytes = message.find("bytes"); bytes != message.end() && bytes->is_array()) {
        BytesPayload payload;
        payload.bytes.reserve(bytes->size());
        for (const auto& b : *bytes) payload.bytes.push_back(b.is_number_unsigned() ? b.get<std::uint8_t>() : 0);
        return payload;
    }
    if (auto args = message.find("args"); args != message.end()) return std::move(*args);
    return ordered_json::object();
}

}  // namespace

Result<BridgeMessage> read_bridge_message(std::string_view text) {
    // The parser itself keeps its nesting on the heap; what is deeper than the limit is dropped as
    // it is read, so nothing deep is ever built.
    bool too_deep = false;
    const ordered_json::parser_callback_t depth_check = [&too_deep](int depth, ordered_json::parse_event_t event,
                                                                    ordered_json&) {
        const bool opens = event == ordered_json::parse_event_t::object_start ||
                           event == ordered_json::parse_event_t::array_start;
        if (opens && depth >= bridge_message_max_depth) too_deep = true;
        return !too_deep;
    };
    ordered_json message = ordered_json::parse(text.begin(), text.end(), depth_check, false);
    if (too_deep)
        return fail("invalid bridge message: nested deeper than " + std::to_string(bridge_message_max_depth) + " levels");
    auto command = message.is_object() ? message.find("cmd") : message.end();
    if (!message.is_object() || command == message.end() || !command->is_string()) return fail("invalid bridge message");
    BridgeMessage read{command->get<std::string>(), {}};
    read.payload = take_payload(message);
    return read;
}

}  // namespace velmora::platform
