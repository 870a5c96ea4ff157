#pragma once
// What the synchronisation dialogs work on: the card, the dial-up manager, the stored port
// name and the main window's list of the card's APNs (updated in place). The current entry is
// the dial-up manager's EntryIndex.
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
    OperatorDefaults defaults = OperatorDefaultEntry();

    // The operator's default entry of this build (slot 0 after a reset).
    static OperatorDefaults OperatorDefaultEntry();
};
