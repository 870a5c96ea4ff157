#include "windows/rules/CardPreparation.h"

#include <chrono>
#include <utility>

#include "windows/rules/MessageStyle.h"
#include "cardlink/CCardModem.h"
#include "cardlink/CardDetection.h"
#include "windows/rules/CardPortOpening.h"
#include "dialup/CDialupManager.h"
#include "dialup/FactoryEntry.h"
#include "platform/process/Pause.h"
#include "res/StringIds.h"

using cardlink::MobileEquipmentError;
using cardlink::PinLock;
using cardlink::SimState;

namespace {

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
    if (ShowsPortOpenError(modem_.OpenSynchronised(portName_))) {
        prompts_.BringToFront();
        prompts_.ShowMessage(IDS_PORT_OPEN_ERROR_CAPTION, IDS_PORT_OPEN_ERROR_TEXT, mb::kIconError);
        return Fail(CardError);
    }
    if (!modem_.InitModem()) return CommErrorNoCard();
    if (!modem_.SetErrorMode(1)) return CommErrorNoCard();
    if (!CheckIdentity()) return false;
    if (!RunPinStateLoop()) return false;
    const auto lock = modem_.GetPinLockState();
    if (!lock) {
        prompts_.ShowCommError();
        return false;  // the state stays Ready
    }
    st_.m_bPinLockOn = lock.value() == PinLock::On;
    host_.UpdateControls();
    return true;
}

bool CCardPreparation::CheckIdentity() {
    std::string maker, model;
    bool makerOk = false, modelOk = false;
    for (int attempt = 0; attempt < 3 && !makerOk && !modelOk; ++attempt) {
        const auto makerRead = modem_.GetIdentity0();
        const auto modelRead = modem_.GetIdentity1();
        makerOk = makerRead.has_value();
        modelOk = modelRead.has_value();
        if (makerOk) maker = makerRead.value();
        if (modelOk) model = modelRead.value();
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
    count = modem_.GetPinRetryCount().value_or(0);
    return count != 0;
}

bool CCardPreparation::RunPinStateLoop() {
    for (;;) {
        auto status = modem_.GetPinStatus();
        const auto busySince = clock_();
        while (status == SimState::Busy &&
               clock_() - busySince < std::chrono::milliseconds(kSimBusyLimitMs)) {
            platform::PauseFor(std::chrono::milliseconds(kSimBusyPollMs));
            status = modem_.GetPinStatus();
        }
        if (!status) return CommErrorNoCard();  // a failed command, or another answer
        Step step = Step::Stop;
        switch (status.value()) {
            case SimState::Busy:  // a card that stays busy
                return CommErrorNoCard();
            case SimState::Ready:
                st_.m_state = Ready;
                return true;
            case SimState::PinRequired:
                step = HandlePinRequired();
                break;
            case SimState::PukRequired:
                step = HandlePukRequired();
                break;
            case SimState::Failure:
                return HandleSimFailure();
            case SimState::Wrong:
                prompts_.BringToFront();
                prompts_.ShowMessage(IDS_USIM_UNSUPPORTED_CAPTION, IDS_USIM_UNSUPPORTED_TEXT,
                                  mb::kIconError);
                return Fail(UsimUnsupported);
            case SimState::NotInserted:
                prompts_.BringToFront();
                prompts_.ShowMessage(IDS_USIM_MISSING_CAPTION, IDS_USIM_MISSING_TEXT,
                                     mb::kIconError);
                return Fail(UsimMissing);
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
    const cardlink::CardStatus rc = modem_.EnterPinConfirmed(pin);
    if (rc) return Step::AskAgain;
    // The card said OK but still asks for its PIN: the OK was not the PIN's. The state is read
    // again (a SIM busy with the code is waited for there) and the dialog asks with the attempts
    // the card has left.
    if (rc.error().Is(MobileEquipmentError::SimPinRequired) ||
        rc.error().Is(MobileEquipmentError::SimBusy))
        return Step::AskAgain;
    if (rc.error().Is(MobileEquipmentError::IncorrectPassword)) {
        prompts_.BringToFront();
        if (count < 2)
            prompts_.ShowMessage(IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT, mb::kIconError);
        else
            prompts_.ShowMessage(IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT, mb::kIconError);
        return Step::AskAgain;
    }
    if (rc.error().Is(MobileEquipmentError::SimPukRequired)) {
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
    const cardlink::CardStatus rc = modem_.EnterPinConfirmed(puk, &newPin);
    if (rc) return Step::AskAgain;
    // The card said OK but still asks for its PUK: asked again with the attempts left (a SIM
    // busy with the code is waited for first).
    if (rc.error().Is(MobileEquipmentError::SimPukRequired) ||
        rc.error().Is(MobileEquipmentError::SimBusy))
        return Step::AskAgain;
    if (rc.error().Is(MobileEquipmentError::IncorrectPassword)) {
        prompts_.BringToFront();
        if (count < 2) {
            prompts_.ShowMessage(IDS_USIM_BLOCKED_CAPTION, IDS_USIM_BLOCKED_TEXT, mb::kIconError);
            Fail(UsimLocked);
            return Step::Stop;
        }
        prompts_.ShowMessage(IDS_PUK_MISMATCH_CAPTION, IDS_PUK_MISMATCH_TEXT, mb::kIconError);
        return Step::AskAgain;
    }
    if (rc.error().Is(MobileEquipmentError::SimFailure)) {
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
    const auto count = modem_.GetPinRetryCount();
    if (!count && count.error().kind == cardlink::CardErrorKind::NotOk) {
        prompts_.BringToFront();
        prompts_.ShowMessage(IDS_USIM_FAILURE_CAPTION, IDS_USIM_FAILURE_TEXT, mb::kIconError);
        return Fail(UsimFailure);
    }
    if (count == 0) {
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
    auto cardEntries = modem_.ReadContextList();
    if (!cardEntries) {
        prompts_.ShowCommError();
        return false;
    }
    st_.m_entryNames = std::move(cardEntries).value();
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
    // No card found leaves the port name empty, and nothing is tried.
    if (discoverPort) portName_ = FindCardPort(config_.AcceptOtherModems != 0).portName;
    if (portName_.empty()) return false;
    bool result = false;
    if (InitialiseCard()) {
        st_.m_bDialupUsable = CheckApnSync();
        host_.UpdateControls();
        (void)modem_.ClosePort();  // the card came up; closing cannot undo that
        host_.RefillEntryCombo(dialup_.Usage().EntryIndex);
        // No card modem yet: the dial finds none and says so then.
        (void)dialup_.Store().Book().SelectModem(config_.AcceptOtherModems != 0);
        result = true;
    } else {
        (void)modem_.ClosePort();  // the failure was shown already
    }
    if (config_.CardDtctRising == 1) host_.RaiseAndRestore();
    return result;
}
