#include "windows/kit/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>

#include "windows/kit/DialogFrame.h"
#include "windows/kit/ModalHook.h"
#include "windows/kit/ResText.h"

namespace {
BringToFrontFn g_bringToFront = nullptr;
void* g_bringToFrontContext = nullptr;

QMessageBox::Icon IconOf(unsigned style) {
    switch (style & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    int answer;
    const char* text;
    QMessageBox::ButtonRole role;
};

// The buttons of each button style, left to right, with the system's Japanese texts.
std::vector<ButtonSpec> ButtonsOf(unsigned style) {
    switch (style & 0xF) {
        case MB_OKCANCEL:
            return {{IDOK, "OK", QMessageBox::AcceptRole},
                    {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
        case MB_YESNOCANCEL:
            return {{IDYES, "はい(&Y)", QMessageBox::YesRole},
                    {IDNO, "いいえ(&N)", QMessageBox::NoRole},
                    {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
        case MB_YESNO:
            return {{IDYES, "はい(&Y)", QMessageBox::YesRole},
                    {IDNO, "いいえ(&N)", QMessageBox::NoRole}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "再試行(&R)", QMessageBox::AcceptRole},
                    {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
        default:
            return {{IDOK, "OK", QMessageBox::AcceptRole}};
    }
}

int Show(const MessageBoxRequest& request) {
    if (ModalHookActive()) return AnswerMessageBox(request);
    QMessageBox box(IconOf(request.style), request.caption, request.text, QMessageBox::NoButton,
                    request.owner);
    box.setTextFormat(Qt::PlainText);
    if (!request.detail.isEmpty()) box.setDetailedText(request.detail);
    const auto kinds = ButtonsOf(request.style);
    std::vector<QPushButton*> buttons;
    for (const ButtonSpec& kind : kinds)
        buttons.push_back(box.addButton(QString::fromUtf8(kind.text), kind.role));
    const std::size_t defaultIndex = (request.style >> 8) & 0xF;
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    // A box with a Cancel or a single button closes with Escape, as the system's do.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].answer == IDCANCEL || kinds.size() == 1) box.setEscapeButton(buttons[i]);
    ApplyDialogFrame(box);
    box.exec();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (box.clickedButton() == buttons[i]) return kinds[i].answer;
    // Closed by the window manager: the answer of the last button (Cancel, No or OK).
    return kinds.back().answer;
}
}  // namespace

QString NameInMessage(const QString& name) {
    const QFontMetrics fm(QApplication::font("QMessageBox"));
    return fm.elidedText(name, Qt::ElideMiddle, kMessageNameWidth);
}

int ShowMessageText(QWidget* owner, int captionId, const QString& text, unsigned style) {
    return Show({captionId, ResText(captionId), text, style, owner, {}});
}

int ShowMessageDetailed(QWidget* owner, int captionId, const QString& text, const QString& detail,
                        unsigned style) {
    return Show({captionId, ResText(captionId), text, style, owner, detail});
}

int ShowMessage(QWidget* owner, int captionId, int textId, unsigned style) {
    return ShowMessageText(owner, captionId, ResText(textId), style);
}

int ShowMessageInFront(int captionId, int textId, unsigned style) {
    BringMainWindowToFront();
    return ShowMessage(nullptr, captionId, textId, style);
}

void ShowCommError() {
    ShowMessageInFront(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT, MB_ICONERROR);
}

void ShowWriteError() {
    ShowMessageInFront(IDS_WRITE_ERROR_CAPTION, IDS_WRITE_ERROR_TEXT, MB_ICONERROR);
}

void SetBringToFront(BringToFrontFn fn, void* context) {
    g_bringToFront = fn;
    g_bringToFrontContext = context;
}

void BringMainWindowToFront() {
    if (g_bringToFront) g_bringToFront(g_bringToFrontContext);
}
