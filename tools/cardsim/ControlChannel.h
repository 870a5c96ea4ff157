#pragma once
// The control channel of the virtual card: a Unix stream socket at LINK.ctl taking one text
// command a line and answering one line ("OK ..." or "ERROR ...").
#include <string>

namespace cardsim {

std::string ControlSocketPath(const std::string& linkPath);

// Listens at path (a stale socket there is replaced); the listening fd, or -1 with error set.
int ListenControl(const std::string& path, std::string& error);

// zr5ka-cardsim --control LINK COMMAND: sends one line, prints the reply. 0 when it began with
// "OK", 1 for another reply, 2 when the card could not be reached.
int RunControlClient(const std::string& linkPath, const std::string& command);

}  // namespace cardsim
