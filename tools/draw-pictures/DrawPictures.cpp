// Draws the utility's pictures and icons into PNG files: the state pictures of the main window,
// the tray icons, the application icon and the small bitmaps. The PNGs are committed under
// Utility/windows/kit/images; run this again after changing a drawing:
//   build/zr5ka-draw-pictures Utility/windows/kit/images
// Every drawing is laid out on a 16-unit grid so that the tray icons stay sharp at 16 x 16.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

enum class Badge { None, Empty, Signal, Connected, Pin, Puk, Locked, Failure, Unsupported, NoCard };

struct Art {
    int picture;  // state picture id
    int icon;     // tray icon id
    Badge badge;
    int level;  // signal level for Badge::Signal
};

const Art kArts[] = {
    {147, 133, Badge::Empty, 0},   {148, 134, Badge::Signal, 0},      {149, 135, Badge::Signal, 1},
    {150, 136, Badge::Signal, 2},  {151, 137, Badge::Signal, 3},      {152, 138, Badge::Signal, 4},
    {153, 139, Badge::NoCard, 0},  {154, 140, Badge::Connected, 0},   {155, 141, Badge::Pin, 0},
    {156, 142, Badge::None, 0},    {157, 143, Badge::Locked, 0},      {158, 144, Badge::Puk, 0},
    {159, 145, Badge::Failure, 0}, {160, 146, Badge::Unsupported, 0},
};

const QColor kCardBody(0x1f, 0x5f, 0xa8);
const QColor kCardEdge(0x0d, 0x2f, 0x5a);
const QColor kChip(0xe8, 0xc4, 0x4c);
const QColor kGrey(0x70, 0x70, 0x70);
const QColor kRed(0xd3, 0x2f, 0x2f);
const QColor kOrange(0xef, 0x8a, 0x17);
const QColor kGreen(0x2e, 0x9d, 0x3a);

// The data card: a rounded card with the antenna stub on its right edge and a gold chip.
void DrawCard(QPainter& p, const QRectF& r, bool present) {
    QPen edge(present ? kCardEdge : kGrey, 1.0);
    if (!present) edge.setStyle(Qt::DashLine);
    p.setPen(edge);
    p.setBrush(present ? kCardBody : QColor(0xee, 0xee, 0xee));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
    if (!present) return;
    p.setPen(Qt::NoPen);
    p.setBrush(kChip);
    p.drawRect(QRectF(r.left() + 2, r.top() + 2, r.width() * 0.3, r.height() * 0.35));
    p.setBrush(QColor(0xcf, 0xe3, 0xf7));
    p.drawRect(QRectF(r.left() + 2, r.bottom() - 3, r.width() - 4, 1));
}

// Signal bars 1..4 as a staircase, green up to the level and grey above it; level 0 adds a
// red stroke. The bars touch each other so that each stays two pixels wide at 16 x 16.
void DrawBars(QPainter& p, const QRectF& r, int level) {
    const double w = r.width() / 4.0;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const double h = r.height() * (i + 1) / 4.0;
        p.setBrush(i < level ? kGreen : QColor(0xc4, 0xc4, 0xc4));
        p.drawRect(QRectF(r.left() + i * w, r.bottom() - h, w, h));
        p.setBrush(i < level ? QColor(0x1b, 0x6b, 0x25) : QColor(0x9a, 0x9a, 0x9a));
        p.drawRect(QRectF(r.left() + i * w, r.bottom() - h, w, std::min(1.0, h)));
    }
    if (level == 0) {
        p.setPen(QPen(kRed, 1.5));
        p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.3), QPointF(r.right(), r.bottom()));
    }
}

void DrawDisc(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(fill);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

void DrawPadlock(QPainter& p, const QRectF& r, const QColor& body) {
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
    p.setBrush(Qt::NoBrush);
    QRectF shackle(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.7);
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.left(), shackle.center().y()),
               QPointF(shackle.left(), r.top() + r.height() * 0.5));
    p.drawLine(QPointF(shackle.right(), shackle.center().y()),
               QPointF(shackle.right(), r.top() + r.height() * 0.5));
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.45, r.width(), r.height() * 0.55),
                      1, 1);
}

