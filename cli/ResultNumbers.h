#pragma once
// The numbers the command line prints after "result=": one table per layer's result type, so
// that scripts reading them see the same number wherever a result is printed.
#include <optional>
#include <type_traits>

#include "cardlink/CCardModem.h"
#include "cardlink/CardDetection.h"
#include "dialup/DialupResults.h"
#include "platform/ppp/RasTypes.h"
#include "usage/HistoryResult.h"

// The table's number for a result, or nothing when the table lacks it (a test checks it never
// does).
[[nodiscard]] std::optional<int> FindResultNumber(HistoryResult result);

// The number printed for a result; a value outside the table prints as its raw value.
[[nodiscard]] int ResultNumber(HistoryResult result);

// --- The dial-up side's results (the entries' commands).

// The table's number for an own outcome, or nothing when the table lacks it (a test checks it
// never does).
[[nodiscard]] std::optional<int> FindResultNumber(DialupCode code);

// The number printed for a result: the table's for an own outcome (its raw value outside the
// table), the remote access layer's own error number for its failures.
[[nodiscard]] int ResultNumber(const DialupResult& result);

// The card link: the engine's results, a card command's error (a mobile-equipment error prints as
// its kind's number plus the 27.007 number), the USIM and PIN-lock states a query reads, and the
// results of finding and ejecting the card. A value outside a table prints as -1.
[[nodiscard]] std::optional<int> FindResultNumber(cardlink::EngineResult result);
[[nodiscard]] std::optional<int> FindResultNumber(cardlink::CardErrorKind kind);
[[nodiscard]] std::optional<int> FindResultNumber(cardlink::SimState state);
[[nodiscard]] std::optional<int> FindResultNumber(cardlink::PinLock lock);
[[nodiscard]] std::optional<int> FindResultNumber(FindPortResult result);
[[nodiscard]] std::optional<int> FindResultNumber(EjectResult result);

[[nodiscard]] int ResultNumber(cardlink::EngineResult result);
[[nodiscard]] int ResultNumber(const cardlink::CardError& error);
[[nodiscard]] int ResultNumber(cardlink::SimState state);
[[nodiscard]] int ResultNumber(cardlink::PinLock lock);
[[nodiscard]] int ResultNumber(FindPortResult result);
[[nodiscard]] int ResultNumber(EjectResult result);

// A card command's answer: its error's number; for a state query the state's; else 0.
template <class T>
[[nodiscard]] int ResultNumber(const cardlink::CardOutcome<T>& outcome) {
    if (!outcome) return ResultNumber(outcome.error());
    if constexpr (std::is_same_v<T, cardlink::SimState> || std::is_same_v<T, cardlink::PinLock>)
        return ResultNumber(outcome.value());
    else
        return 0;
}

// The remote access layer: its results (the dial's result=, disconnected=, hangup's result=,
// the device list's number) and the dial's steps (state=0xHHHH).
[[nodiscard]] std::optional<int> FindResultNumber(platform::RasResult result);
// A number of the system that the layer does not name prints as itself.
[[nodiscard]] int ResultNumber(platform::RasResult result);
[[nodiscard]] std::optional<unsigned> FindStepNumber(platform::DialStep step);
[[nodiscard]] unsigned StepNumber(platform::DialStep step);
