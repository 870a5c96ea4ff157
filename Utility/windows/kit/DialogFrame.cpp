#include "windows/kit/DialogFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QMessageBox>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "windows/kit/ResImages.h"

namespace {
constexpr const char* kFrameProperty = "zr5kaDialogFrame";

// What a dialog's frame does not allow, kept even where the window manager offers it anyway
// (openbox gives every window an iconify button and ignores hints against it): a dialog that
// gets minimised comes straight back, since nothing would bring it back (it has no taskbar
// entry, and a modal one would leave the utility blocked); a modal frame keeps the size the
// dialog has when it shows (after its own initialisation has sized it).
class FrameGuard : public QObject {
public:
    FrameGuard(QWidget& dialog, bool fixSize, bool dialogRules)
        : QObject(&dialog), fixSize_(fixSize), dialogRules_(dialogRules) {
        setObjectName(QStringLiteral("zr5kaFrameGuard"));
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            if (fixSize_) w->setFixedSize(w->size());
            if (dialogRules_) PlaceWithoutVisibleParent(*w);
        }
        if (event->type() == QEvent::WindowStateChange && dialogRules_ && w->isMinimized()) {
            // Not inside the state change itself: next turn.
            QTimer::singleShot(0, w, [w] {
                if (w->isMinimized() && w->isVisible()) w->showNormal();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Over a shown parent the window manager places a dialog; without one (the main window in
    // the tray, or not shown yet at start-up) it would stand in the screen's corner: centred on
    // the screen instead, unless it was placed on purpose.
    static void PlaceWithoutVisibleParent(QWidget& w) {
        const QWidget* parent = w.parentWidget();
        if ((parent && parent->window()->isVisible()) || w.testAttribute(Qt::WA_Moved)) return;
        const QScreen* screen = parent ? parent->window()->screen() : w.screen();
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        QRect frame = w.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        w.move(frame.topLeft());
    }

    bool fixSize_;
    bool dialogRules_;  // a dialog, not the main window: never minimised, placed when orphaned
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
    // Every window of the utility carries its icon (a desktop shows it in the frame and the
    // window list), unless the window has one of its own.
    if (!dialog.testAttribute(Qt::WA_SetWindowIcon)) dialog.setWindowIcon(ResIcon(IDR_MAINFRAME));
    if (dialog.findChild<FrameGuard*>(QStringLiteral("zr5kaFrameGuard"),
                                      Qt::FindDirectChildrenOnly))
        return;
    // A message box sizes itself (fixed) each time its text or details change; the main
    // window's minimise is its own (to the tray).
    new FrameGuard(dialog, !DialogFrameResizable(frame) && !qobject_cast<QMessageBox*>(&dialog),
                   frame != DialogFrame::kMainWindow);
}
