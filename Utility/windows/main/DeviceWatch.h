#pragma once
// The device monitor in the event loop's turn: its descriptors watched, its events handed on as
// device-interface notifications. During a pause of the windows' thread they wait for its end.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DeviceMonitor;
}
class EventLoopPause;
class QSocketNotifier;

class DeviceWatch : public QObject {
    Q_OBJECT
public:
    DeviceWatch(platform::DeviceMonitor& monitor, EventLoopPause& pause);
    ~DeviceWatch() override;

    // Starts the monitor; false when nothing can be watched (the card is then found only at
    // the start and by the card-presence message).
    bool Start();

Q_SIGNALS:
    void deviceChanged(std::uint32_t event, const std::string& interfaceName);

private:
    void OnReadable(QSocketNotifier& notifier);

    platform::DeviceMonitor& monitor_;
    EventLoopPause& pause_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};
