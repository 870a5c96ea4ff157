#pragma once
// Helpers of the tests that run on a real X server of their own (scripts/with-xserver): the
// QApplication, icons told apart by colour, the pointer and keyboard through xdotool, and what
// is really on the screen.
#include <QColor>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace xtest {

// A plain square icon of its own colour for each icon resource id.
QIcon IconOf(int iconResourceId);
QColor ColourOf(int iconResourceId);

// Runs xdotool with these arguments; true when it succeeded.
bool XDoTool(const QStringList& args);
// A real click of the pointer at the middle of a rectangle of the screen.
bool ClickAt(const QRect& r, int button);
bool MovePointerTo(const QRect& r);

// The colour on the screen at the middle of r.
QColor ScreenColourAt(const QRect& r);
bool SameColour(const QColor& a, const QColor& b);

// Waits, processing events, until pred holds; a generous bound for a loaded machine.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 20000);

// The first visible top-level widget of a class, e.g. "QBalloonTip"; nullptr if none.
class QWidget* VisibleTopLevel(const char* className);

}  // namespace xtest
