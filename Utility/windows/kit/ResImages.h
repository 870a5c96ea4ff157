#pragma once
// The utility's pictures: state pictures and small bitmaps (bitmap ids), the application and
// tray icons (icon ids). All are drawn for this product and embedded in the program.
#include <QIcon>
#include <QPixmap>

inline constexpr int IDR_MAINFRAME = 128;  // the application icon

// A bitmap by id (147-160 state pictures, 220/221 sort marks, 222 the connecting picture); a
// null pixmap for an unknown id.
QPixmap ResBitmap(int id);
// An icon by id (128 the application, 133-146 the tray states), with its 16 and 32 pixel forms.
QIcon ResIcon(int id);
