#pragma once
// Card preparation: bringing the card into a usable state (identity, PIN or PUK, PIN lock) and
// keeping the dial-up entries in step with the card's access points.
#include <chrono>
#include <functional>
#include <string>

#include "common/UtilityConfig.h"
#include "windows/rules/CardPreparationHost.h"
#include "windows/rules/MainWindowState.h"

namespace cardlink {
class CCardModem;
}
class CDialupManager;

class CCardPreparation {
public:
    // The card reports "SIM busy" only for a short while after power-up; a card that stays busy
    // longer than this is treated as not answering.
    static constexpr int kSimBusyLimitMs = 20000;
    static constexpr int kSimBusyPollMs = 100;
    // What the busy card's time is measured with (the steady clock; tests give their own, moved
    // on by the pause they install).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    CCardPreparation(MainWindowState& state, cardlink::CCardModem& modem, CDialupManager& dialup,
                     std::string& portName, const CUtilityConfig& config, CardPrompts& prompts,
                     ICardPreparationHost& host, Clock clock = std::chrono::steady_clock::now);

    // True when the card is ready (Ready, or SignalWatch with the port open). Never closes the
    // port: the caller does, unless the state is SignalWatch.
    bool InitialiseCard();
    // True when dialling may be allowed. Leaves the port open.
    bool CheckApnSync();
    // Discovery (when asked), then InitialiseCard and CheckApnSync; true when the card came up.
    bool HandleCardArrival(bool discoverPort);

private:
    bool Fail(std::int32_t newState);  // UpdateControls, false
    bool FailNoCard();                 // NoCard, lock off, not usable
    bool CommErrorNoCard();
    bool CommError(std::int32_t newState);
    bool CheckIdentity();
    bool RunPinStateLoop();
    enum class Step { AskAgain, Ready, Stop };
    Step HandlePinRequired();
    Step HandlePukRequired();
    bool HandleSimFailure();
    bool ReadRetryCount(int& count);

    MainWindowState& st_;
    cardlink::CCardModem& modem_;
    CDialupManager& dialup_;
    std::string& portName_;
    const CUtilityConfig& config_;
    CardPrompts& prompts_;
    ICardPreparationHost& host_;
    Clock clock_;
};
