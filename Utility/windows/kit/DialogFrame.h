#pragma once
// The frame a dialog's template gives it, as the window manager draws it. A dialog of the
// utility never gets minimise or maximise buttons of its own:
//   kModal             caption, modal frame and system menu: a close button only, fixed size
//                      (most templates, and every message box)
//   kModalNoSystemMenu caption and modal frame without a system menu: no buttons, fixed size
//                      (the connecting and disconnecting dialogs, 181 and 223)
//   kResizable         system menu, resizing frame and maximise box: maximise and close,
//                      resizable (the history list, 173)
//   kMainWindow        the main window (102): minimise (to the tray) and close, fixed size
// A dialog that names no frame gets kModal when it runs (RunModal).
#include <Qt>

class QWidget;

enum class DialogFrame { kModal, kModalNoSystemMenu, kResizable, kMainWindow };

// The window flags of a frame (a top-level dialog).
Qt::WindowFlags DialogFrameFlags(DialogFrame frame);
bool DialogFrameResizable(DialogFrame frame);

// Names the frame of a dialog and gives it at once (call in its constructor, before it shows).
void SetDialogFrame(QWidget& dialog, DialogFrame frame);
// Gives a dialog the frame it named, or kModal when it named none; nothing for one shown now.
void ApplyDialogFrame(QWidget& dialog);
