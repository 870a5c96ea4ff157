#pragma once
// Secrets (codes, passwords) come one a line on standard input, never on the command line where
// every user of the machine could read them.
#include <string>

// One line of standard input without its line ending. On a terminal the line is asked for on
// standard error and typed without echo, as passwd does, so that it never shows on the screen.
// False at the end of the input.
bool ReadHiddenLine(const char* prompt, std::string& line);
