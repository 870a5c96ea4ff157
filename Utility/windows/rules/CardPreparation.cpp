#include "windows/rules/CardPreparation.h"

#include <chrono>
#include <utility>

#include "windows/rules/MessageStyle.h"
#include "cardlink/CCardModem.h"
#include "cardlink/CardResult.h"
#include "cardlink/CardDetection.h"
#include "dialup/CDialupManager.h"
#include "dialup/FactoryEntry.h"
#include "platform/process/Pause.h"
#include "res/StringIds.h"

using cardlink::CmeErrorCode;

namespace {
const int kCmePukRequired = CmeErrorCode(12);
const int kCmeSimFailure = CmeErrorCode(13);
const int kCmeIncorrectPassword = CmeErrorCode(16);

bool AcceptedIdentity(const std::string& maker, const std::string& model, bool acceptOtherModems) {
    if (!acceptOtherModems) return maker == "VOLANTE" && model == "ZR5KA";
    return (maker == "VOLANTE" || maker == "Volante") && (model == "ZR5KA" || model == "PELICAN");
}
}  // namespace

CCardPreparation::CCardPreparation(MainWindowState& state, cardlink::CCardModem& modem,
                                   CDialupManager& dialup, std::string& portName,
                                   const CUtilityConfig& config, CardPrompts& prompts,
                                   ICardPreparationHost& host, Clock clock)
    : st_(state),
      modem_(modem),
      dialup_(dialup),
      portName_(portName),
      config_(config),
      prompts_(prompts),
      host_(host),
      clock_(std::move(clock)) {}

bool CCardPreparation::Fail(std::int32_t newState) {
    st_.m_state = newState;
    host_.UpdateControls();
    return false;
}

bool CCardPreparation::FailNoCard() {
    st_.m_bPinLockOn = false;
    st_.m_bDialupUsable = false;
    return Fail(NoCard);
}

bool CCardPreparation::CommErrorNoCard() {
    prompts_.ShowCommError();
    return FailNoCard();
}

bool CCardPreparation::CommError(std::int32_t newState) {
    prompts_.ShowCommError();
    return Fail(newState);
}

bool CCardPreparation::InitialiseCard() {
    if (modem_.IsOpen()) return true;
    if (modem_.OpenPort(portName_) == 1) {
        prompts_.BringToFront();
        prompts_.ShowMessage(IDS_PORT_OPEN_ERROR_CAPTION, IDS_PORT_OPEN_ERROR_TEXT, mb::kIconError);
        return Fail(CardError);
    }
    if (modem_.InitModem() != 0) return CommErrorNoCard();
    if (modem_.SetErrorMode(1) != 0) return CommErrorNoCard();
    if (!CheckIdentity()) return false;
    if (!RunPinStateLoop()) return false;
    switch (modem_.GetPinLockState()) {
        case cardlink::kPinLockOff:
            st_.m_bPinLockOn = false;
            break;
        case cardlink::kPinLockOn:
            st_.m_bPinLockOn = true;
            break;
        default:
            prompts_.ShowCommError();
            return false;  // the state stays Ready
    }
    host_.UpdateControls();
    return true;
}

bool CCardPreparation::CheckIdentity() {
    std::string maker, model;
    bool makerOk = false, modelOk = false;
    for (int attempt = 0; attempt < 3 && !makerOk && !modelOk; ++attempt) {
        makerOk = modem_.GetIdentity0(maker) == 0;
        modelOk = modem_.GetIdentity1(model) == 0;
    }
    if (!makerOk || !modelOk) return CommErrorNoCard();
    if (!AcceptedIdentity(maker, model, config_.AcceptOtherModems != 0)) {
        prompts_.BringToFront();
        prompts_.ShowMessage(IDS_DEVICE_CHECK_CAPTION, IDS_DEVICE_CHECK_TEXT, mb::kIconError);
        return FailNoCard();
    }
    return true;
}

bool CCardPreparation::ReadRetryCount(int& count) {
    count = 0;
    return modem_.GetPinRetryCount(count) == 0 && count != 0;
}

bool CCardPreparation::RunPinStateLoop() {
    for (;;) {
        int status = modem_.GetPinStatus();
        const auto busySince = clock_();
        while (status == cardlink::kSimBusy &&
               clock_() - busySince < std::chrono::milliseconds(kSimBusyLimitMs)) {
            platform::PauseFor(std::chrono::milliseconds(kSimBusyPollMs));
            status = modem_.GetPinStatus();
        }
        Step step = Step::Stop;
        switch (status) {
            case cardlink::kSimReady:
                st_.m_state = Ready;
                return true;
            case cardlink::kSimPinRequired:
                step = HandlePinRequired();
                break;
            case cardlink::kSimPukRequired:
                step = HandlePukRequired();
                break;
            case cardlink::kSimFailure:
                return HandleSimFailure();
            case cardlink::kSimWrong:
                prompts_.BringToFront();
                prompts_.ShowMessage(IDS_USIM_UNSUPPORTED_CAPTION, IDS_USIM_UNSUPPORTED_TEXT,
                                  mb::kIconError);
                return Fail(UsimUnsupported);
            case cardlink::kSimNotInserted:
                prompts_.BringToFront();
                prompts_.ShowMessage(IDS_USIM_MISSING_CAPTION, IDS_USIM_MISSING_TEXT,
                                     mb::kIconError);
                return Fail(UsimMissing);
            default:  // another answer, a failed command, or a card that stays busy
                return CommErrorNoCard();
        }
        if (step == Step::Stop) return false;
    }
}

