// Whole jobs of a table of markups, pinned by their length and an FNV-1a digest of their bytes:
// the renderer may get faster, its output may not change.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A long receipt of every kind of line, its words and amounts drawn from a fixed sequence, so the
// same glyphs come at many pen positions: taller than one raster command (65,535 rows), with logos
// among text whose ink reaches into their rows.
std::string assorted(std::size_t lines) {
    const std::vector<std::string> words = {"Osh", "Lag'mon", "Манти", "Сомса", "Shashlik", "Non", "Choy", "Салат",
                                            "Ачичук", "Компот", "Norin", "Qo'y go'shti", "Ўрама", "Ҳисоб", "Jami:",
                                            "WWW", "iiil", "Жж", "Ққ", "Ғғ"};
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    std::string markup;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string& word = words[next(static_cast<std::uint32_t>(words.size()))];
        const std::string amount = std::to_string(next(1000)) + " " + std::to_string(100 + next(900)) + " сум";
        switch (next(12)) {
            case 0: markup += "#C##BIG#" + word + " " + amount; break;
            case 1: markup += "#C#" + word + " " + word; break;
            case 2: markup += "#J##B#" + word + "\t#B#" + amount; break;
            case 3: markup += next(2) ? "================================" : "--------------------------------"; break;
            case 4: markup += i % 7 == 0 ? "#LOGO#" : "#B#" + word + " x" + std::to_string(next(9)); break;
            case 5: markup += "#BIG#" + word; break;
            case 6: markup += std::string(next(4), ' ') + word + " " + amount + " " + word; break;
            default: markup += "#J#" + word + " x" + std::to_string(1 + next(9)) + "\t" + amount; break;
        }
        markup += next(5) == 0 ? "\r\n" : "\n";
    }
    return markup;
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
        {"assorted, two raster commands", assorted(2100), JobKind::receipt, 5660170, 0xb91d7469e216b6c0ull},
        {"assorted kitchen ticket", assorted(300), JobKind::kitchen, 819743, 0xdbae8d4a892881fbull},
        // Costly glyphs (852 outline points each), plain, bold and big, repeated and shifted.
        {"snowmen", repeated("#J#" + repeated("\u2603", 30) + "\t" + repeated("\u2603", 30) + "\n", 40) +
                        repeated("#BIG#" + repeated("\u2603", 30) + "\n", 10) + repeated("#C#.\u2603\u2603\n#C#\u2603\n", 20),
         JobKind::receipt, 229346, 0x51dea160e705f57bull},
        // Glyphs far larger than their line, above and below, against logos and each other.
        {"tall marks", repeated("#BIG#\u0489\u0488\u0489 \u0338\u0338\n#LOGO#\n#C#\u0489\u20dd\u0489\n#J#\u0488\t\u0489\u0489\n", 6) +
                           "#LOGO#\n#LOGO#\n" + repeated("\u0489", 80),
         JobKind::receipt, 138482, 0x227b51cf7fe3a741ull},
        // The same glyphs at pens a whole dot apart and at the same fraction of a dot.
        {"centred repeats", [] {
             std::string m;
             for (int i = 0; i < 60; ++i) m += "#C#" + std::string(static_cast<std::size_t>(i % 17), 'i') + "Жwa\n";
             for (int i = 0; i < 60; ++i) m += "#J##B#" + std::to_string(i) + "\t" + std::string(static_cast<std::size_t>(i % 9), '1') + " сум\n";
             return m;
         }(), JobKind::receipt, 294146, 0x4c673e4fbe4ae230ull},
        // Each line begins with a different first glyph: ink shifted back by its side bearing, pens
        // below zero.
        {"first glyphs", [] {
             std::string m;
             for (const char* first : {"H", "j", "\u0301a", "W", "1", "\u0416", "(", "\u4e2d", "_", "\u0489x", "\u2603"})
                 m += std::string(first) + "ello\n#BIG#" + first + "\n#J#" + first + "\t" + first + "\n";
             return m;
         }(), JobKind::kitchen, 90671, 0x5c9171d53e9fb8a0ull},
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

// Short receipts of random pieces (tags, tabs, marks, costly and unmapped glyphs, logos, rules),
// rendered in turn by one renderer: their jobs together are pinned by one digest.
TEST(JobBytes, RandomReceiptsStayWhatTheyWere) {
    const std::vector<std::string> pieces = {"#C#", "#J#", "#B#", "#BIG#", "\t", "\n", "\r\n", " ", "  ", "A", "W", "i",
                                             "j", "1", "0", ".", ":", "Ж", "ш", "Қ", "ў", "\u0301", "\u0306", "\u0338",
                                             "\u0489", "\u2603", "\u4e2d", "\U0001F600", "===========", "-----------",
                                             "#LOGO#\n", "Osh", "сум", "Jami:"};
    std::uint32_t state = 2024;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    ReceiptRenderer renderer;
    std::uint64_t digest = 0;
    std::size_t total = 0;
    for (int receipt = 0; receipt < 300; ++receipt) {
        std::string markup;
        for (std::uint32_t n = 1 + next(120); n > 0; --n) markup += pieces[next(static_cast<std::uint32_t>(pieces.size()))];
        const Result<Bytes> bytes = build_markup_job(renderer, markup, receipt % 2 ? JobKind::kitchen : JobKind::receipt);
        ASSERT_TRUE(bytes.ok()) << receipt;
        digest = digest * 31 + fnv1a(*bytes);
        total += bytes->size();
    }
    EXPECT_EQ(total, 5868294u);
    EXPECT_EQ(digest, 13186378130539160586ull);
}

}  // namespace
}  // namespace velmora::printer
