/*
 * Turns echo off around one read of standard input and then puts the saved terminal settings back;
 * piped input gets no prompt.
 */
#include "HiddenLine.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

bool ReadHiddenLine(const char* prompt, std::string& line) {
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        std::fprintf(stderr, "%s: ", prompt);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    // getline takes off only the LF, so a line ending in CR LF would leave a CR in the secret.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return got;
}
