#pragma once
// What the X server and the window manager say of a window, read with the tools a user would
// use (xwininfo, xprop), and what the screen shows in a rectangle: for the tests that must see
// a window really gone from the screen, not only hidden in Qt's books.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace xtest {

// "IsViewable", "IsUnMapped" or "IsUnviewable" as xwininfo reports it; empty when unknown.
QString MapState(unsigned long window);
// The ICCCM state the window manager set: "Normal", "Iconic", "Withdrawn"; empty when the
// window carries no WM_STATE (a withdrawn window may lose it).
QString WmState(unsigned long window);
// Whether the window manager lists the window among its clients (_NET_CLIENT_LIST).
bool InClientList(unsigned long window);
// The square buttons of the window manager's frame around the window (openbox draws each in a
// window of its own), left to right, in screen coordinates; empty where the frame has none.
QList<QRect> FrameButtons(unsigned long window);

// What the screen shows in r (the root window's contents, so every window on it).
QImage ScreenImage(const QRect& r);
// The share (0 to 1) of pixels that differ by more than a small tolerance.
double DifferingShare(const QImage& a, const QImage& b);
// The share of pixels of the colour c (with the same tolerance).
double ShareOfColour(const QImage& image, const QColor& c);

}  // namespace xtest

namespace xtest {
// The actions the window manager allows on the window (_NET_WM_ALLOWED_ACTIONS), as the atoms'
// names without their prefix: "MINIMIZE", "MAXIMIZE_HORZ", "CLOSE", "RESIZE", ...
QStringList AllowedActions(unsigned long window);
}  // namespace xtest

namespace xtest {
// The window manager's frame around the window on the screen (its outermost ancestor below the
// root window); the window's own rectangle where it has no frame.
QRect FrameRect(unsigned long window);
}  // namespace xtest
