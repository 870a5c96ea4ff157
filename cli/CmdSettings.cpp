// zr5ka-cli settings | datafolder
#include <cstdio>

#include "CliCommand.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"

namespace {

int Settings(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("settings");
    const DataPaths paths = CurrentDataPaths();
    CUtilityConfig utl;
    LoadUtilityConfig(paths.ini, utl);
    ChargeSettings dup;
    LoadChargePlan(paths.ini, dup);
    HistoryListConfig gui;
    LoadHistoryListConfig(paths.ini, gui);
    std::printf("AutoStart=%d\nIconizedStart=%d\nCardDtctRising=%d\nAntDispOneshot=%d\n"
                "AntDispOneshotTime=%d\nPelicanMode=%d\nPortName=%s\n",
                utl.AutoStart, utl.IconizedStart, utl.CardDtctRising, utl.AntDispOneshot,
                utl.AntDispOneshotTime, utl.AcceptOtherModems, LoadPortName(paths.ini).c_str());
    std::printf("ChargeType=%d\nFreePackets=%d\nFreeCall1=%d\nPacketCharge2=%s\nMaxCharge2=%d\n"
                "PacketSize=%d\nNoticeCharge=%d\nNoticeRatio=%d\nChargeDay=%d\nEntryIndex=%d\n",
                dup.ChargeType, dup.FreePackets, dup.FreeCall1,
                FormatPacketCharge(dup.PacketCharge2).c_str(), dup.MaxCharge2, dup.PacketSize,
                dup.NoticeCharge, dup.NoticeRatio, dup.ChargeDay, dup.EntryIndex);
    std::printf("HistoryListCx=%d\nHistoryListCy=%d\nHistoryListMx=%d\nHistoryListSortColumn=%d\n"
                "HistoryListSortMode=%d\n",
                gui.HistoryListCx, gui.HistoryListCy, gui.HistoryListMx, gui.HistoryListSortColumn,
                gui.HistoryListSortMode);
    return 0;
}

// Shows the paths as CurrentDataPaths gives them, without checking here that the files exist.
int DataFolder(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("datafolder");
    const DataPaths p = CurrentDataPaths();
    std::printf("folder=%s\nini=%s\nmdb=%s\npbk=%s\ndat=%s\n", p.folder.c_str(), p.ini.c_str(),
                p.mdb.c_str(), p.pbk.c_str(), p.dat.c_str());
    return 0;
}

CliRegistration settings({"settings", "  print every setting as loaded (KEY=value)", Settings, 10, CliGroup::Utility});
CliRegistration datafolder({"datafolder", "  print the data folder and its four files",
                            DataFolder, 11, CliGroup::Utility});

}  // namespace
