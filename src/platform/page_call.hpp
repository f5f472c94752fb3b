#pragma once
// One call of the page, as the framework hands it to the command handler.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app_handle.hpp"
#include "platform/responder.hpp"

namespace velmora::platform {

// The page sent raw bytes instead of an argument object.
struct BytesPayload {
    std::vector<std::uint8_t> bytes;
};
// Key order is kept: the argument readers go through entries in the order the page wrote them.
using Payload = std::variant<nlohmann::ordered_json, BytesPayload>;

// The calling web view; used on the main thread only.
class WebView {
public:
    virtual ~WebView() = default;
    virtual void open_inspector() = 0;
};

struct PageCall {
    std::string command;
    Payload payload;
    WebView* webview = nullptr;
    AppHandle app;
    std::shared_ptr<Responder> responder;
};

// Takes the call (true: it will be answered) or declines it (false: nothing was done with it).
using CommandHandler = std::function<bool(PageCall& call)>;

}  // namespace velmora::platform
