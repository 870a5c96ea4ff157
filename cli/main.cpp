#include <cstdio>
#include <cstring>

#include "CliCommand.h"
#include "HelpText.h"
#include "cardlink/KnownModems.h"

namespace {
// A static inside the function is built on first use, so a registration in another source file can
// run first whatever the initialisation order.
std::vector<CliCommand>& Registry() {
    static std::vector<CliCommand> commands;
    return commands;
}

void PrintHelp() {
    std::fputs(HelpText(Registry()).c_str(), stdout);
}
}  // namespace

CliRegistration::CliRegistration(const CliCommand& command) { Registry().push_back(command); }

const std::vector<CliCommand>& CliCommands() { return Registry(); }

int CliUsageError(const char* name) {
    for (const auto& c : Registry())
        if (std::strcmp(c.name, name) == 0)
            std::fprintf(stderr, "usage: zr5ka-cli %s %s\n", c.name, c.usage);
    return 2;
}

int main(int argc, char** argv) {
    cardlink::RegisterKnownModems();
    if (argc < 2) {
        PrintHelp();
        return 2;
    }
    // Options in front of the command ("--port PATH identity") go to the command with its own.
    int at = 1;
    std::vector<std::string> leading;
    // Options are taken in pairs: "--port PATH identity" moves at from 1 to 3 and leaves identity
    // as the command. A last option without a value stays and is read as the command name.
    while (at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0 &&
           std::strcmp(argv[at], "--help") != 0) {
        leading.push_back(argv[at]);
        leading.push_back(argv[at + 1]);
        at += 2;
    }
    // Reached when pairs used up everything, as with "--port PATH" alone.
    if (at >= argc) {
        PrintHelp();
        return 2;
    }
    const std::string name = argv[at];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp();
        return 0;
    }
    for (const auto& c : Registry()) {
        if (name != c.name) continue;
        CliContext ctx;
        ctx.args = leading;
        ctx.args.insert(ctx.args.end(), argv + at + 1, argv + argc);
        int rc = c.handler(ctx);
        std::fflush(stdout);
        return rc;
    }
    std::fprintf(stderr, "zr5ka-cli: unknown command '%s' (see zr5ka-cli --help)\n", name.c_str());
    return 2;
}