CCardPreparation::Step CCardPreparation::HandlePinRequired() {
    int count = 0;
    if (!ReadRetryCount(count)) {
        CommError(CardError);
        return Step::Stop;
    }
    prompts_.BringToFront();
    std::string pin;
    const int answer = prompts_.RunPinDialog(count, pin);
    if (answer == IDCANCEL) {
        Fail(PinNotEntered);
        return Step::Stop;
    }
    if (answer != IDOK) return Step::AskAgain;
    const int rc = modem_.EnterPin(pin);
    if (rc == 0) return Step::AskAgain;
    if (rc == kCmeIncorrectPassword) {
        prompts_.BringToFront();
        if (count < 2)
            prompts_.ShowMessage(IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT, mb::kIconError);
        else
            prompts_.ShowMessage(IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT, mb::kIconError);
        return Step::AskAgain;
    }
    if (rc == kCmePukRequired) {
        prompts_.BringToFront();
        prompts_.ShowMessage(IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT, mb::kIconError);
        return Step::AskAgain;
    }
    CommError(CardError);
    return Step::Stop;
}

CCardPreparation::Step CCardPreparation::HandlePukRequired() {
    int count = 0;
    if (!ReadRetryCount(count)) {
        CommError(CardError);
        return Step::Stop;
    }
    prompts_.BringToFront();
    std::string puk, newPin;
    const int answer = prompts_.RunPukDialog(count, puk, newPin);
    if (answer == IDCANCEL) {
        Fail(PukNotEntered);
        return Step::Stop;
    }
    if (answer != IDOK) return Step::AskAgain;
    const int rc = modem_.EnterPin(puk, &newPin);
    if (rc == 0) return Step::AskAgain;
    if (rc == kCmeIncorrectPassword) {
        prompts_.BringToFront();
        if (count < 2) {
            prompts_.ShowMessage(IDS_USIM_BLOCKED_CAPTION, IDS_USIM_BLOCKED_TEXT, mb::kIconError);
            Fail(UsimLocked);
            return Step::Stop;
        }
        prompts_.ShowMessage(IDS_PUK_MISMATCH_CAPTION, IDS_PUK_MISMATCH_TEXT, mb::kIconError);
        return Step::AskAgain;
    }
    if (rc == kCmeSimFailure) {
        prompts_.BringToFront();
        prompts_.ShowMessage(IDS_USIM_BLOCKED_CAPTION, IDS_USIM_BLOCKED_TEXT, mb::kIconError);
        Fail(UsimLocked);
        return Step::Stop;
    }
    // The card stopped answering sensibly: the window shows the card error.
    CommError(CardError);
    return Step::Stop;
}

bool CCardPreparation::HandleSimFailure() {
    int count = -1;
    const int rc = modem_.GetPinRetryCount(count);
    if (rc == cardlink::kCardNotOk) {
        prompts_.BringToFront();
        prompts_.ShowMessage(IDS_USIM_FAILURE_CAPTION, IDS_USIM_FAILURE_TEXT, mb::kIconError);
        return Fail(UsimFailure);
    }
    if (rc == 0 && count == 0) {
        prompts_.BringToFront();
        prompts_.ShowMessage(IDS_PUK_LOCKED_CAPTION, IDS_PUK_LOCKED_TEXT, mb::kIconError);
        return Fail(UsimLocked);
    }
    return CommError(CardError);
}

bool CCardPreparation::CheckApnSync() {
    // A factory entry that cannot be created shows as a slot the card does not agree with.
    (void)EnsureFactoryEntry(dialup_.Store());
    if (!modem_.IsOpen() && !InitialiseCard()) return false;
    const std::vector<std::string> entries = dialup_.Store().ListEntrySlots();
    if (modem_.ReadContextList(st_.m_entryNames) != 0) {
        prompts_.ShowCommError();
        return false;
    }
    bool agree = true;
    for (std::size_t k = 0; k < entries.size() && k < st_.m_entryNames.size(); ++k)
        agree = agree && entries[k] == st_.m_entryNames[k];
    if (agree) return true;
    st_.m_bDialupSettingsOpen = true;
    prompts_.BringToFront();
    const int answer = prompts_.RunSyncApnDialog(st_.m_entryNames);
    st_.m_bDialupSettingsOpen = false;
    if (answer == IDOK) {
        prompts_.ShowMessage(IDS_SYNC_DONE_CAPTION, IDS_SYNC_DONE_TEXT, mb::kIconInformation);
        return true;
    }
    if (answer == IDCANCEL) {
        prompts_.ShowMessage(IDS_SYNC_CANCELLED_CAPTION, IDS_SYNC_CANCELLED_TEXT,
                          mb::kIconInformation);
        return false;
    }
    return true;
}

bool CCardPreparation::HandleCardArrival(bool discoverPort) {
    if (discoverPort) FindCardPort(portName_, config_.AcceptOtherModems != 0);
    if (portName_.empty()) return false;
    bool result = false;
    if (InitialiseCard()) {
        st_.m_bDialupUsable = CheckApnSync();
        host_.UpdateControls();
        modem_.ClosePort();
        host_.RefillEntryCombo(dialup_.Usage().EntryIndex);
        // No card modem yet: the dial finds none and says so then.
        (void)dialup_.Store().Book().SelectModem(config_.AcceptOtherModems != 0);
        result = true;
    } else {
        modem_.ClosePort();
    }
    if (config_.CardDtctRising == 1) host_.RaiseAndRestore();
    return result;
}
