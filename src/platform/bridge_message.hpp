#pragma once
// The text a page posts to the script bridge: {"cmd": name, "args": value} or {"cmd": name, "bytes": [...]}.
// It is read in two steps, so that whether the call may go on is decided before its arguments are
// built: first the command alone, then, for a call that goes on, its payload. Both take time and
// memory linear in the text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "platform/page_call.hpp"

namespace velmora::platform {

// Longer messages are refused before they are read. The longest the interface sends is a receipt at
// the canvas bound, well under a megabyte.
inline constexpr std::size_t bridge_message_max_size = std::size_t{4} << 20;

// Deeper nesting is refused while reading: the commands' readers, copies and the JSON writer all
// recurse, and a page must not be able to run them out of stack.
inline constexpr int bridge_message_max_depth = 128;

// "invalid bridge message: longer than 4194304 bytes"
std::string bridge_message_too_long();

// The command name; "invalid bridge message: longer than 4194304 bytes" for a longer text,
// "invalid bridge message: nested deeper than 128 levels" for a message nested deeper, and
// "invalid bridge message" unless the text is a JSON object with a string "cmd". Nothing of the
// arguments is kept.
Result<std::string> read_bridge_command(std::string_view text);

// The key of the keyed hash that finds keys sent twice: drawn at random once per run, so that no
// page can choose keys that all land on the same slot.
struct PayloadHashKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};
PayloadHashKey random_payload_hash_key();

// The payload of a text that read_bridge_command accepted: the bytes under "bytes" when it is an
// array (an element that is no unsigned number reads as 0), else the value under "args", else {}.
// A key sent twice counts once, with its last value, where it first stood; finding them costs time
// linear in the text whatever the keys.
Payload read_bridge_payload(std::string_view text, const PayloadHashKey& key);

// A lone UTF-16 surrogate escaped in a string (the page's JSON.stringify writes "\ud83d" for one)
// reads as U+FFFD, as the page's own text shows it: the text with every such escape written as
// "\ufffd" (the same length), or nothing when it holds none.
std::optional<std::string> with_lone_surrogates_replaced(std::string_view text);

}  // namespace velmora::platform
