// zr5ka-cli strings [ID...]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CliCommand.h"
#include "res/StringTable.h"

namespace {

// One "id=text" line; line breaks and backslashes are written as \n, \r and \\.
void PrintString(int id, std::string_view text) {
    std::string line;
    // The backslash is doubled too, so a real line break, written \n, stays distinct from a
    // backslash followed by the letter n, written \\n.
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\\')
            line += "\\\\";
        else
            line += c;
    }
    std::printf("%d=%s\n", id, line.c_str());
}

int Strings(CliContext& ctx) {
    if (ctx.args.empty()) {
        for (const auto& row : StringTableRows()) PrintString(row.id, row.text);
        return 0;
    }
    int rc = 0;
    // An unknown id is reported and skipped, and the rest still print; the status is then 1.
    for (const std::string& arg : ctx.args) {
        char* end = nullptr;
        const long id = std::strtol(arg.c_str(), &end, 10);
        // strtol stops at the first character it can't use, so "12x" leaves end at the x. Empty
        // text leaves *end at zero as well and needs its own test.
        if (arg.empty() || *end) return CliUsageError("strings");
        if (!HasResString(static_cast<int>(id))) {
            std::fprintf(stderr, "no string %s\n", arg.c_str());
            rc = 1;
            continue;
        }
        PrintString(static_cast<int>(id), LoadResString(static_cast<int>(id)));
    }
    return rc;
}

const CliRegistration kStrings({"strings",
                                "[ID...]  print the string table, or the ids given (ID=text)",
                                Strings, 90, CliGroup::Utility});

}  // namespace
