#pragma once
// The rules of the dial-up settings' entry page without its window: where the current entry
// stands in the combo box, which entry OK makes current, and the buttons of a selected row.
#include <string>

#include "dialup/ApnRows.h"

// The combo box's position of the current entry: the named slots before it. When its slot is
// empty, entryIndex becomes 0 and the first item is chosen.
int ComboPositionOfEntry(const CardApnList& names, int& entryIndex);

// The slot that the combo box's text names (the first with that name), or 0.
int EntryIndexOfText(const CardApnList& names, const std::string& text);

// The buttons for a selected row (none: -1): delete only for a named slot; the edit button
// edits a named slot and adds to a free one.
struct RowButtons {
    bool deleteEnabled = false;
    bool addsEntry = false;  // the button reads "追加" rather than "編集"
};
RowButtons ButtonsForRow(const CardApnList& names, int row);

// A user name or password that the store, the credentials file and the dial all take as it is:
// at most 256 bytes, no control character (a line break cannot reach pppd).
bool IsDialableCredential(const std::string& text);
