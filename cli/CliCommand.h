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

struct CliCommand {
    const char* name;
    const char* usage;  // one line for --help, after the name
    CliHandler handler;
    int order;          // position in --help
};

class CliRegistration {
public:
    explicit CliRegistration(const CliCommand& command);
};

const std::vector<CliCommand>& CliCommands();

// Prints "usage: zr5ka-cli NAME USAGE" to standard error and returns 2.
int CliUsageError(const char* name);
