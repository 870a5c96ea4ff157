#pragma once
// Brings a window to the front with the keyboard focus, before a message or dialog the utility
// opens on its own. On X11 the window is raised and focused for real: besides Qt's own request
// the window manager is asked with a pager's request (_NET_ACTIVE_WINDOW, source 2), which a
// window manager's focus-stealing prevention lets through (metacity refuses Qt's own request
// when the user last typed into another program; openbox grants it). On Wayland only what the
// compositor allows to a program: raise and an activation request, which may end as a highlighted
// window.
class QWidget;

void BringToFront(QWidget& window);
