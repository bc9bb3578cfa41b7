// A long session of random user actions on the demo catalog, through the
// Form's entry points, with what must hold after every action checked:
// - a shown result is empty, a number of the current locale (finite, within
//   single precision, no exponent) or one of the captions "-", "<10", ">100";
// - a run that journals nothing was refused: exactly one message, nothing new
//   in the results, the journal unchanged;
// - the journal is what its rules make of the runs, deletions and clearings
//   (kept here independently as `Shadow`): each row complete, under the header
//   that the header rule asks for;
// - addresses handed to the browser are web pages;
// - the size table shows numbers or nothing in every row, as the window does.
#include "fixture.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "form/groups.h"
#include "journal/journal.h"
#include "sizes/sizes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <cfloat>
#include <cmath>

namespace {

using vindral::Control;
using vindral::ControlKind;
using vindral::Form;
namespace groups = vindral::groups;
namespace journal = vindral::journal;

constexpr int kActions = 100'000;
// A report writes a document with pictures: rarer than the other actions.
constexpr int kReportEvery = 500;

// What a user types: numbers of each sign and size, 0 and "-0", empty and
// blank texts, the limits of single precision, what is not a number, the
// other locale's separator, letters, very long texts.
const QStringList kTexts = {
    "0",      "-0",    "5",       "-5",    "12",    "2,5",    "2.5",           "-20",
    "45",     "1000",  "800",     "22",    "17",    "25",     "300",           "150",
    "0,001",  "0.001", "1e38",    "-1e38", "1e-45", "3,5e38", "1e39",          "1e300",
    "1e-300", "nan",   "inf",     "-inf",  "",      " ",      "  7  ",         "abc",
    "12 м",   "1 000", "1,000",   "+3",    "0x10",  "1e3",    "99999",         "1234567",
    "-0,0",   "٣",     "Ж",       "2..5",  "--1",   "10,5,",  "1.7, 2.2, 3.5", "1.7,2.2",
    "0, 0",   ",,",    "-1.5, 2", "3;4"};
// Distance lists for TxtBx_SpskR beyond the texts above.
QStringList distanceLists()
{
    QStringList many;
    for (int i = 1; i <= 101; ++i)
        many << QString::number(i % 9 + 1);
    return {"1.7, 2.2, 3.5", "5",        "0.5,0.5", "1.5, ,2", many.mid(0, 100).join(','),
            many.join(','),  "2,",       ",2",      "-3, 4",   "1e3, 2",
            "1,7; 2,2",      "1.7; 2.2", "4; x",    "2;"};
}

// An edit of the journal that can be undone: a line deleted at its place, or
// the lines a clearing removed with the flag before it.
struct ShadowEdit {
    bool clear = false;
    int at = 0;
    QStringList lines;
    int journalCleared = 0;
};

// The journal as its rules make it.
struct Shadow {
    QStringList lines{journal::kAirHeader};
    int lastRowAcoustic = 0;
    int journalCleared = 0;
    std::vector<ShadowEdit> done, undone;
};

std::string str(const QString& s)
{
    return s.toStdString();
}

class Session {
public:
    Session(const QString& programDir, const QString& reportDir, quint32 seed)
        : form_(programDir, vindral::Environment{rec_, rec_, rec_, clock_, reportDir}), rng_(seed),
          reportDir_(reportDir), distances_(distanceLists())
    {
        QString error;
        started_ = form_.startup(&error);
        startError_ = error;
    }

    bool started() const { return started_; }
    // The last actions and messages, to show with a failure.
    std::string history() const
    {
        QString out = "last actions:\n  " + history_.join("\n  ");
        for (size_t k = rec_.messages.size() > 3 ? rec_.messages.size() - 3 : 0;
             k < rec_.messages.size(); ++k)
            out += "\nmessage: " + rec_.messages[k].title + ": " + rec_.messages[k].text;
        return str(out);
    }
    QString startError() const { return startError_; }

