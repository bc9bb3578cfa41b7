// The size table dialog: opened from the window, it shows the table, marks
// the rows by the typed limits and chooses a row's size in the window.
#include "chartview.h"
#include "harness.h"
#include "mainwindow.h"
#include "sizesdialog.h"

#include "reportrun/reportrun.h"

#include "form/numbers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using fixture::Record;
using fixture::Row;
namespace layout = vindral::layout;

namespace {

std::vector<Record> catalog()
{
    Record r;
    r.model = "РТ";
    r.type = "Решетки";
    r.rows.clear();
    const char* const names[] = {"100x100", "200x100", "300x100"};
    const char* const areas[] = {"0.01", "0.02", "0.03"};
    for (int i = 0; i < 3; ++i)
        r.rows.push_back(Row{{layout::kSizeName, names[i]},
                             {layout::kOutletArea, areas[i]},
                             {layout::kRefArea, areas[i]},
                             {layout::velCoef(1), "5"},
                             {layout::zetaNoBox(1), "2.5"},
                             {layout::jetFormCaption(1), "n"},
                             {layout::flowRegCaption(1), "n"},
                             {layout::schemeCode(1, fixture::Scheme::A), "А"}});
    return {r};
}

struct SizesDesktop : ::testing::Test {
    fixture::Window win{catalog()};
    std::unique_ptr<vindral::MainWindow> view;
    void SetUp() override
    {
        ASSERT_TRUE(win.started);
        view = std::make_unique<vindral::MainWindow>(win.f());
        view->show();
        auto choose = [&](const char* name, int index) {
            emit qobject_cast<QComboBox*>(view->controlWidget(name))->activated(index);
        };
        choose("Cmb_TipVR", 0);
        choose("Cmb_VidVR", 0);
    }
};

TEST_F(SizesDesktop, TheButtonBesideTheSizeOpensTheTable)
{
    QWidget* button = view->controlWidget("Cmd_Podbor");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->parentWidget()->objectName(), "Frame1");
    QString title;
    int rows = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<vindral::SizesDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        rows = dialog->findChild<QTableWidget*>("sizesTable")->rowCount();
        dialog->reject();
    });
    qobject_cast<QAbstractButton*>(button)->click();
    EXPECT_EQ(title, "Подбор типоразмера");
    EXPECT_EQ(rows, 3);
    // The window is as it was: no size chosen, no result, no journal row.
    EXPECT_EQ(win.c("Cmb_Tprzmr").selected, -1);
    EXPECT_EQ(win.journal().size(), 1);
}

TEST_F(SizesDesktop, LimitsHighlightTheSmallestSizeAndARowChoosesIt)
{
    vindral::SizesDialog dialog(win.f(), view.get());
    auto* grid = dialog.findChild<QTableWidget*>("sizesTable");
    auto* note = dialog.findChild<QLabel*>("sizesNote");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 0)->text(), "200x100");
    EXPECT_EQ(grid->item(1, 1)->text(), dialog.table().rows[1].loss);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Vx, м/с");

    // ΔP falls with the size: a limit between the two larger sizes' losses.
    const auto& rows = dialog.table().rows;
    const double limit = (rows[1].loss.toDouble() + rows[2].loss.toDouble()) / 2;
    auto* loss = dialog.findChild<QLineEdit*>("sizesLimitLoss");
    loss->insert(QString::number(int(limit)));
    EXPECT_EQ(dialog.table().best, 2);
    EXPECT_TRUE(grid->item(2, 0)->font().bold());
    EXPECT_FALSE(grid->item(1, 0)->font().bold());
    EXPECT_EQ(note->text(), "Наименьший подходящий типоразмер: 300x100.");
    EXPECT_EQ(grid->currentRow(), 2);

    // A limit that is not a number lets no row pass and says so.
    loss->insert("a");
    EXPECT_EQ(dialog.table().best, -1);
    EXPECT_TRUE(note->text().contains("не является числом")) << note->text().toStdString();

    grid->setCurrentCell(1, 0);
    emit grid->cellDoubleClicked(1, 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(win.text("Cmb_Tprzmr"), "200x100");
    EXPECT_EQ(win.sel().SizeIndex, 2);
}

