#include "common/SettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "RecordedAttributes.h"
#include "TempDir.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileIo.h"

namespace {

// Where the file system keeps extended attributes, the file must be marked hidden; elsewhere
// hidden has no meaning and the test says it could not look.
void ExpectHidden(const std::string& path) {
    const std::string folder = path.substr(0, path.find_last_of('/'));
    if (!KeepsUserAttributes(folder))
        GTEST_SKIP() << "this file system keeps no extended attributes: hidden is not recorded";
    EXPECT_EQ(RecordedAttributes(path), std::optional<std::uint32_t>(platform::kFileAttributeHidden))
        << path;
}

std::string Read(const std::string& path) {
    std::string text;
    platform::ReadWholeFile(path, text, 1 << 20);
    return text;
}

TEST(SettingsFile, FirstStartDefaults) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    CUtilityConfig utl;
    LoadUtilityConfig(ini, utl);
    EXPECT_EQ(utl.AutoStart, 1);
    EXPECT_EQ(utl.IconizedStart, 0);
    EXPECT_EQ(utl.CardDtctRising, 1);
    EXPECT_EQ(utl.AntDispOneshot, 1);
    EXPECT_EQ(utl.AntDispOneshotTime, 10);
    EXPECT_EQ(utl.AcceptOtherModems, 0);
    EXPECT_EQ(LoadPortName(ini), "");
    ChargeSettings dup;
    LoadChargePlan(ini, dup);
    EXPECT_EQ(dup.ChargeType, -1);
    EXPECT_EQ(dup.PacketCharge2, -1.0);
    EXPECT_EQ(dup.PacketSize, 128);
    EXPECT_EQ(dup.ChargeDay, 32);
    EXPECT_EQ(dup.EntryIndex, 0);
    HistoryListConfig gui;
    LoadHistoryListConfig(ini, gui);
    EXPECT_EQ(gui.HistoryListSortColumn, -1);
    EXPECT_FALSE(platform::PathExists(ini));
}

TEST(SettingsFile, HandWrittenOddValues) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    const std::string text =
        "garbage before any section\r\n"
        "[utl_config]\r\n"
        "antdisponeshottime=5\r\n"
        "pelicanmode=2\r\n"
        "portname = /dev/ttyUSB3 \r\n"
        "this line is junk\r\n"
        "[DUP_CONFIG]\r\n"
        "FreePackets=12abc\r\n"
        "NoticeRatio=x\r\n"
        "PacketCharge2=\r\n"
        "ChargeDay=-7\r\n";
    { std::ofstream(ini, std::ios::binary) << text; }
    CUtilityConfig utl;
    LoadUtilityConfig(ini, utl);
    EXPECT_EQ(utl.AntDispOneshotTime, 5);
    EXPECT_EQ(utl.AcceptOtherModems, 2);
    EXPECT_EQ(LoadPortName(ini), "/dev/ttyUSB3");
    ChargeSettings dup;
    LoadChargePlan(ini, dup);
    EXPECT_EQ(dup.FreePackets, 12);
    EXPECT_EQ(dup.NoticeRatio, 0);
    EXPECT_EQ(dup.PacketCharge2, 0.0);  // present but empty
    EXPECT_EQ(dup.ChargeDay, -7);
    EXPECT_EQ(dup.PacketSize, 128);

    // Saving one GUI key leaves every other byte as it was.
    ASSERT_TRUE(SaveHistoryListValue(ini, "HistoryListMx", 1));
    EXPECT_EQ(Read(ini), text + "[GUI_CONFIG]\r\nHistoryListMx=1\r\n");
}

