#include "windows/main/CTrayWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include "windows/kit/BringToFront.h"
#include "windows/main/CTrayIcon.h"
#include "windows/rules/TrayAddRetry.h"
#include "windows/main/TrayAnimation.h"

CTrayWindow::CTrayWindow(QWidget& window, CTrayIcon& icon) : window_(window), icon_(icon) {
    retry_.setSingleShot(true);
    retry_.setInterval(kTrayAddRetryMs);
    connect(&retry_, &QTimer::timeout, this, &CTrayWindow::RetryAdd);
    // A window in a tray that went away would be out of reach: it comes back.
    connect(&icon_, &CTrayIcon::trayGone, this, [this] {
        if (!windowShown_) RestoreFromTray(false);
    });
}

CTrayWindow::~CTrayWindow() {
    if (!windowShown_) QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
}

void CTrayWindow::MinimiseToTray(bool animate) {
    retry_.stop();
    attempt_ = 1;
    icon_.Fill();
    if (icon_.Add()) {
        PutAway(animate);
        return;
    }
    // No tray: the window stays (or comes back) on the screen, and the add is tried again.
    if (!windowShown_ || !window_.isVisible()) {
        window_.setEnabled(true);
        window_.showNormal();
    }
    windowShown_ = true;
    if (NextTrayAddStep(attempt_, false) == TrayAddStep::RetryLater) retry_.start();
}

void CTrayWindow::PutAway(bool animate) {
    const bool wasVisible = window_.isVisible();
    if (wasVisible)
        normalRect_ = window_.isMinimized() ? window_.normalGeometry() : window_.frameGeometry();
    // A window in the tray is still open: closing a message meanwhile must not end the program
    // as if the last window had closed.
    if (windowShown_) {
        quitOnLastWindowClosed_ = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    window_.hide();
    window_.setEnabled(false);
    windowShown_ = false;
    if (animate && wasVisible) {
        placeWaits_ = 0;
        AnimateToIcon(++animation_);
    }
    Q_EMIT putAway();
}

void CTrayWindow::AnimateToIcon(int animation) {
    if (animation != animation_ || windowShown_ || !icon_.IsAdded()) return;
    // A new icon sits at the screen's origin until the tray host has placed it (a moment after
    // the add): the caption flies once the place is known, or not at all.
    const QRect to = icon_.Geometry();
    if (!to.isEmpty() && to.topLeft() != QPoint(0, 0)) {
        AnimateCaption(window_, normalRect_, to);
        return;
    }
    if (++placeWaits_ <= kPlaceWaits)
        QTimer::singleShot(kPlaceWaitMs, this, [this, animation] { AnimateToIcon(animation); });
}

void CTrayWindow::RetryAdd() {
    ++attempt_;
    const TrayAddStep step = NextTrayAddStep(attempt_, CTrayIcon::TrayAvailable());
    if (step == TrayAddStep::Added && icon_.Add()) {
        PutAway(false);
        return;
    }
    if (step != TrayAddStep::GiveUp) retry_.start();
}

void CTrayWindow::RestoreFromTray(bool animate) {
    retry_.stop();
    ++animation_;  // an outline still waiting for the icon's place is not wanted any more
    if (!windowShown_) {
        window_.setEnabled(true);
        const QRect from = icon_.Geometry();
        icon_.Delete();
        if (animate) AnimateCaption(window_, from, normalRect_);
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
    }
    window_.showNormal();
    windowShown_ = true;
    BringToFront(window_);
}

bool CTrayWindow::IsMinimised() const {
    return window_.isMinimized();
}

void CTrayWindow::InstallMinimiseHook() {
    window_.installEventFilter(this);
}

bool CTrayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange &&
        window_.isMinimized() && !minimiseQueued_ && CTrayIcon::TrayAvailable()) {
        // Changing the window's state inside its own state change is not safe: next turn.
        minimiseQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            minimiseQueued_ = false;
            if (!window_.isMinimized()) return;
            MinimiseToTray(true);
            // The window keeps its minimised state while it is hidden: clearing it now would
            // map it again behind Qt's back (a dead copy on the screen). RestoreFromTray's
            // showNormal clears it as the window comes back.
            if (!windowShown_) Q_EMIT minimisedFromTitleBar();
        });
    }
    return QObject::eventFilter(watched, event);
}
