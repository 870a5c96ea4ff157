// Takes screenshots of the tray icon with its tip, the tray menu and a balloon, on an X server
// with a tray (scripts/make-tray-screenshots runs it under scripts/with-xserver). The pointer
// goes through xdotool, as a user's would.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <cstdio>
#include <functional>

#include "windows/main/CTrayIcon.h"
#include "windows/main/CTrayWindow.h"
#include "windows/rules/StatusTip.h"
#include "windows/rules/TrayFields.h"
#include "windows/kit/Menus.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/ResText.h"

namespace {

// Keeps the event loop running while it polls, and returns as soon as the predicate holds or false
// after 20 seconds.
bool WaitFor(const std::function<bool()>& pred) {
    return QTest::qWaitFor(pred, 20000);
}

// The click happens in the same xdotool run, after the move. Success needs both a zero exit code
// and Qt reporting the cursor at exactly p.
bool PointerTo(const QPoint& p, const char* click = nullptr) {
    QStringList args{"mousemove", QString::number(p.x()), QString::number(p.y())};
    if (click) args << "click" << click;
    return QProcess::execute("xdotool", args) == 0 && WaitFor([p] { return QCursor::pos() == p; });
}

// Compares the exact class name, so a subclass does not match. This finds Qt's internal popup
// classes, which have no public header.
QWidget* VisibleTopLevel(const char* className) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), className) == 0) return w;
    return nullptr;
}

// The part of the screen around the icon and what popped up beside it.
bool Shoot(const QString& file, QRect around) {
    QTest::qWait(300);  // let the popup finish drawing
    QScreen* screen = QGuiApplication::primaryScreen();
    // Adds a 24-pixel margin and cuts it at the screen edge: on a 1024x768 screen, a 24x24 icon at
    // (1000, 740) gives a 48x52 shot from (976, 716).
    around = around.adjusted(-24, -24, 24, 24).intersected(screen->geometry());
    QPixmap pm = screen->grabWindow(0, around.x(), around.y(), around.width(), around.height());
    if (pm.isNull() || !pm.save(file)) return false;
    std::printf("%s\n", qPrintable(file));
    return true;
}

int Fail(const char* what) {
    std::fprintf(stderr, "zr5ka-tray-shots: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication has already removed the options it knows from argc, so only the folder should
    // remain.
    if (argc != 2) return Fail("usage: zr5ka-tray-shots OUTPUT-FOLDER");
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!CTrayIcon::TrayAvailable() && !WaitFor([] { return CTrayIcon::TrayAvailable(); }))
        return Fail("no tray on this display");

    QWidget window;
    window.setWindowTitle(ResText(IDS_PRODUCT_NAME));
    window.setWindowIcon(ResIcon(IDR_MAINFRAME));
    window.resize(360, 240);
    // Locals are destroyed in reverse order, so the menu outlives the icon that is given its
    // address.
    QMenu menu;
    BuildTrayMenu(&menu);
    CTrayIcon icon(&ResIcon, ResText(IDS_PRODUCT_NAME).toStdString());
    icon.SetMenu(&menu);
    CTrayWindow tray(window, icon);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 20000)) return Fail("window not shown");

    tray.MinimiseToTray(true);
    // A top-left corner of (0, 0) counts as not placed yet.
    if (!WaitFor([&] { return icon.Geometry().topLeft() != QPoint(0, 0); }))
        return Fail("the tray did not place the icon");
    // Connected: the connection icon and the four-line tip.
    icon.SetIconField(140);
    icon.SetTipField(BuildConnectionTip(ResText(IDS_PRODUCT_NAME).toStdString(),
                                        "mobile.quillon.ne.jp", "00:12:34", "1,234 kBytes"));
    icon.Modify(kTrayIconField | kTrayTipField);
    // All three shots reuse this rectangle, so the icon must stay put from here on.
    const QRect at = icon.Geometry();

    QTest::qWait(500);  // the caption animation has landed
    // Leaving first makes the next move enter the icon, which brings up the tip. A failed move is
    // not checked here; it shows as a timeout below.
    PointerTo(QPoint(20, 20), "1");
    PointerTo(at.center());
    if (!WaitFor([] { return QToolTip::isVisible(); })) return Fail("no tip shown");
    QWidget* tip = VisibleTopLevel("QTipLabel");
    if (!Shoot(out.filePath("tray-icon.png"), at.united(tip ? tip->geometry() : at)))
        return Fail("cannot write tray-icon.png");
    QToolTip::hideText();

    // Outlasts the double-click interval, so the coming click is not paired with an earlier one.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    PointerTo(at.center(), "3");
    if (!WaitFor([&] { return menu.isVisible(); })) return Fail("the menu did not open");
    if (!Shoot(out.filePath("tray-menu.png"), at.united(menu.geometry())))
        return Fail("cannot write tray-menu.png");
    QProcess::execute("xdotool", {"key", "Escape"});
    WaitFor([&] { return !menu.isVisible(); });
    PointerTo(QPoint(20, 20));

    icon.SetBalloonFields("接続完了", BuildConnectedBalloonText("mobile.quillon.ne.jp"));
    icon.Modify(kTrayInfoField);
    QWidget* balloon = nullptr;
    // The assignment is intended: it keeps the pointer found, so balloon is not null once the wait
    // succeeds.
    if (!WaitFor([&] { return (balloon = VisibleTopLevel("QBalloonTip")); }))
        return Fail("no balloon shown");
    if (!Shoot(out.filePath("tray-balloon.png"), at.united(balloon->geometry())))
        return Fail("cannot write tray-balloon.png");
    return 0;
}
