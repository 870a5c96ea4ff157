/*
 * Holds the rules for a list of APN slots, as functions on rows the caller owns. BuildApnRows
 * pairs names and card entries by slot, DeleteApnRow alters one row, and the rest report on the
 * rows' flags.
 */
#include "dialup/ApnRows.h"

ApnRows BuildApnRows(const std::vector<std::string>& utilityNames, const CardApnList& card) {
    ApnRows rows{};
    for (int k = 0; k < kApnSlots; ++k) {
        ApnRow& row = rows[k];
        // The name list may be shorter than the slots; the rows left over keep an empty name.
        if (static_cast<std::size_t>(k) < utilityNames.size()) row.utilityName = utilityNames[k];
        row.apn = card[k];
        row.settled = row.apn.empty() ? 1 : 0;
    }
    return rows;
}

bool AllRowsSettled(const ApnRows& rows) {
    for (const ApnRow& row : rows)
        if (!row.settled) return false;
    return true;
}

bool AnyRowChanged(const ApnRows& rows) {
    for (const ApnRow& row : rows)
        if (row.changed) return true;
    return false;
}

RowTone ToneOf(const ApnRow& row) {
    // Tested first, so an unsettled row shows as such whatever its APN.
    if (!row.settled) return RowTone::Unsettled;
    return row.apn.empty() ? RowTone::Empty : RowTone::Named;
}

void DeleteApnRow(ApnRows& rows, int k, const OperatorDefaults& defaults) {
    if (k < 0 || k >= kApnSlots) return;
    ApnRow& row = rows[k];
    row.settled = 1;
    row.changed = 1;
    // The first slot is not emptied but goes back to the operator's defaults.
    if (k == 0) {
        row.apn = defaults.apn;
        row.userName = defaults.userName;
        row.password = defaults.password;
    } else {
        row.apn.clear();
    }
}

std::string SlotDialString(int k) {
    // Slots count from 0 but the dial string from 1: k = 0 gives "*99***1#".
    return "*99***" + std::to_string(k + 1) + "#";
}
