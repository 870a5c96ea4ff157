#pragma once
// The charge plan page of the dial-up settings: one of the five plans, its
// figures, the charge notice and the closing day. The rules are in usage/PlanPageRules.h.
#include <QWidget>
#include <memory>

#include "common/UtilityConfig.h"
#include "usage/PlanPageRules.h"

class QLineEdit;
namespace Ui {
class CCfgDialupCountPage;
}

class CCfgDialupCountPage : public QWidget {
    Q_OBJECT
public:
    // settings: the dial-up manager's charge settings; the page copies them now and stores
    // into them only on OnOK.
    explicit CCfgDialupCountPage(ChargeSettings& settings, QWidget* parent = nullptr);
    ~CCfgDialupCountPage() override;

    // The check when the page is left (also before OK); false keeps the page.
    bool OnKillActive();
    // The sheet's OK: the figures into the settings, if the page was ever shown.
    void OnOK();

    PlanPageValues Values() const;

    // The early warning's days (0: off): shown from SetEarlyWarningDays, stored on OnOK.
    void SetEarlyWarningDays(int days);
    int EarlyWarningDays() const { return m_earlyWarningDays; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowForPlan(int plan);
    void OnTextEdited(PlanField field);
    void ShowFieldMessage(PlanField field, FieldVerdict verdict);
    QLineEdit* EditOf(PlanField field) const;

    ChargeSettings& m_settings;
    ChargeSettings m_numbers;  // the figures the user last agreed to
    int m_earlyWarningDays = 0;
    bool m_bShown = false;
    bool m_bUndoingTyping = false;
    std::unique_ptr<Ui::CCfgDialupCountPage> ui_;
};
