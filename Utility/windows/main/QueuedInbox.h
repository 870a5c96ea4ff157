#pragma once
// Hands calls from other threads to a QObject's own thread as queued calls (handled in its
// turn, also inside a modal dialog's loop) while the receiver lives: after Close nothing more is
// handed on, so a thread that outlives the receiver cannot reach it. Post is safe from any
// thread and never blocks for longer than the handing on.
#include <QObject>
#include <functional>
#include <mutex>

class QueuedInbox {
public:
    explicit QueuedInbox(QObject* receiver) : receiver_(receiver) {}

    void Post(std::function<void()> call) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (receiver_) QMetaObject::invokeMethod(receiver_, std::move(call), Qt::QueuedConnection);
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        receiver_ = nullptr;
    }

private:
    std::mutex mutex_;
    QObject* receiver_;
};
