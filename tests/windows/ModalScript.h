#pragma once
// Answers the message boxes and drives the modal dialogs of one test, in the order the test
// expects them. A box or dialog the script did not expect fails the test and is cancelled;
// an expected one that never came fails it when the script ends.
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "windows/kit/ModalHook.h"
#include "windows/kit/ResText.h"

class ModalScript {
public:
    ModalScript() {
        SetModalHook([this](const MessageBoxRequest& r) { return OnBox(r); },
                     [this](QDialog& d) { OnDialog(d); });
    }
    ~ModalScript() {
        ClearModalHook();
        EXPECT_TRUE(boxes_.empty())
            << boxes_.size() << " expected message box(es) not shown, first "
            << boxes_.front().captionId;
        EXPECT_TRUE(dialogs_.empty()) << dialogs_.size() << " expected dialog(s) not opened";
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next box must have this caption (and text, when given); it is answered with answer.
    ModalScript& Box(int captionId, int textId, int answer = IDOK, unsigned style = ~0u) {
        boxes_.push_back({captionId, ResText(textId), answer, style, true});
        return *this;
    }
    ModalScript& BoxText(int captionId, const QString& text, int answer = IDOK) {
        boxes_.push_back({captionId, text, answer, ~0u, true});
        return *this;
    }
    // The next box must have this caption; its text is not checked (it holds a number).
    ModalScript& BoxCaption(int captionId, int answer = IDOK) {
        boxes_.push_back({captionId, QString(), answer, ~0u, false});
        return *this;
    }
    // The next modal dialog is handed to drive, inside its own event loop.
    ModalScript& Dialog(std::function<void(QDialog&)> drive) {
        dialogs_.push_back(std::move(drive));
        return *this;
    }

    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }

private:
    struct ExpectedBox {
        int captionId;
        QString text;
        int answer;
        unsigned style;
        bool checkText;
    };

    int OnBox(const MessageBoxRequest& r) {
        shown_.push_back(r);
        if (boxes_.empty()) {
            ADD_FAILURE() << "unexpected message box " << r.captionId << ": "
                          << r.text.toStdString();
            return (r.style & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
        }
        ExpectedBox e = boxes_.front();
        boxes_.pop_front();
        EXPECT_EQ(e.captionId, r.captionId) << r.text.toStdString();
        if (e.checkText) {
            EXPECT_EQ(e.text.toStdString(), r.text.toStdString());
        }
        if (e.style != ~0u) {
            EXPECT_EQ(e.style, r.style);
        }
        return e.answer;
    }

    void OnDialog(QDialog& d) {
        if (dialogs_.empty()) {
            ADD_FAILURE() << "unexpected dialog " << d.windowTitle().toStdString();
            return;  // RunModal closes it
        }
        auto drive = std::move(dialogs_.front());
        dialogs_.pop_front();
        drive(d);
    }

    std::deque<ExpectedBox> boxes_;
    std::deque<std::function<void(QDialog&)>> dialogs_;
    std::vector<MessageBoxRequest> shown_;
};
