#pragma once
// What the synchronisation dialogs work on: the card, the dial-up manager, the stored port
// name, the main window's list of the card's APNs (updated in place) and the current entry.
#include <cstdint>
#include <string>

#include "dialup/ApnRows.h"

namespace cardlink {
class CCardModem;
}
class CDialupManager;

struct ApnSyncTarget {
    cardlink::CCardModem& modem;
    CDialupManager& dialup;
    std::string portName;
    CardApnList& cardList;
    std::int32_t& entryIndex;
    OperatorDefaults defaults = OperatorDefaultEntry();

    // The operator's default entry of this build (slot 0 after a reset).
    static OperatorDefaults OperatorDefaultEntry();
};
