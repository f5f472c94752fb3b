// edge_probes: time and peak memory of each input made to exhaust a print call where it enters —
// the bridge message, the options reader, the renderer, the whole call — printed beside the
// ordinary inputs of the same step (a 60-line receipt, a receipt at the canvas bound) measured in
// the same run, with the goal of each.
//   edge_probes RECEIPT_60   the table
//   edge_probes RECEIPT_60 --huge-pages   render + pack + job of long receipts with huge pages
//                                          allowed and refused, alternately
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../tests/native/platform/colliding_keys.hpp"
#include "platform/bridge_message.hpp"
#include "printer/escpos/escpos_job.hpp"
#include "printer/escpos/mono_raster.hpp"
#include "printer/print_job.hpp"
#include "printer/rendering/receipt_renderer.hpp"
#include "printer/rendering/text_drawing.hpp"
#include "shell/argument_reader.hpp"
#include "shell/receipt_options_reader.hpp"

// Every allocation of the probed code goes through here, so that a step's peak is the most bytes it
// held at once, whatever of the heap earlier steps left resident.
namespace heap {
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
constexpr std::size_t header = 16;  // the block's size, kept before it at the allocator's alignment
}  // namespace heap

void* operator new(std::size_t size) {
    auto* block = static_cast<std::size_t*>(std::malloc(size + heap::header));
    if (!block) throw std::bad_alloc();
    *block = size;
    const std::size_t now = heap::live += size;
    for (std::size_t seen = heap::peak; now > seen && !heap::peak.compare_exchange_weak(seen, now);) {
    }
    return reinterpret_cast<char*>(block) + heap::header;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* data) noexcept {
    if (!data) return;
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(data) - heap::header);
    heap::live -= *block;
    std::free(block);
}
void operator delete[](void* data) noexcept { operator delete(data); }
void operator delete(void* data, std::size_t) noexcept { operator delete(data); }
void operator delete[](void* data, std::size_t) noexcept { operator delete(data); }

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

std::string read_file(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

struct Figure {
    double ms;
    long peak_kib;  // the most the step held at once above what was held before it
    std::string outcome;
};

// The median time of `runs`, and the peak memory of one run, with the input built beforehand.
Figure measure(const std::function<std::string()>& step, int runs) {
    std::vector<double> ms;
    std::string outcome;
    std::size_t peak = 0;
    for (int i = 0; i < runs; ++i) {
        const std::size_t before = heap::live;
        heap::peak = before;
        const auto start = Clock::now();
        outcome = step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        peak = std::max(peak, heap::peak - before);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], static_cast<long>(peak / 1024), outcome};
}

void row(const char* what, const Figure& f) {
    std::printf("  %-56s %9.2f ms %9.1f MiB  %s\n", what, f.ms, static_cast<double>(f.peak_kib) / 1024.0, f.outcome.c_str());
}

// The bridge's steps as a page call meets them: lone surrogates, the command alone, whether the
// program has it, then its payload.
std::string read_message(const std::string& text) {
    const auto repaired = platform::with_lone_surrogates_replaced(text);
    const std::string_view message = repaired ? std::string_view(*repaired) : std::string_view(text);
    auto command = platform::read_bridge_command(message);
    if (!command) return "refused: " + command.error();
    if (*command == "x") return "declined: Command x not found";
    const auto payload = platform::read_bridge_payload(message, platform::random_payload_hash_key());
    const auto* args = std::get_if<nlohmann::ordered_json>(&payload);
    return "read, " + std::to_string(args ? args->size() : 0) + " argument entries";
}

std::string render_job(printer::ReceiptRenderer& renderer, const std::string& markup) {
    auto job = printer::build_markup_job(renderer, markup, printer::JobKind::receipt);
    if (!job) return "refused: " + job.error();
    return "printed, job " + std::to_string(job->size() / 1024) + " KiB, " + std::to_string(renderer.glyph_budget_spent() / 1000) +
           "k of the glyph budget";
}

