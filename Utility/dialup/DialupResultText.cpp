#include "dialup/DialupResultText.h"

#include "dialup/DialupResults.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/RasResults.h"

namespace {

struct Row {
    int code;
    const char* text;
};

constexpr Row kRows[] = {
    {platform::kRasInvalidParameter,
     "a value cannot be stored (a line break or a NUL, or longer than 256 bytes)"},
    {platform::kRasInvalidName,
     "the name is not allowed: only letters, digits, '-' and '.', neither first nor last"},
    {platform::kRasAlreadyExists, "an entry of that name exists"},
    {platform::kRasBufferTooSmall, "a value is too long"},
    {platform::kRasCannotOpenPhonebook, "the phonebook file is missing or cannot be read"},
    {platform::kRasCannotFindEntry, "no entry of that name"},
    {platform::kRasCannotWritePhonebook, "the phonebook file cannot be written"},
    {DialupResult::EntryRecreated, "the multi-link entry was re-created as a single link"},
    {DialupResult::EntryDeviceChanged, "the entry was switched back to the card modem"},
    {DialupResult::EntryNameEmpty, "the name is empty"},
    {DialupResult::EntryNameTooLong, "the name is longer than 100 bytes"},
    {DialupResult::OutOfMemory, "out of memory"},
    {DialupResult::NetBindingWriteFailed,
     "the entry was created, but its network-binding keys could not be written"},
    {DialupResult::ModemNotFound, "no acceptable modem among the RAS devices"},
    {DialupResult::NotConnected, "no connection is up"},
    {DialupResult::StoreFileError,
     "the entry store cannot be read or written; nothing was changed"},
    {DialupResult::StoreDamaged, "the entry store was damaged and has been cleared"},
};

}  // namespace

std::string DialupResultText(int code) {
    for (const Row& row : kRows)
        if (row.code == code) return row.text;
    return platform::RasErrorReason(code);  // a dial's numbers
}