// Values no plan page could have saved read as their defaults, as missing ones do.
TEST(SettingsFile, OutOfRangePlanValuesReadAsDefaults) {
    const struct {
        const char* line;
        std::int32_t ChargeSettings::*field;
        std::int32_t expected;
    } ints[] = {
        {"ChargeType=2147483647", &ChargeSettings::ChargeType, -1},
        {"ChargeType=5", &ChargeSettings::ChargeType, -1},
        {"ChargeType=-2", &ChargeSettings::ChargeType, -1},
        {"ChargeType=4", &ChargeSettings::ChargeType, 4},
        {"MaxCharge2=2147483647", &ChargeSettings::MaxCharge2, -1},
        {"MaxCharge2=999999", &ChargeSettings::MaxCharge2, 999999},
        {"FreePackets=100000000", &ChargeSettings::FreePackets, -1},
        {"PacketSize=99999999999", &ChargeSettings::PacketSize, 128},
        {"NoticeRatio=101", &ChargeSettings::NoticeRatio, -1},
        {"ChargeDay=33", &ChargeSettings::ChargeDay, 32},
    };
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    for (const auto& c : ints) {
        {
            std::ofstream(ini, std::ios::binary | std::ios::trunc) << "[DUP_CONFIG]\r\n"
                                                                   << c.line << "\r\n";
        }
        ChargeSettings dup;
        LoadChargePlan(ini, dup);
        EXPECT_EQ(dup.*c.field, c.expected) << c.line;
    }
    const std::pair<const char*, double> prices[] = {
        {"1e23", -1.0},  {"-1e23", -1.0},      {"inf", -1.0},  {"nan", -1.0},
        {"1e308", -1.0}, {"999999", 999999.0}, {"0.05", 0.05},
    };
    for (auto [text, expected] : prices) {
        {
            std::ofstream(ini, std::ios::binary | std::ios::trunc)
                << "[DUP_CONFIG]\r\nPacketCharge2=" << text << "\r\n";
        }
        ChargeSettings dup;
        LoadChargePlan(ini, dup);
        EXPECT_EQ(dup.PacketCharge2, expected) << text;
    }
}

TEST(SettingsFile, PacketChargeFormatAndReading) {
    // Six significant digits are written, with an exponent for very small or large values, as %g
    // does: 12345678 becomes 1.23457e+07.
    const std::pair<double, const char*> written[] = {
        {1.23456789, "1.23457"}, {-1.0, "-1"}, {0.05, "0.05"}, {128.0, "128"}, {1e-7, "1e-07"},
        {12345678.0, "1.23457e+07"},
    };
    for (auto [v, text] : written) EXPECT_EQ(FormatPacketCharge(v), text);
    // Takes the leading number and ignores the rest, so "1.5yen" gives 1.5; text without a number
    // gives 0.
    const std::pair<const char*, double> read[] = {
        {"-1", -1.0}, {"-1.0", -1.0}, {"1.5yen", 1.5}, {"", 0.0}, {"abc", 0.0}, {" 2e1", 20.0},
    };
    for (auto [text, v] : read) EXPECT_EQ(ParsePacketCharge(text), v) << text;
}

TEST(SettingsFile, SavesHideTheFileAndNeverWritePelicanMode) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    CUtilityConfig utl;
    utl.AcceptOtherModems = 1;
    utl.IconizedStart = 1;
    ASSERT_TRUE(SaveUtilityConfig(ini, utl));
    EXPECT_EQ(Read(ini),
              "[UTL_CONFIG]\r\nAutoStart=1\r\nIconizedStart=1\r\nCardDtctRising=1\r\n"
              "AntDispOneshot=1\r\nAntDispOneshotTime=10\r\n");
    ExpectHidden(ini);

    ChargeSettings dup;
    dup.PacketCharge2 = 1.23456789;
    ASSERT_TRUE(SaveChargePlan(ini, dup));
    ChargeSettings back;
    LoadChargePlan(ini, back);
    EXPECT_EQ(back.PacketCharge2, 1.23457);
    EXPECT_NE(Read(ini).find("[DUP_CONFIG]\r\nChargeType=-1\r\nFreePackets=-1\r\nFreeCall1=-1\r\n"
                             "PacketCharge2=1.23457\r\nMaxCharge2=-1\r\nPacketSize=128\r\n"
                             "NoticeCharge=-1\r\nNoticeRatio=-1\r\nChargeDay=32\r\nEntryIndex=0\r\n"),
              std::string::npos);
    // A GUI save keeps the hidden attribute.
    ASSERT_TRUE(SaveHistoryListValue(ini, "HistoryListCx", 640));
    ExpectHidden(ini);
}

TEST(SettingsFile, BinaryJunkGivesDefaults) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    std::string junk;
    // 37 is odd, so the sequence runs through all 256 byte values before repeating, NUL, line ends
    // and brackets included.
    for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>(i * 37 % 256));
    { std::ofstream(ini, std::ios::binary) << junk; }
    CUtilityConfig utl;
    LoadUtilityConfig(ini, utl);
    EXPECT_EQ(utl.AntDispOneshotTime, 10);
    ChargeSettings dup;
    LoadChargePlan(ini, dup);
    EXPECT_EQ(dup.PacketSize, 128);
}

}  // namespace
