#pragma once
// The connection side of the main window, without a widget: the connect command with its
// checks and questions, the dial, ending a connection, the dial's progress, and what closing
// the window and the end of the session do; what follows a connection once it is up (the
// monitor's changes, the refresh, the journal, the records) is its ConnectionWatch. It drives
// the dialogs and the window through its view and asks the card side for the card.
//
// Everything runs on the user-interface thread. What the dial and the monitor tell from their
// threads comes as queued calls (OnDialProgress, OnConnectionChange), handled in this object's
// turn, also inside a modal dialog's loop. A synchronous hang-up waits through
// platform::PauseFor, which the windows make a wait that keeps the thread's events going:
// what arrives meanwhile is handled after it, in order, as it would be after a blocking wait.
#include <QObject>
#include <chrono>
#include <memory>
#include <string>

#include "platform/ppp/Ras.h"
#include "usage/ConnectionSnapshot.h"
#include "windows/main/ConnectionWatch.h"
#include "windows/main/EventTurns.h"

class CDialupManager;
class CUsageAccount;
class ConnectionCardSide;
class ConnectionMonitor;
class ConnectionView;
class EventLoopPause;
class Dialer;
class Phonebook;
class QueuedInbox;
struct CUtilityConfig;

class ConnectionController : public QObject {
    Q_OBJECT
public:
    // The parts of the dial-up side it works with.
    struct DialupParts {
        Dialer& dialer;
        ConnectionMonitor& monitor;
        Phonebook& phonebook;
        CUsageAccount& usage;
    };
    static DialupParts PartsOf(CDialupManager& dialup);

    // The wait between closing the card's port and the dial, so the modem port is free for it.
    static constexpr std::chrono::milliseconds kPortFreeWait{100};

    // pause: the windows' thread's pause, inside which no event of the dial or the monitor is
    // handled (the card exchange that paused goes on first).
    ConnectionController(DialupParts dialup, const CUtilityConfig& config, ConnectionView& view,
                         ConnectionCardSide& card, EventLoopPause& pause,
                         QObject* parent = nullptr);
    ~ConnectionController() override;

    // The command of button 1018 and menu items 32788 and 32806: disconnect when a connection is
    // up or being made, else connect after the card's checks and the user's yes.
    void ConnectCommand();
    // The settings file: the early warning while connected (usage/EarlyWarning.h) and the
    // question before a dial while roaming (windows/rules/RoamingRules.h). Without it neither
    // is kept: the question is asked each time.
    void UseSettingsFile(const std::string& iniPath) {
        iniPath_ = iniPath;
        watch_.UseForecastSettings(iniPath);
    }
    // Dials the entry: the state becomes OwnConnection and the port is closed at once, the dial
    // starts kPortFreeWait later (on a timer) and runs the connecting dialog.
    void Dial(const std::string& entryName);
    struct EndOptions {
        bool noResultDialog = false;    // no result dialog (a dial that never came up)
        bool showDisconnected = false;  // tell the user the line was lost
        bool waitHangUp = true;         // wait for the hang-up to finish
        bool withProgress = false;      // with the disconnecting dialog while it runs
    };
    void EndConnection(const EndOptions& options);
    bool RefreshTimerRunning() const { return watch_.RefreshRunning(); }

    // Closing the window: false when the user keeps it (a connection of its own is up and the
    // answer was not yes); with yes the connection is ended first.
    bool ConfirmClose();
    // The end of the session: a connection of the utility's own is recorded once with now as
    // its end and hung up at once, without a dialog.
    void EndSession();

    // Records the connections an earlier run left behind (before the monitor starts).
    void SettleLeftConnections() { watch_.SettleLeftConnections(); }
    void StartMonitor();
    // Stops the monitor and the refresh; a dial still waiting for its port starts no more.
    void StopMonitor();
    // After StopMonitor: a connection hung up just before whose end was not reported (still
    // queued, or never seen) is recorded here, once.
    void RecordEndedConnection();

    // What the dial and the monitor tell, as they tell it; called on this object's thread.
    void OnDialProgress(const platform::DialEvent& progress);
    void OnConnectionChange(const ConnectionChange& change);

private:
    void CloseUnlessWatching();
    // Dials now, if the request is still the current one and the state still OwnConnection.
    void DialAfterPortFree(const std::string& entryName, unsigned request);
    void HandleDialProgress(const platform::DialEvent& progress);
    // A hang-up that returns when the layer has let the connection go; what arrives meanwhile
    // waits for its end.
    void HangUpNow(bool wait);

    DialupParts dialup_;
    const CUtilityConfig& config_;
    ConnectionView& view_;
    ConnectionCardSide& card_;
    EventLoopPause& pause_;
    EventTurns turns_;
    ConnectionWatch watch_;
    std::shared_ptr<QueuedInbox> inbox_;
    unsigned dialRequest_ = 0;
    std::string iniPath_;
    bool dialRoaming_ = false;  // the dial asked for is made while roaming
};
