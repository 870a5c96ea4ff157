#pragma once
// The commands of zr5ka-cli. Each file cli/Cmd*.cpp registers its commands with a static
// CliRegistration; main() finds them by name. Output is "key=value" lines on standard output.
#include <string>
#include <vector>

struct CliContext {
    std::vector<std::string> args;  // the command's own arguments, without the command name
};

// Exit status: 0 success, 1 the operation failed, 2 a usage error.
using CliHandler = int (*)(CliContext& ctx);

// The headings of --help, in their order there.
enum class CliGroup {
    Card,         // the card and its detection
    Entries,      // the dial-up entries
    Connections,  // dialling and the connections
    Usage,        // the history and the charges
    Utility,      // the utility itself: its settings, data folder, texts and window
    Unsorted,     // a command nobody gave a group: a test fails on it
};

struct CliCommand {
    const char* name;
    const char* usage;  // one line for --help, after the name
    CliHandler handler;
    int order;          // position within its group in --help
    CliGroup group = CliGroup::Unsorted;
};

class CliRegistration {
public:
    explicit CliRegistration(const CliCommand& command);
};

const std::vector<CliCommand>& CliCommands();

// Prints "usage: zr5ka-cli NAME USAGE" to standard error and returns 2.
int CliUsageError(const char* name);
