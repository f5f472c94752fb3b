// Runs one update flow in-process for the update lab, with the test settings taken from the
// environment (VELMORA_TEST_UPDATE_*), and prints the command's answer after the flow's own lines:
//   velmora_update_lab startup|check|install|install-twice|install-in-turn
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "update/update_flows.hpp"

using velmora::update::UpdateEnvironment;
using velmora::update::UpdateFlows;

namespace {

void answer(const std::string& text) {
    std::string line = "=> " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: velmora_update_lab startup|check|install|install-twice|install-in-turn\n", stderr);
        return 2;
    }
    std::string flow = argv[1];
    UpdateEnvironment environment;
    environment.settings.windows_install_mode = "passive";
    environment.current_version = "1.2.2";
    environment.program_file = "/proc/self/exe";  // replaced by VELMORA_TEST_UPDATE_PROGRAM
    environment.arguments.assign(argv, argv + argc);
    UpdateFlows flows(std::move(environment));

    if (flow == "startup") {
        flows.startup_update_check();
    } else if (flow == "check") {
        auto info = flows.check_for_updates();
        answer(info ? "resolved " + info->dump() : "rejected " + info.error());
    } else if (flow == "install") {
        answer("rejected " + flows.install_update());
    } else if (flow == "install-twice") {
        std::vector<std::thread> calls;
        for (int i = 0; i < 2; ++i) calls.emplace_back([&] { answer("rejected " + flows.install_update()); });
        for (auto& call : calls) call.join();
    } else if (flow == "install-in-turn") {
        // The second asks once the first has failed: it finds the install slot free again.
        for (int i = 0; i < 2; ++i) answer("rejected " + flows.install_update());
    } else {
        std::fputs(("unknown flow " + flow + "\n").c_str(), stderr);
        return 2;
    }
    return 0;
}
