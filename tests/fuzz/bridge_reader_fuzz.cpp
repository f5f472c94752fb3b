// Any text a page can post: read as the bridge reads it, and what was read written back out, as an
// answer would be (the writer recurses, so what was read must be shallow enough for it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bridge_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto command = velmora::platform::read_bridge_command(text);
    if (!command) return 0;
    const auto payload = velmora::platform::read_bridge_payload(text);
    if (const auto* args = std::get_if<nlohmann::ordered_json>(&payload))
        (void)args->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
