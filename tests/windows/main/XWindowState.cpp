#include "XWindowState.h"

#include <QColor>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

namespace xtest {
namespace {

QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString Hex(unsigned long window) {
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

}  // namespace

QString MapState(unsigned long window) {
    const auto m = QRegularExpression(QStringLiteral("Map State: (\\w+)"))
                       .match(Output(QStringLiteral("xwininfo"), {"-id", Hex(window)}));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString WmState(unsigned long window) {
    const auto m = QRegularExpression(QStringLiteral("window state: (\\w+)"))
                       .match(Output(QStringLiteral("xprop"), {"-id", Hex(window), "WM_STATE"}));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool InClientList(unsigned long window) {
    const QString list = Output(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST"});
    auto it = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(list);
    while (it.hasNext())
        if (it.next().captured(0).toULong(nullptr, 16) == window) return true;
    return false;
}

QList<QRect> FrameButtons(unsigned long window) {
    // The frame is the client's parent; its tree lines read "0x... (name): ()  WxH+x+y  +X+Y".
    const auto parent =
        QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-f]+)"))
            .match(Output(QStringLiteral("xwininfo"), {"-id", Hex(window), "-tree"}));
    if (!parent.hasMatch()) return {};
    const QString frameTree =
        Output(QStringLiteral("xwininfo"), {"-id", parent.captured(1), "-tree"});
    const QRect client = [&] {
        const QString info = Output(QStringLiteral("xwininfo"), {"-id", Hex(window)});
        auto num = [&](const char* what) {
            return QRegularExpression(QString::fromLatin1(what) + QStringLiteral(":\\s+(-?\\d+)"))
                .match(info)
                .captured(1)
                .toInt();
        };
        return QRect(num("Absolute upper-left X"), num("Absolute upper-left Y"), num("Width"),
                     num("Height"));
    }();
    QList<QRect> buttons;
    auto it =
        QRegularExpression(QStringLiteral("(0x[0-9a-f]+) .*?(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"
                                          "\\s+\\+(-?\\d+)\\+(-?\\d+)"))
            .globalMatch(frameTree);
    while (it.hasNext()) {
        const auto m = it.next();
        const int w = m.captured(2).toInt(), h = m.captured(3).toInt();
        const QRect r(m.captured(6).toInt(), m.captured(7).toInt(), w, h);
        // Buttons are squares in the title bar above the client; the unused ones are unmapped.
        if (w != h || w < 8 || w > 40) continue;
        if (r.bottom() >= client.top() || r.top() < client.top() - 60) continue;
        if (MapState(m.captured(1).toULong(nullptr, 16)) != "IsViewable") continue;
        if (!buttons.contains(r)) buttons.push_back(r);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    return buttons;
}

QImage ScreenImage(const QRect& r) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

double DifferingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!Near(a.pixel(x, y), b.pixel(x, y))) ++differing;
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

double ShareOfColour(const QImage& image, const QColor& c) {
    if (image.isNull()) return 0.0;
    long same = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Near(image.pixel(x, y), c.rgb())) ++same;
    return static_cast<double>(same) / (static_cast<double>(image.width()) * image.height());
}

}  // namespace xtest

namespace xtest {
QStringList AllowedActions(unsigned long window) {
    const QString out =
        Output(QStringLiteral("xprop"), {"-id", Hex(window), "_NET_WM_ALLOWED_ACTIONS"});
    QStringList actions;
    auto it = QRegularExpression(QStringLiteral("_NET_WM_ACTION_(\\w+)")).globalMatch(out);
    while (it.hasNext()) actions << it.next().captured(1);
    return actions;
}
}  // namespace xtest

namespace xtest {
QRect FrameRect(unsigned long window) {
    unsigned long top = window;
    for (int depth = 0; depth < 8; ++depth) {
        const QString tree = Output(QStringLiteral("xwininfo"), {"-id", Hex(top), "-tree"});
        const auto parent =
            QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-f]+)( \\(the root)?"))
                .match(tree);
        if (!parent.hasMatch() || !parent.captured(2).isEmpty()) break;
        top = parent.captured(1).toULong(nullptr, 16);
    }
    const QString info = Output(QStringLiteral("xwininfo"), {"-id", Hex(top)});
    auto num = [&](const char* what) {
        return QRegularExpression(QString::fromLatin1(what) + QStringLiteral(":\\s+(-?\\d+)"))
            .match(info)
            .captured(1)
            .toInt();
    };
    return QRect(num("Absolute upper-left X"), num("Absolute upper-left Y"), num("Width"),
                 num("Height"));
}
}  // namespace xtest
