#include "windows/usage/CCfgDialupCountPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include "windows/kit/MessageBox.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ResText.h"
#include "res/StringIds.h"
#include "ui_CCfgDialupCountPage.h"

namespace {

// The controls of each group that a plan shows or hides.
struct GroupControls {
    PlanGroup group;
    int ids[3];
};
constexpr GroupControls kGroups[] = {
    {PlanGroup::FreePackets, {1077, 1076, 1086}}, {PlanGroup::FreeCall, {1066, 1074, 1081}},
    {PlanGroup::UnitPrice, {1067, 1055, 1082}},   {PlanGroup::FlatFee, {1068, 1075, 1083}},
    {PlanGroup::PacketSize, {1147, 1053, 1148}},  {PlanGroup::NoticeBox, {1064, 0, 0}},
    {PlanGroup::Notice, {1069, 1058, 1084}},      {PlanGroup::NoticeRatio, {1070, 1059, 1085}},
};

QString Format(int id, auto... args) {
    return QString::asprintf(ResText(id).toUtf8().constData(), args...);
}

}  // namespace

CCfgDialupCountPage::CCfgDialupCountPage(ChargeSettings& settings, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_numbers(settings),
      ui_(std::make_unique<Ui::CCfgDialupCountPage>()) {
    ui_->setupUi(this);
    ui_->chargeDayCombo->addItem(QStringLiteral("リセットしない"));
    for (int day = 1; day <= 31; ++day)
        ui_->chargeDayCombo->addItem(QString::asprintf("%d日", day));
    ui_->chargeDayCombo->addItem(QStringLiteral("末日"));
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->unusedGroupBox1), static_cast<QWidget*>(ui_->unusedGroupBox2),
          static_cast<QWidget*>(ui_->unusedLabel1), static_cast<QWidget*>(ui_->unusedEdit),
          static_cast<QWidget*>(ui_->unusedLabel2), static_cast<QWidget*>(ui_->unusedCheckBox)})
        w->hide();
    ui_->unusedCheckBox->setEnabled(false);

    const PlanPageValues v = PageValuesOf(m_numbers);
    for (PlanField f : kPlanFieldsInCheckOrder) {
        QLineEdit* edit = EditOf(f);
        edit->setText(QString::fromStdString(v.Text(f)));
        connect(edit, &QLineEdit::textEdited, this, [this, f] { OnTextEdited(f); });
    }
    ui_->planCombo->setCurrentIndex(v.plan);
    ui_->chargeDayCombo->setCurrentIndex(v.chargeDay);
    ShowForPlan(v.plan);
    connect(ui_->planCombo, &QComboBox::currentIndexChanged, this, [this](int plan) {
        if (plan >= 0) ShowForPlan(plan);
    });
    SetEarlyWarningDays(0);
    connect(ui_->earlyWarningCheck, &QCheckBox::toggled, ui_->earlyWarningDays,
            &QWidget::setEnabled);
}

void CCfgDialupCountPage::SetEarlyWarningDays(int days) {
    m_earlyWarningDays = days;
    const EarlyWarningControls c = EarlyWarningControlsOf(days);
    ui_->earlyWarningCheck->setChecked(c.checked);
    ui_->earlyWarningDays->setValue(c.days);
    ui_->earlyWarningDays->setEnabled(c.checked);
}

CCfgDialupCountPage::~CCfgDialupCountPage() = default;

void CCfgDialupCountPage::showEvent(QShowEvent* event) {
    m_bShown = true;
    QWidget::showEvent(event);
}

QLineEdit* CCfgDialupCountPage::EditOf(PlanField field) const {
    switch (field) {
        case PlanField::FreePackets:
            return ui_->freePacketsEdit;
        case PlanField::FreeCall1:
            return ui_->freeCallEdit;
        case PlanField::PacketCharge2:
            return ui_->unitPriceEdit;
        case PlanField::MaxCharge2:
            return ui_->flatFeeEdit;
        case PlanField::PacketSize:
            return ui_->packetSizeEdit;
        case PlanField::NoticeCharge:
            return ui_->noticeEdit;
        default:
            return ui_->noticeRatioEdit;
    }
}

