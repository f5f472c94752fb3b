#pragma once
// The text a page posts to the script bridge: {"cmd": name, "args": value} or {"cmd": name, "bytes": [...]}.
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "platform/page_call.hpp"

namespace velmora::platform {

// Deeper nesting is refused while parsing: the commands' readers, copies and the JSON writer all
// recurse, and a page must not be able to run them out of stack.
inline constexpr int bridge_message_max_depth = 128;

struct BridgeMessage {
    std::string command;
    Payload payload;
};

// "invalid bridge message" unless the text is a JSON object with a string "cmd";
// "invalid bridge message: nested deeper than 128 levels" for a message nested deeper.
Result<BridgeMessage> read_bridge_message(std::string_view text);

}  // namespace velmora::platform