// The table sorts by a column's numbers, copies the selected rows with the
// column titles as tab-separated text, and saves as CSV in the shown order.
TEST_F(SizesDesktop, SortedCopiedAndSaved)
{
    vindral::SizesDialog dialog(win.f(), view.get());
    dialog.show();
    auto* grid = dialog.findChild<QTableWidget*>("sizesTable");
    ASSERT_EQ(grid->rowCount(), 3);
    auto sizesShown = [grid] {
        QStringList out;
        for (int i = 0; i < grid->rowCount(); ++i)
            out << grid->item(i, 0)->text();
        return out;
    };
    // Opens in the calculated order; no limits: nothing marked, and it says so.
    EXPECT_EQ(sizesShown(), (QStringList{"100x100", "200x100", "300x100"}));
    EXPECT_EQ(dialog.table().best, -1);
    for (const auto& r : dialog.table().rows)
        EXPECT_FALSE(r.fits);
    EXPECT_TRUE(dialog.findChild<QLabel*>("sizesNote")->text().startsWith("Ограничения не заданы"));
    EXPECT_FALSE(grid->item(0, 0)->font().bold());
    // The inputs of Lp(A) are named above the table.
    const QString inputs = dialog.findChild<QLabel*>("sizesAcousticInputs")->text();
    for (const char* box : {"TxtBx_Rzmr1", "TxtBx_NVR", "TxtBx_SpskR"})
        EXPECT_TRUE(inputs.contains(win.text(box))) << box;
    EXPECT_TRUE(inputs.contains(win.c("Cmb_TipPom").text));

    // ΔP falls with the size: sorting by it ascending puts the largest first,
    // by the numbers the texts show, not by the texts.
    grid->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    EXPECT_EQ(sizesShown(), (QStringList{"300x100", "200x100", "100x100"}));
    grid->sortByColumn(0, Qt::AscendingOrder); // the size: by its area
    EXPECT_EQ(sizesShown(), (QStringList{"100x100", "200x100", "300x100"}));
    grid->sortByColumn(1, Qt::AscendingOrder);

    // Marks follow the rows they belong to after sorting.
    const auto& rows = dialog.table().rows;
    auto number = [](const QString& s) { return vindral::numbers::readRegional(s).value_or(0); };
    const double limit = (number(rows[1].loss) + number(rows[2].loss)) / 2;
    dialog.findChild<QLineEdit*>("sizesLimitLoss")->insert(vindral::numbers::show(limit, 0));
    EXPECT_EQ(dialog.table().best, 2);
    EXPECT_TRUE(grid->item(0, 0)->font().bold()); // 300x100, shown first
    EXPECT_EQ(grid->currentRow(), 0);

    // Ctrl+C on two selected rows: the titles, then the rows as shown.
    grid->clearSelection();
    grid->selectRow(0);
    grid->setSelectionMode(QAbstractItemView::MultiSelection);
    grid->selectRow(2);
    grid->setFocus();
    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    QApplication::sendEvent(grid, &ctrlC);
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_EQ(copied.size(), 4) << copied.join('|').toStdString(); // header, 2 rows, ""
    EXPECT_EQ(copied[0], "Типоразмер\tΔP, Па\tVx, м/с\tΔtx, °C\tXотр, м\tLp(A), дБА\tСообщения");
    EXPECT_EQ(copied[1].split('\t').value(0), "300x100");
    EXPECT_EQ(copied[1].split('\t').value(1), rows[2].loss);
    EXPECT_EQ(copied[2].split('\t').value(0), "100x100");
    EXPECT_EQ(copied[3], "");

    // Сохранить…: the CSV of the journal's kind, rows in the shown order.
    QTemporaryDir out;
    win.rec.fileChoice = vindral::FileChoice{out.filePath("таблица"), 0};
    dialog.findChild<QAbstractButton*>("sizesSave")->click();
    ASSERT_EQ(win.rec.fileRequests.size(), 1u);
    EXPECT_EQ(win.rec.fileRequests[0].suggestedName, "Подбор типоразмера РТ.csv");
    QFile saved(out.filePath("таблица.csv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Типоразмер;ΔP, Па;Vx, м/с;")) << lines[0].toStdString();
    EXPECT_EQ(lines[1].split(';').value(0), "300x100");
    EXPECT_EQ(lines[1].split(';').value(6), "наименьший");
    EXPECT_EQ(lines[3].split(';').value(0), "100x100");
    EXPECT_EQ(lines[3].split(';').value(6), "нет");
    EXPECT_TRUE(win.rec.messages.empty());

    // A file that cannot be written: a message naming it, nothing else.
    win.rec.fileChoice = vindral::FileChoice{out.filePath("нет/таблица.csv"), 0};
    dialog.findChild<QAbstractButton*>("sizesSave")->click();
    ASSERT_EQ(win.rec.messages.size(), 1u);
    EXPECT_TRUE(win.rec.messages[0].text.contains(out.filePath("нет/таблица.csv")));
}

