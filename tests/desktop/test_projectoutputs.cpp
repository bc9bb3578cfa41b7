// The import preview and the one-go selection dialog on the real widgets.
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "normcheck/normcheck.h"
#include "project/session.h"
#include "projectoutputs.h"
#include "projectpanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace vindral;

namespace {

// VINDRAL_SOURCE_DIR has to be a string literal set by the build, since it is joined with "/data"
// at compile time. The expectations below on РВС and its schemes therefore rest on the data in the
// source tree.
const QString kProgramDir = QStringLiteral(VINDRAL_SOURCE_DIR "/data");

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

TEST(ImportDialog, ShowsEachRowsProblemAndImportsOnlyWhenTheyAreLeftOut)
{
    const outputs::Schedule s = outputs::readSchedule(
        "Номер;Наименование;h;h0;L;Количество\n101;Офис;3;2,7;450;3\n102;Зал;3,x;2,7;300;2\n"
        "\n104;Склад;3;3,5;200;1\n",
        roomTypes());
    ImportDialog d(s, "rooms.csv");
    ASSERT_EQ(d.grid()->rowCount(), 3);
    EXPECT_EQ(d.grid()->item(1, 0)->text(), "3"); // the line of the file
    EXPECT_EQ(d.grid()->item(2, 0)->text(), "5"); // after the empty line
    EXPECT_TRUE(d.grid()->item(1, 7)->text().contains("не число"));
    EXPECT_TRUE(d.grid()->item(2, 7)->text().contains("выше помещения"));
    EXPECT_TRUE(d.grid()->item(0, 7)->text().isEmpty());
    // One row is good and two are not: the button stays off until the box allows the two to be
    // left out.
    EXPECT_FALSE(d.importButton()->isEnabled());
    d.skipBox()->setChecked(true);
    EXPECT_TRUE(d.importButton()->isEnabled());
    EXPECT_TRUE(d.skipProblems());
    // With VINDRAL_SHOTS unset or empty no picture is written; otherwise it names the folder for
    // it.
    if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty())
        d.grab().save(shots + "/import-preview.png");
}

TEST(ImportDialog, MarksEachColumnsUseAndEachRoomsDerivedAndKeptInputs)
{
    const outputs::Schedule s = outputs::readSchedule(
        "Номер;Длина, м;Ширина, м;Высота, м;Расход, л/с;Количество;Отделка;Расход, м3/ч;"
        "tоз, K\n"
        "101;6;4;3,2;100;2;окраска;;\n"
        "101;6;4;3,2;100;2;;;\n"
        "Итого;;;;200;;;;\n",
        roomTypes());
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    Inputs base;
    base.schemeInputs[size_t(airdist::Input::Hoz)] = 2;
    base.distances = std::vector<double>{1.7, 2.2, 3.5};
    ImportDialog d(s, "rooms.csv", base);
    const QTableWidget* g = d.grid();
    auto header = [g](int c) { return g->horizontalHeaderItem(c)->text(); };
    EXPECT_TRUE(header(1).endsWith("→ номер")) << header(1).toStdString();
    EXPECT_TRUE(header(2).contains("→ длина помещения, a")) << header(2).toStdString();
    EXPECT_TRUE(header(5).contains("л/с → м³/ч")) << header(5).toStdString();
    EXPECT_TRUE(header(7).endsWith("не используется")) << header(7).toStdString();
    EXPECT_TRUE(header(8).contains("не используется: повторяет столбец 5"));
    EXPECT_TRUE(header(9).contains("единица «k» неизвестна")) << header(9).toStdString();
    // The unknown unit stops the import; the file's findings are listed.
    EXPECT_FALSE(d.importButton()->isEnabled());
    const QString findings = d.findingsLabel()->text();
    EXPECT_TRUE(findings.contains("Строка 4 пропускается: строка итогов «Итого»"));
    EXPECT_TRUE(findings.contains("номер 101 повторяется в строках 2, 3"));
    EXPECT_TRUE(g->item(2, 10)->text().startsWith("пропущена"));
    // Row 101: the module from the room, the kept inputs named.
    const QString derived = g->item(0, 11)->text(), kept = g->item(0, 12)->text();
    EXPECT_TRUE(derived.contains("модуль a × b = 3 × 4 м")) << derived.toStdString();
    EXPECT_TRUE(derived.contains("L0 = L / 2")) << derived.toStdString();
    EXPECT_TRUE(kept.contains("hоз = 2 м")) << kept.toStdString();
    EXPECT_FALSE(kept.contains("длина × ширина")) << kept.toStdString();
    d.findChildren<QRadioButton*>().at(1)->setChecked(true); // L per device
    EXPECT_FALSE(g->item(0, 11)->text().contains("L0 = L / 2"));

    if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty()) {
        d.grab().save(shots + "/import-marks-light.png");
        const QPalette light = QApplication::palette();
        QPalette dark(QColor(45, 45, 48), QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(QPalette::Highlight, QColor(255, 140, 80));
        QApplication::setPalette(dark);
        ImportDialog darkDialog(s, "rooms.csv", base);
        darkDialog.grab().save(shots + "/import-marks-dark.png");
        QApplication::setPalette(light);
    }
}

