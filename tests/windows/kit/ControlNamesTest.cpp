// Every dialog of the windows, built as the utility builds it: no widget or menu action is named
// with a bare number or "id" and digits (a control's name says what it is; its id is the
// controlId property), and every control that carries an id is the one Control<T> finds for it,
// so a new window cannot slip back to numbered names.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "cardlink/CCardModem.h"
#include "dialup/ApnSyncTarget.h"
#include "dialup/CDialupManager.h"
#include "windows/dialup/CCfgDialupEntryModifyDlg.h"
#include "windows/dialup/CCfgDialupEntryPropertiesDlg.h"
#include "windows/dialup/CCfgDialupSheet.h"
#include "windows/dialup/CDialupConnectingDlg.h"
#include "windows/dialup/CDialupDisconnectingDlg.h"
#include "windows/dialup/CSyncApnDlg.h"
#include "windows/dialup/CSyncApnListDlg.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/Menus.h"
#include "windows/kit/ResImages.h"
#include "windows/main/CAboutDlg.h"
#include "windows/main/CCfgUtilityDlg.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/security/CAuthPinDlg.h"
#include "windows/security/CAuthPukDlg.h"
#include "windows/security/CCfgPinAuthDlg.h"
#include "windows/security/CCfgPinChangeDlg.h"
#include "windows/security/CHelpCardInfoDlg.h"
#include "windows/usage/CCfgDialupStatusDlg.h"
#include "windows/usage/CCfgHistoryListDlg.h"
#include "windows/usage/CCfgHistoryTotalSheet.h"
#include "windows/usage/CDialupResultDlg.h"

namespace {

bool IsNumberedName(const QString& name) {
    static const QRegularExpression numbered(QStringLiteral("^(id)?\\d+$"));
    return numbered.match(name).hasMatch();
}

// What is wrong with the names below root: one line per fault.
std::vector<std::string> NameFaults(const QObject& root) {
    std::vector<std::string> faults;
    QString where = QString::fromUtf8(root.metaObject()->className());
    if (!root.objectName().isEmpty()) where += " \"" + root.objectName() + "\"";
    if (IsNumberedName(root.objectName())) faults.push_back("window named " + where.toStdString());
    for (const QObject* o : root.findChildren<QObject*>()) {
        const QString name = o->objectName();
        if (IsNumberedName(name))
            faults.push_back(where.toStdString() + ": " + o->metaObject()->className() +
                             " named \"" + name.toStdString() + "\"");
    }
    if (const auto* widget = qobject_cast<const QWidget*>(&root)) {
        for (QWidget* w : widget->findChildren<QWidget*>()) {
            const int id = ControlIdOf(w);
            if (id == 0) continue;
            // Two controls of one window may share an id only on separate pages of a sheet, and
            // then Control<T> on the page finds each.
            const QWidget* scope = w->parentWidget();
            while (scope != widget && Control<QWidget>(scope, id) != w &&
                   scope->parentWidget() != nullptr)
                scope = scope->parentWidget();
            if (Control<QWidget>(scope, id) != w)
                faults.push_back(where.toStdString() + ": control " + std::to_string(id) + " (" +
                                 w->objectName().toStdString() + ") not found by its id");
        }
    }
    return faults;
}

class ControlNames : public ::testing::Test {
protected:
    void SetUp() override {
        dialup_.Initialize((data_.path() + "/ZR5KAUTL.dat").c_str(),
                           (data_.path() + "/ZR5KAUTL.pbk").c_str(), "VOLANTE ZR5KA Modem", 0);
        ASSERT_EQ(dialup_.Store().CreateEntry(0, "a.example", "u", "p", "*99***1#"), 0);
        names_[0] = "a.example";
        target_ = std::make_unique<ApnSyncTarget>(
            ApnSyncTarget{modem_, dialup_, data_.path() + "/no-card", names_});
    }

