#pragma once
#include "usage/HistoryResult.h"
// What the connection controller follows of a connection once it is up: the monitor's changes
// (up, down, the hang-up done), the once-a-second refresh (refreshTimer_: the period, the figures,
// the charge notice, the tray tip, the status dialog, the journal) and the records (each
// connection once, also one whose end the window closing or the session's end overtook).
// The controller hands it the monitor's changes; a line of the utility's own that was lost
// it hands back (ownLineLost), to be ended as the user's disconnect would be.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>

#include "usage/ConnectionSnapshot.h"
#include "windows/rules/RunningJournal.h"

class CUsageAccount;
class EarlyWarning;
class ConnectionCardSide;
class ConnectionMonitor;
class ConnectionView;
class Dialer;
class EventTurns;

class ConnectionWatch : public QObject {
    Q_OBJECT
public:
    ~ConnectionWatch() override;
    ConnectionWatch(CUsageAccount& usage, ConnectionMonitor& monitor, const Dialer& dialer,
                    ConnectionView& view, ConnectionCardSide& card, EventTurns& turns,
                    QObject* parent = nullptr);

    // A change the monitor told, in the controller's turn.
    void OnConnectionChange(const ConnectionChange& change);
    // The refresh timer's work, and a connection's coming up or going.
    void Refresh();
    bool RefreshRunning() const { return refreshTimer_.isActive(); }
    void StopRefresh() { refreshTimer_.stop(); }

    // The end of the session: the connection recorded now, with now as its end, once; its end
    // when the monitor tells it records nothing more.
    void RecordForSessionEnd();
    bool SessionEndRecorded() const { return sessionEndRecorded_; }
    // Records the connections an earlier run left behind (before the monitor starts).
    void SettleLeftConnections() { journal_.SettleLeftBehind(); }
    // After the monitor stopped: a connection hung up just before whose end was not reported
    // (or never seen) is recorded here, once.
    void RecordEndedConnection();
    // The settings file of the early warning (none: no early warning).
    void UseForecastSettings(const std::string& iniPath);

Q_SIGNALS:
    // The utility's own connection dropped by itself.
    void ownLineLost();

private:
    // A record that did not reach the history is said on standard error, and in a box when
    // showBox (not while the session ends).
    void SayIfUnrecorded(HistoryResult recorded, bool showBox);

    bool IsAway() const;

    CUsageAccount& usage_;
    ConnectionMonitor& monitor_;
    const Dialer& dialer_;
    ConnectionView& view_;
    ConnectionCardSide& card_;
    EventTurns& turns_;
    RunningJournal journal_;
    QTimer refreshTimer_;  // once a second while a connection is up
    bool sessionEndRecorded_ = false;
    // A connection came up (ConnectionEvent::Up) and is not in the history yet.
    bool connectionUnrecorded_ = false;
    std::unique_ptr<EarlyWarning> earlyWarning_;
};
