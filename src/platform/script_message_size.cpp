#include "platform/script_message_size.hpp"

#include "platform/gobject_ptr.hpp"

namespace velmora::platform {
namespace {

// A pair of surrogates is one four-byte character; a lone one becomes U+FFFD, three bytes.
constexpr const char* count_utf8 = R"((function (s) {
  let bytes = 0
  for (let i = 0; i < s.length; i++) {
    const unit = s.charCodeAt(i)
    if (unit < 0x80) bytes += 1
    else if (unit < 0x800) bytes += 2
    else if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < s.length && (s.charCodeAt(i + 1) & 0xfc00) === 0xdc00) bytes += 4, i++
    else bytes += 3
  }
  return bytes
}))";

double number_of(JSCValue* value) { return value && jsc_value_is_number(value) ? jsc_value_to_double(value) : 0.0; }

}  // namespace

bool utf8_longer_than(JSCValue* message, std::size_t bound) {
    const auto limit = static_cast<double>(bound);
    const GObjectPtr<JSCValue> length(jsc_value_object_get_property(message, "length"));
    const double units = number_of(length.get());
    if (units > limit) return true;
    if (units * 3 <= limit) return false;
    JSCContext* context = jsc_value_get_context(message);
    const GObjectPtr<JSCValue> counter(jsc_context_evaluate(context, count_utf8, -1));
    const GObjectPtr<JSCValue> bytes(
        counter && jsc_value_is_function(counter.get()) ? jsc_value_function_call(counter.get(), JSC_TYPE_VALUE, message, G_TYPE_NONE)
                                                        : nullptr);
    // A context that cannot count (it always can) refuses rather than converting blind.
    if (!bytes || !jsc_value_is_number(bytes.get())) return true;
    return number_of(bytes.get()) > limit;
}

}  // namespace velmora::platform
