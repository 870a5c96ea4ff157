#include "windows/rules/StatusTip.h"

#include "common/TextCut.h"

std::string BuildConnectionTip(const std::string& productName, const std::string& entryName,
                               const std::string& timeText, const std::string& volumeText) {
    return CutUtf8(productName + "\n通信中: " + entryName + "\n接続時間: " + timeText +
                       "\nデータ量: " + volumeText,
                   kTrayTipBytes);
}

std::string BuildConnectionTip(const std::string& productName, const std::string& entryName,
                               const std::string& timeText, const std::string& volumeText,
                               const std::vector<std::string>& lines) {
    const std::string tip = BuildConnectionTip(productName, entryName, timeText, volumeText);
    for (const std::string& line : lines)
        if (!line.empty() && tip.size() + 1 + line.size() <= kTrayTipBytes)
            return tip + "\n" + line;
    return tip;
}

std::string BuildConnectedBalloonText(const std::string& entryName) {
    return CutUtf8("接続先: " + entryName, kBalloonTextBytes);
}