// A whole print call as the program makes it, from the message to every copy sent (here to a sink
// that only counts the bytes).
std::string print_call(printer::ReceiptRenderer& renderer, const std::string& text) {
    auto command = platform::read_bridge_command(text);
    if (!command) return "refused: " + command.error();
    platform::Payload payload = platform::read_bridge_payload(text, platform::random_payload_hash_key());
    auto value = shell::take_argument(payload, *command, "options");
    if (!value) return "refused: " + value.error();
    auto options = shell::receipt_options_arg(std::move(*value));
    if (!options) return "refused: " + options.error();
    std::uint64_t sent = 0;
    const printer::RawSender sink = [&sent](const std::string&, std::span<const std::uint8_t> job) -> Result<void> {
        sent += job.size();
        return {};
    };
    auto printed = printer::print_copies(renderer, *options, printer::receipt_target(), sink);
    if (!printed) return "refused: " + printed.error();
    return "printed, " + std::to_string(sent / 1024) + " KiB sent";
}

std::string print_message(const std::string& markup) {
    return nlohmann::ordered_json{{"cmd", "print_receipt"}, {"args", {{"options", {{"text", markup}, {"copies", 1}}}}}}.dump();
}

// A receipt as long as the canvas allows: 5,882 lines of 48 Cyrillic columns with amounts.
std::string receipt_at_the_bound() {
    std::string markup;
    for (int i = 0; i < 5882; ++i) markup += "#J#Плов по-ташкентски, большая порция\t125 000 сум\n";
    return markup;
}

// The same at the message bound: each line 700 bytes long (most of it past the paper's edge).
std::string long_receipt_at_the_bound() {
    std::string markup;
    const std::string tail = repeated("Ж", 320);
    for (int i = 0; i < 5882; ++i) markup += "#J#" + std::to_string(i) + " " + tail + "\t" + std::to_string(i * 7) + " сум\n";
    return markup;
}

// The costliest glyph (852 outline points), 60 to a line, each line's pens shifted by narrow
// glyphs so that hardly a pen comes twice.
std::string costliest_glyphs() {
    const std::vector<std::string> narrow = {"i", ".", "l", "1", ":", "'", "j", ",", "!", "|", "f", "t", "r"};
    std::string markup;
    for (std::size_t i = 0; i < 5882; ++i)
        markup += "#J#" + repeated(narrow[i % narrow.size()], 1 + i % 7) + repeated(narrow[(i / 7) % narrow.size()], i % 3) +
                  repeated("\u2603", 30) + "\t" + repeated("\u2603", 30) + repeated(narrow[(i / 13) % narrow.size()], i % 5) + "\n";
    return markup;
}

