#include "windows/rules/RoamingRules.h"

#include "common/TextCut.h"
#include "platform/files/Ini.h"
#include "windows/rules/StatusTip.h"

using cardlink::Registration;

namespace {
constexpr std::string_view kSection = "ROAMING";
constexpr std::string_view kAskKey = "AskBeforeDial";
}  // namespace

std::string RegistrationWord(Registration r) {
    switch (r) {
        case Registration::NotRegistered:
            return "圏外";
        case Registration::Home:
            return "ホーム";
        case Registration::Searching:
            return "検索中";
        case Registration::Denied:
            return "登録拒否";
        case Registration::Roaming:
            return "ローミング";
        case Registration::Unknown:
            break;
    }
    return "不明";
}

std::string TrayTipWithRegistration(const std::string& firstLine,
                                    std::optional<Registration> registration) {
    if (!registration) return CutUtf8(firstLine, kTrayTipBytes);
    return CutUtf8(firstLine + "\n" + RegistrationWord(*registration), kTrayTipBytes);
}

bool AsksBeforeDialling(Registration registration, bool askWhileRoaming) {
    return registration == Registration::Roaming && askWhileRoaming;
}

bool LoadAskWhileRoaming(const std::string& iniPath) {
    return platform::GetPrivateProfileInt(kSection, kAskKey, 1, iniPath) != 0;
}

bool SaveAskWhileRoaming(const std::string& iniPath, bool ask) {
    return platform::WritePrivateProfileInt(kSection, kAskKey, ask ? 1 : 0, iniPath);
}
