#include "windows/main/SessionChannelWatch.h"

#include <QSocketNotifier>

#include "platform/process/SessionMessages.h"
#include "windows/kit/EventLoopPause.h"

SessionChannelWatch::SessionChannelWatch(EventLoopPause& pause) : pause_(pause) {}

SessionChannelWatch::~SessionChannelWatch() = default;

bool SessionChannelWatch::Listen(const std::string& path) {
    if (!server_.Listen(path)) return false;
    notifier_ = std::make_unique<QSocketNotifier>(server_.fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SessionChannelWatch::OnReadable);
    return true;
}

void SessionChannelWatch::Close() {
    notifier_.reset();
    server_.Close();
}

void SessionChannelWatch::OnReadable() {
    if (pause_.HoldBack(*notifier_)) return;  // read once the paused exchange is over
    for (const auto& m : server_.TakeMessages()) {
        if (m.message == WM_TRAYNOTIFY)
            Q_EMIT trayNotify(m.wParam, m.lParam);
        else if (m.message == WM_CARD_PRESENCE)
            Q_EMIT cardPresence(m.wParam != 0);
    }
}
