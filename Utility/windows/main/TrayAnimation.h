#pragma once
// The caption animation between a window and the tray icon: an outline that flies from one
// rectangle to the other and goes away by itself. Left out when either rectangle is unknown,
// and on desktops where a program may not place its windows (Wayland).
#include <QRect>

class QWidget;

// The outline belongs to owner (the window that flies), so it never outlives it. Returns the
// outline while it flies (deleted when done), or nullptr when left out.
QWidget* AnimateCaption(QWidget& owner, const QRect& from, const QRect& to);
