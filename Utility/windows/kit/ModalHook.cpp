#include "windows/kit/ModalHook.h"

#include "windows/kit/DialogFrame.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {
MessageAnswerFn g_answer;
DialogDriverFn g_drive;
}  // namespace

void SetModalHook(MessageAnswerFn answer, DialogDriverFn drive) {
    g_answer = std::move(answer);
    g_drive = std::move(drive);
}

void ClearModalHook() {
    SetModalHook(nullptr, nullptr);
}

bool ModalHookActive() {
    return static_cast<bool>(g_answer) || static_cast<bool>(g_drive);
}

int AnswerMessageBox(const MessageBoxRequest& request) {
    return g_answer ? g_answer(request) : IDCANCEL;
}

int RunModal(QDialog& dialog) {
    if (g_drive) {
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(0, &dialog, [guard] {
            if (!guard) return;
            DialogDriverFn drive = g_drive;  // the driver may run nested dialogs itself
            drive(*guard);
            if (guard && guard->isVisible()) guard->done(kDialogLeftOpen);
        });
    }
    ApplyDialogFrame(dialog);
    const int result = dialog.exec();
    if (result == QDialog::Accepted) return IDOK;
    if (result == QDialog::Rejected) return IDCANCEL;
    return result;
}
