#include "windows/rules/StatusTip.h"

#include <gtest/gtest.h>

#include "common/TextCut.h"

TEST(CutUtf8, NeverSplitsACharacter) {
    const std::string kana = "あいう";  // three bytes each
    const std::pair<std::size_t, const char*> cases[] = {
        {9, "あいう"}, {8, "あい"}, {7, "あい"}, {6, "あい"}, {5, "あ"}, {2, ""}, {0, ""},
    };
    for (auto [max, expected] : cases) EXPECT_EQ(CutUtf8(kana, max), expected) << max;
    EXPECT_EQ(CutUtf8("abc", 2), "ab");
}

TEST(StatusTip, FourLinesCutAt127Bytes) {
    const std::string product = "VOLANTE ZR5KA ユーティリティ";
    std::string tip = BuildConnectionTip(product, "apn.example", "01:02:03", "12 kBytes");
    EXPECT_EQ(tip, product + "\n通信中: apn.example\n接続時間: 01:02:03\nデータ量: 12 kBytes");
    const std::string longName(100, 'a');
    tip = BuildConnectionTip(product, longName, "100:00:00", "1,234 kBytes");
    EXPECT_EQ(tip.size(), kTrayTipBytes);
    EXPECT_EQ(tip.substr(0, product.size() + 1), product + "\n");
    // A name of multibyte characters is cut before the character that would not fit.
    tip =
        BuildConnectionTip(product, std::string(60, 'x') + "接続接続接続", "00:00:01", "0 kBytes");
    EXPECT_LE(tip.size(), kTrayTipBytes);
    EXPECT_EQ(CutUtf8(tip, tip.size()), tip);
    EXPECT_NE(static_cast<unsigned char>(tip.back()) & 0xC0, 0xC0);
}

TEST(StatusTip, TheForecastLineOnlyWhereItFits) {
    const std::string product = "ZR5KA";
    EXPECT_EQ(BuildConnectionTip(product, "apn.example", "01:02:03", "12 kBytes",
                                 {"予測 14.8 MB / 1日 113 KB", "予測 14.8 MB"}),
              product +
                  "\n通信中: apn.example\n接続時間: 01:02:03\nデータ量: 12 kBytes\n予測 14.8 MB / "
                  "1日 113 KB");
    // No line: the tip as before.
    EXPECT_EQ(BuildConnectionTip(product, "apn.example", "01:02:03", "12 kBytes", {""}),
              BuildConnectionTip(product, "apn.example", "01:02:03", "12 kBytes"));
    // A longer name leaves room for the short line only (106 bytes before it, 121 with it).
    const std::string name(45, 'a');
    EXPECT_EQ(BuildConnectionTip(product, name, "01:02:03", "12 kBytes",
                                 {"予測 14.8 MB / 1日 113 KB", "予測 14.8 MB"}),
              BuildConnectionTip(product, name, "01:02:03", "12 kBytes") + "\n予測 14.8 MB");
    // A long name leaves no room: the connection's lines stay whole, the forecast goes.
    const std::string longName(80, 'a');
    EXPECT_EQ(BuildConnectionTip(product, longName, "01:02:03", "12 kBytes", {"予測 14.8 MB"}),
              BuildConnectionTip(product, longName, "01:02:03", "12 kBytes"));
}
