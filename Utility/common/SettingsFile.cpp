#include "common/SettingsFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <system_error>

#include "platform/files/FileAttributes.h"
#include "platform/files/Ini.h"

namespace {

constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

// A plan figure and the largest value the plan page could have saved: a hand-made value above
// it (ChargeType=2147483647) reads as the default, as a missing one does.
struct IntKey {
    std::string_view name;
    std::int32_t ChargeSettings::*field;
    std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::int32_t max = kNoLimit;
};

// DUP_CONFIG in file order; PacketCharge2 (a real) stands between FreeCall1 and MaxCharge2.
constexpr IntKey kChargeKeysBefore[] = {
    {"ChargeType", &ChargeSettings::ChargeType, -1, 4},
    {"FreePackets", &ChargeSettings::FreePackets, std::numeric_limits<std::int32_t>::min(),
     99999999},
    {"FreeCall1", &ChargeSettings::FreeCall1, std::numeric_limits<std::int32_t>::min(), 999999},
};
constexpr IntKey kChargeKeysAfter[] = {
    {"MaxCharge2", &ChargeSettings::MaxCharge2, std::numeric_limits<std::int32_t>::min(), 999999},
    {"PacketSize", &ChargeSettings::PacketSize, std::numeric_limits<std::int32_t>::min(), 999999},
    {"NoticeCharge", &ChargeSettings::NoticeCharge, std::numeric_limits<std::int32_t>::min(),
     999999},
    {"NoticeRatio", &ChargeSettings::NoticeRatio, std::numeric_limits<std::int32_t>::min(), 100},
    {"ChargeDay", &ChargeSettings::ChargeDay, std::numeric_limits<std::int32_t>::min(), 32},
    {"EntryIndex", &ChargeSettings::EntryIndex},
};
// The price per packet the page accepts at most; beyond it (1e23, inf, nan) reads as no price.
constexpr double kMaxPacketCharge = 999999.0;

void LoadChargeKey(const IntKey& k, const std::string& iniPath, ChargeSettings& plan) {
    const std::int32_t v =
        platform::GetPrivateProfileInt(kSectionDupConfig, k.name, plan.*k.field, iniPath);
    if (v >= k.min && v <= k.max) plan.*k.field = v;
}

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
// Serves loading only. SaveHistoryListValue takes the key name from its caller, which must spell
// it as here to have it read back.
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
    // If AntDispOneshotTime is absent from the file, for example, a record holding 10 keeps 10.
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
    for (const auto& k : kChargeKeysBefore) LoadChargeKey(k, iniPath, plan);
    const double price = ParsePacketCharge(
        platform::GetPrivateProfileString(kSectionDupConfig, "PacketCharge2", "-1.0", iniPath));
    plan.PacketCharge2 =
        std::isfinite(price) && std::fabs(price) <= kMaxPacketCharge ? price : -1.0;
    for (const auto& k : kChargeKeysAfter) LoadChargeKey(k, iniPath, plan);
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
    // Six significant digits are kept, so 0.123456789 is saved as 0.123457 and 1234567 as
    // 1.23457e+06.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

double ParsePacketCharge(std::string_view text) {
    // Created on the first call and kept for the life of the process, so it is never freed.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtod_l needs a terminated string, which a string_view does not promise, hence the copy. It
    // ends at the first NUL, or takes the whole text when there is none.
    const std::string copy(text.substr(0, text.find('\0')));
    // Text after the number is ignored and text without a number gives 0. The decimal sign is a
    // point whatever the user's locale, so "0.5" reads as 0.5 everywhere.
    return strtod_l(copy.c_str(), nullptr, cLocale);
}
