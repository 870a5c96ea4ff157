#pragma once
// Tells when the X desktop's tray goes away (the window of its tray manager is destroyed: the
// panel ended or crashed), so that a window put away in it can come back. Qt docks the icon
// again by itself when a tray comes back; a window waiting in a tray that is gone would be out
// of reach. Does nothing on desktops other than X11.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

class CTrayHostWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit CTrayHostWatch(QObject* parent = nullptr);
    ~CTrayHostWatch() override;

    // Watches the tray manager there is now (none: nothing to watch).
    void Watch();
    void Stop();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void trayGone();

private:
    std::uint32_t manager_ = 0;
    bool filtering_ = false;
};
