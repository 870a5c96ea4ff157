#include "windows/usage/FiguresLayout.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/kit/ControlIds.h"

namespace {
const char* const kLabelTexts[6] = {
    "通信時間 :",
    "送信データ量 :",
    "受信データ量 :",
    "概算料金 :",
    "パケット無料通信料 残量 :",
    "パケット定額料 残量 :",
};
// The objectNames of the six labels and their values, in the same order.
const char* const kLabelNames[6] = {"timeLabel",   "sentLabel",     "receivedLabel",
                                    "chargeLabel", "freeLeftLabel", "capLeftLabel"};
const char* const kValueNames[6] = {"time", "sent", "received", "charge", "freeLeft", "capLeft"};
const char* const kChargeGroupText = "料金";
const char* const kNoteText = "※ 料金は概算です。実際の請求金額とは\n異なる場合があります。";
// A value as wide as this fits without the window growing while it is refreshed.
const char* const kWideValue = "999,999,999,999 kBytes";

QLabel* NamedLabel(const QString& text, const char* name, int id) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromUtf8(name));
    SetControlId(label, id);
    return label;
}

QGroupBox* FigureGroup(const char* title, const char* name, int id, const FiguresTemplate& t,
                       int first) {
    auto* box = new QGroupBox(QString::fromUtf8(title));
    box->setObjectName(QString::fromUtf8(name));
    SetControlId(box, id);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(16);
    for (int row = 0; row < 3; ++row) {
        const int i = first + row;
        grid->addWidget(NamedLabel(QString::fromUtf8(kLabelTexts[i]), kLabelNames[i], t.labels[i]),
                        row, 0);
        QLabel* value = NamedLabel(QString(), kValueNames[i], t.values[i]);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(QFontMetrics(value->font()).horizontalAdvance(kWideValue));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, row, 1);
    }
    return box;
}
}  // namespace

void BuildFiguresLayout(QDialog& dialog, const FiguresTemplate& t) {
    dialog.setWindowTitle(QString::fromUtf8(t.title));
    auto* root = new QVBoxLayout(&dialog);
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->addWidget(FigureGroup(t.connectionGroupText, "connectionGroup", t.connectionGroup, t, 0));
    root->addWidget(FigureGroup(kChargeGroupText, "chargeGroup", t.chargeGroup, t, 3));
    root->addWidget(NamedLabel(QString::fromUtf8(kNoteText), "chargeNote", t.note));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("okButton"));
    SetControlId(ok, 1);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    buttons->addWidget(ok);
    buttons->addStretch();
    root->addLayout(buttons);
}

void ShowFigures(QDialog& dialog, const FiguresTemplate& t, const ConnectionFigures& figures) {
    const std::string* texts[6] = {&figures.time,   &figures.sent,     &figures.received,
                                   &figures.charge, &figures.freeLeft, &figures.capLeft};
    for (int i = 0; i < 6; ++i) {
        auto* value = Control<QLabel>(&dialog, t.values[i]);
        if (value) value->setText(QString::fromStdString(*texts[i]));
    }
}
