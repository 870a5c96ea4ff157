#pragma once
// Modal dialogs and message boxes run through here, so that tests can answer them: with a
// hook set no box is shown (the hook gives the answer) and each modal dialog is handed to the
// hook's driver inside its own event loop. Without a hook they are shown to the user.
#include <functional>

#include "windows/kit/MessageBox.h"

class QDialog;

using MessageAnswerFn = std::function<int(const MessageBoxRequest&)>;
using DialogDriverFn = std::function<void(QDialog&)>;

void SetModalHook(MessageAnswerFn answer, DialogDriverFn drive);
void ClearModalHook();
bool ModalHookActive();
int AnswerMessageBox(const MessageBoxRequest& request);

// Runs a dialog modally and returns IDOK or IDCANCEL (or the code given to done()). A dialog
// the driver leaves open is closed with kDialogLeftOpen so that a test can never hang on it.
inline constexpr int kDialogLeftOpen = -1;
int RunModal(QDialog& dialog);
