/*
 * Reads bridge messages with nlohmann's SAX parser instead of building the whole document.
 * MessageReader tracks the nesting depth and the top-level key each value sits under. It always
 * records "cmd", and only in build mode feeds "args" to ValueBuilder and "bytes" into a byte
 * vector. read_bridge_command reads without building; read_bridge_payload reads the same text
 * again, building, and ValueBuilder collapses repeated keys as each object closes.
 */
#include "platform/bridge_message.hpp"

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "context/siphash.hpp"

namespace velmora::platform {
namespace {

using nlohmann::ordered_json;
using Text = ordered_json::string_t;
using Entries = ordered_json::object_t::Container;

Entries& entries(ordered_json& object) { return object.get_ref<ordered_json::object_t&>(); }

// A key sent twice keeps its last value where it first stood, as a page's JSON.parse would read it.
// Duplicates are found through a table of entry indices (open addressing: no allocation per key),
// placed by a keyed hash whose key the page cannot know.
void keep_last_of_each_key(ordered_json& object, const PayloadHashKey& key) {
    Entries& list = entries(object);
    const std::size_t count = list.size();
    if (count < 2) return;
    constexpr std::size_t empty = static_cast<std::size_t>(-1);
    // The table is a power of two at least twice the entry count, so it stays at most half full
    // and probing wraps with a mask: 5 entries give 16 slots.
    std::size_t capacity = 4;
    while (capacity < 2 * count) capacity <<= 1;
    std::vector<std::size_t> slots(capacity, empty);
    std::vector<bool> dropped(count, false);
    bool any = false;
    const auto hash = [&key](std::string_view text) {
        return static_cast<std::size_t>(context::siphash13_128(key.k0, key.k1, text).first);
    };
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = hash(list[i].first) & (capacity - 1);
        while (slots[at] != empty && list[slots[at]].first != list[i].first) at = (at + 1) & (capacity - 1);
        if (slots[at] == empty) {
            slots[at] = i;
        } else {
            // A repeat moves its value into the first occurrence and is marked dropped, so
            // {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}.
            list[slots[at]].second = std::move(list[i].second);
            dropped[i] = any = true;
        }
    }
    // Without repeats the object stays untouched; otherwise the survivors are copied out in their
    // original order.
    if (!any) return;
    ordered_json kept = ordered_json::object();
    Entries& out = entries(kept);
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!dropped[i]) out.emplace_back(list[i].first, std::move(list[i].second));
    object = std::move(kept);
}

// Builds a value from reading events. Object entries are appended: ordered_json's own insert looks
// through the earlier keys first, which makes an object of n keys cost n² steps.
class ValueBuilder {
public:
    explicit ValueBuilder(const PayloadHashKey& key) : key_(key) {}
    void scalar(ordered_json value) { place(std::move(value)); }
    void open(ordered_json container) { open_.push_back(std::move(container)); }
    void key(Text key) { keys_.push_back(std::move(key)); }
    // Each object is de-duplicated as it closes, before it is placed, so nested objects are
    // handled innermost first.
    void close() {
        ordered_json done = std::move(open_.back());
        open_.pop_back();
        if (done.is_object()) keep_last_of_each_key(done, key_);
        place(std::move(done));
    }
    ordered_json take() { return std::move(result_); }

private:
    // With nothing open, the value becomes the result; otherwise it is appended to the open array,
    // or paired with the open object's pending key.
    void place(ordered_json value) {
        if (open_.empty()) {
            result_ = std::move(value);
        } else if (ordered_json& into = open_.back(); into.is_array()) {
            into.get_ref<ordered_json::array_t&>().push_back(std::move(value));
        } else {
            entries(into).emplace_back(std::move(keys_.back()), std::move(value));
            keys_.pop_back();
        }
    }

    const PayloadHashKey& key_;
    std::vector<ordered_json> open_;  // the containers being filled, innermost last
    std::vector<Text> keys_;          // the key of the value being read, per open object
    ordered_json result_;
};

// Reading events of the whole message. The message object is level 1; its values are told apart by
// their key. Only with `build` is anything of "args" and "bytes" kept.
class MessageReader {
public:
    explicit MessageReader(bool build, const PayloadHashKey& key = {}) : build_(build), builder_(key) {}

    bool too_deep() const { return too_deep_; }
    const std::optional<Text>& command() const { return command_; }
    // "bytes" wins over "args" when both were kept; a message with neither gives an empty object.
    Payload payload() {
        if (bytes_) return BytesPayload{std::move(*bytes_)};
        if (args_) return std::move(*args_);
        return ordered_json::object();
    }

