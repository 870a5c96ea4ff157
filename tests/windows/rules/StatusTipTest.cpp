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
