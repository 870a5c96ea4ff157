#include "windows/usage/CCfgHistoryListDlg.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <cerrno>
#include <cstring>

#include "windows/kit/DialogFrame.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "common/SettingsFile.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/ResText.h"
#include "res/StringIds.h"
#include "ui_CCfgHistoryListDlg.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryCsv.h"
#include "windows/usage/HistoryHeaderView.h"
#include "usage/HistoryOpenMessage.h"
#include "windows/usage/HistoryTableModel.h"

namespace {

void Place(QWidget* w, const ListRect& r) {
    w->setGeometry(r.x, r.y, r.w, r.h);
}

// File types by name only: the stock provider reads a file's first bytes to tell its type,
// and a read from a pipe or a terminal device in the folder never returns.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("Folder");
        return info.suffix().isEmpty() ? QStringLiteral("File")
                                       : info.suffix().toUpper() + QStringLiteral(" File");
    }
};

int ExportReasonId(HistoryCsvResult result, int error) {
    if (result == HistoryCsvResult::NotAFile) return IDS_HISTORY_EXPORT_NOT_FILE;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return IDS_HISTORY_EXPORT_NO_FOLDER;
        case EACCES:
        case EPERM:
            return IDS_HISTORY_EXPORT_NO_ACCESS;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return IDS_HISTORY_EXPORT_NO_SPACE;
        case EROFS:
            return IDS_HISTORY_EXPORT_READ_ONLY;
        default:
            return IDS_HISTORY_EXPORT_OTHER;
    }
}

}  // namespace

CCfgHistoryListDlg::CCfgHistoryListDlg(CUsageAccount& account, std::string iniPath,
                                       QWidget* parent)
    : QDialog(parent),
      m_pAccount(&account),
      m_iniPath(std::move(iniPath)),
      ui_(std::make_unique<Ui::CCfgHistoryListDlg>()) {
    ui_->setupUi(this);
    SetDialogFrame(*this, DialogFrame::kResizable);
    setSizeGripEnabled(true);
    setMinimumSize(kHistoryListMinWidth, kHistoryListMinHeight);
    setWindowIcon(ResIcon(IDR_MAINFRAME));
    ui_->exportButton->setText(ResText(IDS_HISTORY_EXPORT_BUTTON));
    model_ = new HistoryTableModel(this);
    header_ = new HistoryHeaderView(ui_->historyList);
    ui_->historyList->setHeader(header_);
    ui_->historyList->setModel(model_);
    header_->setSectionsClickable(true);
    connect(header_, &QHeaderView::sectionClicked, this, &CCfgHistoryListDlg::OnColumnClick);
    connect(ui_->clearButton, &QPushButton::clicked, this, &CCfgHistoryListDlg::OnClearHistory);
    connect(ui_->exportButton, &QPushButton::clicked, this, &CCfgHistoryListDlg::OnExport);
    connect(ui_->okButton, &QPushButton::clicked, this, &CCfgHistoryListDlg::accept);
    OnInitDialog();
}

CCfgHistoryListDlg::~CCfgHistoryListDlg() = default;

int CCfgHistoryListDlg::DoModal() {
    return RunModal(*this);
}

void CCfgHistoryListDlg::OnInitDialog() {
    HistoryListConfig config;
    LoadHistoryListConfig(m_iniPath, config);
    const bool savedSize = config.HistoryListCx > 0 && config.HistoryListCy > 0;
    if (savedSize)
        resize(std::max(config.HistoryListCx, kHistoryListMinWidth),
               std::max(config.HistoryListCy, kHistoryListMinHeight));
    if (config.HistoryListMx != 0) setWindowState(windowState() | Qt::WindowMaximized);
    m_sort = SavedHistorySort(config);
    FillList();
    SetColumnWidths();
    // The default size shows every column whole; a size the user chose stays.
    if (!savedSize) FitWidthToColumns();
    ApplySort();
    initialised_ = true;
}

void CCfgHistoryListDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A history that could not be opened at start-up: why, once each time the list opens.
    CHistoryDb& db = m_pAccount->HistoryDb;
    if (!db.IsOpen() && !warned_) {
        warned_ = true;
        ShowMessage(this, IDS_HISTORY_CAPTION, HistoryOpenMessageId(db.LastOpenResult()),
                    MB_OK | MB_ICONWARNING);
    }
}

void CCfgHistoryListDlg::SetColumnWidths() {
    // The widths of the template, widened where this font needs more for the header and for
    // the widest text the column usually holds, so that nothing is cut off.
    static const char* const kSamples[] = {nullptr,
                                           "2008/05/20 12:00:00",
                                           "2008/05/20 12:00:00",
                                           "100時間00分00秒",
                                           "999,999,999 Bytes",
                                           "999,999,999 Bytes",
                                           "999,999,999 Bytes",
                                           "999,999,999 Bytes",
                                           "\u00a5 999,999"};
    const QFontMetrics fm(ui_->historyList->font());
    const QFontMetrics hm(header_->font());
    const int pad = 16;
    for (int c = 0; c < static_cast<int>(kHistoryListColumns.size()); ++c) {
        int w = std::max(kHistoryListColumns[c].width,
                         hm.horizontalAdvance(QString::fromUtf8(kHistoryListColumns[c].header)) +
                             pad + 14);
        if (kSamples[c]) w = std::max(w, fm.horizontalAdvance(QString::fromUtf8(kSamples[c])) + pad);
        if (c == kHistoryColEntry) {
            // The names the history holds, up to a width that leaves room for the rest.
            const HistoryRowSet& rows = model_->Rows();
            for (std::uint32_t id = 1; id <= rows.EntryCount() && id <= 1000; ++id)
                w = std::max(w, fm.horizontalAdvance(QString::fromStdString(rows.EntryName(id))) + pad);
            w = std::min(w, 260);
        } else {
            // The texts the list holds, which the samples may not foresee (the flat-rate
            // remainder's); a long history is measured on its first rows.
            for (int line = 0; line < model_->rowCount() && line < kMeasuredRows; ++line)
                w = std::max(w, fm.horizontalAdvance(
                                    model_->data(model_->index(line, c), Qt::DisplayRole).toString()) +
                                    pad);
        }
        header_->resizeSection(c, w);
    }
}