    // One random action and the checks after it.
    void step(int i)
    {
        const int before = int(rec_.messages.size());
        const int openedBefore = int(rec_.opened.size());
        const int documentsBefore = int(rec_.documents.size());
        resultsBefore_ = results();
        const QString action = act(i);
        history_ << action;
        if (history_.size() > 30)
            history_.removeFirst();
        SCOPED_TRACE("step " + std::to_string(i) + ": " + str(action));
        const int messages = int(rec_.messages.size()) - before;
        checkResults();
        if (action == "click Cmd_Start")
            checkRun(false, messages);
        else if (action == "click Cmd_StartAkust")
            checkRun(true, messages);
        else if (action == "click Cmd_Word")
            checkReport(messages, int(rec_.documents.size()) - documentsBefore);
        else
            checkJournalAfter(action, messages);
        if (action == "click Cmd_Podbor") {
            EXPECT_EQ(results(), resultsBefore_) << "the size table changed the window";
        }
        for (size_t k = size_t(openedBefore); k < rec_.opened.size(); ++k)
            EXPECT_TRUE(rec_.opened[k].startsWith("http://") ||
                        rec_.opened[k].startsWith("https://"))
                << str(rec_.opened[k]);
    }

    QSet<QString> clicked, typed, chosen; // controls the session used
    QSet<QString> schemesJournalled;      // column 7 of the air rows
    int tables = 0;
    int airRows = 0, airRefusals = 0, acousticRows = 0, acousticRefusals = 0, reports = 0,
        deletions = 0, clearings = 0, undos = 0, airModeRuns = 0, lossOnlyRuns = 0;

private:
    // ---------------------------------------------------------------- actions

    QString act(int i)
    {
        if (i % kReportEvery == kReportEvery - 1 && reachable("Cmd_Word"))
            return click("Cmd_Word");
        while (!planned_.isEmpty()) {
            const QString box = planned_.takeFirst();
            if (reachable(box))
                return typeInto(box, sensible(box));
        }
        // After a run, often the noise check of the same device; after "not
        // chosen", mostly the choice.
        const bool afterRun = airJustRan_;
        airJustRan_ = false;
        if (std::exchange(notChosen_, false) && rng_.bounded(4) > 0)
            return chooseAny();
        if (afterRun && rng_.bounded(2) == 0) {
            if (reachable("Cmd_StartAkust"))
                return click("Cmd_StartAkust");
            return click("Chk_Akust");
        }
        const int what = int(rng_.bounded(100));
        if (what < 4) {
            planRepair();
            return click("Cmd_Start");
        }
        if (what < 14)
            return clickAny(ControlKind::Option);
        if (what < 20)
            return clickAny(ControlKind::Check);
        if (what < 36)
            return chooseAny();
        if (what < 66)
            return typeAny();
        if (what < 78)
            return click("Cmd_Start");
        if (what < 82 && reachable("Cmd_StartAkust"))
            return click("Cmd_StartAkust");
        if (what < 90 && rng_.bounded(4) == 0)
            return rng_.bounded(3) > 0 ? undo("undo") : undo("redo");
        if (what < 90 && reachable("Cmd_DelStr")) {
            const int lines = int(journal::lines(form_).size());
            const int line = int(rng_.bounded(-1, lines + 0));
            if (lines > 0 && rng_.bounded(3) > 0)
                select("LstBx_Log", line);
            selectedBefore_ = form_.control("LstBx_Log").selected;
            return click("Cmd_DelStr");
        }
        if (what < 91 && reachable("Cmd_Clear"))
            return click("Cmd_Clear");
        if (what < 92)
            return clickAny(ControlKind::Link);
        if (what < 93 && reachable("Cmd_Podbor"))
            return sizeTable();
        if (what < 94 && reachable("LstBx_Log")) {
            const int lines = int(journal::lines(form_).size());
            return select("LstBx_Log", int(rng_.bounded(-1, lines)));
        }
        return click("Cmd_Start");
    }

    // Ctrl+Z or its redo, as the menu does them.
    QString undo(const QString& what)
    {
        vindral::UndoHistory& history = form_.state().undo;
        what == "undo" ? history.undo(form_) : history.redo(form_);
        return what;
    }

