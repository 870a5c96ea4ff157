#include "windows/kit/Menus.h"

#include "windows/kit/ResText.h"

namespace {
struct MenuItem {
    int id;  // 0: separator
    const char* name;  // the action's objectName
    const char* text;
    int textId = 0;  // an item of the program's own: its text from the string table
};

void AddItems(QMenu* menu, std::initializer_list<MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.textId ? ResText(item.textId)
                                                      : QString::fromUtf8(item.text));
        action->setObjectName(QString::fromUtf8(item.name));
        action->setData(item.id);
    }
}
}  // namespace

void BuildMainMenu(QMenuBar* bar) {
    AddItems(bar->addMenu(QStringLiteral("カード")),
             {{ID_CARD_SIGNAL, "cardSignalCommand", "電波状態表示"},
              {ID_CARD_ENTER_CODE, "cardEnterCodeCommand", nullptr, IDS_CARD_ENTER_CODE_MENU},
              {ID_CARD_CONNECT, "cardConnectCommand", "接続"},
              {ID_CARD_REMOVE, "cardRemoveCommand", "取り外し"},
              {0, nullptr, nullptr},
              {ID_CARD_EXIT, "cardExitCommand", "終了"}});
    AddItems(bar->addMenu(QStringLiteral("設定")),
             {{ID_SET_UTILITY, "utilitySettingsCommand", "ユーティリティ設定"},
              {ID_SET_DIALUP, "dialupSettingsCommand", "ダイヤルアップ設定"},
              {0, nullptr, nullptr},
              {ID_SET_PIN_LOCK, "pinLockCommand", "PIN有効/無効"},
              {ID_SET_PIN_CHANGE, "pinChangeCommand", "PINコード変更"},
              {0, nullptr, nullptr},
              {ID_SET_DIALUP_STATUS, "dialupStatusCommand", "ダイヤルアップ状態"},
              {ID_SET_HISTORY, "historyCommand", "通信履歴"},
              {ID_SET_TOTALS, "totalsCommand", "通信集計"}});
    AddItems(bar->addMenu(QStringLiteral("ヘルプ")),
             {{ID_HELP_CARD_INFO, "cardInfoCommand", "カード情報"},
              {0, nullptr, nullptr},
              {ID_HELP_HELP, "helpCommand", "ユーティリティ ヘルプ"},
              {ID_HELP_VERSION, "versionCommand", "ユーティリティ バージョン"}});
}

void BuildTrayMenu(QMenu* menu) {
    menu->setTitle(QStringLiteral("ICON MENU"));
    AddItems(menu, {{ID_TRAY_SIGNAL, "traySignalCommand", "電波状態表示"},
                    {ID_TRAY_CONNECT, "trayConnectCommand", "接続"},
                    {ID_TRAY_REMOVE, "trayRemoveCommand", "取り外し"},
                    {ID_TRAY_STATUS, "trayStatusCommand", "ダイヤルアップ状態"},
                    {0, nullptr, nullptr},
                    {ID_TRAY_MAIN, "trayMainCommand", "メイン画面"}});
}

QAction* FindMenuCommand(const QObject* owner, int id) {
    for (QAction* action : owner->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->data().toInt() == id) return action;
    }
    return nullptr;
}
