#pragma once
// Result codes of the dial-up side. The remote access layer's own numbers (RasResults.h) pass
// through unchanged; 0 is success everywhere.
namespace DialupResult {

inline constexpr int Success = 0;
inline constexpr int EntryRecreated = 901;      // RepairEntry re-created a multi-link entry
inline constexpr int EntryDeviceChanged = 902;  // RepairEntry switched back to the card modem
inline constexpr int EntryNameEmpty = 903;
inline constexpr int EntryNameTooLong = 904;  // longer than 100 bytes
inline constexpr int OutOfMemory = 905;
inline constexpr int NetBindingWriteFailed = 906;
inline constexpr int ModemNotFound = 907;
inline constexpr int NotConnected = 908;
inline constexpr int StoreFileError = 951;  // no store path, or it cannot be read/written
inline constexpr int StoreDamaged = 952;    // the store failed its check; table cleared

}  // namespace DialupResult
