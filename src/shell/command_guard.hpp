#pragma once
// No exception leaves a command: the page gets a text and the program carries on.
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/page_call.hpp"

namespace velmora::shell {

// Runs `body`; an exception becomes the rejection "Command <name> failed: <cause>" ("out of memory"
// for a failed allocation). A call the body answered before throwing keeps that answer: a
// responder answers once.
template <class Body>
void run_guarded(std::string_view command, platform::Responder& responder, Body&& body) {
    const auto refuse = [&](std::string_view cause) {
        responder.reject("Command " + std::string(command) + " failed: " + std::string(cause));
    };
    try {
        body();
    } catch (const std::bad_alloc&) {
        refuse("out of memory");
    } catch (const std::exception& e) {
        refuse(e.what());
    } catch (...) {
        refuse("unknown error");
    }
}

}  // namespace velmora::shell
