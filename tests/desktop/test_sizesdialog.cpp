// The size table dialog: opened from the window, it shows the table, marks
// the rows by the typed limits and chooses a row's size in the window.
#include "harness.h"
#include "mainwindow.h"
#include "sizesdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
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

} // namespace