void DrawKey(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(0x6b, 0x4e, 0x00), 1.0));
    p.setBrush(kChip);
    const double d = r.height() * 0.6;
    p.drawEllipse(QRectF(r.left() + 0.5, r.top() + 0.5, d, d));
    p.setPen(QPen(QColor(0x6b, 0x4e, 0x00), 1.6));
    const double y = r.top() + d;
    p.drawLine(QPointF(r.left() + d * 0.8, r.top() + d * 0.8),
               QPointF(r.right() - 0.5, r.bottom() - 0.5));
    p.drawLine(QPointF(r.right() - r.width() * 0.3, y + (r.bottom() - y) * 0.45),
               QPointF(r.right() - r.width() * 0.05, y + (r.bottom() - y) * 0.15));
}

void DrawCross(QPainter& p, const QRectF& r) {
    DrawDisc(p, r, kRed);
    p.setPen(QPen(Qt::white, 1.5));
    const double m = r.width() * 0.3;
    p.drawLine(r.topLeft() + QPointF(m, m), r.bottomRight() - QPointF(m, m));
    p.drawLine(QPointF(r.right() - m, r.top() + m), QPointF(r.left() + m, r.bottom() - m));
}

void DrawProhibited(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kRed, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    const double m = r.width() * 0.28;
    p.drawLine(r.topLeft() + QPointF(m, m), r.bottomRight() - QPointF(m, m));
}

void DrawEmptySlot(QPainter& p, const QRectF& r) {
    // A USIM outline with its cut corner, dashed: no USIM.
    QPainterPath path;
    const QRectF s = r.adjusted(1, 0.5, -1, -0.5);
    const double c = s.width() * 0.35;
    path.moveTo(s.left(), s.top());
    path.lineTo(s.right() - c, s.top());
    path.lineTo(s.right(), s.top() + c);
    path.lineTo(s.right(), s.bottom());
    path.lineTo(s.left(), s.bottom());
    path.closeSubpath();
    p.setPen(QPen(kRed, 1.0, Qt::DashLine));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

void DrawArrows(QPainter& p, const QRectF& r) {
    DrawDisc(p, r, kGreen);
    p.setPen(QPen(Qt::white, 1.3));
    const double x1 = r.left() + r.width() * 0.35, x2 = r.left() + r.width() * 0.65;
    const double t = r.top() + r.height() * 0.22, b = r.bottom() - r.height() * 0.22;
    const double a = r.width() * 0.16;
    p.drawLine(QPointF(x1, b), QPointF(x1, t));
    p.drawLine(QPointF(x1, t), QPointF(x1 - a, t + a));
    p.drawLine(QPointF(x1, t), QPointF(x1 + a, t + a));
    p.drawLine(QPointF(x2, t), QPointF(x2, b));
    p.drawLine(QPointF(x2, b), QPointF(x2 - a, b - a));
    p.drawLine(QPointF(x2, b), QPointF(x2 + a, b - a));
}

void DrawBadge(QPainter& p, Badge badge, const QRectF& r) {
    switch (badge) {
        case Badge::Empty:
            DrawEmptySlot(p, r);
            break;
        case Badge::Connected:
            DrawArrows(p, r);
            break;
        case Badge::Pin:
            DrawKey(p, r);
            break;
        case Badge::Puk:
            DrawPadlock(p, r, kOrange);
            break;
        case Badge::Locked:
            DrawPadlock(p, r, kRed);
            break;
        case Badge::Failure:
            DrawCross(p, r);
            break;
        case Badge::Unsupported:
            DrawProhibited(p, r);
            break;
        default:
            break;
    }
}

// One drawing on the 16-unit grid: the card at the lower left, the badge or the bars at the
// upper right.
void DrawState(QPainter& p, const Art& art) {
    const bool present = art.badge != Badge::NoCard;
    if (art.badge == Badge::Signal) {
        DrawCard(p, QRectF(0, 6, 8, 9), true);
        DrawBars(p, QRectF(8, 3, 8, 12), art.level);
        return;
    }
    DrawCard(p, QRectF(0, 4, 13, 10), present);
    DrawBadge(p, art.badge, QRectF(7, 0, 9, 9));
}

QImage Render(int w, int h, const std::function<void(QPainter&)>& draw, double gw = 16,
              double gh = 16) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = std::min(w / gw, h / gh);
    p.translate((w - gw * s) / 2, (h - gh * s) / 2);
    p.scale(s, s);
    draw(p);
    return img;
}

