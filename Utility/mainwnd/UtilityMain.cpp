// zr5ka-utility: the application's entry point.
#include <QApplication>
#include <string>
#include <vector>

#include "app/CUtilityApp.h"
#include "mainwnd/QuitSignals.h"

int main(int argc, char** argv) {
    // The utility's own switches are read from the command line as given, before Qt takes its own.
    std::vector<std::string> args(argv, argv + argc);
    std::vector<const char*> argp;
    for (const auto& a : args) argp.push_back(a.c_str());

    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // the window goes to the tray
    QuitSignals quitSignals;
    CUtilityApp app;
    int rc = 0;
    if (app.InitInstance(static_cast<int>(argp.size()), argp.data()) && !quitSignals.Requested())
        rc = QApplication::exec();
    const int exitCode = app.ExitInstance();
    return rc != 0 ? rc : exitCode;
}