TEST(BatchDialog, OffersTheCatalogsModelsOptionsAndSchemesAndReadsTheLimits)
{
    Recorder rec;
    SystemClock clock;
    Form form(kProgramDir, Environment{rec, rec, rec, clock, QString(), nullptr});
    ASSERT_TRUE(form.startup(nullptr));
    BatchDialog d(form, false);
    // findText gives -1 for an entry that is missing, which would clear the box and fail the
    // checks that follow. The type goes first because the model list is checked against it.
    d.typeBox()->setCurrentIndex(d.typeBox()->findText("Решетки"));
    EXPECT_TRUE(items(d.modelBox()).contains("РВС"));
    d.modelBox()->setCurrentIndex(d.modelBox()->findText("РВС"));
    EXPECT_EQ(items(d.schemeBox()), (QStringList{"А", "Б", "В"}));
    // Index 1 is Б in the list just checked, hence Scheme::B in the choice.
    d.schemeBox()->setCurrentIndex(1);
    // Field 0 is the loss limit and field 1 the velocity. Field 1 stays empty here and must come
    // out as no limit, not as zero.
    d.limitEdit(0)->setText("40");

    outputs::BatchChoice c;
    QString error;
    ASSERT_TRUE(d.choice(&c, &error)) << error.toStdString();
    EXPECT_EQ(c.type, "Решетки");
    EXPECT_EQ(c.model, "РВС");
    EXPECT_EQ(c.scheme, airdist::Scheme::B);
    EXPECT_EQ(c.limits.loss, 40.0);
    EXPECT_FALSE(c.limits.velocity);

    if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty())
        d.grab().save(shots + "/one-go-selection.png");
    // Text that is not a number makes choice() return false, with the typed word quoted in the
    // error.
    d.limitEdit(1)->setText("быстро");
    EXPECT_FALSE(d.choice(&c, &error));
    EXPECT_TRUE(error.contains("быстро")) << error.toStdString();
}