bool Save(const QImage& img, const QString& dir, const QString& name) {
    const QString path = dir + "/" + name;
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

void DrawAppIcon(QPainter& p) {
    DrawCard(p, QRectF(0, 4, 13, 10), true);
    DrawBars(p, QRectF(8, 0, 8, 9), 4);
}

void DrawSortArrow(QPainter& p, bool up) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x50, 0x50));
    QPolygonF tri;
    if (up)
        tri << QPointF(0, 7) << QPointF(8, 7) << QPointF(4, 1);
    else
        tri << QPointF(0, 1) << QPointF(8, 1) << QPointF(4, 7);
    p.drawPolygon(tri);
}

// A sheet for looking at the drawings: each tray icon at 1:1 and magnified four times (pixel
// by pixel), each state picture beside it.
bool WriteSheet(const QString& dir, const QString& path) {
    const int rows = static_cast<int>(std::size(kArts));
    QImage sheet(200, rows * 70 + 10, QImage::Format_ARGB32);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&sheet);
    for (int i = 0; i < rows; ++i) {
        const QImage icon(dir + QString("/icon%1-16.png").arg(kArts[i].icon));
        const QImage pic(dir + QString("/bitmap%1.png").arg(kArts[i].picture));
        const int y = 10 + i * 70;
        p.drawImage(10, y, icon);
        p.drawImage(QRect(36, y, 64, 64), icon);
        p.drawImage(120, y, pic);
    }
    return sheet.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zr5ka-draw-pictures OUTPUT_FOLDER [SHEET.png]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = true;
    for (const Art& art : kArts) {
        auto draw = [&](QPainter& p) { DrawState(p, art); };
        // The picture of the main window: 48 x 48, the grid scaled by 3.
        ok &= Save(Render(48, 48, draw), dir, QString("bitmap%1.png").arg(art.picture));
        ok &= Save(Render(16, 16, draw), dir, QString("icon%1-16.png").arg(art.icon));
        ok &= Save(Render(32, 32, draw), dir, QString("icon%1-32.png").arg(art.icon));
    }
    for (int size : {16, 32, 48, 64, 128})
        ok &= Save(Render(size, size, DrawAppIcon), dir, QString("icon128-%1.png").arg(size));
    ok &= Save(Render(
                   8, 8, [](QPainter& p) { DrawSortArrow(p, true); }, 8, 8),
               dir, "bitmap220.png");
    ok &= Save(Render(
                   8, 8, [](QPainter& p) { DrawSortArrow(p, false); }, 8, 8),
               dir, "bitmap221.png");
    // The connecting dialog's picture, 32 x 20: the card sending towards the bars.
    ok &= Save(Render(
                   32, 20,
                   [](QPainter& p) {
                       DrawCard(p, QRectF(0, 6, 13, 10), true);
                       DrawArrows(p, QRectF(12, 4, 9, 9));
                       DrawBars(p, QRectF(22, 2, 8, 14), 4);
                   },
                   32, 20),
               dir, "bitmap222.png");
    if (argc == 3) ok &= WriteSheet(dir, QString::fromLocal8Bit(argv[2]));
    return ok ? 0 : 1;
}