    // Visible with every enclosing frame, and inside the window's height.
    bool reachable(const QString& name) const
    {
        for (QString n = name; !n.isEmpty(); n = form_.control(n).parent) {
            const Control& c = form_.control(n);
            if (!c.visible || (c.top && *c.top >= form_.windowHeight()))
                return false;
        }
        return true;
    }

    QStringList reachableOf(ControlKind kind) const
    {
        QStringList out;
        for (const Control& c : form_.controls())
            if (c.kind == kind && reachable(c.name) &&
                !(kind == ControlKind::TextBox && c.readOnly))
                out << c.name;
        return out;
    }

    QString pick(const QStringList& list) { return list[rng_.bounded(list.size())]; }

    QString click(const QString& name)
    {
        EXPECT_TRUE(form_.click(name).ok) << str(name);
        clicked.insert(name);
        return "click " + name;
    }

    QString clickAny(ControlKind kind)
    {
        const QStringList names = reachableOf(kind);
        return names.isEmpty() ? click("Cmd_Start") : click(pick(names));
    }

    QString chooseAny()
    {
        QStringList combos;
        for (const QString& c : reachableOf(ControlKind::Combo))
            if (!form_.control(c).items.isEmpty())
                combos << c;
        if (combos.isEmpty())
            return click("Cmd_Start");
        // Mostly the next choice a user makes: a model after a type, a size
        // after a model; a new type now and then.
        QString name = pick(combos);
        if (name == "Cmb_TipVR" && rng_.bounded(3) > 0)
            name = pick(combos);
        const bool modelChosen = form_.state().selection.modelChosen;
        if (combos.contains("Cmb_VidVR") && !modelChosen && rng_.bounded(5) > 0)
            name = "Cmb_VidVR";
        else if (combos.contains("Cmb_Tprzmr") && form_.control("Cmb_Tprzmr").selected < 0 &&
                 rng_.bounded(5) > 0)
            name = "Cmb_Tprzmr";
        const QString entry = pick(form_.control(name).items);
        EXPECT_TRUE(form_.choose(name, entry).ok) << str(name) << " " << str(entry);
        chosen.insert(name);
        return "choose " + name + " " + entry;
    }

    // A value that makes sense for the box, in the current locale, so that the
    // session gets past the refusals often enough.
    QString sensible(const QString& box)
    {
        struct Range {
            const char* box;
            double low, high;
        };
        static const Range ranges[] = {
            {"TxtBx_Ish_a", 3, 12},     {"TxtBx_Ish_b", 3, 12},    {"TxtBx_Ish_h", 3, 8},
            {"TxtBx_Ish_h0", 2, 7},     {"TxtBx_Ish_hoz", 1.5, 2}, {"TxtBx_Ish_alfa", -30, 45},
            {"TxtBx_Ish_L", 100, 3000}, {"TxtBx_Ish_t", 18, 24},   {"TxtBx_Ish_t0", 12, 35},
            {"TxtBx_A", 100, 800},      {"TxtBx_B", 100, 600},     {"TxtBx_Dlina", 300, 3000},
            {"TxtBx_L_BS", 100, 3000},  {"TxtBx_Rzmr1", 3, 30},    {"TxtBx_Rzmr2", 3, 30},
            {"TxtBx_Rzmr3", 2.5, 8},    {"TxtBx_NVR", 1, 12}};
        if (box == groups::kAcousticInputs[4])
            return pick(distances_);
        for (const Range& r : ranges)
            if (box == r.box) {
                const double v = r.low + (r.high - r.low) * rng_.generateDouble();
                const bool whole = box == "TxtBx_NVR" || rng_.bounded(2) == 0;
                QLocale loc;
                loc.setNumberOptions(QLocale::OmitGroupSeparator);
                return loc.toString(whole ? std::round(v) : v, 'f', whole ? 0 : 1);
            }
        return pick(kTexts);
    }

    // Any text of the kinds above, now and then very long.
    QString anyText()
    {
        switch (rng_.bounded(12)) {
        case 0:
            return QString(int(rng_.bounded(1, 400)), QChar(u'9'));
        case 1:
            return QString(int(rng_.bounded(1, 400)), QChar(u'ж'));
        case 2:
            return "0" + QLocale().decimalPoint() + QString(int(rng_.bounded(1, 60)), QChar(u'0')) +
                   "1";
        default:
            return pick(kTexts);
        }
    }

