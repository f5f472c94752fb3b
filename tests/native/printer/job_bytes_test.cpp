// Whole jobs of a table of markups, pinned by their length and an FNV-1a digest of their bytes:
// the renderer may get faster, its output may not change.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "printer/print_job.hpp"

namespace velmora::printer {
namespace {

std::uint64_t fnv1a(const Bytes& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
    return hash;
}

std::string file_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Latin, Cyrillic, Uzbek letters, combining marks (ink left of their pen), an unmapped character.
std::string wide(std::size_t repeats) {
    std::string s;
    for (std::size_t i = 0; i < repeats; ++i) s += "Wш\u0306Ж\u4e2d \u0301aé\u049a\u02bb";
    return s;
}

struct Job {
    const char* name;
    std::string markup;
    JobKind kind;
    std::size_t size;
    std::uint64_t digest;
};

TEST(JobBytes, StayWhatTheyWere) {
    const std::vector<Job> jobs = {
        {"empty", "", JobKind::receipt, 386, 0x1a04b4e1fff94b23ull},
        {"60-line receipt", file_text(VELMORA_RECEIPT_60), JobKind::receipt, 157346, 0x7e7f5e663b248e40ull},
        {"logos", "#LOGO#\n#C#Velmora\n#LOGO#\n#B##LOGO#\n", JobKind::receipt, 35234, 0xd56eb5f1adc566a8ull},
        {"wide text", wide(300), JobKind::receipt, 2834, 0x71f80eafcc0679bfull},
        {"wide centred big", "#C##BIG#" + wide(300), JobKind::receipt, 3698, 0x4cdc0ae26370cc6full},
        {"wide columns", "#J#" + wide(200) + "\t" + wide(200), JobKind::receipt, 2834, 0xeecc2f55da109af1ull},
        {"wide right column", "#J##B#Jami:\t" + wide(100), JobKind::kitchen, 2831, 0xf6fbd092ff0ecc39ull},
        // Pens just past the right edge, with marks whose ink reaches back onto the paper.
        {"edge", std::string(24, 'W') + "i\u0301\n" + std::string(24, 'W') + "ii\u0306\u0301\n" + std::string(25, 'W') + "\u0306",
         JobKind::kitchen, 7727, 0x98cb62bfae1f14a2ull},
        {"separators", "===========\n-----------\n=-=-=-=-=-=-\n", JobKind::kitchen, 7727, 0xc1b0262088d99d45ull},
        {"kitchen ticket", "#C##BIG#Stol 4\n#J#Osh\t2\n#J##B#Lag'mon\t1\n===========\n", JobKind::kitchen, 11039, 0xbbb0866c2b6166f0ull},
    };
    // One renderer for the whole table, as the program keeps one: what it holds is reused.
    ReceiptRenderer renderer;
    for (const Job& job : jobs) {
        const Result<Bytes> bytes = build_markup_job(renderer, job.markup, job.kind);
        ASSERT_TRUE(bytes.ok()) << job.name;
        EXPECT_EQ(bytes->size(), job.size) << job.name;
        EXPECT_EQ(fnv1a(*bytes), job.digest) << job.name;
    }
}

}  // namespace
}  // namespace velmora::printer
