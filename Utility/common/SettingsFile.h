#pragma once
// Reading and writing the settings file "ZR5KAUTL.ini" by section and key. There are no error
// messages for this file: what cannot be read gives defaults, what cannot be written keeps the
// old contents (the functions report it for callers that care, such as the CLI).
#include <string>
#include <string_view>

#include "common/UtilityConfig.h"

inline constexpr std::string_view kSectionUtlConfig = "UTL_CONFIG";
inline constexpr std::string_view kSectionDupConfig = "DUP_CONFIG";
inline constexpr std::string_view kSectionGuiConfig = "GUI_CONFIG";

void LoadUtilityConfig(const std::string& iniPath, CUtilityConfig& config);
// Writes the first five UTL_CONFIG keys (never PelicanMode), then hides the file.
bool SaveUtilityConfig(const std::string& iniPath, const CUtilityConfig& config);
// PortName of UTL_CONFIG; empty when absent.
std::string LoadPortName(const std::string& iniPath);

void LoadChargePlan(const std::string& iniPath, ChargeSettings& plan);
// Writes every DUP_CONFIG key in order, PacketCharge2 with "%g", then hides the file.
bool SaveChargePlan(const std::string& iniPath, const ChargeSettings& plan);

// GUI_CONFIG, read and written one key at a time by the history list.
void LoadHistoryListConfig(const std::string& iniPath, HistoryListConfig& config);
bool SaveHistoryListValue(const std::string& iniPath, std::string_view key, std::int32_t value);

// "%g" of the C library, independent of the process locale (a Qt program runs with the user's).
std::string FormatPacketCharge(double value);
// atof of the C library, independent of the process locale.
double ParsePacketCharge(std::string_view text);