TEST(ProjectOutputs, TheActionsImportSelectAndWriteThroughTheDialogs)
{
    Recorder rec;
    SystemClock clock;
    QTemporaryDir dir;
    Form form(kProgramDir, Environment{rec, rec, rec, clock, dir.filePath("reports"), nullptr});
    ASSERT_TRUE(form.startup(nullptr));
    project::Session session(form);
    QWidget window;
    ProjectOutputs outputs(&window, form, session);

    const QString schedule = dir.filePath("rooms.csv");
    {
        QFile f(schedule);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Номер;Наименование;h;L;Количество\n101;Офис;3,2;450;3\n102;Зал;3,2;300;2\n");
    }
    // Each dialog is answered as the user would once it is open.
    auto answer = [](const std::function<void(QDialog*)>& act) {
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            act(d);
        });
    };
    answer([](QDialog* d) { d->findChild<QPushButton*>("ImportButton")->click(); });
    outputs.importFile(schedule);
    ASSERT_EQ(session.project().rooms.size(), 2u);

    answer([](QDialog* d) {
        auto* type = d->findChild<QComboBox*>("BatchType");
        type->setCurrentIndex(type->findText("Решетки"));
        auto* model = d->findChild<QComboBox*>("BatchModel");
        model->setCurrentIndex(model->findText("РВС"));
        d->findChild<QPushButton*>("BatchButton")->click();
    });
    outputs.selectInOneGo();
    ASSERT_FALSE(rec.messages.empty());
    EXPECT_EQ(rec.messages.back().text, "Подобрано помещений: 2 из 2.");
    EXPECT_EQ(session.project().rooms[1].first().inputs.model, "РВС");

    rec.fileChoice = FileChoice{dir.filePath("list"), 2}; // the CSV filter, no suffix typed
    outputs.equipmentList();
    EXPECT_TRUE(QFile::exists(dir.filePath("list.csv")));
    rec.fileChoice = FileChoice{dir.filePath("list"), 3}; // the PDF filter
    outputs.equipmentList();
    QFile pdf(dir.filePath("list.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    outputs.projectReport();
    ASSERT_EQ(rec.documents.size(), 3u); // the two lists and the report handed over
    EXPECT_TRUE(rec.documents.back().endsWith(".docx"));
    // The report as PDF: its filter is the second.
    rec.fileChoice = FileChoice{dir.filePath("report"), 1};
    outputs.projectReport();
    EXPECT_TRUE(rec.documents.back().endsWith("report.pdf"));
    QFile report(dir.filePath("report.pdf"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.read(5) == "%PDF-");
}

// The list says which rooms it leaves out before anything is written; the
// list and the report are offered beside the project file.
TEST(ProjectOutputs, ListAndReportAskFirstAndAreOfferedBesideTheProject)
{
    Recorder rec;
    SystemClock clock;
    QTemporaryDir dir;
    Form form(kProgramDir, Environment{rec, rec, rec, clock, dir.filePath("reports"), nullptr});
    ASSERT_TRUE(form.startup(nullptr));
    project::Session session(form);
    QWidget window;
    ProjectOutputs outputs(&window, form, session);
    QString error;
    const outputs::Schedule s = outputs::readSchedule(
        "Номер;Наименование;h;L;Количество\n101;Офис;3,2;450;3\n102;Зал;3,2;300;2\n", roomTypes());
    outputs::importIntoSession(session, outputs::importRooms(s, outputs::FlowMeaning::Total,
                                                             readInputs(form), false, &error));
    outputs::BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    std::vector<outputs::BatchOutcome> outcomes;
    ASSERT_TRUE(outputs::selectInSession(session, form, {0}, choice, &outcomes, &error))
        << error.toStdString();
    ASSERT_TRUE(session.save(dir.filePath("объект.vindral"), &error)) << error.toStdString();

    rec.fileChoice = FileChoice{dir.filePath("list.csv"), 2};
    rec.confirmAnswer = false; // the user stops at the question
    outputs.equipmentList();
    ASSERT_EQ(rec.confirmations.size(), 1u);
    EXPECT_TRUE(rec.confirmations[0].text.contains("не входят (1): 102 Зал."))
        << rec.confirmations[0].text.toStdString();
    EXPECT_TRUE(rec.fileRequests.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("list.csv")));

    rec.confirmAnswer = true;
    outputs.equipmentList();
    ASSERT_EQ(rec.fileRequests.size(), 1u);
    EXPECT_EQ(rec.fileRequests[0].suggestedName, dir.filePath("Спецификация.docx"));
    EXPECT_TRUE(QFile::exists(dir.filePath("list.csv")));
    // No suffix typed: the file type chosen in the dialog gives it.
    const QStringList kinds{"docx", "xlsx", "csv", "pdf"};
    for (int filter = 0; filter < int(kinds.size()); ++filter) {
        rec.fileChoice = FileChoice{dir.filePath(QString("typed-%1").arg(filter)), filter};
        outputs.equipmentList();
        EXPECT_TRUE(
            QFile::exists(dir.filePath(QString("typed-%1.%2").arg(filter).arg(kinds[filter]))))
            << kinds[filter].toStdString();
        // The filter the user picked names that type.
        EXPECT_TRUE(rec.fileRequests.back().filters.value(filter).contains("*." + kinds[filter]))
            << rec.fileRequests.back().filters.join("; ").toStdString();
    }
    rec.fileRequests.resize(1);

    // The report: nothing written when the choice is cancelled.
    rec.documents.clear();
    rec.fileChoice.reset();
    outputs.projectReport();
    ASSERT_EQ(rec.fileRequests.size(), 2u);
    EXPECT_EQ(rec.fileRequests[1].suggestedName, dir.filePath("Отчет по объекту.docx"));
    EXPECT_TRUE(rec.documents.empty());
    EXPECT_FALSE(QDir(dir.filePath("reports")).exists());

    rec.fileChoice = FileChoice{dir.filePath("отчет"), 0}; // no suffix typed
    outputs.projectReport();
    ASSERT_EQ(rec.documents.size(), 1u);
    EXPECT_EQ(rec.documents[0], dir.filePath("отчет.docx"));
    EXPECT_GT(QFile(dir.filePath("отчет.docx")).size(), 1000);
}

// The dialog starts from the choice asked for before; «Только выбранные
// помещения» is offered with one selected room and ticked only with several.
TEST(BatchDialog, StartsFromTheLastChoiceAndTicksSelectedOnlyForSeveralRooms)
{
    Recorder rec;
    SystemClock clock;
    Form form(kProgramDir, Environment{rec, rec, rec, clock, QString(), nullptr});
    ASSERT_TRUE(form.startup(nullptr));
    const struct {
        int selected;
        bool enabled, checked;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {5, true, true}};
    for (const auto& c : cases) {
        BatchDialog d(form, c.selected);
        EXPECT_EQ(d.selectedBox()->isEnabled(), c.enabled) << c.selected;
        EXPECT_EQ(d.selectedBox()->isChecked(), c.checked) << c.selected;
    }

    outputs::BatchChoice last;
    last.type = "Решетки";
    last.model = "РВС";
    last.scheme = airdist::Scheme::B;
    last.limits.velocity = 0.35;
    last.limits.level = 30;
    last.maxCount = 6;
    last.rule = sizes::Rule::SmallestSize;
    outputs::RoleChoice extract;
    extract.type = "Решетки";
    extract.model = "РВО";
    last.extract = extract;
    BatchDialog d(form, 0, nullptr, &last);
    EXPECT_TRUE(d.extractBox()->isChecked());
    EXPECT_EQ(d.extractModelBox()->currentText(), "РВО");
    EXPECT_EQ(d.typeBox()->currentText(), "Решетки");
    EXPECT_EQ(d.modelBox()->currentText(), "РВС");
    EXPECT_EQ(d.schemeBox()->currentText(), "Б");
    EXPECT_EQ(d.limitEdit(0)->text(), "");
    EXPECT_EQ(d.limitEdit(1)->text(), "0" + QLocale().decimalPoint() + "35");
    EXPECT_EQ(d.limitEdit(2)->text(), "30");
    outputs::BatchChoice again;
    QString error;
    ASSERT_TRUE(d.choice(&again, &error)) << error.toStdString();
    EXPECT_EQ(again.model, last.model);
    EXPECT_EQ(again.scheme, last.scheme);
    EXPECT_EQ(again.limits.velocity, last.limits.velocity);
    EXPECT_EQ(again.limits.level, last.limits.level);
    EXPECT_EQ(again.maxCount, 6);
    EXPECT_EQ(again.rule, sizes::Rule::SmallestSize);
    // The extract groups' model, with the supply's limits.
    ASSERT_TRUE(again.extract);
    EXPECT_EQ(again.extract->model, "РВО");
    EXPECT_EQ(again.extract->limits.velocity, last.limits.velocity);
    d.extractBox()->setChecked(false);
    ASSERT_TRUE(d.choice(&again, &error));
    EXPECT_FALSE(again.extract);

    // A model the catalog no longer has leaves the dialog as it would start.
    last.model = "НЕТ ТАКОЙ";
    BatchDialog other(form, 0, nullptr, &last);
    EXPECT_NE(other.modelBox()->currentText(), "НЕТ ТАКОЙ");
    EXPECT_FALSE(other.modelBox()->currentText().isEmpty());
}

// Between runs the dialog offers what was asked for last: in the session, and
// from the project once the project has a choice of its own.
TEST(ProjectOutputs, TheOneGoDialogKeepsItsChoiceBetweenRuns)
{
    Recorder rec;
    SystemClock clock;
    Form form(kProgramDir, Environment{rec, rec, rec, clock, QString(), nullptr});
    ASSERT_TRUE(form.startup(nullptr));
    project::Session session(form);
    session.replaceRooms("импорт", {project::Room{}});
    QWidget window;
    ProjectOutputs outputs(&window, form, session);
    auto answer = [](const std::function<void(BatchDialog*)>& act) {
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<BatchDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            act(d);
        });
    };
    // A run with a limit no size keeps: the choice is still remembered.
    answer([](BatchDialog* d) {
        d->typeBox()->setCurrentIndex(d->typeBox()->findText("Решетки"));
        d->modelBox()->setCurrentIndex(d->modelBox()->findText("РВС"));
        d->limitEdit(0)->setText("1");
        d->findChild<QPushButton*>("BatchButton")->click();
    });
    outputs.selectInOneGo();
    ASSERT_TRUE(session.project().oneGo);
    EXPECT_EQ(session.project().oneGo->loss, 1.0);

    QString model, loss;
    answer([&](BatchDialog* d) {
        model = d->modelBox()->currentText();
        loss = d->limitEdit(0)->text();
        d->reject();
    });
    outputs.selectInOneGo();
    EXPECT_EQ(model, "РВС");
    EXPECT_EQ(loss, "1");

    // A new project has no choice: the session's last one is offered.
    session.newProject();
    session.replaceRooms("импорт", {project::Room{}});
    loss.clear();
    answer([&](BatchDialog* d) {
        loss = d->limitEdit(0)->text();
        d->reject();
    });
    outputs.selectInOneGo();
    EXPECT_EQ(loss, "1");
    EXPECT_FALSE(session.project().oneGo); // cancelled: nothing asked for
}

