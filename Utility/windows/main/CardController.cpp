#include "windows/main/CardController.h"

#include "cardlink/CardNotification.h"
#include "dialup/CDialupManager.h"
#include "dialup/FactoryEntry.h"
#include "platform/process/Pause.h"
#include "windows/kit/EventLoopPause.h"
#include "windows/main/ConnectionSide.h"
#include "windows/main/DeviceWatch.h"
#include "windows/rules/CardCommandFrame.h"
#include "windows/rules/PowerRules.h"

CardController::CardController(cardlink::CCardModem& modem, CDialupManager& dialup,
                               std::string& portName, const CUtilityConfig& config, CardView& view,
                               ConnectionSide& connection, DeviceWatch& devices,
                               EventLoopPause& pause, CCardPreparation::Clock clock)
    : modem_(modem),
      dialup_(dialup),
      portName_(portName),
      config_(config),
      view_(view),
      connection_(connection),
      devices_(devices),
      pause_(pause),
      prep_(st_, modem, dialup, portName, config, view, *this, std::move(clock)) {
    pollTimer_.setInterval(kSignalPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { RefreshStateDisplay(true); });
    oneShotTimer_.setSingleShot(true);
    connect(&oneShotTimer_, &QTimer::timeout, this, &CardController::OnOneShotTimer);
    connect(&devices_, &DeviceWatch::deviceChanged, this, &CardController::OnDeviceChange);
}

void CardController::ReadEntryNames() {
    // A factory entry that cannot be created shows as an empty first slot.
    (void)EnsureFactoryEntry(dialup_.Store());
    const std::vector<std::string> names = dialup_.Store().ListEntrySlots();
    st_.m_entryNames = {};
    for (std::size_t k = 0; k < names.size() && k < st_.m_entryNames.size(); ++k)
        st_.m_entryNames[k] = names[k];
    RefillEntryNames();
}

void CardController::Start() {
    devices_.Start();
    // No card modem yet: the dial finds none and says so then.
    (void)dialup_.Store().Book().SelectModem(config_.AcceptOtherModems != 0);
    if (portName_.empty()) {
        st_.m_state = NoCard;
        st_.m_bPinLockOn = false;
        st_.m_bDialupUsable = false;
        UpdateControls();
    } else if (InitialiseCard()) {
        st_.m_bDialupUsable = CheckApnSync();
    }
    (void)modem_.ClosePort();  // closed either way
    UpdateControls();
    RefillEntryNames();
}

bool CardController::RunCardCommand(const std::function<void()>& work) {
    return ::RunCardCommand(prep_, modem_, st_, work);
}

void CardController::UpdateControls() {
    Q_EMIT controlsChanged();
    RefreshStateDisplay(true);
}

void CardController::RefreshStateDisplay(bool poll) {
    if (poll && st_.m_state == SignalWatch && pause_.Pausing()) {
        // Inside a paused exchange the card is not asked: the level is read after it.
        pause_.OutsidePause(this, [this] { RefreshStateDisplay(true); });
        poll = false;
    }
    if (poll && st_.m_state == SignalWatch) {
        const auto level = modem_.GetSignalLevel();
        if (!level) {
            // Stop polling before the box: its own loop must not run more reads (and more
            // boxes); the queued request then ends the display, also from the tray.
            pollTimer_.stop();
            oneShotTimer_.stop();
            QMetaObject::invokeMethod(
                this, [this] { pause_.OutsidePause(this, [this] { StopSignalWatch(); }); },
                Qt::QueuedConnection);
            view_.ShowCommError();
            return;
        }
        st_.m_antennaLevel = level.value();
        const cardlink::Registration registration = ReadRegistration();  // told as it changes
        // The timeline is a record beside the display: a file that cannot take it loses the
        // reading, not the display.
        (void)dialup_.Usage().RecordSignal(level.value(), static_cast<int>(registration),
                                           platform::LocalNow());
    }
    Q_EMIT displayChanged(st_.m_state, st_.m_antennaLevel);
}

cardlink::Registration CardController::ReadRegistration() {
    const auto read = modem_.Run(cardlink::commands::RegistrationState);
    const cardlink::Registration r = read ? read.value() : cardlink::Registration::Unknown;
    if (registration_ != r) {
        registration_ = r;
        Q_EMIT registrationChanged(r);
    }
    return r;
}

void CardController::RefillEntryNames() {
    Q_EMIT entriesChanged(dialup_.Usage().EntryIndex);
}

void CardController::ToggleSignalWatch() {
    if (!InitialiseCard()) {
        (void)modem_.ClosePort();  // closed either way
        return;
    }
    if (st_.m_state == Ready) {
        st_.m_state = SignalWatch;
        pollTimer_.start();
        if (config_.AntDispOneshot != 0) oneShotTimer_.start(config_.AntDispOneshotTime * 1000);
        Q_EMIT signalWatchChanged(true);
        RefreshStateDisplay(true);
    } else if (st_.m_state == SignalWatch) {
        StopSignalWatch();
    }
}

void CardController::OnOneShotTimer() {
    if (!pause_.Pausing()) {
        ToggleSignalWatch();
        return;
    }
    // The display ends after the paused exchange, if it still runs then.
    pause_.OutsidePause(this, [this] {
        if (st_.m_state == SignalWatch) ToggleSignalWatch();
    });
}