// Every character of the Basic Multilingual Plane in turn, 200 to a line: every glyph of both fonts
// at ever new pens.
std::string every_glyph() {
    std::string markup;
    char32_t c = 0x21;
    const auto append = [&markup](char32_t cp) {
        if (cp < 0x80) {
            markup += static_cast<char>(cp);
        } else if (cp < 0x800) {
            markup += static_cast<char>(0xC0 | (cp >> 6));
            markup += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            markup += static_cast<char>(0xE0 | (cp >> 12));
            markup += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            markup += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    for (int line = 0; line < 5882 && markup.size() < (3u << 20); ++line) {
        markup += line % 3 ? "#J#" : "#J##B#";
        for (int i = 0; i < 200; ++i) {
            append(c);
            c = c == 0xD7FF ? 0xE000 : c == 0xFFFD ? 0x21 : c + 1;
            if (i == 99) markup += '\t';
        }
        markup += '\n';
    }
    return markup;
}

// Combining marks with the largest boxes, beside wide marks that move the pen.
std::string tall_marks() {
    return repeated("#J#" + repeated("\u0489", 60) + repeated("\u0338", 48) + "\t" + repeated("\u0489", 60) + "\n", 5882);
}

// Combining long solidus overlay: a glyph that does not advance the pen.
constexpr std::string_view mark = "\u0338";

// "k" and the number. Appended: GCC 12 mistakes "k" + std::to_string(n) for an overlapping copy.
std::string key_numbered(std::uint64_t n) {
    std::string key = "k";
    key += std::to_string(n);
    return key;
}

std::string keyed(const std::vector<std::string>& keys, const char* command) {
    std::string text = std::string(R"({"cmd":")") + command + R"(","args":{)";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i) text += ',';
        text += nlohmann::json(keys[i]).dump();
        text += ":0";
    }
    return text + "}}";
}

void table(const std::string& receipt) {
    const std::string bound = receipt_at_the_bound();
    std::printf("== bridge message: read the command, then the payload (median of 5; the most it held at once)\n");
    {
        std::vector<std::string> plain;
        for (int i = 0; i < 100'000; ++i) plain.push_back(key_numbered(static_cast<std::uint64_t>(i)));
        const std::string keys = keyed(plain, "get_app_version");
        const auto colliding = velmora::testing::colliding_keys(100'000);
        // Ordinary keys as long as the colliding ones, for the same bytes per key.
        std::vector<std::string> long_plain;
        for (int i = 0; i < 100'000; ++i) long_plain.push_back(key_numbered(1'000'000'000'000'000 + static_cast<std::uint64_t>(i)));
        const std::string deep16 = R"({"cmd":"x","args":)" + std::string(8u << 20, '[') + std::string(8u << 20, ']') + "}";
        const std::size_t levels = ((4u << 20) - 20) / 2;  // the most the size bound lets through
        const std::string deep4 = R"({"cmd":"x","args":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
        std::string arrays = R"({"cmd":"y","args":[[])" + repeated(",[]", ((4u << 20) - 40) / 3) + "]}";
        const std::string surrogates = R"({"cmd":"print_receipt","args":{"options":{"text":")" + repeated(R"(\ud83d)", 690'000) + R"("}}})";
        const std::string ordinary = print_message(receipt), longest = print_message(bound);
        row("reference: the 60-line receipt's print_receipt", measure([&] { return read_message(ordinary); }, 5));
        row("reference: a receipt at the canvas bound (0.5 MB)", measure([&] { return read_message(longest); }, 5));
        row("1 MB of 100,000 keys", measure([&] { return read_message(keys); }, 5));
        const std::string same_length = keyed(long_plain, "get_app_version"), collide = keyed(colliding, "get_app_version");
        char what[96];
        std::snprintf(what, sizeof what, "%.1f MB of 100,000 ordinary 16-byte keys", static_cast<double>(same_length.size()) / 1e6);
        const Figure plain_figure = measure([&] { return read_message(same_length); }, 5);
        row(what, plain_figure);
        std::snprintf(what, sizeof what, "%.1f MB of 100,000 keys of one std::hash value", static_cast<double>(collide.size()) / 1e6);
        const Figure colliding_figure = measure([&] { return read_message(collide); }, 5);
        row(what, colliding_figure);
        std::printf("    goal: linear whatever the keys; colliding / ordinary = %.2f (before: 12 s natively for the 100,000)\n",
                    colliding_figure.ms / plain_figure.ms);
        row("the same keys under a name no command has", measure([&] { return read_message(keyed(colliding, "x")); }, 5));
        row("4 MB of lone surrogates (690,000 \\ud83d)", measure([&] { return read_message(surrogates); }, 5));
        row("16 MB, 8 M levels deep", measure([&] { return read_message(deep16); }, 5));
        row("4 MB, 2 M levels deep", measure([&] { return read_message(deep4); }, 5));
        row("4 MB of 1.4 M empty arrays", measure([&] { return read_message(arrays); }, 5));
    }
    std::printf("== options reader\n");
    {
        const auto copies = nlohmann::ordered_json::parse(R"({"text":"A","copies":4000000000})");
        row("copies 4,000,000,000", measure([&] {
                auto read = shell::receipt_options_arg(copies);
                return read ? std::string("read") : "refused: " + read.error();
            }, 5));
    }
    std::printf("== receipt: render + pack + ESC/POS job (median of 3; fonts, logo and kept glyphs as the program keeps them)\n");
    std::printf("    goal: under 1000 ms for any receipt inside the bounds, peak memory within 30 MiB\n");
    {
        printer::ReceiptRenderer renderer;
        (void)render_job(renderer, receipt);
        const std::string feeds(64u << 20, '\n');
        const std::string marks = "#BIG#" + repeated(mark, 2u << 20);
        const std::string centred = "#C#" + std::string(4u << 20, 'W');
        const std::string stacked = repeated("#C#x" + repeated(mark, 1000) + "\n", 5882);
        const std::string costly = costliest_glyphs(), glyphs = every_glyph(), tall = tall_marks();
        row("reference: the 60-line receipt", measure([&] { return render_job(renderer, receipt); }, 3));
        row("reference: a receipt at the canvas bound", measure([&] { return render_job(renderer, bound); }, 3));
        row("the costliest glyph, 352,920 of it at new pens (1.1 MB)", measure([&] { return render_job(renderer, costly); }, 3));
        row("every glyph of the fonts, 200 a line (3 MB)", measure([&] { return render_job(renderer, glyphs); }, 3));
        row("marks with the largest boxes (2 MB)", measure([&] { return render_job(renderer, tall); }, 3));
        row("64 M line feeds", measure([&] { return render_job(renderer, feeds); }, 3));
        row("4 MB of combining marks under #BIG#", measure([&] { return render_job(renderer, marks); }, 3));
        row("a 4 MB #C# line", measure([&] { return render_job(renderer, centred); }, 3));
        row("5,882 lines of 1000 combining marks (12 MB)", measure([&] { return render_job(renderer, stacked); }, 3));
    }
    std::printf("== one print call from its message to its last copy (median of 3; the spooler a byte counter)\n");
    std::printf("    goal: peak memory within 30 MiB of the resting; the call's bytes at most 64 MiB, refused before any is sent\n");
    {
        printer::ReceiptRenderer renderer;
        (void)render_job(renderer, receipt);
        const std::string longest_text = long_receipt_at_the_bound();
        const auto call = [](const std::string& markup, int copies) {
            return nlohmann::ordered_json{{"cmd", "print_receipt"}, {"args", {{"options", {{"text", markup}, {"copies", copies}}}}}}.dump();
        };
        const std::string ordinary = call(receipt, 1), at_bound = call(bound, 1), largest = call(bound, 4),
                          too_many = call(bound, 100), longest = call(longest_text, 1);
        row("reference: the 60-line receipt, one copy", measure([&] { return print_call(renderer, ordinary); }, 3));
        row("a receipt at the canvas bound, one copy", measure([&] { return print_call(renderer, at_bound); }, 3));
        char what[96];
        std::snprintf(what, sizeof what, "a %.1f MB message: 5,882 lines of 700 bytes", static_cast<double>(longest.size()) / 1e6);
        row(what, measure([&] { return print_call(renderer, longest); }, 3));
        row("the largest allowed call: 4 copies at the canvas bound", measure([&] { return print_call(renderer, largest); }, 3));
        row("100 copies at the canvas bound (1.4 GB)", measure([&] { return print_call(renderer, too_many); }, 3));
    }
}

// Huge pages are asked for by the long buffers' hint; refusing them for the process shows its worth.
void huge_pages(const std::string& receipt) {
    printer::ReceiptRenderer renderer;
    std::string logos;
    for (int i = 0; i < 1000; ++i) logos += "#LOGO#\n";
    struct Input {
        const char* what;
        std::string markup;
    };
    const std::vector<Input> inputs = {{"the 60-line receipt", receipt},
                                       {"1000 logo lines (150,005 dots)", logos},
                                       {"a receipt at the canvas bound (199,993 dots)", receipt_at_the_bound()}};
    std::printf("== huge pages for long buffers: render + pack + job, median of 15 alternated runs\n");
    for (const Input& input : inputs) {
        (void)render_job(renderer, input.markup);
        std::vector<double> allowed, refused;
        for (int i = 0; i < 15; ++i) {
            for (bool refuse : {false, true}) {
                prctl(PR_SET_THP_DISABLE, refuse ? 1 : 0, 0, 0, 0);
                const auto start = Clock::now();
                (void)render_job(renderer, input.markup);
                (refuse ? refused : allowed).push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        }
        prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
        std::sort(allowed.begin(), allowed.end());
        std::sort(refused.begin(), refused.end());
        const double a = allowed[allowed.size() / 2], r = refused[refused.size() / 2];
        std::printf("  %-46s huge pages %8.2f ms, without %8.2f ms: %.2fx\n", input.what, a, r, r / a);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: edge_probes RECEIPT_60 [--huge-pages]\n", stderr);
        return 2;
    }
    const std::string receipt = read_file(argv[1]);
    if (argc > 2 && std::string(argv[2]) == "--huge-pages") huge_pages(receipt);
    else table(receipt);
    return 0;
}
