#include "common/SettingsFile.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <system_error>

#include "platform/files/FileAttributes.h"
#include "platform/files/Ini.h"

namespace {

struct IntKey {
    std::string_view name;
    std::int32_t ChargeSettings::*field;
};

// DUP_CONFIG in file order; PacketCharge2 (a real) stands between FreeCall1 and MaxCharge2.
constexpr IntKey kChargeKeysBefore[] = {
    {"ChargeType", &ChargeSettings::ChargeType},
    {"FreePackets", &ChargeSettings::FreePackets},
    {"FreeCall1", &ChargeSettings::FreeCall1},
};
constexpr IntKey kChargeKeysAfter[] = {
    {"MaxCharge2", &ChargeSettings::MaxCharge2},   {"PacketSize", &ChargeSettings::PacketSize},
    {"NoticeCharge", &ChargeSettings::NoticeCharge}, {"NoticeRatio", &ChargeSettings::NoticeRatio},
    {"ChargeDay", &ChargeSettings::ChargeDay},     {"EntryIndex", &ChargeSettings::EntryIndex},
};

struct UtlKey {
    std::string_view name;
    std::int32_t CUtilityConfig::*field;
};
constexpr UtlKey kUtlKeys[] = {
    {"AutoStart", &CUtilityConfig::AutoStart},
    {"IconizedStart", &CUtilityConfig::IconizedStart},
    {"CardDtctRising", &CUtilityConfig::CardDtctRising},
    {"AntDispOneshot", &CUtilityConfig::AntDispOneshot},
    {"AntDispOneshotTime", &CUtilityConfig::AntDispOneshotTime},
    {"PelicanMode", &CUtilityConfig::AcceptOtherModems},  // read, never written
};

struct GuiKey {
    std::string_view name;
    std::int32_t HistoryListConfig::*field;
};
constexpr GuiKey kGuiKeys[] = {
    {"HistoryListCx", &HistoryListConfig::HistoryListCx},
    {"HistoryListCy", &HistoryListConfig::HistoryListCy},
    {"HistoryListMx", &HistoryListConfig::HistoryListMx},
    {"HistoryListSortColumn", &HistoryListConfig::HistoryListSortColumn},
    {"HistoryListSortMode", &HistoryListConfig::HistoryListSortMode},
};

bool Hide(const std::string& iniPath) {
    return platform::SetFileAttributesOf(iniPath, platform::kFileAttributeHidden);
}

}  // namespace

void LoadUtilityConfig(const std::string& iniPath, CUtilityConfig& config) {
    for (const auto& k : kUtlKeys)
        config.*k.field = platform::GetPrivateProfileInt(kSectionUtlConfig, k.name,
                                                         config.*k.field, iniPath);
}

bool SaveUtilityConfig(const std::string& iniPath, const CUtilityConfig& config) {
    bool ok = true;
    for (const auto& k : kUtlKeys) {
        if (k.field == &CUtilityConfig::AcceptOtherModems) continue;
        ok = platform::WritePrivateProfileInt(kSectionUtlConfig, k.name, config.*k.field,
                                              iniPath) && ok;
    }
    return Hide(iniPath) && ok;
}

std::string LoadPortName(const std::string& iniPath) {
    return platform::GetPrivateProfileString(kSectionUtlConfig, "PortName", "", iniPath);
}

void LoadChargePlan(const std::string& iniPath, ChargeSettings& plan) {
    for (const auto& k : kChargeKeysBefore)
        plan.*k.field =
            platform::GetPrivateProfileInt(kSectionDupConfig, k.name, plan.*k.field, iniPath);
    plan.PacketCharge2 = ParsePacketCharge(
        platform::GetPrivateProfileString(kSectionDupConfig, "PacketCharge2", "-1.0", iniPath));
    for (const auto& k : kChargeKeysAfter)
        plan.*k.field =
            platform::GetPrivateProfileInt(kSectionDupConfig, k.name, plan.*k.field, iniPath);
}

bool SaveChargePlan(const std::string& iniPath, const ChargeSettings& plan) {
    bool ok = true;
    for (const auto& k : kChargeKeysBefore)
        ok = platform::WritePrivateProfileInt(kSectionDupConfig, k.name, plan.*k.field, iniPath) &&
             ok;
    ok = platform::WritePrivateProfileString(kSectionDupConfig, "PacketCharge2",
                                             FormatPacketCharge(plan.PacketCharge2), iniPath) &&
         ok;
    for (const auto& k : kChargeKeysAfter)
        ok = platform::WritePrivateProfileInt(kSectionDupConfig, k.name, plan.*k.field, iniPath) &&
             ok;
    return Hide(iniPath) && ok;
}

void LoadHistoryListConfig(const std::string& iniPath, HistoryListConfig& config) {
    for (const auto& k : kGuiKeys)
        config.*k.field =
            platform::GetPrivateProfileInt(kSectionGuiConfig, k.name, config.*k.field, iniPath);
}

bool SaveHistoryListValue(const std::string& iniPath, std::string_view key, std::int32_t value) {
    return platform::WritePrivateProfileInt(kSectionGuiConfig, key, value, iniPath);
}

std::string FormatPacketCharge(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

double ParsePacketCharge(std::string_view text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string copy(text.substr(0, text.find('\0')));
    return strtod_l(copy.c_str(), nullptr, cLocale);
}
