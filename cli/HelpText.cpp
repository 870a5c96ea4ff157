#include "HelpText.h"

#include <algorithm>

namespace {

constexpr CliGroup kGroupsInOrder[] = {CliGroup::Card,  CliGroup::Entries, CliGroup::Connections,
                                       CliGroup::Usage, CliGroup::Utility, CliGroup::Unsorted};

}  // namespace

const char* CliGroupHeading(CliGroup group) {
    switch (group) {
        case CliGroup::Card:
            return "the card";
        case CliGroup::Entries:
            return "dial-up entries";
        case CliGroup::Connections:
            return "connections";
        case CliGroup::Usage:
            return "history and charges";
        case CliGroup::Utility:
            return "the utility and its data";
        case CliGroup::Unsorted:
            break;
    }
    return "other commands";
}

std::string HelpText(std::vector<CliCommand> commands) {
    std::stable_sort(commands.begin(), commands.end(),
                     [](const CliCommand& a, const CliCommand& b) { return a.order < b.order; });
    std::string text = "usage: zr5ka-cli COMMAND [ARGS...]\n";
    for (CliGroup group : kGroupsInOrder) {
        bool headed = false;
        for (const CliCommand& c : commands) {
            if (c.group != group) continue;
            if (!headed) text += std::string("\n") + CliGroupHeading(group) + ":\n";
            headed = true;
            text += std::string("  ") + c.name + " " + c.usage + "\n";
        }
    }
    text +=
        "\nThe data folder is <common>/Quillon Works/ZR5KA Utility/, where <common> is\n"
        "$ZR5KA_COMMON_APPDATA when set, else /var/lib.\n";
    return text;
}
