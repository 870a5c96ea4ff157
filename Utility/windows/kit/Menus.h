#pragma once
// The menus: the main window's menu 161 and the tray menu 169. Every item is a QAction named for
// what it does ("trayMainCommand") whose data is its command id, so callers and tests find items
// by id with FindMenuCommand.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

enum MenuCommand : int {
    // Menu 161, "カード"
    ID_CARD_SIGNAL = 32785,
    // The PIN or PUK dialog again while the USIM waits for its code (the program's own item).
    ID_CARD_ENTER_CODE = 32786,
    ID_CARD_REMOVE = 32787,
    ID_CARD_CONNECT = 32788,
    ID_CARD_EXIT = 32789,
    // Menu 161, "設定"
    ID_SET_UTILITY = 32790,
    ID_SET_DIALUP = 32791,
    ID_SET_PIN_LOCK = 32792,
    ID_SET_PIN_CHANGE = 32793,
    ID_SET_DIALUP_STATUS = 32794,
    ID_SET_HISTORY = 32795,
    ID_SET_TOTALS = 32796,
    // Menu 161, "ヘルプ"
    ID_HELP_CARD_INFO = 32797,
    ID_HELP_VERSION = 32801,
    ID_HELP_HELP = 32802,
    // Menu 169, "ICON MENU"
    ID_TRAY_SIGNAL = 32805,
    ID_TRAY_CONNECT = 32806,
    ID_TRAY_REMOVE = 32807,
    ID_TRAY_STATUS = 32808,
    ID_TRAY_MAIN = 32809,
};

// Fills a menu bar with menu 161 (three submenus, separators as in the resource).
void BuildMainMenu(QMenuBar* bar);
// Fills a menu with submenu 0 of menu 169.
void BuildTrayMenu(QMenu* menu);
// The action of a command id below owner (menu bar, menu or window), or nullptr.
QAction* FindMenuCommand(const QObject* owner, int id);