    // Every dialog the windows open, each a fresh one.
    using Creator = std::function<std::unique_ptr<QDialog>()>;
    std::vector<std::pair<const char*, Creator>> Dialogs() {
        return {
            {"main window",
             [this] { return std::make_unique<CUtilityDlg>(modem_, dialup_, config_, trayIcon_); }},
            {"about", [] { return std::make_unique<CAboutDlg>(); }},
            {"utility settings", [this] { return std::make_unique<CCfgUtilityDlg>(config_); }},
            {"PIN", [] { return std::make_unique<CAuthPinDlg>(3); }},
            {"PUK", [] { return std::make_unique<CAuthPukDlg>(10); }},
            {"PIN lock", [this] { return std::make_unique<CCfgPinAuthDlg>(modem_); }},
            {"PIN change", [this] { return std::make_unique<CCfgPinChangeDlg>(modem_); }},
            {"card information", [] { return std::make_unique<CHelpCardInfoDlg>(); }},
            {"dial-up sheet",
             [this] {
                 return std::make_unique<CCfgDialupSheet>(*target_, dialup_.Usage(), false);
             }},
            {"entry modify",
             [this] {
                 auto dlg = std::make_unique<CCfgDialupEntryModifyDlg>(dialup_.Store(), names_, 1,
                                                                       names_[0], true, true, true);
                 dlg->OnInitDialog();
                 return dlg;
             }},
            {"entry properties",
             [this] {
                 return std::make_unique<CCfgDialupEntryPropertiesDlg>(dialup_.Store().Book(),
                                                                       names_[0]);
             }},
            {"connecting", [] { return std::make_unique<CDialupConnectingDlg>(); }},
            {"disconnecting", [] { return std::make_unique<CDialupDisconnectingDlg>(); }},
            {"synchronisation", [this] { return std::make_unique<CSyncApnDlg>(*target_); }},
            {"card entries", [this] { return std::make_unique<CSyncApnListDlg>(*target_); }},
            {"dial-up status",
             [this] { return std::make_unique<CCfgDialupStatusDlg>(dialup_.Usage()); }},
            {"dial-up result",
             [this] { return std::make_unique<CDialupResultDlg>(dialup_.Usage(), true); }},
            {"history",
             [this] {
                 return std::make_unique<CCfgHistoryListDlg>(dialup_.Usage(),
                                                             data_.path() + "/ZR5KAUTL.ini");
             }},
            {"totals", [this] { return std::make_unique<CCfgHistoryTotalSheet>(dialup_.Usage()); }},
        };
    }

    TempDir data_;
    CDialupManager dialup_;
    cardlink::CCardModem modem_;
    CardApnList names_{};
    CUtilityConfig config_;
    CTrayIcon trayIcon_{[](int id) { return ResIcon(id); }, "names test"};
    std::unique_ptr<ApnSyncTarget> target_;
};

TEST_F(ControlNames, EveryDialogNamesItsControlsForWhatTheyAreAndFindsThemById) {
    for (const auto& [what, create] : Dialogs()) {
        SCOPED_TRACE(what);
        const std::unique_ptr<QDialog> dialog = create();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(NameFaults(*dialog), std::vector<std::string>{});
        int withId = 0;
        for (QWidget* w : dialog->findChildren<QWidget*>()) withId += ControlIdOf(w) != 0;
        EXPECT_GT(withId, 0) << "no control carries its id";
    }
}

TEST_F(ControlNames, MenuCommandsAreNamedForWhatTheyDoAndFoundByTheirId) {
    QMenuBar bar;
    BuildMainMenu(&bar);
    QMenu tray;
    BuildTrayMenu(&tray);
    for (const QObject* owner :
         {static_cast<const QObject*>(&bar), static_cast<const QObject*>(&tray)}) {
        EXPECT_EQ(NameFaults(*owner), std::vector<std::string>{});
        for (QAction* a : owner->findChildren<QAction*>()) {
            if (a->isSeparator() || a->menu() != nullptr || !a->data().isValid()) continue;
            EXPECT_FALSE(a->objectName().isEmpty()) << a->text().toStdString();
            EXPECT_EQ(FindMenuCommand(owner, a->data().toInt()), a) << a->text().toStdString();
        }
    }
}

}  // namespace
