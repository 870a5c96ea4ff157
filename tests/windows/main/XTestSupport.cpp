#include "XTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

namespace xtest {

QColor ColourOf(int id) {
    return QColor::fromHsv((id * 47) % 360, 255, 230);
}

QIcon IconOf(int id) {
    // Made once per id, so the same id gives the same icon (and cache key).
    static std::map<int, QIcon> icons;
    auto it = icons.find(id);
    if (it != icons.end()) return it->second;
    QPixmap pm(16, 16);
    pm.fill(ColourOf(id));
    return icons[id] = QIcon(pm);
}

bool XDoTool(const QStringList& args) {
    return QProcess::execute("xdotool", args) == 0;
}

bool MovePointerTo(const QRect& r) {
    // Not xdotool's --sync, which waits long when the pointer is already there.
    const QPoint c = r.center();
    return XDoTool({"mousemove", QString::number(c.x()), QString::number(c.y())}) &&
           WaitFor([c] { return QCursor::pos() == c; });
}

bool ClickAt(const QRect& r, int button) {
    return MovePointerTo(r) && XDoTool({"click", QString::number(button)});
}

QColor ScreenColourAt(const QRect& r) {
    const QPoint c = r.center();
    QPixmap pm = QGuiApplication::primaryScreen()->grabWindow(0, c.x(), c.y(), 1, 1);
    return pm.toImage().pixelColor(0, 0);
}

bool SameColour(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

bool WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    return QTest::qWaitFor(pred, timeoutMs);
}

QWidget* VisibleTopLevel(const char* className) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), className) == 0) return w;
    return nullptr;
}

}  // namespace xtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // Only on the server scripts/with-xserver started: never on the desktop of whoever builds.
    if (!std::getenv("ZR5KA_XSERVER_TRAY")) {
        fprintf(stderr, "run under scripts/with-xserver (an X server of the test's own)\n");
        return 1;
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