    QString typeInto(const QString& box, const QString& text)
    {
        EXPECT_TRUE(form_.type(box, text).ok) << str(box);
        typed.insert(box);
        return "type " + box + " \"" + text.left(40) + "\"";
    }

    QString typeAny()
    {
        const QStringList boxes = reachableOf(ControlKind::TextBox);
        if (boxes.isEmpty())
            return click("Cmd_Start");
        const QString box = pick(boxes);
        return typeInto(box, rng_.bounded(2) ? sensible(box) : anyText());
    }

    // What a user does after a refusal: puts sensible values into every box
    // that holds no number, one box an action.
    void planRepair()
    {
        for (const QString& box : reachableOf(ControlKind::TextBox)) {
            bool ok = false;
            QLocale().toDouble(form_.control(box).text, &ok);
            if (!ok && box != "Txt_Titl" && box != "TxtBx_Anons")
                planned_ << box;
        }
    }

    QString select(const QString& list, int line)
    {
        EXPECT_TRUE(form_.select(list, line).ok) << line;
        return QString("select %1 %2").arg(list).arg(line);
    }

    // "Подбор типоразмера": the table of every size, calculated on copies of
    // the window; now and then a row's size chosen from it.
    QString sizeTable()
    {
        click("Cmd_Podbor");
        const vindral::sizes::Table table =
            vindral::sizes::calculate(form_, vindral::sizes::defaultRequest(form_));
        ++tables;
        for (const vindral::sizes::Row& row : table.rows) {
            if (row.refusal) {
                EXPECT_TRUE(row.loss.isEmpty() && row.velocity.isEmpty() && row.level.isEmpty())
                    << "a refused size with results: " << str(row.size);
                continue;
            }
            for (const QString& t : {row.loss, row.velocity, row.dtx, row.distance})
                EXPECT_TRUE(t.isEmpty() || t == "-" || isShownNumber(t))
                    << str(row.size) << ": \"" << str(t) << "\"";
            EXPECT_TRUE(isLevelCaption(row.level)) << str(row.size) << ": " << str(row.level);
        }
        if (table.rows.empty() || rng_.bounded(4) > 0)
            return "click Cmd_Podbor";
        const vindral::sizes::Row& row = table.rows[rng_.bounded(int(table.rows.size()))];
        vindral::sizes::choose(form_, row);
        return "choose the size " + row.size + " from the table";
    }

    // ----------------------------------------------------------------- checks

    QString text(const char* name) const { return form_.control(name).text; }

    std::string lastMessage() const
    {
        return rec_.messages.empty() ? std::string()
                                     : "\nlast message: " + str(rec_.messages.back().title + ": " +
                                                                rec_.messages.back().text);
    }

    static bool isShownNumber(const QString& t)
    {
        if (t.contains('e', Qt::CaseInsensitive))
            return false;
        QLocale loc;
        loc.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double v = loc.toDouble(t, &ok);
        return ok && std::isfinite(v) && std::fabs(v) <= FLT_MAX;
    }

    static bool isLevelCaption(const QString& t)
    {
        if (t.isEmpty() || t == "-" || t == "<10" || t == ">100")
            return true;
        bool ok = false;
        t.toInt(&ok);
        return ok && !t.startsWith('+');
    }

    QStringList airResults() const
    {
        QStringList boxes;
        for (const groups::ResultGroup& r : groups::kResults)
            boxes << r.group.box;
        boxes << groups::kLossOnlyResult;
        return boxes;
    }

    void checkResults() const
    {
        for (const QString& box : airResults()) {
            const QString t = form_.control(box).text;
            if (!t.isEmpty() && !(box == groups::resultBox(groups::Result::P) && t == "-")) {
                ASSERT_TRUE(isShownNumber(t)) << str(box) << " shows \"" << str(t) << "\"";
            }
        }
        for (const char* label : groups::kBandLabels)
            ASSERT_TRUE(isLevelCaption(form_.control(label).caption))
                << label << " shows \"" << str(form_.control(label).caption) << "\"";
    }

