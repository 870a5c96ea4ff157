#pragma once
// A window's life in the tray: put away with an icon in its place (MinimiseToTray), brought
// back (RestoreFromTray), and the title bar's minimise turned into a minimise to the tray.
// The window is never hidden without an icon to bring it back: with no tray on the desktop it
// stays shown, and the add is tried again a few times in case the tray is only starting.
// The window owns both as members, the CTrayIcon first: a window destroyed while in the tray
// takes its icon with it (CTrayIcon's destructor deletes it).
#include <QObject>
#include <QRect>
#include <QTimer>

#include "windows/main/TrayPlace.h"

class CTrayIcon;
class QWidget;

class CTrayWindow : public QObject, public TrayPlace {
    Q_OBJECT
public:
    CTrayWindow(QWidget& window, CTrayIcon& icon);
    ~CTrayWindow() override;

    void MinimiseToTray(bool animate) override;
    void RestoreFromTray(bool animate) override;
    // False exactly while the window is put away in the tray.
    bool IsWindowShown() const override { return windowShown_; }
    bool IsMinimised() const override;
    // The attempt of a pending add (1 to 3) while the tray is awaited, else 0.
    int PendingAddAttempt() const { return retry_.isActive() ? attempt_ : 0; }

    // From now on the title bar's minimise puts the window into the tray, when there is one;
    // without a tray the desktop's own minimise stays (the taskbar brings the window back).
    void InstallMinimiseHook();

Q_SIGNALS:
    // The window went to the tray from its title bar (the window then shows its state icon).
    void minimisedFromTitleBar();
    // The window went to the tray (on any path, also after a late tray).
    void putAway();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PutAway(bool animate);
    void RetryAdd();
    void AnimateToIcon(int animation);

    static constexpr int kPlaceWaits = 40;
    static constexpr int kPlaceWaitMs = 25;

    QWidget& window_;
    CTrayIcon& icon_;
    bool windowShown_ = true;
    bool minimiseQueued_ = false;
    int attempt_ = 0;
    int animation_ = 0;
    int placeWaits_ = 0;
    bool quitOnLastWindowClosed_ = true;
    QRect normalRect_;
    QTimer retry_;
};
