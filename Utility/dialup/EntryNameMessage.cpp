/*
 * Picks the string id of the message for a refused entry name by a plain switch on the check's
 * code.
 */
#include "dialup/EntryNameMessage.h"

#include "res/StringIds.h"

int EntryNameMessage(int validationCode) {
    switch (validationCode) {
        case 903:
            return IDS_ENTRY_NAME_EMPTY;
        case 183:
            return IDS_ENTRY_NAME_DUPLICATE;
        case 123:
            return IDS_ENTRY_NAME_INVALID;
        case 904:
            return IDS_ENTRY_NAME_TOO_LONG;
        default:
            return 0;
    }
}
