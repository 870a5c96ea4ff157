#pragma once
// The quit signals (SIGINT, SIGTERM, SIGHUP) in the event loop's turn. Until the main window
// takes them over, a signal is the plain quit: every running event loop ends, a dialog's of
// start-up (the PIN dialog) as well as the main one, so the utility ends normally with exit
// status 0. Once the main window runs, a signal is the end of the session: a closed terminal or
// a stop by the session ends it as logind's shutdown does. A signal that comes while the
// windows' thread pauses in a card exchange is taken once the pause is over.
#include <QPointer>
#include <functional>
#include <memory>

class EventLoopPause;
class QSocketNotifier;

// One at a time in a process: it installs the handlers and puts the default actions back.
class QuitSignalWatch {
public:
    // Call once the application object exists.
    explicit QuitSignalWatch(EventLoopPause& pause);
    ~QuitSignalWatch();
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

    // From now on, while owner lives, a quit signal runs action instead of the plain quit.
    void TakeOver(QObject* owner, std::function<void()> action);

    // A quit signal has arrived (also one that came while a dialog of start-up ran).
    bool Requested() const { return requested_; }

private:
    void OnSignal();

    EventLoopPause& pause_;
    int fd_ = -1;
    bool requested_ = false;
    bool acting_ = false;
    QPointer<QObject> owner_;
    std::function<void()> action_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
