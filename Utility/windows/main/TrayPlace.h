#pragma once
// A window's life in the tray as the tray controller drives it: put away with an icon in its
// place, brought back (CTrayWindow does it for the main window).
class TrayPlace {
public:
    virtual ~TrayPlace() = default;
    virtual void MinimiseToTray(bool animate) = 0;
    virtual void RestoreFromTray(bool animate) = 0;
    // False exactly while the window is put away in the tray.
    virtual bool IsWindowShown() const = 0;
    // The window is minimised on the desktop (not put away).
    virtual bool IsMinimised() const = 0;
};
