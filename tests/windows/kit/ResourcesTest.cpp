#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "windows/kit/Menus.h"
#include "windows/kit/ResImages.h"

TEST(Resources, EveryBitmapIsThere) {
    for (int id = 147; id <= 160; ++id) {
        const QPixmap p = ResBitmap(id);
        EXPECT_FALSE(p.isNull()) << "bitmap " << id;
        EXPECT_EQ(p.width(), p.height()) << "bitmap " << id;
    }
    for (int id : {220, 221}) EXPECT_FALSE(ResBitmap(id).isNull()) << "bitmap " << id;
    EXPECT_EQ(ResBitmap(222).size(), QSize(32, 20));
    EXPECT_TRUE(ResBitmap(999).isNull());
}

TEST(Resources, EveryIconHasItsTraySize) {
    std::vector<int> ids = {IDR_MAINFRAME};
    for (int id = 133; id <= 146; ++id) ids.push_back(id);
    for (int id : ids) {
        const QIcon icon = ResIcon(id);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16))) << "icon " << id;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32))) << "icon " << id;
    }
    EXPECT_TRUE(ResIcon(999).isNull());
}

TEST(Resources, StatePicturesDifferFromEachOther) {
    // Each state and signal level must be told apart at a glance, in the tray too.
    std::vector<QImage> images;
    for (int id = 133; id <= 146; ++id) images.push_back(ResIcon(id).pixmap(16, 16).toImage());
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << "icons " << 133 + a << " and " << 133 + b;
}

TEST(Resources, MainMenuHoldsEveryCommand) {
    QMenuBar bar;
    BuildMainMenu(&bar);
    ASSERT_EQ(bar.actions().size(), 3);
    EXPECT_EQ(bar.actions()[0]->text(), "カード");
    EXPECT_EQ(bar.actions()[1]->text(), "設定");
    EXPECT_EQ(bar.actions()[2]->text(), "ヘルプ");
    const std::pair<int, const char*> items[] = {
        {ID_CARD_SIGNAL, "電波状態表示"},
        {ID_CARD_CONNECT, "接続"},
        {ID_CARD_REMOVE, "取り外し"},
        {ID_CARD_EXIT, "終了"},
        {ID_SET_UTILITY, "ユーティリティ設定"},
        {ID_SET_DIALUP, "ダイヤルアップ設定"},
        {ID_SET_PIN_LOCK, "PIN有効/無効"},
        {ID_SET_PIN_CHANGE, "PINコード変更"},
        {ID_SET_DIALUP_STATUS, "ダイヤルアップ状態"},
        {ID_SET_HISTORY, "通信履歴"},
        {ID_SET_TOTALS, "通信集計"},
        {ID_HELP_CARD_INFO, "カード情報"},
        {ID_HELP_HELP, "ユーティリティ ヘルプ"},
        {ID_HELP_VERSION, "ユーティリティ バージョン"},
    };
    for (const auto& [id, text] : items) {
        QAction* a = FindMenuCommand(&bar, id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->text(), QString::fromUtf8(text));
        EXPECT_EQ(a->data().toInt(), id);
        EXPECT_TRUE(a->isEnabled());
    }
    // Separators after 32787, 32791, 32793 and 32797.
    for (int id : {ID_CARD_REMOVE, ID_SET_DIALUP, ID_SET_PIN_CHANGE, ID_HELP_CARD_INFO}) {
        QAction* a = FindMenuCommand(&bar, id);
        const auto siblings = a->associatedObjects();
        ASSERT_FALSE(siblings.isEmpty());
        auto* menu = qobject_cast<QMenu*>(siblings.front());
        ASSERT_NE(menu, nullptr);
        const auto actions = menu->actions();
        const auto at = actions.indexOf(a);
        ASSERT_LT(at + 1, actions.size()) << id;
        EXPECT_TRUE(actions[at + 1]->isSeparator()) << id;
    }
}

TEST(Resources, TrayMenuInOrder) {
    QMenu menu;
    BuildTrayMenu(&menu);
    QStringList seen;
    for (QAction* a : menu.actions())
        seen << (a->isSeparator() ? "-" : QString::number(a->data().toInt()));
    EXPECT_EQ(seen, (QStringList{"32805", "32806", "32807", "32808", "-", "32809"}));
    EXPECT_EQ(FindMenuCommand(&menu, ID_TRAY_MAIN)->text(), "メイン画面");
}
