// Writes a page message whose argument object holds keys of one std::hash value, for the system
// tests that post it to the real program:  colliding_message COMMAND COUNT
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "colliding_keys.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: colliding_message COMMAND COUNT\n", stderr);
        return 2;
    }
    std::string text = "{\"cmd\":";
    text += nlohmann::json(argv[1]).dump();
    text += ",\"args\":{";
    bool first = true;
    for (const std::string& key : velmora::testing::colliding_keys(std::stoul(argv[2]))) {
        if (!first) text += ',';
        first = false;
        text += nlohmann::json(key).dump();
        text += ":0";
    }
    text += "}}";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
