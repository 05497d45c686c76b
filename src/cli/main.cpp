// moonrig-cli: the Moonrig engine from the command line.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace moonrig::cli {
std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace moonrig::cli

using namespace moonrig::cli;

static void usage(FILE* to) {
    std::fprintf(to, "usage: moonrig-cli COMMAND [options]   (moonrig-cli COMMAND --help for its options)\n\ncommands:\n");
    auto cmds = registry();
    std::sort(cmds.begin(), cmds.end(), [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const auto& c : cmds) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        usage(stdout);
        return 0;
    }
    for (const auto& c : registry()) {
        if (name == c.name) {
            std::vector<std::string> args(argv + 2, argv + argc);
            try {
                return c.run(args);
            } catch (const UsageError& e) {
                std::fprintf(stderr, "moonrig-cli %s: %s\n", c.name, e.message.c_str());
                return 2;
            }
        }
    }
    std::fprintf(stderr, "moonrig-cli: unknown command '%s'\n", name.c_str());
    usage(stderr);
    return 2;
}
