#pragma once
// The session channel as the windows hear it: what other programs send the running utility (a
// second copy's tray message, zr5ka-cli's card presence), read in the event loop's turn and
// handed on as signals. During a pause of the windows' thread it waits for the pause's end.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/process/SessionChannel.h"

class EventLoopPause;
class QSocketNotifier;

class SessionChannelWatch : public QObject {
    Q_OBJECT
public:
    explicit SessionChannelWatch(EventLoopPause& pause);
    ~SessionChannelWatch() override;

    // Listens at path (platform::SessionChannelPath); false when that is not possible (the
    // utility then runs unreachable by other programs).
    bool Listen(const std::string& path);
    void Close();

Q_SIGNALS:
    // WM_TRAYNOTIFY: wParam the tray icon's id, lParam the mouse message.
    void trayNotify(std::int64_t iconId, std::int64_t mouseMessage);
    // WM_CARD_PRESENCE: wParam nonzero, the card is there; zero, it is gone.
    void cardPresence(bool present);

private:
    void OnReadable();

    EventLoopPause& pause_;
    platform::SessionChannelServer server_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