void CCfgHistoryListDlg::FitWidthToColumns() {
    // The list as wide as its columns with its frame and vertical scroll bar, the window's
    // margins around it as the template has them; no wider than the screen.
    QTreeView* list = ui_->historyList;
    const int margins = width() - HistoryListLayout(width(), height()).list.w;
    const int needed = header_->length() + 2 * list->frameWidth() +
                       list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) +
                       margins;
    int limit = needed;
    if (const QScreen* screen = this->screen()) limit = screen->availableGeometry().width();
    const int w = std::min(std::max(needed, width()), limit);
    if (w != width()) resize(w, height());
}

void CCfgHistoryListDlg::FillList() {
    HistoryRowSet rows;
    // A failed read shows what could be read: the list is never the place to report it.
    (void)LoadHistoryRows(m_pAccount->HistoryDb, rows);
    model_->SetRows(std::move(rows));
}

void CCfgHistoryListDlg::ApplySort() {
    if (m_sort.column < 0) {
        header_->SetSortMark(-1, true);
        return;
    }
    model_->Sort(m_sort.column, m_sort.mode == 1);
    header_->SetSortMark(m_sort.column, m_sort.mode == 1);
}

void CCfgHistoryListDlg::OnColumnClick(int column) {
    m_sort = ClickHistoryColumn(m_sort, column);
    ApplySort();
}

void CCfgHistoryListDlg::OnClearHistory() {
    if (ShowMessage(this, IDS_HISTORY_CLEAR_CAPTION, IDS_HISTORY_CLEAR_TEXT,
                    MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    m_bHistoryCleared = true;
    CHistoryDb& db = m_pAccount->HistoryDb;
    // The list filled again shows what a failed step left. Dropped: a clear or compaction
    // that fails gets no message of its own.
    (void)db.DeleteAll();
    (void)db.Compact();
    FillList();
    ApplySort();
}

bool CCfgHistoryListDlg::ExportTo(const QString& path) {
    const HistoryCsvWrite written = WriteHistoryCsv(model_->Rows(), path.toStdString());
    if (written.result == HistoryCsvResult::Ok) return true;
    QString reason = ResText(ExportReasonId(written.result, written.osError));
    if (reason.contains(QLatin1String("%1")))
        reason = reason.arg(QString::fromLocal8Bit(std::strerror(written.osError)));
    ShowMessageText(this, IDS_HISTORY_EXPORT_ERROR_CAPTION,
                    ResText(IDS_HISTORY_EXPORT_ERROR_TEXT).arg(path, reason),
                    MB_OK | MB_ICONERROR);
    return false;
}

void CCfgHistoryListDlg::OnExport() {
    // Qt's own file dialog, run like every other modal dialog of the utility.
    QFileDialog dlg(this, ResText(IDS_HISTORY_EXPORT_TITLE), QString(),
                    ResText(IDS_HISTORY_EXPORT_FILTER));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    NameOnlyIconProvider icons;
    dlg.setIconProvider(&icons);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    dlg.selectFile(QStringLiteral("ZR5KAUTL-history.csv"));
    if (RunModal(dlg) != IDOK) return;
    const QStringList files = dlg.selectedFiles();
    if (!files.isEmpty()) ExportTo(files.front());
}

void CCfgHistoryListDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The window's size now, not the event's: when the window manager sends several sizes at
    // once (maximising), Qt gives the widget the last one with the first event's size and no
    // later event, so the event's size would leave the controls where the old size had them.
    const HistoryListGeometry g = HistoryListLayout(width(), height());
    Place(ui_->historyList, g.list);
    Place(ui_->estimateNote, g.note);
    Place(ui_->clearButton, g.clear);
    Place(ui_->exportButton, g.exportButton);
    Place(ui_->okButton, g.ok);
}

void CCfgHistoryListDlg::SaveSettings() {
    if (saved_ || !initialised_) return;
    saved_ = true;
    // The size of the window as it is when not maximised (a maximised window keeps the last).
    const bool maximised = isMaximized();
    if (!maximised) {
        SaveHistoryListValue(m_iniPath, "HistoryListCx", width());
        SaveHistoryListValue(m_iniPath, "HistoryListCy", height());
    }
    SaveHistoryListValue(m_iniPath, "HistoryListMx", maximised ? 1 : 0);
    SaveHistoryListValue(m_iniPath, "HistoryListSortColumn", m_sort.column);
    SaveHistoryListValue(m_iniPath, "HistoryListSortMode", m_sort.mode);
}

void CCfgHistoryListDlg::done(int result) {
    SaveSettings();
    QDialog::done(result);
}
