#include "app/DialogFrame.h"

#include <QEvent>
#include <QMessageBox>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kFrameProperty = "zr5kaDialogFrame";

// A modal frame cannot be resized: the dialog keeps the size it has when it shows (after its
// own initialisation has sized it).
class FixSizeOnShow : public QObject {
public:
    explicit FixSizeOnShow(QWidget& dialog) : QObject(&dialog) {
        setObjectName(QStringLiteral("zr5kaFixSizeOnShow"));
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            w->setFixedSize(w->size());
        }
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

Qt::WindowFlags DialogFrameFlags(DialogFrame frame) {
    // CustomizeWindowHint: only the hints given here, not the platform's defaults (which
    // include minimise and maximise).
    const Qt::WindowFlags base = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (frame) {
        case DialogFrame::kModalNoSystemMenu:
            return Qt::Dialog | base;
        case DialogFrame::kResizable:
            return Qt::Dialog | base | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint;
        case DialogFrame::kMainWindow:
            return Qt::Window | base | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint;
        case DialogFrame::kModal:
        default:
            return Qt::Dialog | base | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
}

bool DialogFrameResizable(DialogFrame frame) {
    return frame == DialogFrame::kResizable;
}

void SetDialogFrame(QWidget& dialog, DialogFrame frame) {
    dialog.setProperty(kFrameProperty, static_cast<int>(frame));
    ApplyDialogFrame(dialog);
}

void ApplyDialogFrame(QWidget& dialog) {
    if (dialog.isVisible() || !dialog.isWindow()) return;
    const QVariant named = dialog.property(kFrameProperty);
    const auto frame =
        named.isValid() ? static_cast<DialogFrame>(named.toInt()) : DialogFrame::kModal;
    const Qt::WindowFlags flags = DialogFrameFlags(frame);
    if (dialog.windowFlags() != flags) dialog.setWindowFlags(flags);
    // A message box sizes itself (fixed) each time its text or details change.
    if (DialogFrameResizable(frame) || qobject_cast<QMessageBox*>(&dialog)) return;
    if (!dialog.findChild<FixSizeOnShow*>(QStringLiteral("zr5kaFixSizeOnShow"),
                                          Qt::FindDirectChildrenOnly))
        new FixSizeOnShow(dialog);
}
