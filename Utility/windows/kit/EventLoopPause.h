#pragma once
// How the windows' thread waits a moment (platform::PauseFor there: a card still busy, a port
// tried again): a local event loop for the duration, as a modal dialog's loop, so the windows
// stay painted and timers and queued calls go on. It takes no user input meanwhile.
//
// Nothing may start a card exchange inside the exchange that paused: what would (a timer's poll
// of the card, a device event, a session message, logind's sleep) asks for OutsidePause, which
// runs it at once or, during a pause, once the pause has ended and the paused exchange has
// returned to the event loop. The desktop's event dispatcher serves socket notifiers also in
// such a loop, so a notifier that fires during a pause is switched off until then (HoldBack).
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/process/Pause.h"

class QSocketNotifier;

class EventLoopPause : public QObject {
    Q_OBJECT
public:
    // Installs the pause for the constructing thread while the object lives.
    EventLoopPause();
    ~EventLoopPause() override;
    EventLoopPause(const EventLoopPause&) = delete;
    EventLoopPause& operator=(const EventLoopPause&) = delete;

    // A pause runs on this thread now (also one inside another one's loop).
    bool Pausing() const { return depth_ > 0; }

    // Runs work now, or after the pause (in the order given; dropped when context goes first).
    void OutsidePause(QObject* context, std::function<void()> work);
    // During a pause: switches the notifier off until the pause is over and returns true (the
    // caller reads nothing now; the notifier fires again afterwards). Otherwise false.
    bool HoldBack(QSocketNotifier& notifier);

Q_SIGNALS:
    // The outermost pause has ended; the exchange that paused goes on when this returns.
    void finished();

private:
    void Pause(std::chrono::milliseconds duration);
    void RunKept();

    struct Kept {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    int depth_ = 0;
    std::vector<Kept> kept_;
    std::vector<QPointer<QSocketNotifier>> heldBack_;
    platform::PauseInstaller installer_;
};
