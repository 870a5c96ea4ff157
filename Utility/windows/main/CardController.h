#pragma once
// The card: its state (MainWindowState), bringing it up (card preparation), the signal display
// with its two timers, the frame of every card command, the card's arrival and removal (device
// events, the card-presence message of the session channel), and the card around the machine's
// sleep. It has no window: what it asks of the user goes through its CardView, what the window
// shows it announces by signals.
//
// A card exchange that pauses (EventLoopPause) lets timers and queued calls run; what would
// start another exchange meanwhile (a poll of the signal, the display's end, device events)
// waits until the paused one is over.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cardlink/CCardModem.h"
#include "common/UtilityConfig.h"
#include "dialup/ApnRows.h"
#include "windows/main/CardView.h"
#include "windows/rules/CardPreparation.h"
#include "windows/rules/CardPreparationHost.h"
#include "windows/rules/MainWindowState.h"

class CDialupManager;
class ConnectionSide;
class DeviceWatch;
class EventLoopPause;

class CardController : public QObject, private ICardPreparationHost {
    Q_OBJECT
public:
    static constexpr int kSignalPollMs = 5000;  // pollTimer_
    // After a sleep the port is opened this long once, which wakes a card that slept too.
    static constexpr int kWakeOpenMs = 100;

    CardController(cardlink::CCardModem& modem, CDialupManager& dialup, std::string& portName,
                   const CUtilityConfig& config, CardView& view, ConnectionSide& connection,
                   DeviceWatch& devices, EventLoopPause& pause,
                   CCardPreparation::Clock clock = std::chrono::steady_clock::now);
    ~CardController() override = default;

    const MainWindowState& State() const { return st_; }
    bool PortOpen() const { return modem_.IsOpen(); }

    // The window's start: the connection names read (a first start makes the factory entry),
    // then device events watched, the card's modem chosen, the card brought up, port closed.
    void ReadEntryNames();
    void Start();

    // Card preparation (CardPreparation.h).
    bool InitialiseCard() { return prep_.InitialiseCard(); }
    bool CheckApnSync() { return prep_.CheckApnSync(); }
    bool HandleCardArrival(bool discoverPort) { return prep_.HandleCardArrival(discoverPort); }
    // The frame of every card command: the card brought up, work, the port closed unless the
    // signal display runs. False when the card did not come up.
    bool RunCardCommand(const std::function<void()>& work);
    // The state as it stands is shown (controlsChanged), then its picture, polled.
    void UpdateControls() override;
    // The picture or tray icon of the state; with poll in SignalWatch the level is read first.
    void RefreshStateDisplay(bool poll);
    // The connection names shown again, the current entry preselected.
    void RefillEntryNames();

    // The signal display (button 1038, commands 32785 and 32805).
    void ToggleSignalWatch();
    // Ends a running display without asking the card first (it may be gone).
    void StopSignalWatch();
    // The utility settings changed the display's mode: a running one-click display runs for
    // the new time, one in the always mode until it is stopped.
    void ApplySignalMode();

    // The card brought up again as at its arrival, its PIN or PUK dialog opening again, after the
    // user cancelled it (PinNotEntered, PukNotEntered; nothing in another state).
    void AskForCodeAgain();

    // The card commands' changes (CardCommands).
    void SetPinCommandRunning(bool running);  // sleep is refused meanwhile
    void SetPinLockOn(bool on) { st_.m_bPinLockOn = on; }
    // The PIN got blocked: the display ends and the PUK is asked for by the next preparation.
    void EnterPinBlocked();
    // While the dial-up settings sheet runs (sleep is refused then). It edits the card's list
    // of access points in place.
    void SetDialupSettingsOpen(bool open);
    CardApnList& CardApns() { return st_.m_entryNames; }

    // A device-interface notification, and the card-presence message of another program.
    void OnDeviceChange(std::uint32_t event, const std::string& interfaceName);
    void OnCardPresence(bool present);

    // Around the machine's sleep. Suspend stops the display and closes a port held open (its
    // state kept for the wake-up); Resume opens it again (or once, a moment, to wake the card)
    // and brings up a card that arrived meanwhile.
    void Suspend();
    void Resume();

    // The connection controller's use of the card (through ConnectionSides): its states, the
    // port given up (a close that fails leaves nothing to act on), the signal level now.
    void SetState(std::int32_t state) { st_.m_state = state; }
    void SetStateBeforeConnection(std::int32_t state) { st_.m_stateBeforeConnection = state; }
    void SetDialupUsable(bool usable) { st_.m_bDialupUsable = usable; }
    void SetAntennaLevel(int level) { st_.m_antennaLevel = level; }
    void ClosePort() { (void)modem_.ClosePort(); }  // closed either way
    [[nodiscard]] cardlink::CardOutcome<int> ReadSignalLevel() { return modem_.GetSignalLevel(); }
    // AT+CREG?: a card that does not answer it is Unknown (never home); a change is told.
    cardlink::Registration ReadRegistration();
    std::optional<cardlink::Registration> LastRegistration() const { return registration_; }

Q_SIGNALS:
    // The state, the PIN lock or the usable flag may have changed: controls and menu items.
    void controlsChanged();
    // The state's picture (window shown) or tray icon (in the tray) is due.
    void displayChanged(std::int32_t state, int signalLevel);
    // The connection names are shown again, slot preselected.
    void entriesChanged(int slot);
    void signalWatchChanged(bool running);
    void signalModeChanged();
    // A PIN command or the dial-up settings began or ended (the block on sleep follows).
    void sleepBlockChanged();
    // CardDtctRising: the window comes back from the tray or from being minimised.
    void restoreRequested();
    // The network registration read last changed (beside the signal, in the tray's tip).
    void registrationChanged(cardlink::Registration registration);

private:
    // ICardPreparationHost
    void RefillEntryCombo(int slot) override { Q_EMIT entriesChanged(slot); }
    void RaiseAndRestore() override {
        view_.BringToFront();
        Q_EMIT restoreRequested();
    }

    void EndSignalWatchQuietly();
    void OnOneShotTimer();
    // Brings up an arrived card unless one comes up already (its dialogs dispatch events);
    // false when it did not try.
    bool ArriveOnce(bool discoverPort, bool& up);

    cardlink::CCardModem& modem_;
    CDialupManager& dialup_;
    std::string& portName_;
    const CUtilityConfig& config_;
    CardView& view_;
    ConnectionSide& connection_;
    DeviceWatch& devices_;
    EventLoopPause& pause_;
    MainWindowState st_;
    CCardPreparation prep_;
    QTimer pollTimer_;     // reads the signal every kSignalPollMs while the card is ready
    QTimer oneShotTimer_;  // ends a one-click signal display after its configured seconds
    bool preparing_ = false;
    std::optional<cardlink::Registration> registration_;
};
