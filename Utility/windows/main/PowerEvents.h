#pragma once
// The machine's sleep and shutdown as logind tells them on the system bus: a delay on sleep
// (the port is closed before the machine sleeps), a delay on shutdown (the connection is
// recorded and hung up first) and a block on sleep while a PIN or dial-up setting is in
// progress, whose reason is what the desktop shows the user.
//
// Every call to logind is asynchronous with a short time-out: a logind that does not answer
// costs an inhibitor, never the window.
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

class CPowerEvents : public QObject {
    Q_OBJECT
public:
    explicit CPowerEvents(QObject* parent = nullptr);
    ~CPowerEvents() override;

    // Watches logind and takes the delays; false without a system bus or logind (said once on
    // standard error): the utility then runs without these events.
    bool Start();
    bool IsWatching() const { return m_watching; }

    // The sleep delay is let go once the window is ready for sleep, and taken again after it.
    void ReleaseSleepDelay();
    void TakeSleepDelay();
    // logind's answer has come: the sleep delay is held now.
    bool HoldsSleepDelay() const { return m_sleepDelay.fd >= 0; }
    // Shutdown may go on.
    void ReleaseShutdownDelay();
    // Sleep blocked with this reason; an empty reason lifts the block.
    void SetSleepBlock(const QString& reason);

Q_SIGNALS:
    void sleepSignal(bool start);
    void shutdownSignal(bool start);
    // Just before a held sleep delay is let go: what is done by then is done before the
    // machine may sleep (a test looks at the card there).
    void sleepDelayReleasing();

private Q_SLOTS:
    void OnPrepareForSleep(bool start);
    void OnPrepareForShutdown(bool start);

private:
    // One inhibitor of logind: the descriptor held while it is wanted, a request under way.
    struct Hold {
        int fd = -1;
        bool wanted = false;
        unsigned generation = 0;  // answers to older requests are let go at once
        QString why;
    };
    void Request(Hold& hold, const char* what, const char* mode, const QString& why);
    static void Drop(Hold& hold);

    bool m_watching = false;
    Hold m_sleepDelay;
    Hold m_shutdownDelay;
    Hold m_sleepBlock;
};