void CardController::StopSignalWatch() {
    if (st_.m_state != SignalWatch) return;
    st_.m_state = Ready;
    EndSignalWatchQuietly();
    RefreshStateDisplay(true);
    (void)modem_.ClosePort();  // closed either way
}

void CardController::EndSignalWatchQuietly() {
    pollTimer_.stop();
    oneShotTimer_.stop();
    Q_EMIT signalWatchChanged(false);
}

void CardController::ApplySignalMode() {
    Q_EMIT signalModeChanged();
    if (config_.AntDispOneshot != 0 && st_.m_state == SignalWatch)
        oneShotTimer_.start(config_.AntDispOneshotTime * 1000);
    else if (config_.AntDispOneshot == 0)
        oneShotTimer_.stop();  // a running display now runs until it is stopped
}

void CardController::SetPinCommandRunning(bool running) {
    st_.m_bPinCommandRunning = running;
    Q_EMIT sleepBlockChanged();
}

void CardController::EnterPinBlocked() {
    if (st_.m_state == SignalWatch) ToggleSignalWatch();
    st_.m_state = PukNotEntered;
    UpdateControls();
}

void CardController::SetDialupSettingsOpen(bool open) {
    st_.m_bDialupSettingsOpen = open;
    Q_EMIT sleepBlockChanged();
}

void CardController::OnDeviceChange(std::uint32_t event, const std::string& interfaceName) {
    bool up = false;
    switch (ReadCardNotification(event, interfaceName, config_.AcceptOtherModems != 0)) {
        case CardNotice::Arrival:
            if (st_.m_state != NoCard) return;
            if (st_.m_bSuspending)
                st_.m_bArrivalWhileSuspended = true;  // brought up after resume
            else
                ArriveOnce(true, up);
            break;
        case CardNotice::Removal: {
            if (st_.m_state == NoCard) return;
            // During a connection its end follows from the dial or the monitor, with its
            // message, result dialog and record; the window then shows that the card is gone.
            const bool connected = st_.m_state == OwnConnection || st_.m_state == ForeignConnection;
            if (connected)
                connection_.OnCardGoneWhileConnected();
            else if (st_.m_state == SignalWatch)
                EndSignalWatchQuietly();
            (void)modem_.ClosePort();  // closed either way
            st_.m_bPinLockOn = false;
            st_.m_bDialupUsable = true;
            if (connected) return;
            st_.m_state = NoCard;
            UpdateControls();
            break;
        }
        case CardNotice::None:
            break;
    }
}

void CardController::OnCardPresence(bool present) {
    bool up = false;
    if (present && st_.m_state == NoCard) {
        ArriveOnce(false, up);
    } else if (!present && (st_.m_state == OwnConnection || st_.m_state == ForeignConnection)) {
        connection_.OnCardGoneWhileConnected();  // as a removal: the connection's end comes first
    } else if (!present && st_.m_state != NoCard) {
        st_.m_state = NoCard;
        UpdateControls();
    }
}

void CardController::AskForCodeAgain() {
    if (st_.m_state != PinNotEntered && st_.m_state != PukNotEntered) return;
    bool up = false;
    (void)ArriveOnce(false, up);  // what came of it the dialogs and the window show
}

bool CardController::ArriveOnce(bool discoverPort, bool& up) {
    if (preparing_) return false;
    preparing_ = true;
    up = HandleCardArrival(discoverPort);
    preparing_ = false;
    return true;
}

void CardController::Suspend() {
    const SuspendSteps steps = PlanSuspend(modem_.IsOpen(), st_.m_state, st_.m_bSuspending);
    if (steps.stopSignalWatch) StopSignalWatch();
    // A dialog that holds the port (a PIN dialog: a forced sleep) finds it open again after
    // resume, with the state it had.
    st_.m_bResumePending = steps.resumePending;
    if (steps.resumePending) {
        st_.m_stateAtSuspend = st_.m_state;
        (void)modem_.ClosePort();  // closed either way
    }
    if (steps.clearArrival) st_.m_bArrivalWhileSuspended = false;
    st_.m_bSuspending = true;
}

void CardController::Resume() {
    if (st_.m_bResumePending) {
        // The card's settings again, whatever it answers; the state is the one at suspend.
        // Dropped: a port that cannot be reopened, and the card refusing the init or the error
        // mode, are not told; the next command on the port meets the failure.
        // The same engine opens its own port again: it knows what it still owes, so no
        // synchronisation is needed before the init.
        (void)modem_.OpenPort(portName_);
        (void)modem_.InitModem();
        (void)modem_.SetErrorMode(1);
        st_.m_state = st_.m_stateAtSuspend;
        st_.m_bResumePending = false;
    } else if (!portName_.empty() && modem_.OpenPort(portName_) == cardlink::EngineResult::Ok) {
        // Opening the port a moment wakes a card that slept with the machine. Nothing else
        // reaches the card in between: the pause takes no user input and holds events back.
        platform::PauseFor(std::chrono::milliseconds(kWakeOpenMs));
        (void)modem_.ClosePort();  // the port is given up either way
    }
    if (st_.m_bArrivalWhileSuspended) {
        st_.m_bArrivalWhileSuspended = false;
        st_.m_bSuspending = false;
        bool up = false;
        if (ArriveOnce(true, up) && !up) {
            st_.m_state = NoCard;
            st_.m_bPinLockOn = false;
            st_.m_bDialupUsable = true;
            UpdateControls();
        }
    }
    st_.m_bSuspending = false;
}