void CCfgDialupCountPage::ShowForPlan(int plan) {
    for (const GroupControls& g : kGroups)
        for (int id : g.ids)
            if (QWidget* w = id ? Control<QWidget>(this, id) : nullptr)
                w->setVisible(IsGroupShown(g.group, plan));
}

PlanPageValues CCfgDialupCountPage::Values() const {
    PlanPageValues v;
    for (PlanField f : kPlanFieldsInCheckOrder) v.Text(f) = EditOf(f)->text().toStdString();
    v.plan = ui_->planCombo->currentIndex();
    v.chargeDay = ui_->chargeDayCombo->currentIndex();
    return v;
}

void CCfgDialupCountPage::ShowFieldMessage(PlanField field, FieldVerdict verdict) {
    const PlanFieldRange& r = RangeOf(field);
    const int min = static_cast<int>(r.min), max = static_cast<int>(r.max);
    switch (verdict) {
        case FieldVerdict::NotDigits:
            ShowMessage(this, IDS_DIGITS_ONLY_CAPTION, IDS_DIGITS_ONLY_TEXT, MB_ICONWARNING);
            break;
        case FieldVerdict::IntOutOfRange:
            ShowMessageText(this, IDS_INT_RANGE_CAPTION,
                            *r.unit ? Format(IDS_INT_UNIT_RANGE_TEXT, min, r.unit, max, r.unit)
                                    : Format(IDS_INT_RANGE_TEXT, min, max),
                            MB_ICONWARNING);
            break;
        case FieldVerdict::NotNumber:
            ShowMessage(this, IDS_NUMBER_ONLY_CAPTION, IDS_NUMBER_ONLY_TEXT, MB_ICONWARNING);
            break;
        case FieldVerdict::RealOutOfRange:
            ShowMessageText(this, IDS_REAL_RANGE_CAPTION, Format(IDS_REAL_RANGE_TEXT, r.min, r.max),
                            MB_ICONWARNING);
            break;
        case FieldVerdict::Ok:
            break;
    }
}

void CCfgDialupCountPage::OnTextEdited(PlanField field) {
    if (m_bUndoingTyping) return;
    QLineEdit* edit = EditOf(field);
    const FieldVerdict verdict =
        CheckPlanField(field, edit->text().toStdString(), CheckMoment::Typing);
    if (verdict == FieldVerdict::Ok) return;
    ShowFieldMessage(field, verdict);
    // The character just typed goes again.
    m_bUndoingTyping = true;
    const int caret = edit->cursorPosition();
    if (caret > 0) {
        edit->setSelection(caret, -1);
        edit->del();
    }
    m_bUndoingTyping = false;
}

bool CCfgDialupCountPage::OnKillActive() {
    const LeaveResult r = CheckPlanPageOnLeave(Values(), m_numbers, [this](PlanQuestion q) {
        static constexpr int kBoxes[][2] = {
            {IDS_PLAN_INCOMPLETE_CAPTION, IDS_PLAN_INCOMPLETE_TEXT},
            {IDS_NOTICE_INCOMPLETE_CAPTION, IDS_NOTICE_INCOMPLETE_TEXT},
            {IDS_NOTICE_CHECK_CAPTION, IDS_NOTICE_BELOW_FREE_TEXT},
            {IDS_NOTICE_CHECK_CAPTION, IDS_NOTICE_ABOVE_CAP_TEXT},
            {IDS_PLAN_CONFIRM_CAPTION, IDS_PLAN_CONFIRM_TEXT},
        };
        const auto& box = kBoxes[static_cast<int>(q)];
        return ShowMessage(this, box[0], box[1], MB_YESNO | MB_ICONQUESTION) == IDYES;
    });
    if (r.fieldFailed) {
        ShowFieldMessage(r.field, r.verdict);
        QLineEdit* edit = EditOf(r.field);
        edit->setFocus();
        edit->selectAll();
    } else if (r.capBelowFree) {
        ShowMessage(this, IDS_PLAN_CHECK_CAPTION, IDS_CAP_BELOW_FREE_TEXT, MB_ICONERROR);
    }
    return r.leave;
}

void CCfgDialupCountPage::OnOK() {
    if (!m_bShown) return;
    m_settings = SettingsOf(Values(), m_settings);
    m_earlyWarningDays = EarlyWarningDaysOf(
        {ui_->earlyWarningCheck->isChecked(), ui_->earlyWarningDays->value()});
}
