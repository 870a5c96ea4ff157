#include "dialup/DialupResultText.h"

#include "dialup/DialupResults.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/RasResults.h"

namespace {

constexpr int RasNumber(platform::RasResult result) {
    return static_cast<int>(result);
}

struct Row {
    int code;
    const char* text;
};

constexpr Row kRows[] = {
    {RasNumber(platform::RasResult::InvalidParameter),
     "a value cannot be stored (a line break or a NUL, or longer than 256 bytes)"},
    {RasNumber(platform::RasResult::InvalidName),
     "the name is not allowed: only letters, digits, '-' and '.', neither first nor last"},
    {RasNumber(platform::RasResult::AlreadyExists), "an entry of that name exists"},
    {RasNumber(platform::RasResult::BufferTooSmall), "a value is too long"},
    {RasNumber(platform::RasResult::CannotOpenPhonebook),
     "the phonebook file is missing or cannot be read"},
    {RasNumber(platform::RasResult::CannotFindEntry), "no entry of that name"},
    {RasNumber(platform::RasResult::CannotWritePhonebook), "the phonebook file cannot be written"},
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
    return platform::RasErrorReason(static_cast<platform::RasResult>(code));  // a dial's numbers
}
