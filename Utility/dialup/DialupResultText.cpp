#include "dialup/DialupResultText.h"

#include "platform/ppp/PppdErrors.h"

namespace {

struct Row {
    DialupResult result;
    const char* text;
};

constexpr Row kRows[] = {
    {platform::RasResult::InvalidParameter,
     "a value cannot be stored (a line break or a NUL, or longer than 256 bytes)"},
    {platform::RasResult::InvalidName,
     "the name is not allowed: only letters, digits, '-' and '.', neither first nor last"},
    {platform::RasResult::AlreadyExists, "an entry of that name exists"},
    {platform::RasResult::BufferTooSmall, "a value is too long"},
    {platform::RasResult::CannotOpenPhonebook, "the phonebook file is missing or cannot be read"},
    {platform::RasResult::CannotFindEntry, "no entry of that name"},
    {platform::RasResult::CannotWritePhonebook, "the phonebook file cannot be written"},
    {DialupCode::EntryRecreated, "the multi-link entry was re-created as a single link"},
    {DialupCode::EntryDeviceChanged, "the entry was switched back to the card modem"},
    {DialupCode::EntryNameEmpty, "the name is empty"},
    {DialupCode::EntryNameTooLong, "the name is longer than 100 bytes"},
    {DialupCode::OutOfMemory, "out of memory"},
    {DialupCode::NetBindingWriteFailed,
     "the entry was created, but its network-binding keys could not be written"},
    {DialupCode::ModemNotFound, "no acceptable modem among the RAS devices"},
    {DialupCode::NotConnected, "no connection is up"},
    {DialupCode::StoreFileError, "the entry store cannot be read or written; nothing was changed"},
    {DialupCode::StoreDamaged, "the entry store was damaged and has been cleared"},
    {DialupCode::EntriesInUse,
     "the entries are in use: another program kept changing them for 20 seconds; nothing was "
     "changed, try again"},
    {DialupCode::EntryLockUnusable,
     "the entries' lock file is not a regular file of this data folder, or cannot be opened; "
     "nothing was changed"},
};

}  // namespace

std::string DialupResultText(const DialupResult& result) {
    for (const Row& row : kRows)
        if (row.result == result) return row.text;
    // A dial's failures, in the remote access layer's own numbers.
    if (const auto ras = result.RasFailure())
        return platform::RasErrorReason(*ras);
    return {};
}
