#pragma once
// The dialogs zr5ka-show-dialog can open; each file Show*.cpp registers its own.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ShowContext {
    std::vector<std::string> options;  // the arguments after NAME, for the dialog to read
};

struct ShownDialog {
    const char* name;
    const char* what;
    std::function<std::unique_ptr<QDialog>(ShowContext&)> create;
    // How to run it interactively (nullptr: exec) and what to print afterwards.
    std::function<int(ShowContext&, QDialog&)> run;
};

std::vector<ShownDialog>& ShownDialogs();

struct ShownDialogRegistration {
    explicit ShownDialogRegistration(ShownDialog d) { ShownDialogs().push_back(std::move(d)); }
};