    // The reading events (nlohmann's SAX interface).
    bool null() { return scalar([] { return ordered_json(nullptr); }); }
    bool boolean(bool value) { return scalar([value] { return ordered_json(value); }); }
    bool number_integer(std::int64_t value) { return scalar([value] { return ordered_json(value); }); }
    // Inside "bytes" only unsigned numbers carry a value, cut to the low eight bits, so 300 reads
    // as 44.
    bool number_unsigned(std::uint64_t value) {
        return scalar([value] { return ordered_json(value); }, nullptr, static_cast<std::uint8_t>(value));
    }
    bool number_float(double value, const Text&) { return scalar([value] { return ordered_json(value); }); }
    bool string(Text& value) { return scalar([&value] { return ordered_json(std::move(value)); }, &value); }
    bool binary(ordered_json::binary_t&) { return false; }  // JSON text has none
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Text& key) {
        // At level 1 a key only picks the slot, so a repeated "cmd", "args" or "bytes" overwrites
        // what the earlier one gave; deeper keys matter only while building args.
        if (depth_ == 1) slot_ = key == "cmd" ? Slot::cmd : key == "args" ? Slot::args : key == "bytes" ? Slot::bytes : Slot::other;
        else if (building(Slot::args)) builder_.key(std::move(key));
        return true;
    }
    // Returning false makes sax_parse stop and report failure.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    enum class Slot { other, cmd, args, bytes };

    bool building(Slot slot) const { return build_ && slot_ == slot; }

    // `text`: the value when it is a string; `byte`: what it reads as inside "bytes".
    template <class Make>
    bool scalar(Make&& make, const Text* text = nullptr, std::uint8_t byte = 0) {
        if (depth_ == 0) return false;  // the message is not an object
        if (depth_ == 1) {
            // "cmd" keeps a value only when it is a string; a number or null there clears it.
            if (slot_ == Slot::cmd) command_ = text ? std::optional<Text>(*text) : std::nullopt;
            if (building(Slot::args)) args_ = make();
            // A scalar directly under "bytes" is no array, so no bytes are kept and the payload
            // falls back to args.
            if (building(Slot::bytes)) bytes_.reset();
        } else if (building(Slot::args)) {
            builder_.scalar(make());
        } else if (building(Slot::bytes) && bytes_ && depth_ == 2) {
            bytes_->push_back(byte);
        }
        return true;
    }

    bool open(bool object) {
        // The top level must be an object, so a top-level array stops the parse.
        if (depth_ == 0 && !object) return false;
        // Depth counts open containers, with the message at 1, so {"args":[[1]]} reaches 3;
        // passing the limit stops the parse and is remembered for its own error.
        if (++depth_ > bridge_message_max_depth) {
            too_deep_ = true;
            return false;
        }
        if (depth_ == 2 && slot_ == Slot::cmd) command_.reset();
        if (building(Slot::args) && depth_ >= 2) builder_.open(object ? ordered_json::object() : ordered_json::array());
        if (building(Slot::bytes) && depth_ == 2) {
            if (object) bytes_.reset();
            else bytes_.emplace();
        } else if (building(Slot::bytes) && bytes_ && depth_ == 3) {
            bytes_->push_back(0);
        }
        return true;
    }

    bool close() {
        if (building(Slot::args) && depth_ >= 2) {
            builder_.close();
            // Closing the container directly under "args" hands the finished value over.
            if (depth_ == 2) args_ = builder_.take();
        }
        --depth_;
        return true;
    }

    const bool build_;
    int depth_ = 0;
    bool too_deep_ = false;
    Slot slot_ = Slot::other;  // which key of the message the value being read is under
    std::optional<Text> command_;
    std::optional<ordered_json> args_;
    std::optional<std::vector<std::uint8_t>> bytes_;
    ValueBuilder builder_;
};

bool read(std::string_view text, MessageReader& reader) {
    return ordered_json::sax_parse(text.data(), text.data() + text.size(), &reader);
}

}  // namespace

std::string bridge_message_too_long() {
    return "invalid bridge message: longer than " + std::to_string(bridge_message_max_size) + " bytes";
}

Result<std::string> read_bridge_command(std::string_view text) {
    // The size limit applies before any parsing, and the depth error is checked before the generic
    // one, because a message nested too deep also fails to read.
    if (text.size() > bridge_message_max_size) return fail(bridge_message_too_long());
    MessageReader reader(false);
    const bool read_whole = read(text, reader);
    if (reader.too_deep())
        return fail("invalid bridge message: nested deeper than " + std::to_string(bridge_message_max_depth) + " levels");
    if (!read_whole || !reader.command()) return fail("invalid bridge message");
    return *reader.command();
}

PayloadHashKey random_payload_hash_key() {
    std::random_device entropy;
    const auto word = [&entropy] { return (std::uint64_t{entropy()} << 32) | entropy(); };
    return PayloadHashKey{word(), word()};
}

Payload read_bridge_payload(std::string_view text, const PayloadHashKey& key) {
    MessageReader reader(true, key);
    // The parse result is not checked, because the text is one that read_bridge_command already
    // accepted.
    read(text, reader);
    return reader.payload();
}

std::optional<std::string> with_lone_surrogates_replaced(std::string_view text) {
    std::optional<std::string> repaired;
    // Gives the value of the four hex digits at `at`, or -1 if they run past the end or any is not
    // hex.
    const auto hex = [&text](std::size_t at) -> int {
        if (at + 4 > text.size()) return -1;
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    bool in_string = false;
    // Only string contents are inspected; outside them, every character but a quote is skipped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!in_string) {
            in_string = c == '"';
            continue;
        }
        if (c == '"') {
            in_string = false;
        } else if (c == '\\' && i + 1 < text.size()) {
            if (text[i + 1] != 'u') {
                ++i;  // the escaped character
                continue;
            }
            const int unit = hex(i + 2);
            const bool high = unit >= 0xD800 && unit <= 0xDBFF;
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            if (high && i + 8 <= text.size() && text.substr(i + 6, 2) == "\\u") {
                if (const int next = hex(i + 8); next >= 0xDC00 && next <= 0xDFFF) {
                    i += 11;  // a whole pair
                    continue;
                }
            }
            if (high || low) {
                if (!repaired) repaired.emplace(text);
                // Only the four hex digits change, so the length and every offset stay the same;
                // the copy is made on the first repair.
                repaired->replace(i + 2, 4, "fffd");
            }
            // Skips the "u" and its four digits; with bad hex, only the "u" is skipped.
            i += unit >= 0 ? 5 : 1;
        }
    }
    return repaired;
}

}  // namespace velmora::platform
