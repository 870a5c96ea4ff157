#pragma once
// The settings records: UTL_CONFIG of the utility and the DUP_CONFIG charge settings.
#include <cstdint>

// UTL_CONFIG. The first five members are copied as one block by the utility settings dialog.
struct CUtilityConfig {
    std::int32_t AutoStart = 1;
    std::int32_t IconizedStart = 0;
    std::int32_t CardDtctRising = 1;
    std::int32_t AntDispOneshot = 1;
    std::int32_t AntDispOneshotTime = 10;
    // Nonzero (the file's PelicanMode key): modems other than the card are accepted (the Qualcomm
    // modules, a generic controller to eject, the PELICAN identity, any modem for entries and
    // the connection monitor) and the card-only checks are skipped (entry repair, no-service).
    std::int32_t AcceptOtherModems = 0;
};

// DUP_CONFIG: the charge plan as entered and the current entry. -1 means "not entered" for
// every value but PacketSize and ChargeDay. The dial-up manager embeds this record.
struct ChargeSettings {
    std::int32_t ChargeType = -1;
    std::int32_t FreePackets = -1;
    std::int32_t FreeCall1 = -1;
    double PacketCharge2 = -1.0;
    std::int32_t MaxCharge2 = -1;
    std::int32_t PacketSize = 128;
    std::int32_t NoticeCharge = -1;
    std::int32_t NoticeRatio = -1;
    std::int32_t ChargeDay = 32;
    std::int32_t EntryIndex = 0;
};

// GUI_CONFIG: size and sort order of the history list window.
struct HistoryListConfig {
    std::int32_t HistoryListCx = 0;
    std::int32_t HistoryListCy = 0;
    std::int32_t HistoryListMx = 0;
    std::int32_t HistoryListSortColumn = -1;
    std::int32_t HistoryListSortMode = 0;
};