// What the project table shows of a room: no device as such, the norm mark
// that never calls an unchecked quantity within, a room the one-go selection
// left without a size with its reason.
TEST(ProjectPanel, RowTextsSayWhatTheRoomHasAndWhatItLacks)
{
    project::Room r;
    r.first().inputs.sizeA = 600;
    r.first().inputs.sizeB = 300; // the window's defaults, with no model chosen
    const int device = 7, norms = 5, status = 12;
    EXPECT_EQ(ProjectPanel::rowTexts(r)[device], "не выбран");
    r.first().inputs.model = "РВС";
    EXPECT_EQ(ProjectPanel::rowTexts(r)[device], "РВС 600×300");
    // A length model is named by its length, never by sizes it does not take.
    project::Room slot;
    slot.first().inputs.model = "ЩЛ";
    slot.first().inputs.length = 1500;
    EXPECT_EQ(ProjectPanel::rowTexts(slot)[device], "ЩЛ 1500");

    auto verdict = [](const char* outcome) {
        project::Verdict v;
        v.quantity = "Vx";
        v.outcome = outcome;
        return v;
    };
    const struct {
        std::vector<const char*> outcomes;
        const char* mark;
    } marks[] = {
        {{}, ""},
        {{"not-judged"}, ""},
        {{"within"}, "✓"},
        {{"within", "not-checked"}, normcheck::kNotCheckedMark},
        {{"not-checked", "within"}, normcheck::kNotCheckedMark},
        {{"not-checked", "exceeded", "within"}, "▲"},
    };
    // The room's check gives the mark (its total, then its groups' air).
    for (const auto& m : marks) {
        r.roomVerdicts.clear();
        for (const char* o : m.outcomes)
            r.roomVerdicts.push_back(verdict(o));
        EXPECT_EQ(ProjectPanel::rowTexts(r)[norms], QString::fromUtf8(m.mark)) << m.outcomes.size();
    }
    // A group's own levels over the window's noise row do not mark a room
    // whose total is within its own row.
    r.roomVerdicts = {verdict("within")};
    r.first().verdicts = {verdict("exceeded")};
    EXPECT_EQ(ProjectPanel::rowTexts(r)[norms], QString::fromUtf8("✓"));
    r.first().verdicts.clear();

    const struct {
        project::Status status;
        const char* brief;
        const char* text;
    } states[] = {
        {project::Status::Ok, "", ""},
        {project::Status::Changed, "", "изменено"},
        {project::Status::Unsized, "Vx 0,34 > 0,3", "не подобран: Vx 0,34 > 0,3"},
        {project::Status::Unsized, "", "не подобран"},
    };
    for (const auto& st : states) {
        r.first().status = st.status;
        r.first().brief = st.brief;
        EXPECT_EQ(ProjectPanel::rowTexts(r)[status], QString::fromUtf8(st.text));
    }
    // The supply sized, the extract not: the extract's reason, named.
    r.first().status = project::Status::Ok;
    r.first().brief.clear();
    r.groups.push_back(r.first());
    r.groups[1].role = project::Role::Extract;
    r.groups[1].status = project::Status::Unsized;
    r.groups[1].brief = "ΔP 40 > 30";
    EXPECT_EQ(ProjectPanel::rowTexts(r)[status],
              QString::fromUtf8("не подобран: вытяжка: ΔP 40 > 30"));
}
