#pragma once
// The Responder behind a script message: the page's promise, answered with {ok, value} or {ok, error}
// so that a refusal reaches the page as its plain text.
#include <webkit2/webkit2.h>

#include <atomic>

#include "platform/page_call.hpp"

namespace velmora::platform {

class ScriptReply final : public Responder {
public:
    ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context);  // takes a reference of both
    ~ScriptReply() override;

    void resolve(nlohmann::ordered_json value) override;
    void reject(std::string text) override;

private:
    void answer(nlohmann::ordered_json envelope);

    struct Handles;
    std::shared_ptr<Handles> handles_;  // the last copy is always dropped on the main thread
    std::atomic<bool> answered_{false};
};

}  // namespace velmora::platform