// The charts' tab: one curve per size, a click on a curve picks its row, a
// double click chooses it in the window; keys do the same; Ctrl+C copies the
// picture, «Сохранить…» writes the charts.
TEST_F(SizesDesktop, TheChartsTabPicksAndChoosesASizeAndSavesTheCharts)
{
    win.type("TxtBx_Ish_L", "800");
    vindral::SizesDialog dialog(win.f(), view.get());
    dialog.show();
    auto* tabs = dialog.findChild<QTabWidget*>("sizesTabs");
    auto* grid = dialog.findChild<QTableWidget*>("sizesTable");
    tabs->setCurrentIndex(1);
    const vindral::charts::Chart& c = dialog.chart();
    ASSERT_FALSE(c.refusal) << c.refusal->toStdString();
    ASSERT_EQ(c.sizes.size(), 3u);
    EXPECT_EQ(c.point, 800);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("chartFlowFrom")->text(), "400");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("chartFlowTo")->text(), "1600");

    // A click on the middle size's curve at the operating flow.
    vindral::ChartView* chart = dialog.chartView();
    const auto& mid = c.sizes[1];
    const size_t at = c.flows.size() / 2;
    ASSERT_TRUE(mid.loss[at]);
    const QPointF on = vindral::charts::frameOf(c, chart->quantity(), chart->size())
                           .at(c.flows[at], *mid.loss[at]);
    QMouseEvent press(QEvent::MouseButtonPress, on, chart->mapToGlobal(on), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &press);
    EXPECT_EQ(chart->highlighted(), 1);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), "200x100");
    // The arrow picks the next one.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(chart, &down);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), "300x100");

    // Ctrl+C: a picture on the clipboard.
    chart->setFocus();
    QGuiApplication::clipboard()->clear();
    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    QApplication::sendEvent(chart, &ctrlC);
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    // Сохранить… on this tab: the charts, as the chosen kind.
    QTemporaryDir out;
    win.rec.fileChoice = vindral::FileChoice{out.filePath("диаграммы"), 1};
    dialog.findChild<QAbstractButton*>("sizesSave")->click();
    EXPECT_TRUE(QFile::exists(out.filePath("диаграммы.svg")));
    EXPECT_TRUE(win.rec.messages.empty());

    // A range that is not one: the message, and no chart drawn for it.
    dialog.findChild<QLineEdit*>("chartFlowTo")->setText("100");
    dialog.findChild<QAbstractButton*>("chartPlot")->click();
    EXPECT_TRUE(dialog.chart().refusal);
    EXPECT_TRUE(dialog.findChild<QLabel*>("chartNote")->text().contains("«до»"));
    dialog.findChild<QLineEdit*>("chartFlowTo")->setText("1600");
    dialog.findChild<QAbstractButton*>("chartPlot")->click();
    ASSERT_FALSE(dialog.chart().refusal);

    // A double click chooses the size in the window, as a table row does.
    chart = dialog.chartView();
    QMouseEvent twice(QEvent::MouseButtonDblClick, on, chart->mapToGlobal(on), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &twice);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(win.text("Cmb_Tprzmr"), "200x100");
}

} // namespace

