#pragma once
// Runs zr5ka-cli as a user does, beside a virtual card of the test.
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "CardSimProcess.h"

struct CliRun {
    std::string out;
    int status = -1;
};

// Runs zr5ka-cli with the words given and input on its standard input, in a data folder of the
// test's own.
inline CliRun RunCli(const CardSimProcess& card, const std::string& words,
                     const std::string& input = "") {
    const std::string inFile = card.dir() + "/stdin";
    std::ofstream(inFile) << input;
    // The device folder of its own: discovery must not see other tests' virtual cards.
    const std::string cmd = "ZR5KA_COMMON_APPDATA='" + card.dir() + "' ZR5KA_DEVICE_DIR='" +
                            card.dir() + "/devices' '" ZR5KA_BINARY_DIR "/zr5ka-cli' " + words +
                            " <'" + inFile + "' 2>/dev/null";
    CliRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) run.out += buf;
    const int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string LastLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
}
