#pragma once
// Results of the dial-up side's entry operations: one of its own outcomes, or a failure of the
// remote access layer carried as that layer's result. The numbers printed for them come from
// the command line's table (cli/ResultNumbers.h); the words from DialupResultText.h.
#include <array>
#include <optional>

#include "platform/ppp/RasResults.h"

// The dial-up side's own outcomes.
enum class DialupCode : int {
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
    EntriesInUse = 953,       // another process kept the entries' turn for the whole wait
    EntryLockUnusable = 954,  // the entries' lock file is a link, not a file, or refused
};

// Every code above, so that a table keyed by them (the command line's numbers) can be checked
// for one it lacks.
inline constexpr std::array<DialupCode, 13> kAllDialupCodes = {
    DialupCode::Success,
    DialupCode::EntryRecreated,
    DialupCode::EntryDeviceChanged,
    DialupCode::EntryNameEmpty,
    DialupCode::EntryNameTooLong,
    DialupCode::OutOfMemory,
    DialupCode::NetBindingWriteFailed,
    DialupCode::ModemNotFound,
    DialupCode::NotConnected,
    DialupCode::StoreFileError,
    DialupCode::StoreDamaged,
    DialupCode::EntriesInUse,
    DialupCode::EntryLockUnusable,
};

// An entry operation's result: an own outcome (DialupCode), or the remote access layer's
// failure. The layer's success is the own Success, so there is one success only.
class [[nodiscard]] DialupResult {
public:
    constexpr DialupResult() = default;
    constexpr DialupResult(DialupCode code) : code_(code) {}
    constexpr DialupResult(platform::RasResult ras) {
        if (ras != platform::RasResult::Success) ras_ = ras;
    }

    constexpr bool IsSuccess() const { return !ras_ && code_ == DialupCode::Success; }
    // The own outcome; none for a failure of the remote access layer.
    constexpr std::optional<DialupCode> Code() const {
        return ras_ ? std::nullopt : std::optional<DialupCode>(code_);
    }
    // The remote access layer's failure; none for an own outcome.
    constexpr std::optional<platform::RasResult> RasFailure() const { return ras_; }

    friend constexpr bool operator==(const DialupResult&, const DialupResult&) = default;

private:
    DialupCode code_ = DialupCode::Success;
    std::optional<platform::RasResult> ras_;
};

// A remote access call's result as a DialupResult, whether the call gives it as the layer's
// type or as its number.
template <class Ras>
constexpr DialupResult FromRas(Ras rc) {
    return DialupResult(static_cast<platform::RasResult>(rc));
}
