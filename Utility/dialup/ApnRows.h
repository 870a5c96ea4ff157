#pragma once
// The rows of the APN list dialog: for each slot, the utility's entry name, the card's APN (or
// what the row has been set to) and whether the row still needs the user. Pure data and rules.
#include <array>
#include <string>
#include <vector>

inline constexpr int kApnSlots = 10;
using CardApnList = std::array<std::string, kApnSlots>;  // element k: APN of context k+1

struct ApnRow {
    int settled = 0;          // 1 when nothing more is needed for this row
    std::string utilityName;  // the utility's entry of this slot
    std::string apn;          // the card's APN, or what the row was set to
    std::string userName;
    std::string password;
    int changed = 0;  // 1 when the row was deleted or reset in the dialog
};
using ApnRows = std::array<ApnRow, kApnSlots>;

struct OperatorDefaults {
    std::string apn, userName, password;
};

// Rows for the utility's names (element k of ListEntrySlots; missing elements are empty) and the
// card's list. A row whose card context is empty is settled from the start.
ApnRows BuildApnRows(const std::vector<std::string>& utilityNames, const CardApnList& card);

bool AllRowsSettled(const ApnRows& rows);
bool AnyRowChanged(const ApnRows& rows);

// How a row is drawn: not settled (red), settled with an APN (black), settled without (grey).
enum class RowTone { Unsettled, Named, Empty };
RowTone ToneOf(const ApnRow& row);

// Deleting row k: an ordinary row becomes empty; row 0 takes the operator's default entry.
void DeleteApnRow(ApnRows& rows, int k, const OperatorDefaults& defaults);

// The dial string of slot k: "*99***<k+1>#".
std::string SlotDialString(int k);
