#pragma once
// Takes one declared argument out of a page call's payload, with the bridge's argument-error texts.
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "platform/page_call.hpp"

namespace velmora::shell {

// The value under `key`, moved out of the payload, or the cause ("command … missing required key …",
// the bytes-payload text).
Result<nlohmann::ordered_json> take_argument(platform::Payload& payload, std::string_view command, std::string_view key);

// "invalid args `key` for command `command`: " + cause
std::string invalid_args(std::string_view key, std::string_view command, std::string_view cause);

}  // namespace velmora::shell