    // The journal still is the shadow's.
    void expectJournalIsShadow() const
    {
        const QStringList lines = journal::lines(form_);
        ASSERT_EQ(lines.size(), shadow_.lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i], shadow_.lines[i]) << "line " << i;
        EXPECT_EQ(form_.state().journal.LastRowAcoustic, shadow_.lastRowAcoustic);
        EXPECT_EQ(form_.state().journal.JournalCleared, shadow_.journalCleared);
    }

    void checkJournalAfter(const QString& action, int messages)
    {
        if (action == "click Cmd_DelStr") {
            const int selected = selectedBefore_;
            const int at = selected >= 0 ? selected : 0;
            if (journal::headerInUse(shadow_.lines, at)) {
                // The rows under it keep their header: refused with one message.
                EXPECT_EQ(messages, 1);
                EXPECT_EQ(form_.control("LstBx_Log").selected, selected);
            } else if (!shadow_.lines.isEmpty()) {
                ASSERT_LT(at, shadow_.lines.size());
                shadow_.done.push_back({false, at, {shadow_.lines[at]}, 0});
                shadow_.undone.clear();
                shadow_.lines.removeAt(at);
                ++deletions;
                EXPECT_EQ(form_.control("LstBx_Log").selected, -1);
            }
        } else if (action == "click Cmd_Clear") {
            if (!shadow_.lines.isEmpty()) {
                shadow_.done.push_back({true, 0, shadow_.lines, shadow_.journalCleared});
                shadow_.undone.clear();
            }
            shadow_.lines.clear();
            shadow_.journalCleared = 1;
            ++clearings;
        } else if (action == "undo" && !shadow_.done.empty()) {
            ShadowEdit e = shadow_.done.back();
            shadow_.done.pop_back();
            if (!e.clear) {
                shadow_.lines.insert(e.at, e.lines[0]);
            } else {
                if (shadow_.lines.isEmpty())
                    shadow_.journalCleared = e.journalCleared;
                shadow_.lines = e.lines + shadow_.lines;
            }
            shadow_.undone.push_back(e);
            ++undos;
        } else if (action == "redo" && !shadow_.undone.empty()) {
            ShadowEdit e = shadow_.undone.back();
            shadow_.undone.pop_back();
            if (!e.clear) {
                shadow_.lines.removeAt(e.at);
            } else {
                shadow_.lines = shadow_.lines.mid(e.lines.size());
                if (shadow_.lines.isEmpty())
                    shadow_.journalCleared = 1;
            }
            shadow_.done.push_back(e);
        }
        expectJournalIsShadow();
    }

    // A row appended by a run: [header,] row, as the header rule says; the
    // row checked by `checkRow`. False when nothing was appended.
    bool takeRow(bool acoustic, QString* row)
    {
        const QStringList lines = journal::lines(form_);
        const qsizetype added = lines.size() - shadow_.lines.size();
        for (qsizetype i = 0; i < std::min(lines.size(), shadow_.lines.size()); ++i)
            EXPECT_EQ(lines[i], shadow_.lines[i]) << "line " << i << " changed";
        if (added == 0)
            return false;
        const bool header = acoustic
                                ? (shadow_.lastRowAcoustic == 0 || shadow_.journalCleared == 1)
                                : (shadow_.lastRowAcoustic == 1 || shadow_.journalCleared == 1);
        EXPECT_EQ(added, header ? 2 : 1);
        if (header && added == 2) {
            EXPECT_EQ(lines[lines.size() - 2],
                      acoustic ? journal::kAcousticHeader : journal::kAirHeader);
        }
        *row = lines.last();
        shadow_.lines = lines;
        shadow_.lastRowAcoustic = acoustic ? 1 : 0;
        shadow_.journalCleared = 0;
        return true;
    }

    static QString fitted(const QString& column) { return column.trimmed(); }

