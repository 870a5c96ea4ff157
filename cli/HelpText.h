#pragma once
// The text of zr5ka-cli --help: the commands under their groups' headings, each group in its
// commands' order.
#include <string>
#include <vector>

#include "CliCommand.h"

// The heading of a group, as --help prints it (without the colon).
const char* CliGroupHeading(CliGroup group);

std::string HelpText(std::vector<CliCommand> commands);
