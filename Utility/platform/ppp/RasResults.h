#pragma once
// Result numbers of our remote access layer. They are the system's own error numbers, so the
// dial-up side can pass them through unchanged.
namespace platform {

enum RasResult : int {
    kRasSuccess = 0,
    kRasInvalidParameter = 87,  // a value that cannot be stored
    kRasInvalidName = 123,      // the name breaks the phonebook's rules
    kRasAlreadyExists = 183,    // an entry of that name exists
    kRasBufferTooSmall = 603,
    kRasCannotOpenPhonebook = 621,   // no phonebook file, or not a usable one
    kRasCannotFindEntry = 623,       // no entry of that name
    kRasCannotWritePhonebook = 624,  // the phonebook could not be replaced
};

}  // namespace platform