    // `warned`: the run showed a scheme's message, after which the row
    // carries whatever the result boxes hold, blank ones too.
    void checkAirRow(const QString& row, bool warned)
    {
        const QStringList cols = row.split('|');
        ASSERT_EQ(cols.size(), 19) << str(row);
        for (int k = 0; k < 19; ++k)
            EXPECT_GE(cols[k].size(), journal::kAirWidths[k]) << "column " << k + 1;
        const bool airMode = form_.state().selection.SchemesOffered == 1.0f;
        (airMode ? airModeRuns : lossOnlyRuns)++;
        schemesJournalled.insert(cols[6].trimmed());
        const QString p =
            text(airMode ? groups::resultBox(groups::Result::P) : groups::kLossOnlyResult);
        if (!warned) {
            EXPECT_FALSE(p.isEmpty()) << "a journalled run shows no ΔP: " << str(row);
        }
        EXPECT_EQ(fitted(cols[0]), text("Cmb_VidVR").trimmed());
        EXPECT_EQ(fitted(cols[15]), p.trimmed());
        const QString vx = text(groups::resultBox(groups::Result::Vx));
        EXPECT_EQ(fitted(cols[16]), airMode ? vx : QString("-"));
        if (airMode && !warned) {
            EXPECT_FALSE(vx.isEmpty()) << "a journalled run shows no velocity: " << str(row);
        }
        for (auto [k, r] : {std::pair{17, groups::Result::Dtx}, {18, groups::Result::Xotr}}) {
            const Control& box = form_.control(groups::resultBox(r));
            const QString shown = box.visible ? box.text : QString("-");
            EXPECT_EQ(fitted(cols[k]), shown.trimmed()) << "column " << k + 1;
            if (airMode && !warned && box.visible && r == groups::Result::Xotr) {
                EXPECT_FALSE(shown.isEmpty()) << "a shown distance box left empty";
            }
        }
    }

    void checkAcousticRow(const QString& row)
    {
        const QStringList cols = row.split('|');
        ASSERT_EQ(cols.size(), 14) << str(row);
        bool ok = false;
        const int room = cols[2].trimmed().toInt(&ok);
        EXPECT_TRUE(ok && room >= 1 && room <= 5) << str(cols[2]);
        EXPECT_EQ(room, form_.control(groups::kRoomType).selected + 1);
        for (int band = 0; band < 9; ++band) {
            const QString caption = form_.control(groups::kBandLabels[band]).caption;
            EXPECT_FALSE(caption.isEmpty()) << "a journalled acoustic run left a band empty";
            EXPECT_EQ(cols[5 + band].trimmed(), caption);
            EXPECT_GE(cols[5 + band].size(), 4);
        }
    }

    // What the results show: the air boxes' texts, then the band captions.
    QStringList results() const
    {
        QStringList out;
        for (const QString& box : airResults())
            out << form_.control(box).text;
        for (const char* label : groups::kBandLabels)
            out << form_.control(label).caption;
        return out;
    }

    // A refused run shows nothing new: each result is blank or what it was
    // before the click.
    void expectRefused(int messages)
    {
        EXPECT_EQ(messages, 1) << "a refusal shows exactly one message";
        const QStringList now = results();
        for (qsizetype k = 0; k < now.size(); ++k)
            EXPECT_TRUE(now[k].isEmpty() || now[k] == resultsBefore_[k])
                << "result " << k << " was \"" << str(resultsBefore_[k]) << "\", now \""
                << str(now[k]) << "\"";
        expectJournalIsShadow();
    }

    void checkRun(bool acoustic, int messages)
    {
        QString row;
        if (!takeRow(acoustic, &row)) {
            (acoustic ? acousticRefusals : airRefusals)++;
            expectRefused(messages);
            notChosen_ = !rec_.messages.empty() && rec_.messages.back().text.contains("не выбран");
        } else if (acoustic) {
            ++acousticRows;
            checkAcousticRow(row);
        } else {
            ++airRows;
            airJustRan_ = true;
            checkAirRow(row, messages > 0);
        }
        expectJournalIsShadow();
    }

