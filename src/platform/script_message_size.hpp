#pragma once
// How long a message the page posted is in UTF-8, found without converting it: a string may be
// a few characters long and three times as many bytes, and converting one far over the bound is
// the cost the bound is there to spare.
#include <jsc/jsc.h>

#include <cstddef>

namespace velmora::platform {

// Whether the UTF-8 form of `message` (a JavaScript string) is longer than `bound` bytes. Its
// UTF-16 length settles most strings: at least one byte per unit, at most three. Between the two,
// the bytes are counted in the message's own script context, unit by unit.
bool utf8_longer_than(JSCValue* message, std::size_t bound);

}  // namespace velmora::platform
