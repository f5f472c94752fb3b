// Writes the costly shapes the harnesses start from, each as large as its bound allows:
//   seed_maker SEEDS_FOLDER
// bridge_reader/ and print_call/: colliding keys, lone surrogates, 1.4 M empty strings, deep
// nesting; receipt_renderer/ (and print calls of them): costly glyphs, tall marks, every glyph of
// the font, a receipt at the canvas bound.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../native/platform/colliding_keys.hpp"

namespace {

// Reserving piece.size() * times up front lets large seeds, such as the 1,390,000 repeats below,
// grow without reallocating.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Encodes one code point as UTF-8 in 1 to 4 bytes: U+2603 gives E2 98 83. Surrogate code points
// are encoded like any other, so the glyph loop skips them itself.
std::string utf8(char32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (c < 0x800) return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    if (c < 0x10000)
        return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    return {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
}

// Binary mode writes newline bytes unchanged on every platform.
void write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Wraps markup in the message a print call carries: command print_receipt, with text and copies
// under args.options.
std::string print_call(const std::string& markup, int copies) {
    return nlohmann::ordered_json{{"cmd", "print_receipt"}, {"args", {{"options", {{"text", markup}, {"copies", copies}}}}}}.dump();
}

}  // namespace

int main(int argc, char** argv) {
    // Without a seeds folder it exits with 2 and writes nothing.
    if (argc < 2) return 2;
    const std::string seeds = argv[1];
    std::string keys = R"({"cmd":"get_app_version","args":{)";
    bool first = true;
    // Each key is JSON-escaped through dump and given the value 0; first keeps commas between
    // entries only.
    for (const std::string& key : velmora::testing::colliding_keys(100'000)) {
        if (!first) keys += ',';
        first = false;
        keys += nlohmann::json(key).dump() + ":0";
    }
    keys += "}}";
    write(seeds + "/bridge_reader/colliding-keys", keys);
    // 1,390,000 empty strings plus a final one without a comma give 1,390,001 array elements.
    write(seeds + "/bridge_reader/empty-strings", R"({"cmd":"x","args":[)" + repeated(R"("",)", 1'390'000) + R"(""]})");
    write(seeds + "/bridge_reader/lone-surrogates", R"({"cmd":"print_receipt","args":{"options":{"text":")" +
                                                        repeated(R"(\ud83d\ude00\ud83d\udc00\\ud800)", 20'000) + R"("}}})");

    // Each receipt repeats its row 5882 times; the snowmen rows put 30 copies of U+2603 on each
    // side of the tab.
    std::vector<std::pair<std::string, std::string>> receipts = {
        {"snowmen", repeated("#J#" + repeated("\u2603", 30) + "\t" + repeated("\u2603", 30) + "\n", 5882)},
        {"tall-marks", repeated("#J#" + repeated("\u0489", 60) + repeated("\u0338", 48) + "\t" + repeated("\u0489", 60) + "\n", 5882)},
        {"canvas-bound", repeated("#J#Плов по-ташкентски, большая порция\t125 000 сум\n", 5882)},
    };
    std::string shifted;
    // Rows open with 0 to 36 dots (i % 37), so the same snowman runs start at a different place on
    // each row.
    for (int i = 0; i < 5882; ++i)
        shifted += "#J#" + repeated(".", static_cast<std::size_t>(i % 37)) + repeated("\u2603", 30) + "\t" + repeated("\u2603", 30) + "\n";
    receipts.emplace_back("snowmen-shifted", shifted);
    // Every character up to U+2FFFF in turn, 100 to a column, as long as the bounds allow.
    std::string glyphs;
    char32_t c = 0x21;
    // Stops after 5882 rows or once the text reaches 3 << 20 = 3,145,728 bytes; the size is
    // checked before each row, so the last row may cross it.
    for (int line = 0; line < 5882 && glyphs.size() < (3u << 20); ++line) {
        glyphs += "#J#";
        for (int i = 0; i < 200; ++i) {
            glyphs += utf8(c);
            // Skips the surrogates by jumping from D7FF to E000, and wraps from 2FFFF back to 21,
            // so long runs cycle through the range again.
            c = c == 0xD7FF ? 0xE000 : c == 0x2FFFF ? 0x21 : c + 1;
            if (i == 99) glyphs += '\t';
        }
        glyphs += '\n';
    }
    receipts.emplace_back("every-glyph", glyphs);
    // Every receipt is written twice: as raw markup for the renderer harness and wrapped as one
    // print call with a single copy.
    for (const auto& [name, markup] : receipts) {
        write(seeds + "/receipt_renderer/" + name, markup);
        write(seeds + "/print_call/" + name, print_call(markup, 1));
    }
    // Two print calls of blank lines: 1000 lines with 27 copies, and 5000 lines with 100 copies.
    write(seeds + "/print_call/largest-call", print_call(repeated("\n", 1000), 27));
    write(seeds + "/print_call/too-many-bytes", print_call(repeated("\n", 5000), 100));
    return 0;
}
