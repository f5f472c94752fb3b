// edge_probes: time and peak memory of each input made to exhaust a print call where it enters —
// the bridge message, the options reader, the renderer — printed beside the ordinary inputs of the
// same step (a 60-line receipt, a receipt at the canvas bound) measured in the same run.
//   edge_probes RECEIPT_60   the table
//   edge_probes RECEIPT_60 --huge-pages   render + pack + job of long receipts with huge pages
//                                          allowed and refused, alternately
#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/bridge_message.hpp"
#include "printer/escpos/escpos_job.hpp"
#include "printer/escpos/mono_raster.hpp"
#include "printer/rendering/receipt_renderer.hpp"
#include "printer/rendering/text_drawing.hpp"
#include "shell/receipt_options_reader.hpp"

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

long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

struct Figure {
    double ms;
    long peak_kib;  // above the memory resting before the step
    std::string outcome;
};

// The median time of `runs`, and the peak memory of one run, with the input built beforehand.
Figure measure(const std::function<std::string()>& step, int runs) {
    std::vector<double> ms;
    std::string outcome;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = status_kib("VmRSS:");
        const auto start = Clock::now();
        outcome = step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        peak = std::max(peak, status_kib("VmHWM:") - before);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], peak, outcome};
}

void row(const char* what, const Figure& f) {
    std::printf("  %-52s %9.2f ms %9.1f MiB  %s\n", what, f.ms, static_cast<double>(f.peak_kib) / 1024.0, f.outcome.c_str());
}

// The bridge's two steps as a page call meets them: the command alone, then its payload.
std::string read_message(const std::string& text) {
    auto command = platform::read_bridge_command(text);
    if (!command) return "refused: " + command.error();
    const auto payload = platform::read_bridge_payload(text, platform::random_payload_hash_key());
    const auto* args = std::get_if<nlohmann::ordered_json>(&payload);
    return "read, " + std::to_string(args ? args->size() : 0) + " argument entries";
}

std::string render_job(printer::ReceiptRenderer& renderer, const std::string& markup) {
    auto canvas = renderer.render(markup);
    if (!canvas) return "refused: " + canvas.error();
    const auto job = printer::build_print_job(printer::pack_raster(*canvas, printer::print_threshold),
                                              printer::JobKind::receipt);
    return "printed, " + std::to_string(canvas->height) + " dots, job " + std::to_string(job.size() / 1024) + " KiB";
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

// Combining long solidus overlay: a glyph that does not advance the pen.
constexpr std::string_view mark = "\u0338";

void table(const std::string& receipt) {
    const std::string bound = receipt_at_the_bound();
    std::printf("== bridge message: read the command, then the payload (median of 5; peak memory above resting)\n");
    {
        std::string keys = R"({"cmd":"x","args":{)";
        for (int i = 0; i < 100'000; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
        keys += "}}";
        const std::string deep16 = R"({"cmd":"x","args":)" + std::string(8u << 20, '[') + std::string(8u << 20, ']') + "}";
        const std::size_t levels = ((4u << 20) - 20) / 2;  // the most the size bound lets through
        const std::string deep4 = R"({"cmd":"x","args":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
        std::string arrays = R"({"cmd":"x","args":[[])" + repeated(",[]", ((4u << 20) - 40) / 3) + "]}";
        const std::string ordinary = print_message(receipt), longest = print_message(bound);
        row("reference: the 60-line receipt's print_receipt", measure([&] { return read_message(ordinary); }, 5));
        row("reference: a receipt at the canvas bound (0.5 MB)", measure([&] { return read_message(longest); }, 5));
        row("1 MB of 100,000 keys", measure([&] { return read_message(keys); }, 5));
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
    std::printf("== receipt: render + pack + ESC/POS job (median of 3; fonts and logo kept, as the program keeps them)\n");
    {
        printer::ReceiptRenderer renderer;
        (void)render_job(renderer, receipt);
        const std::string feeds(64u << 20, '\n');
        const std::string marks = "#BIG#" + repeated(mark, 8u << 20);
        const std::string centred = "#C#" + std::string(16u << 20, 'W');
        const std::string stacked = repeated("#C#x" + repeated(mark, 1000) + "\n", 5882);
        row("reference: the 60-line receipt", measure([&] { return render_job(renderer, receipt); }, 3));
        row("reference: a receipt at the canvas bound", measure([&] { return render_job(renderer, bound); }, 3));
        row("64 M line feeds", measure([&] { return render_job(renderer, feeds); }, 3));
        row("16 MB of combining marks under #BIG#", measure([&] { return render_job(renderer, marks); }, 3));
        row("a 16 MB #C# line", measure([&] { return render_job(renderer, centred); }, 3));
        row("5,882 lines of 1000 combining marks (12 MB)", measure([&] { return render_job(renderer, stacked); }, 3));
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
