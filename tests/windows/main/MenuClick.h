#pragma once
// Chooses a command of a window's menu bar as a user does, with real pointer clicks on an X
// server of the test's own: the submenu's title, then the item. Returns once the window has
// handled the command (its modal dialogs, answered by the test's ModalScript, included).
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <string>

#include "XTestSupport.h"
#include "windows/kit/Menus.h"

namespace xtest {

inline QRect GlobalRect(const QWidget* w, const QRect& local) {
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}
inline QRect GlobalRect(const QWidget* w) {
    return GlobalRect(w, w->rect());
}

// The submenu of the bar that holds the command, or nullptr.
inline QMenu* MenuHolding(QMenuBar* bar, QAction* item) {
    for (QAction* title : bar->actions())
        if (QMenu* m = title->menu(); m && m->actions().contains(item)) return m;
    return nullptr;
}

// False (with the reason in *why) when the item could not be reached or was not handled.
inline bool ChooseMenuCommand(QMenuBar* bar, int id, std::string* why = nullptr) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    QAction* item = FindMenuCommand(bar, id);
    if (!item) return fail("no such item");
    QMenu* menu = MenuHolding(bar, item);
    if (!menu) return fail("the item is in no submenu of the bar");
    if (!WaitFor([bar] { return bar->isVisible() && !bar->window()->isMinimized(); }))
        return fail("the menu bar is not shown");
    // A loaded machine may lose the first click on the title: try again, as a user would.
    for (int attempt = 0; attempt < 3 && !menu->isVisible(); ++attempt) {
        if (!ClickAt(GlobalRect(bar, bar->actionGeometry(menu->menuAction())), 1))
            return fail("xdotool failed");
        WaitFor([menu] { return menu->isVisible(); }, 5000);
    }
    if (!menu->isVisible()) return fail("the submenu did not open");
    bool handled = false;
    // Connected after the window's own handler, so it runs once the command is done.
    const auto c = QObject::connect(bar, &QMenuBar::triggered,
                                    [&](QAction* a) { handled = handled || a == item; });
    const bool clicked = ClickAt(GlobalRect(menu, menu->actionGeometry(item)), 1);
    const bool done = clicked && WaitFor([&] { return handled; });
    QObject::disconnect(c);
    if (!done) return fail(clicked ? "the command was not handled" : "xdotool failed");
    return true;
}

// A visible top-level window other than the given one: a dialog left behind.
inline QWidget* OtherVisibleWindow(const QWidget* mainWindow) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainWindow && w->isVisible() && w->isWindow() &&
            !qobject_cast<QMenu*>(w))
            return w;
    return nullptr;
}

}  // namespace xtest
