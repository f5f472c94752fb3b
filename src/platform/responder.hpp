#pragma once
// The answer to one page call.
#include <string>

#include <nlohmann/json.hpp>

namespace velmora::platform {

// Answers a call exactly once, from any thread; the answer reaches the page on the main thread.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void resolve(nlohmann::ordered_json value) = 0;
    virtual void reject(std::string text) = 0;
};

}  // namespace velmora::platform