    // "Создать отчет" runs "Считай!" first when no velocity is shown; a
    // report that is not written says why in one message.
    void checkReport(int messages, int documents)
    {
        QString row;
        const bool ran = takeRow(false, &row);
        if (ran) {
            ++airRows;
            checkAirRow(row, messages > 0);
        }
        if (documents == 1) {
            ++reports;
            const QString file = rec_.documents.back();
            EXPECT_TRUE(QFileInfo(file).isFile()) << str(file);
            EXPECT_FALSE(reportFiles_.contains(file)) << "a report written over another";
            reportFiles_.insert(file);
            EXPECT_TRUE(QFileInfo(file).absolutePath() == QDir(reportDir_).absolutePath())
                << str(file);
        } else {
            EXPECT_EQ(documents, 0);
            // A refused calculation or a failed write: one message (after
            // a run with warnings, those come first).
            if (ran) {
                EXPECT_GE(messages, 1) << "a report not written says why";
            } else {
                expectRefused(messages);
            }
        }
        expectJournalIsShadow();
    }

    vindral::Recorder rec_;
    vindral::FixedClock clock_{QDateTime(QDate(2019, 3, 1), QTime(10, 30))};
    Form form_;
    QRandomGenerator rng_;
    QString reportDir_;
    QStringList distances_;
    QStringList planned_; // boxes to type sensible values into next
    QStringList history_;
    QStringList resultsBefore_;
    QSet<QString> reportFiles_;
    bool airJustRan_ = false;
    bool notChosen_ = false;
    Shadow shadow_;
    int selectedBefore_ = -1;
    bool started_ = false;
    QString startError_;
};

TEST(RandomActions, EveryActionLeavesTheWindowSound)
{
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    // VINDRAL_PROPERTY_SEED replays or explores another session.
    bool seeded = false;
    const quint32 seed = qEnvironmentVariable("VINDRAL_PROPERTY_SEED").toUInt(&seeded);
    SCOPED_TRACE("seed " + std::to_string(seeded ? seed : 20261224u));
    Session s(QStringLiteral(VINDRAL_SOURCE_DIR "/data"), reports.path(), seeded ? seed : 20261224);
    ASSERT_TRUE(s.started()) << str(s.startError());
    for (int i = 0; i < kActions; ++i) {
        s.step(i);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << s.history();
            break; // the first broken step says the most
        }
    }
    // The session got everywhere often enough to mean something.
    EXPECT_GT(s.airRows, 2000);
    EXPECT_GT(s.airRefusals, 500);
    EXPECT_GT(s.airModeRuns, 1000);
    EXPECT_GT(s.lossOnlyRuns, 100);
    // Under a decimal-comma locale a good share of the typed acoustic inputs
    // is refused; 300 is well below what any seed gives (about 500-900).
    EXPECT_GT(s.acousticRows, 300);
    EXPECT_GT(s.acousticRefusals, 100);
    EXPECT_GT(s.deletions, 100);
    EXPECT_GT(s.clearings, 100);
    EXPECT_GT(s.undos, 100);
    EXPECT_GE(s.reports, 10);
    EXPECT_GT(s.tables, 100);
    // Every control a user can use was used, and every scheme journalled.
    for (const Control& c : vindral::designControls()) {
        using K = ControlKind;
        if (c.kind == K::Option || c.kind == K::Check || c.kind == K::Command ||
            c.kind == K::Link) {
            EXPECT_TRUE(s.clicked.contains(c.name)) << "never clicked: " << str(c.name);
        } else if (c.kind == K::Combo) {
            EXPECT_TRUE(s.chosen.contains(c.name)) << "never chosen: " << str(c.name);
        } else if (c.kind == K::TextBox && !c.readOnly) {
            EXPECT_TRUE(s.typed.contains(c.name)) << "never typed in: " << str(c.name);
        }
    }
    for (const char* scheme : {"А", "Б", "В", "Г", "Д", "Ж", "-"})
        EXPECT_TRUE(s.schemesJournalled.contains(QString::fromUtf8(scheme)))
            << "no row of scheme " << scheme;
    std::printf(
        "seed %u: air rows %d, refused %d (air mode %d, pressure loss only %d); acoustic rows %d, "
        "refused %d; reports %d; size tables %d; deletions %d, clearings %d\n",
        seeded ? seed : 20261224u, s.airRows, s.airRefusals, s.airModeRuns, s.lossOnlyRuns,
        s.acousticRows, s.acousticRefusals, s.reports, s.tables, s.deletions, s.clearings);
}

} // namespace
