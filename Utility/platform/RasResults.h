#pragma once
// Result numbers of our remote access layer. They are the system's own error numbers, so the
// dial-up side can pass them through unchanged.
namespace platform {

inline constexpr int kRasSuccess = 0;
inline constexpr int kRasInvalidParameter = 87;  // a value that cannot be stored
inline constexpr int kRasInvalidName = 123;      // the name breaks the phonebook's rules
inline constexpr int kRasAlreadyExists = 183;    // an entry of that name exists
inline constexpr int kRasBufferTooSmall = 603;
inline constexpr int kRasCannotOpenPhonebook = 621;   // no phonebook file, or not a usable one
inline constexpr int kRasCannotFindEntry = 623;       // no entry of that name
inline constexpr int kRasCannotWritePhonebook = 624;  // the phonebook could not be replaced

}  // namespace platform