namespace {

// Many sizes of one model, for the pictures of the tab.
std::vector<Record> manySizes()
{
    Record r = catalog()[0];
    r.model = "РТ-16";
    r.rows.clear();
    for (int i = 0; i < 16; ++i) {
        const double area = 0.01 * (i + 1);
        r.rows.push_back(Row{{layout::kSizeName, QString("%1x%2").arg(100 + 50 * i).arg(100)},
                             {layout::kOutletArea, QString::number(area)},
                             {layout::kRefArea, QString::number(area)},
                             {layout::velCoef(1), "5"},
                             {layout::zetaNoBox(1), "2.5"},
                             {layout::jetFormCaption(1), "n"},
                             {layout::flowRegCaption(1), "n"},
                             {layout::schemeCode(1, fixture::Scheme::A), "А"}});
    }
    return {r};
}

} // namespace

// Файл → «Диаграммы подбора в отчете» is the report's option, off at first.
TEST_F(SizesDesktop, TheMenuEntrySwitchesTheReportsCharts)
{
    auto* entry = view->findChild<QAction*>("Action_reportCharts");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(vindral::reportrun::selectionCharts(win.f()));
    entry->trigger();
    EXPECT_TRUE(vindral::reportrun::selectionCharts(win.f()));
    entry->trigger();
    EXPECT_FALSE(vindral::reportrun::selectionCharts(win.f()));
}

// With VINDRAL_SHOTS set, pictures of the charts' tab on a light and a dark palette.
TEST(SizesCharts, PicturesOfTheTabOnALightAndADarkPalette)
{
    const QString shots = qEnvironmentVariable("VINDRAL_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "VINDRAL_SHOTS not set";
    const QPalette system = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    for (const bool isDark : {false, true}) {
        QApplication::setPalette(isDark ? dark : system);
        fixture::Window win{manySizes()};
        ASSERT_TRUE(win.started);
        win.choose("Cmb_TipVR", "Решетки");
        win.choose("Cmb_VidVR", "РТ-16");
        win.choose("Cmb_Tprzmr", "400x100");
        vindral::SizesDialog dialog(win.f());
        dialog.resize(1000, 640);
        dialog.show();
        dialog.findChild<QLineEdit*>("sizesLimitLoss")->insert("60");
        dialog.findChild<QTabWidget*>("sizesTabs")->setCurrentIndex(1);
        dialog.chartView()->setHighlighted(6);
        QApplication::processEvents();
        EXPECT_TRUE(
            dialog.grab().save(shots + (isDark ? "/charts-dark.png" : "/charts-light.png")));
    }
    QApplication::setPalette(system);
}

// Counts in the dialog: the pairs with their grid, the rule's best, and
// choosing a pair types its count into the window.
TEST_F(SizesDesktop, CountsListThePairsAndChooseOne)
{
    win.type("TxtBx_Rzmr1", "12");
    win.type("TxtBx_Rzmr2", "8");
    win.type("TxtBx_NVR", "1");
    win.type("TxtBx_Ish_L", "1200");
    vindral::SizesDialog dialog(win.f(), view.get());
    auto* count = dialog.findChild<QSpinBox*>("sizesMaxCount");
    count->setValue(4);
    emit count->editingFinished();
    ASSERT_TRUE(dialog.table().counts);
    ASSERT_EQ(dialog.table().rows.size(), 12u);
    auto* grid = dialog.findChild<QTableWidget*>("sizesTable");
    EXPECT_FALSE(grid->isColumnHidden(7));
    EXPECT_EQ(grid->item(11, 7)->text(), "4 (2 × 2)");
    dialog.findChild<QLineEdit*>("sizesLimitLoss")->insert("60");
    ASSERT_GE(dialog.table().best, 0);
    const auto& best = dialog.table().rows[size_t(dialog.table().best)];
    EXPECT_TRUE(dialog.findChild<QLabel*>("sizesNote")->text().contains("Лучшее сочетание"));
    dialog.chooseCurrent();
    EXPECT_EQ(win.text("TxtBx_NVR"), QString::number(best.count));
    EXPECT_EQ(win.text("Cmb_Tprzmr"), best.size);
}
