#pragma once
// A service registered with the application builder, initialised once the context exists.
#include <string_view>

#include "common/result.hpp"
#include "context/app_context.hpp"

namespace velmora::platform {

class Plugin {
public:
    virtual ~Plugin() = default;
    virtual std::string_view name() const = 0;
    virtual Result<void> initialise(const context::AppContext& context) = 0;
};

}  // namespace velmora::platform
