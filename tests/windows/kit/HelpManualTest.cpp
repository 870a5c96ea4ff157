// The user's manual against the program: every number, label, message, menu state, picture and
// worked example the manual states is read from its HTML and compared with what the program
// itself uses (the pppd error table, the string table, the windows' texts, the enabling rules,
// the state pictures, the charge model and the billing periods). Qt Core only: no window.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/UtilityConfig.h"
#include "dialup/EntryRecord.h"
#include "platform/ppp/PppdErrors.h"
#include "res/StringTable.h"
#include "usage/ChargeModel.h"
#include "usage/PeriodList.h"
#include "windows/rules/CardState.h"
#include "windows/rules/ControlEnabling.h"

namespace {

const QString kSource = QStringLiteral(ZR5KA_SOURCE_DIR);
const QString kManualPath = kSource + "/Utility/windows/kit/help/index.html";

QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

const QString& Manual() {
    static const QString html = ReadText(kManualPath);
    return html;
}

// The text of an HTML fragment: tags dropped, the entities the manual uses resolved.
QString PlainText(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html;
}

// The inner HTML of the element with this id (elements with ids hold no element of their own tag).
QString ElementById(const QString& id) {
    const QRegularExpression open(
        QStringLiteral("<(\\w+)[^>]*\\bid=\"%1\"[^>]*>").arg(QRegularExpression::escape(id)));
    const auto m = open.match(Manual());
    if (!m.hasMatch()) return {};
    const QString close = "</" + m.captured(1) + ">";
    const qsizetype end = Manual().indexOf(close, m.capturedEnd());
    if (end < 0) return {};
    return Manual().mid(m.capturedEnd(), end - m.capturedEnd());
}

// The ids of the elements of a tag inside a fragment that start with a prefix, in order.
QStringList IdsIn(const QString& fragment, const QString& tag, const QString& prefix) {
    QStringList ids;
    const QRegularExpression re(QStringLiteral("<%1[^>]*\\bid=\"(%2[^\"]*)\"").arg(tag, prefix));
    for (const auto& m : re.globalMatch(fragment)) ids << m.captured(1);
    return ids;
}

// The cells (th or td) of the rows of a table fragment, as plain text.
std::vector<QStringList> Rows(const QString& table) {
    std::vector<QStringList> rows;
    const QRegularExpression row(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cell(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const auto& r : row.globalMatch(table)) {
        QStringList cells;
        for (const auto& c : cell.globalMatch(r.captured(1)))
            cells << PlainText(c.captured(1)).trimmed();
        rows.push_back(cells);
    }
    return rows;
}

QString RowById(const QString& id) {
    return ElementById(id);
}

// --- The program's own texts -------------------------------------------------------------------

// A label or message as compared: mnemonics ("(&A)", "&"), blanks, line breaks and a label's
// closing colon do not count.
QString Comparable(QString s) {
    // The manual writes a mnemonic as the window shows it: "(A)".
    s.remove(QRegularExpression(QStringLiteral("\\(&?[A-Z]\\)")));
    s.remove(QLatin1Char('&'));
    s.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
    while (s.endsWith(QLatin1Char(':'))) s.chop(1);
    return s;
}

// Every text of the windows' .ui files.
QStringList UiTexts() {
    QStringList out;
    QDirIterator it(kSource + "/Utility", {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        QXmlStreamReader xml(&f);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"string")
                out << xml.readElementText();
    }
    return out;
}

// Every string literal of the windows' code and of the usage layer (menus, tabs, columns, combo
// items written in code rather than in a .ui file).
QStringList CodeTexts() {
    QStringList out;
    const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    for (const QString& folder :
         {QStringLiteral("/Utility/windows"), QStringLiteral("/Utility/usage")}) {
        QDirIterator it(kSource + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString code = ReadText(it.next());
            for (const auto& m : literal.globalMatch(code)) {
                QString s = m.captured(1);
                s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
                out << s;
            }
        }
    }
    return out;
}

QStringList StringTableTexts() {
    QStringList out;
    for (const auto& row : StringTableRows()) out << QString::fromUtf8(row.text);
    return out;
}

// A program text as a pattern a quotation must match whole: a number's placeholder stands for
// digits, a text's (%s, %1) for any text, but only in a text with words of its own around it.
// None when the text is all placeholders and marks (a format such as "%1 (%2)").
std::optional<QRegularExpression> PatternOf(const QString& comparable) {
    static const QRegularExpression placeholder(QStringLiteral("%(?:\\d*\\.?\\d*[df]|\\d|s)"));
    QString pattern, literal;
    qsizetype at = 0;
    for (const auto& m : placeholder.globalMatch(comparable)) {
        literal += comparable.mid(at, m.capturedStart() - at);
        pattern += QRegularExpression::escape(comparable.mid(at, m.capturedStart() - at));
        const QChar kind = m.captured(0).back();
        pattern += kind == u'd'   ? QStringLiteral("[-0-9,]+")
                   : kind == u'f' ? QStringLiteral("[-0-9.,]+")
                                  : QStringLiteral(".+");
        at = m.capturedEnd();
    }
    literal += comparable.mid(at);
    pattern += QRegularExpression::escape(comparable.mid(at));
    literal.remove(QRegularExpression(QStringLiteral("[\\p{P}\\p{S}]")));
    const bool anyText = pattern.contains(QStringLiteral(".+"));
    if (literal.isEmpty() || (anyText && literal.size() < 4)) return std::nullopt;
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// What a quotation may be: a whole text of the program or one of its lines.
const std::vector<QRegularExpression>& ProgramPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> out;
        QSet<QString> seen;
        QStringList all = UiTexts() + CodeTexts() + StringTableTexts();
        for (const QString& text : all) {
            QStringList forms = text.split(QLatin1Char('\n'));
            forms << text;
            for (const QString& form : forms) {
                const QString c = Comparable(form);
                if (c.isEmpty() || seen.contains(c)) continue;
                seen.insert(c);
                if (auto p = PatternOf(c)) out.push_back(*p);
            }
        }
        return out;
    }();
    return patterns;
}

bool IsProgramText(const QString& quoted) {
    const QString c = Comparable(quoted);
    for (const auto& p : ProgramPatterns())
        if (p.match(c).hasMatch()) return true;
    return false;
}

// --- The menus --------------------------------------------------------------------------------

// The menu items' labels by command id, as windows/kit/Menus.cpp builds them.
std::map<int, QString> MenuLabels() {
    std::map<QString, int> ids;
    const QRegularExpression idRe(QStringLiteral("(ID_\\w+) = (\\d+)"));
    for (const auto& m : idRe.globalMatch(ReadText(kSource + "/Utility/windows/kit/Menus.h")))
        ids[m.captured(1)] = m.captured(2).toInt();
    std::map<int, QString> labels;
    const QRegularExpression itemRe(QStringLiteral("\\{(ID_\\w+), \"\\w+\", \"([^\"]+)\"\\}"));
    for (const auto& m : itemRe.globalMatch(ReadText(kSource + "/Utility/windows/kit/Menus.cpp")))
        if (ids.count(m.captured(1))) labels[ids[m.captured(1)]] = m.captured(2);
    // The program's own items name their text by its string id.
    std::map<QString, int> stringIds;
#define ZR5KA_STRING_ID_NAME(name, id) stringIds[QStringLiteral(#name)] = id;
    ZR5KA_STRING_IDS(ZR5KA_STRING_ID_NAME)
#undef ZR5KA_STRING_ID_NAME
    const QRegularExpression ownRe(
        QStringLiteral("\\{(ID_\\w+), \"\\w+\", nullptr, (IDS_\\w+)\\}"));
    for (const auto& m : ownRe.globalMatch(ReadText(kSource + "/Utility/windows/kit/Menus.cpp")))
        if (ids.count(m.captured(1)) && stringIds.count(m.captured(2))) {
            const std::string_view text = LoadResString(stringIds[m.captured(2)]);
            labels[ids[m.captured(1)]] =
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
    return labels;
}

}  // namespace

TEST(HelpManual, IsThere) {
    ASSERT_FALSE(Manual().isEmpty()) << kManualPath.toStdString();
}

// The counts the manual states in its text are the program's: the entries it keeps, the standard
// packet size.
TEST(HelpManual, CountsAreTheProgramsOwn) {
    struct Case {
        const char* said;  // the manual's wording, the count captured
        long long value;
    };
    const Case cases[] = {
        {"最大(\\d+)件", kEntrySlots},
        {"標準は(\\d+)バイト", ChargeSettings{}.PacketSize},
    };
    const QString text = PlainText(Manual());
    for (const Case& c : cases) {
        int found = 0;
        for (const auto& m : QRegularExpression(QString::fromUtf8(c.said)).globalMatch(text)) {
            ++found;
            EXPECT_EQ(m.captured(1).toLongLong(), c.value) << c.said;
        }
        EXPECT_GE(found, 1) << c.said;
    }
}

// The error table lists exactly the numbers a failed dial can show, each once.
TEST(HelpManual, ErrorTableListsEveryNumberADialCanShow) {
    const QString table = ElementById(QStringLiteral("error-numbers"));
    ASSERT_FALSE(table.isEmpty());
    std::set<int> listed;
    for (const QString& id : IdsIn(table, QStringLiteral("tr"), QStringLiteral("error-"))) {
        const int number = id.mid(6).toInt();
        EXPECT_TRUE(listed.insert(number).second) << number << " twice";
        const auto rows = Rows("<tr>" + RowById(id) + "</tr>");
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_GE(rows[0].size(), 3) << number << ": number, meaning and what to do";
        EXPECT_EQ(rows[0][0].toStdString(), std::to_string(number))
            << "the row's first cell shows its number";
        EXPECT_FALSE(rows[0][2].isEmpty()) << number << ": what to do";
    }
    std::set<int> program;
    for (platform::RasResult r : platform::PppdErrorNumbers()) program.insert(static_cast<int>(r));
    EXPECT_EQ(listed, program);
}

// Each set-up or dial cause the manual names comes with the number the program gives for it.
TEST(HelpManual, EachCauseNamesTheNumberTheProgramGives) {
    struct Case {
        const char* id;  // the manual's element saying it
        platform::PppdOutcome outcome;
        std::vector<std::string> lines;
    };
    platform::PppdOutcome notStarted;
    notStarted.started = false;
    platform::PppdOutcome refused = notStarted;
    refused.startErrno = EACCES;
    notStarted.startErrno = ENOENT;
    auto exit = [](int status, int chat = -1) {
        platform::PppdOutcome o;
        o.status = status;
        o.chatStatus = chat;
        return o;
    };
    const Case cases[] = {
        {"cause-no-ppp", exit(4), {"Couldn't open the /dev/ppp device: No such file or directory"}},
        {"cause-no-peers",
         exit(2),
         {"pppd: In file zr5ka: Can't open options file /etc/ppp/peers/zr5ka: No such file"}},
        {"cause-no-pppd", notStarted, {}},
        {"cause-not-dip", refused, {}},
        {"cause-port-busy", exit(6), {"Device ttyUSB0 is locked by pid 4242"}},
        {"cause-port-gone", exit(7), {"Failed to open /dev/ttyUSB0: No such file or directory"}},
        {"cause-wrong-password", exit(19), {}},
        {"cause-no-carrier", exit(8, 4), {}},
    };
    const QRegularExpression shown(QStringLiteral("エラー：\\s*(\\d+)"));
    for (const Case& c : cases) {
        const QString text = PlainText(ElementById(QString::fromLatin1(c.id)));
        ASSERT_FALSE(text.isEmpty()) << c.id;
        std::set<int> said;
        for (const auto& m : shown.globalMatch(text)) said.insert(m.captured(1).toInt());
        const int number = static_cast<int>(platform::ExplainPppd(c.outcome, c.lines).error);
        EXPECT_EQ(said, std::set<int>{number}) << c.id;
    }
}

// What the manual quotes (「…」) and the buttons it names (［…］) are the program's own texts:
// a label of a window, a menu item, or a message (whole, or one of its lines).
TEST(HelpManual, QuotesAndButtonsAreTheProgramsOwnTexts) {
    QString body = Manual();
    body.remove(QRegularExpression(QStringLiteral("<code>.*?</code>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    const QString text = PlainText(body);
    const QRegularExpression quoted(QStringLiteral("「([^」]*)」|［([^］]*)］"));
    int count = 0;
    QStringList strangers;
    for (const auto& m : quoted.globalMatch(text)) {
        ++count;
        const QString q = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (!IsProgramText(q)) strangers << q;
    }
    EXPECT_GT(count, 50) << "the manual names the program's texts as it quotes them";
    EXPECT_TRUE(strangers.isEmpty())
        << "not a text of the program: " << strangers.join(QStringLiteral(" | ")).toStdString();
}

// The quotation check itself: a label, a message line and a filled-in message pass; a wording the
// program does not use fails.
TEST(HelpManual, QuotationCheckTellsTheProgramsWordingFromOthers) {
    EXPECT_TRUE(IsProgramText(QStringLiteral("PINコード変更")));
    EXPECT_TRUE(IsProgramText(QStringLiteral("電波状態の確認中止")));
    EXPECT_TRUE(IsProgramText(QStringLiteral("ダイヤルアップ接続に失敗しました。(エラー： 608)")));
    EXPECT_TRUE(IsProgramText(QStringLiteral("末日")));
    EXPECT_FALSE(IsProgramText(QStringLiteral("確認終了")));
    EXPECT_FALSE(IsProgramText(QStringLiteral("月末")));
    EXPECT_FALSE(IsProgramText(QStringLiteral("データカードなし")));
}

// The table of the menu items each state leaves usable is the program's enabling, cell by cell.
TEST(HelpManual, MenuStateTableIsTheProgramsEnabling) {
    struct Row {
        const char* id;
        std::vector<std::int32_t> states;
        bool dialupUsable;
        bool pinLockOn;
    };
    const Row rows[] = {
        {"states-no-card", {NoCard}, true, true},
        {"states-usim-problem", {UsimMissing, UsimUnsupported, UsimLocked, UsimFailure}, true, true},
        {"states-usim-waits", {PinNotEntered, PukNotEntered}, true, true},
        {"states-ready-pin-on", {Ready, SignalWatch}, true, true},
        {"states-ready-pin-off", {Ready, SignalWatch}, true, false},
        {"states-not-synced", {Ready}, false, true},
        {"states-connected", {OwnConnection, ForeignConnection}, true, true},
    };
    const QString table = ElementById(QStringLiteral("menu-states"));
    const auto cells = Rows(table);
    ASSERT_GE(cells.size(), 2u);
    const QStringList header = cells[0];
    const std::map<int, QString> labels = MenuLabels();
    ASSERT_FALSE(labels.empty());
    // The columns: every item the enabling decides, by its menu label.
    const auto decided = MainMenuEnabling(ControlEnabling{});
    std::vector<int> columns;
    for (qsizetype i = 1; i < header.size(); ++i) {
        int command = 0;
        for (const auto& item : decided)
            if (labels.count(item.command) && labels.at(item.command) == header[i])
                command = item.command;
        EXPECT_NE(command, 0) << "no main menu item that can be greyed: "
                              << header[i].toStdString();
        columns.push_back(command);
    }
    EXPECT_EQ(columns.size(), decided.size()) << "a column for each item that can be greyed";

    EXPECT_EQ(IdsIn(table, QStringLiteral("tr"), QStringLiteral("states-")).size(),
              std::size(rows));
    for (const Row& row : rows) {
        const auto r = Rows("<tr>" + RowById(QString::fromLatin1(row.id)) + "</tr>");
        ASSERT_EQ(r.size(), 1u) << row.id;
        ASSERT_EQ(r[0].size(), header.size()) << row.id;
        for (std::int32_t state : row.states) {
            const auto items =
                MainMenuEnabling(ComputeControlEnabling(state, row.dialupUsable, row.pinLockOn));
            for (std::size_t c = 0; c < columns.size(); ++c) {
                bool enabled = false;
                for (const auto& item : items)
                    if (item.command == columns[c]) enabled = item.enabled;
                EXPECT_EQ(r[0][static_cast<qsizetype>(c) + 1].toStdString(), enabled ? "○" : "－")
                    << row.id << " state " << state << ": " << header[c + 1].toStdString();
            }
            // The manual says the tray menu's items of the same names follow the same table.
            const auto enabling = ComputeControlEnabling(state, row.dialupUsable, row.pinLockOn);
            for (const auto& tray : TrayMenuEnabling(enabling)) {
                for (const auto& item : items) {
                    const bool sameName = labels.count(tray.command) &&
                                          labels.count(item.command) &&
                                          labels.at(tray.command) == labels.at(item.command);
                    if (!sameName) continue;
                    EXPECT_EQ(tray.enabled, item.enabled)
                        << row.id << " state " << state << ": tray "
                        << labels.at(tray.command).toStdString();
                }
            }
        }
    }
}

// The legend of the pictures shows, for each state, the picture and the tray icon the program
// shows, and the build installs them beside the manual.
TEST(HelpManual, PictureLegendShowsTheProgramsPictures) {
    struct Row {
        const char* id;
        std::int32_t state;
        int level;
    };
    const Row rows[] = {
        {"picture-no-card", NoCard, 0},           {"picture-ready", Ready, 0},
        {"picture-usim-missing", UsimMissing, 0}, {"picture-usim-unsupported", UsimUnsupported, 0},
        {"picture-pin", PinNotEntered, 0},        {"picture-puk", PukNotEntered, 0},
        {"picture-locked", UsimLocked, 0},        {"picture-usim-failure", UsimFailure, 0},
        {"picture-connected", OwnConnection, 0},  {"picture-signal-0", SignalWatch, 0},
        {"picture-signal-1", SignalWatch, 1},     {"picture-signal-2", SignalWatch, 2},
        {"picture-signal-3", SignalWatch, 3},     {"picture-signal-4", SignalWatch, 4},
    };
    const QString table = ElementById(QStringLiteral("picture-legend"));
    EXPECT_EQ(IdsIn(table, QStringLiteral("tr"), QStringLiteral("picture-")).size(),
              std::size(rows));
    const QRegularExpression img(QStringLiteral("<img[^>]*\\bsrc=\"([^\"]+)\""));
    const QString installed = QStringLiteral(ZR5KA_BINARY_DIR) + "/share/zr5ka/help/";
    for (const Row& row : rows) {
        QStringList sources;
        for (const auto& m : img.globalMatch(RowById(QString::fromLatin1(row.id))))
            sources << m.captured(1);
        const QStringList expected = {
            QStringLiteral("images/bitmap%1.png").arg(StatePictureId(row.state, row.level)),
            QStringLiteral("images/icon%1-16.png").arg(StateTrayIconId(row.state, row.level))};
        EXPECT_EQ(sources.join(u' ').toStdString(), expected.join(u' ').toStdString()) << row.id;
        for (const QString& s : expected)
            EXPECT_TRUE(QFile::exists(installed + s)) << (installed + s).toStdString();
    }
}

// The worked example of a charge plan: the figures the manual gives, charged by the model.
TEST(HelpManual, ChargeExampleIsWhatTheModelCharges) {
    auto number = [](const char* id) {
        QString t = PlainText(ElementById(QString::fromLatin1(id)));
        t.remove(QRegularExpression(QStringLiteral("[,，\\s]")));
        const auto m = QRegularExpression(QStringLiteral("[0-9.]+")).match(t);
        EXPECT_TRUE(m.hasMatch()) << id;
        return m.captured(0).toDouble();
    };
    ChargeSettings s;
    s.ChargeType = 3;  // ２段階定額
    s.PacketSize = static_cast<std::int32_t>(number("ex-packet-size"));
    s.PacketCharge2 = number("ex-unit-price");
    s.FreePackets = static_cast<std::int32_t>(number("ex-free-packets"));
    s.FreeCall1 = static_cast<std::int32_t>(number("ex-free-fee"));
    s.MaxCharge2 = static_cast<std::int32_t>(number("ex-cap"));
    EXPECT_EQ(PlainText(ElementById(QStringLiteral("ex-plan"))).toStdString(), "２段階定額");
    const PlanFigures plan = ComputePlanFigures(s);
    ASSERT_EQ(plan.ActivePlan, 3);
    const QString table = ElementById(QStringLiteral("charge-example"));
    const QStringList ids = IdsIn(table, QStringLiteral("tr"), QStringLiteral("ex-use-"));
    ASSERT_GE(ids.size(), 3) << "the free part, the metered part and the cap";
    for (const QString& id : ids) {
        const auto r = Rows("<tr>" + RowById(id) + "</tr>");
        ASSERT_EQ(r.size(), 1u);
        ASSERT_EQ(r[0].size(), 3) << id.toStdString() << ": packets, what applies, yen";
        QString packets = r[0][0], yen = r[0][2];
        packets.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        yen.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const std::int64_t bytes = packets.toLongLong() * s.PacketSize;
        const std::int64_t freeLeft = std::max<std::int64_t>(0, plan.FreeBytes - bytes);
        const std::int64_t capLeft = std::max<std::int64_t>(0, plan.CapBytes - bytes);
        EXPECT_EQ(yen.toInt(), ComputeChargeFor(s, plan, bytes, freeLeft, capLeft))
            << id.toStdString() << " (" << packets.toStdString() << " packets)";
    }
}

// The worked example of the billing periods: 締日 20日 gives the periods the program lists.
TEST(HelpManual, PeriodExampleIsThePeriodsTheProgramLists) {
    const QString text = PlainText(ElementById(QStringLiteral("period-example")));
    const auto chargeDay = QRegularExpression(QStringLiteral("「(\\d+)日」")).match(text);
    ASSERT_TRUE(chargeDay.hasMatch());
    const QRegularExpression range(
        QStringLiteral("(\\d+)年(\\d+)月(\\d+)日～(\\d+)年(\\d+)月(\\d+)日"));
    std::vector<std::string> said;
    for (const auto& m : range.globalMatch(text))
        said.push_back(QString::asprintf("%04d/%02d/%02d - %04d/%02d/%02d", m.captured(1).toInt(),
                                         m.captured(2).toInt(), m.captured(3).toInt(),
                                         m.captured(4).toInt(), m.captured(5).toInt(),
                                         m.captured(6).toInt())
                           .toStdString());
    ASSERT_GE(said.size(), 2u);
    // The program lists the periods newest first, from the day of the first to that of the last.
    auto at = [](const std::string& ymd) {
        using namespace std::chrono;
        const year_month_day d{year{std::stoi(ymd.substr(0, 4))},
                               month{static_cast<unsigned>(std::stoi(ymd.substr(5, 2)))},
                               day{static_cast<unsigned>(std::stoi(ymd.substr(8, 2)))}};
        return std::optional<platform::LocalTime>(local_days{d} + hours{12});
    };
    std::vector<std::string> listed;
    BuildPeriodList(listed, chargeDay.captured(1).toInt(), at(PeriodStartText(said.front())),
                    at(PeriodEndText(said.back())));
    std::vector<std::string> oldestFirst(listed.rbegin(), listed.rend());
    EXPECT_EQ(said, oldestFirst);
}
