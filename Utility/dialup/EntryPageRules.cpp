/*
 * Converts between entry slots, which may have gaps, and the combo box, which counts just the
 * named ones, and holds the small checks the entry page needs.
 */
#include "dialup/EntryPageRules.h"

int ComboPositionOfEntry(const CardApnList& names, int& entryIndex) {
    if (entryIndex < 0 || entryIndex >= kApnSlots || names[entryIndex].empty()) {
        entryIndex = 0;
        return 0;
    }
    // With names in slots 0, 2 and 5, entry 5 has two named slots before it and gets position 2.
    int position = 0;
    for (int k = 0; k < entryIndex; ++k)
        if (!names[k].empty()) ++position;
    return position;
}

int EntryIndexOfText(const CardApnList& names, const std::string& text) {
    // Without the test for empty text, it would match the first free slot.
    for (int k = 0; k < kApnSlots; ++k)
        if (!text.empty() && names[k] == text) return k;
    return 0;
}

RowButtons ButtonsForRow(const CardApnList& names, int row) {
    RowButtons b;
    if (row < 0 || row >= kApnSlots) return b;
    b.deleteEnabled = !names[row].empty();
    b.addsEntry = names[row].empty();
    return b;
}

bool IsDialableCredential(const std::string& text) {
    if (text.size() > 256) return false;
    // The bytes are read as unsigned, since UTF-8 bytes from 0x80 up could otherwise be negative
    // and fail as control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}
