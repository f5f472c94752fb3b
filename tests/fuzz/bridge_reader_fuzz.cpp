// Any text a page can post: read as the bridge reads it (lone surrogates replaced, the command,
// then the payload), and what was read written back out, as an answer would be (the writer
// recurses, so what was read must be shallow enough for it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/bridge_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora::platform;
    static const PayloadHashKey key = random_payload_hash_key();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto repaired = with_lone_surrogates_replaced(text);
    if (repaired) {
        if (repaired->size() != text.size()) std::abort();  // the replacement keeps the length
        text = *repaired;
    }
    auto command = read_bridge_command(text);
    if (!command) return 0;
    const auto payload = read_bridge_payload(text, key);
    if (const auto* args = std::get_if<nlohmann::ordered_json>(&payload))
        (void)args->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
