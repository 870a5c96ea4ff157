#pragma once
// The order in which the connection controller handles what the dial and the monitor tell it:
// in this thread's turn, never in the middle of a synchronous hang-up of its own (whose wait
// keeps the thread's events going) nor of a card exchange's pause; what comes meanwhile waits
// and is handled afterwards, in the order it came, as it would be after a blocking wait.
#include <QObject>
#include <deque>
#include <functional>

class EventLoopPause;

class EventTurns {
public:
    EventTurns(QObject& owner, EventLoopPause& pause) : owner_(owner), pause_(pause) {}

    // Runs `call` now, or once the waits above are over and what came before it has run.
    void Handle(std::function<void()> call);
    // A wait of the owner's own begins or ends (Hold, then Release); Released starts what
    // waited, in the thread's next turn.
    void Hold() { ++held_; }
    void Release();
    // Inside one of the owner's waits, or a card exchange's pause.
    bool Waiting() const;

private:
    void Drain();

    QObject& owner_;
    EventLoopPause& pause_;
    int held_ = 0;
    std::deque<std::function<void()>> waiting_;
};
