// zr5ka-utility: the application's entry point.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "windows/app/CUtilityApp.h"

namespace {

// Answered before the windows start, so it needs no display.
constexpr const char* kHelp =
    "usage: zr5ka-utility [/AutoStart]\n"
    "       zr5ka-utility --help\n"
    "\n"
    "The ZR5KA Utility: the card, its PIN, the signal, the dial-up entries, connections,\n"
    "charges and the history, in a window and in the tray. One copy runs on the machine.\n"
    "\n"
    "  /AutoStart   the start at log-on: starts only when the AutoStart setting is on\n"
    "  --help       print this summary and end\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    // The utility's own switches are read from the command line as given, before Qt takes its own.
    std::vector<std::string> args(argv, argv + argc);
    std::vector<const char*> argp;
    for (const auto& a : args) argp.push_back(a.c_str());

    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // the window goes to the tray
    CUtilityApp app;
    int rc = 0;
    // A quit signal during start-up (the PIN dialog) ended its loops: the main loop is not begun.
    if (app.InitInstance(static_cast<int>(argp.size()), argp.data()) &&
        !app.QuitRequested())
        rc = QApplication::exec();
    const int exitCode = app.ExitInstance();
    return rc != 0 ? rc : exitCode;
}
