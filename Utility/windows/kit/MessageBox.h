#pragma once
// The utility's message boxes: caption and text from the string table, the system's style
// flags for icon, buttons and default button, and the system's answers.
#include <QString>

#include "windows/rules/MessageStyle.h"

class QWidget;

// The system's style flag names (values in MessageStyle.h) and answers.
inline constexpr unsigned MB_OK = mb::kOk;
inline constexpr unsigned MB_OKCANCEL = mb::kOkCancel;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = mb::kYesNo;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONERROR = mb::kIconError;
inline constexpr unsigned MB_ICONQUESTION = mb::kIconQuestion;
inline constexpr unsigned MB_ICONWARNING = mb::kIconWarning;
inline constexpr unsigned MB_ICONINFORMATION = mb::kIconInformation;
inline constexpr unsigned MB_DEFBUTTON2 = mb::kDefButton2;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr int IDRETRY = 4;

// What a box shows; handed to the test hook (ModalHook.h) instead of a window.
struct MessageBoxRequest {
    int captionId;
    QString caption;
    QString text;
    unsigned style;
    QWidget* owner;
    QString detail;  // behind the box's details button; empty: none
};

// A name (an entry's, the user's) to put into a box's text: elided in the middle, start and end
// kept, when it is wider than a box's line can show whole.
inline constexpr int kMessageNameWidth = 240;
QString NameInMessage(const QString& name);

// Shows a modal box owned by owner (nullptr: no owner) and returns the answer (IDOK, IDYES, ...).
int ShowMessage(QWidget* owner, int captionId, int textId, unsigned style);
// The same with a text already formatted from its string (a name put into "%s").
int ShowMessageText(QWidget* owner, int captionId, const QString& text, unsigned style);
// The same with a detailed text the user can open under the text (the cause behind a number).
int ShowMessageDetailed(QWidget* owner, int captionId, const QString& text, const QString& detail,
                        unsigned style);

// For a box the utility opens on its own initiative: the main window comes to the front
// first, and the box has no owner.
int ShowMessageInFront(int captionId, int textId, unsigned style);

// Communication with the card failed (195/196); a setting was not written (197/198).
void ShowCommError();
void ShowWriteError();

// The main window registers how it comes to the front (raise, activate, leave the tray);
// nullptr while it does not exist or during its own initialisation.
using BringToFrontFn = void (*)(void* context);
void SetBringToFront(BringToFrontFn fn, void* context);
void BringMainWindowToFront();
