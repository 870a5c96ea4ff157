#include "windows/main/QuitSignalWatch.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "platform/process/QuitSignals.h"
#include "windows/kit/EventLoopPause.h"

QuitSignalWatch::QuitSignalWatch(EventLoopPause& pause)
    : pause_(pause), fd_(platform::WatchQuitSignals()) {
    if (fd_ < 0) {
        std::fprintf(stderr,
                     "zr5ka-utility: SIGINT, SIGTERM and SIGHUP cannot be watched; "
                     "they end the utility at once\n");
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnSignal(); });
}

QuitSignalWatch::~QuitSignalWatch() {
    if (fd_ < 0) return;
    notifier_.reset();
    platform::UnwatchQuitSignals();
}

void QuitSignalWatch::TakeOver(QObject* owner, std::function<void()> action) {
    owner_ = owner;
    action_ = std::move(action);
}

void QuitSignalWatch::OnSignal() {
    if (pause_.HoldBack(*notifier_)) return;
    if (!platform::TakeQuitSignals(fd_)) return;
    requested_ = true;
    if (owner_ && action_) {
        // A second signal while the session ends (its hang-up lets events run) adds nothing.
        if (acting_) return;
        acting_ = true;
        action_();
        acting_ = false;
        return;
    }
    // Also during start-up, before the main loop runs (quit() would do nothing then).
    QCoreApplication::exit(0);
}
