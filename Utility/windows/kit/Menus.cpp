#include "windows/kit/Menus.h"

namespace {
struct MenuItem {
    int id;  // 0: separator
    const char* text;
};

void AddItems(QMenu* menu, std::initializer_list<MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QString::number(item.id));
        action->setData(item.id);
    }
}
}  // namespace

void BuildMainMenu(QMenuBar* bar) {
    AddItems(bar->addMenu(QStringLiteral("カード")), {{ID_CARD_SIGNAL, "電波状態表示"},
                                                      {ID_CARD_CONNECT, "接続"},
                                                      {ID_CARD_REMOVE, "取り外し"},
                                                      {0, nullptr},
                                                      {ID_CARD_EXIT, "終了"}});
    AddItems(bar->addMenu(QStringLiteral("設定")), {{ID_SET_UTILITY, "ユーティリティ設定"},
                                                    {ID_SET_DIALUP, "ダイヤルアップ設定"},
                                                    {0, nullptr},
                                                    {ID_SET_PIN_LOCK, "PIN有効/無効"},
                                                    {ID_SET_PIN_CHANGE, "PINコード変更"},
                                                    {0, nullptr},
                                                    {ID_SET_DIALUP_STATUS, "ダイヤルアップ状態"},
                                                    {ID_SET_HISTORY, "通信履歴"},
                                                    {ID_SET_TOTALS, "通信集計"}});
    AddItems(bar->addMenu(QStringLiteral("ヘルプ")),
             {{ID_HELP_CARD_INFO, "カード情報"},
              {0, nullptr},
              {ID_HELP_HELP, "ユーティリティ ヘルプ"},
              {ID_HELP_VERSION, "ユーティリティ バージョン"}});
}

void BuildTrayMenu(QMenu* menu) {
    menu->setTitle(QStringLiteral("ICON MENU"));
    AddItems(menu, {{ID_TRAY_SIGNAL, "電波状態表示"},
                    {ID_TRAY_CONNECT, "接続"},
                    {ID_TRAY_REMOVE, "取り外し"},
                    {ID_TRAY_STATUS, "ダイヤルアップ状態"},
                    {0, nullptr},
                    {ID_TRAY_MAIN, "メイン画面"}});
}

QAction* FindMenuCommand(QWidget* owner, int id) {
    return owner->findChild<QAction*>(QString::number(id));
}
