#pragma once
// The answer a routed page call gets, as the page would read it: "resolved …" or "rejected …".
#include <future>
#include <string>

#include "platform/responder.hpp"

namespace velmora::testing {

class RoutedAnswer final : public platform::Responder {
public:
    std::promise<std::string> promise;
    void resolve(nlohmann::ordered_json value) override { settle("resolved " + value.dump()); }
    void reject(std::string text) override { settle("rejected " + text); }

private:
    void settle(std::string text) {
        if (!answered_) promise.set_value(std::move(text));
        answered_ = true;
    }
    bool answered_ = false;
};

}  // namespace velmora::testing
