#pragma once
// Result codes of the dial-up side. The remote access layer's own numbers (RasResults.h) pass
// through unchanged; 0 is success everywhere.
namespace DialupResult {

enum Code : int {
    Success = 0,
    EntryRecreated = 901,      // RepairEntry re-created a multi-link entry
    EntryDeviceChanged = 902,  // RepairEntry switched back to the card modem
    EntryNameEmpty = 903,
    EntryNameTooLong = 904,  // longer than 100 bytes
    OutOfMemory = 905,
    NetBindingWriteFailed = 906,
    ModemNotFound = 907,
    NotConnected = 908,
    StoreFileError = 951,  // no store path, or it cannot be read/written
    StoreDamaged = 952,    // the store failed its check; table cleared
};

}  // namespace DialupResult
