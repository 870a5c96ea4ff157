#include "windows/main/DeviceWatch.h"

#include <QSocketNotifier>

#include "platform/devices/DeviceMonitor.h"
#include "windows/kit/EventLoopPause.h"

DeviceWatch::DeviceWatch(platform::DeviceMonitor& monitor, EventLoopPause& pause)
    : monitor_(monitor), pause_(pause) {}

DeviceWatch::~DeviceWatch() = default;

bool DeviceWatch::Start() {
    if (!monitor_.Start()) return false;
    for (int fd : monitor_.Fds()) {
        auto n = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(n.get(), &QSocketNotifier::activated, this,
                [this, n = n.get()] { OnReadable(*n); });
        notifiers_.push_back(std::move(n));
    }
    return true;
}

void DeviceWatch::OnReadable(QSocketNotifier& notifier) {
    if (pause_.HoldBack(notifier)) return;  // read once the paused exchange is over
    std::vector<platform::DeviceEvent> events;
    monitor_.Read(events);
    for (const auto& ev : events) Q_EMIT deviceChanged(ev.event, ev.interfaceName);
}
