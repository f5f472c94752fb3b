/*
 * Turns the options argument of the print commands into ReceiptOptions. It accepts either an
 * object with text and copies, or a two-element array in that order. Each reader fails with a text
 * built from describe_json_value, which names the JSON type and, for scalars, the value. read_text
 * moves the string out of the JSON, and read_copies checks the range in steps.
 */
#include "shell/receipt_options_reader.hpp"

#include <charconv>
#include <cstdio>
#include <limits>

namespace velmora::shell {
namespace {

using nlohmann::ordered_json;
using printer::ReceiptOptions;

// Wraps text in double quotes with quotes, backslashes and control bytes escaped; bytes from 0x80
// up pass through unchanged.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[12];
                    std::snprintf(buf, sizeof buf, "\\u{%x}", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string float_text(double value) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text = ec == std::errc{} ? std::string(buf, end) : std::to_string(value);
    // Fixed notation of a whole number has no point, so 3.0 prints as 3 and gets .0 added back.
    // The letters n and i keep .0 off nan and inf.
    if (text.find('.') == std::string::npos && text.find_first_of("ni") == std::string::npos) text += ".0";
    return text;
}

Failure invalid_type(const ordered_json& value, const std::string& expected) {
    return fail("invalid type: " + describe_json_value(value) + ", expected " + expected);
}

Result<std::string> read_text(ordered_json& value) {
    if (!value.is_string()) return invalid_type(value, "a string");
    return std::move(value.get_ref<std::string&>());
}

Result<std::optional<std::uint32_t>> read_copies(const ordered_json& value) {
    // Null means no copy count was given, and it leaves the optional empty.
    if (value.is_null()) return std::optional<std::uint32_t>{};
    if (value.is_number_integer()) {
        // A negative signed value is caught before the unsigned read could turn it into a huge
        // number. For example, -1 fails as invalid value: integer `-1`, expected u32.
        const bool negative = !value.is_number_unsigned() && value.get<std::int64_t>() < 0;
        if (negative || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            return fail("invalid value: " + describe_json_value(value) + ", expected u32");
        // The second bound, printer::max_copies, is checked only once the value fits in 32 bits.
        if (value.get<std::uint64_t>() > printer::max_copies)
            return fail("invalid value: " + describe_json_value(value) + ", expected at most " +
                        std::to_string(printer::max_copies) + " copies");
        return std::optional<std::uint32_t>{static_cast<std::uint32_t>(value.get<std::uint64_t>())};
    }
    // Floats are refused even when whole: 2.0 gives invalid type: floating point `2.0`, expected
    // u32.
    return invalid_type(value, "u32");
}

Failure invalid_length(std::size_t length, const std::string& expected) {
    return fail("invalid length " + std::to_string(length) + ", expected " + expected);
}

}  // namespace

std::string describe_json_value(const ordered_json& value) {
    switch (value.type()) {
        case ordered_json::value_t::null: return "null";
        case ordered_json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case ordered_json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case ordered_json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case ordered_json::value_t::number_float: return "floating point `" + float_text(value.get<double>()) + "`";
        case ordered_json::value_t::string: return "string " + quoted(value.get<std::string>());
        case ordered_json::value_t::array: return "sequence";
        case ordered_json::value_t::object: return "map";
        // The remaining types, binary and discarded, are both described as bytes.
        default: return "bytes";
    }
}

std::string expecting_receipt_options() { return "struct ReceiptOptions"; }

Result<ReceiptOptions> receipt_options_arg(ordered_json value) {
    if (value.is_object()) return read_receipt_options(value);
    if (value.is_array()) return read_receipt_options_array(value);
    return invalid_type(value, expecting_receipt_options());
}

Result<ReceiptOptions> read_receipt_options(ordered_json& object) {
    ReceiptOptions options;
    bool has_text = false;
    // Keys other than text and copies are ignored. copies keeps its default when absent, but text
    // is required.
    for (auto& [key, value] : object.items()) {
        if (key == "text") {
            auto text = read_text(value);
            if (!text) return fail(text.error());
            options.text = std::move(*text);
            has_text = true;
        } else if (key == "copies") {
            auto copies = read_copies(value);
            if (!copies) return fail(copies.error());
            options.copies = *copies;
        }
    }
    if (!has_text) return fail("missing field `text`");
    return options;
}

Result<ReceiptOptions> read_receipt_options_array(ordered_json& array) {
    const std::string two = expecting_receipt_options() + " with 2 elements";
    // Checks run element by element, so a bad first element is reported before a too-short array.
    // [5] fails on its type, and ["a"] fails on its length of 1.
    if (array.empty()) return invalid_length(0, two);
    auto text = read_text(array[0]);
    if (!text) return fail(text.error());
    if (array.size() == 1) return invalid_length(1, two);
    auto copies = read_copies(array[1]);
    if (!copies) return fail(copies.error());
    // Extra elements are reported only after both leading ones have been read, for example:
    // invalid length 3, expected fewer elements in array.
    if (array.size() > 2) return invalid_length(array.size(), "fewer elements in array");
    return ReceiptOptions{std::move(*text), *copies};
}

}  // namespace velmora::shell
