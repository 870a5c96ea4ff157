#include "windows/kit/EventLoopPause.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <utility>

EventLoopPause::EventLoopPause()
    : installer_([this](std::chrono::milliseconds duration) { Pause(duration); }) {}

EventLoopPause::~EventLoopPause() = default;

void EventLoopPause::Pause(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    ++depth_;
    // A program that is ending (QCoreApplication::exit) ends this loop at once as well.
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    if (--depth_ > 0) return;
    Q_EMIT finished();
    // The paused exchange goes on now; what waited runs once it is back in the event loop.
    if (!kept_.empty() || !heldBack_.empty())
        QMetaObject::invokeMethod(this, &EventLoopPause::RunKept, Qt::QueuedConnection);
}

void EventLoopPause::OutsidePause(QObject* context, std::function<void()> work) {
    if (!Pausing()) {
        work();
        return;
    }
    kept_.push_back({context, std::move(work)});
}

bool EventLoopPause::HoldBack(QSocketNotifier& notifier) {
    if (!Pausing()) return false;
    notifier.setEnabled(false);
    heldBack_.emplace_back(&notifier);
    return true;
}

void EventLoopPause::RunKept() {
    // Another pause began before this turn came: its end brings the next one.
    if (Pausing()) return;
    for (auto& n : std::exchange(heldBack_, {}))
        if (n) n->setEnabled(true);
    // What runs may pause in turn; what that pause keeps comes after it.
    for (auto& k : std::exchange(kept_, {}))
        if (k.context) k.work();
}
