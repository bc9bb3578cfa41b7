// The import preview and the one-go selection dialog on the real widgets.
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "projectoutputs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace vindral;

namespace {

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
    EXPECT_FALSE(d.importButton()->isEnabled());
    d.skipBox()->setChecked(true);
    EXPECT_TRUE(d.importButton()->isEnabled());
    EXPECT_TRUE(d.skipProblems());
    if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty())
        d.grab().save(shots + "/import-preview.png");
}

TEST(BatchDialog, OffersTheCatalogsModelsOptionsAndSchemesAndReadsTheLimits)
{
    Recorder rec;
    SystemClock clock;
    Form form(kProgramDir, Environment{rec, rec, rec, clock, QString(), nullptr});
    ASSERT_TRUE(form.startup(nullptr));
    BatchDialog d(form, false);
    d.typeBox()->setCurrentIndex(d.typeBox()->findText("Решетки"));
    EXPECT_TRUE(items(d.modelBox()).contains("РВС"));
    d.modelBox()->setCurrentIndex(d.modelBox()->findText("РВС"));
    EXPECT_EQ(items(d.schemeBox()), (QStringList{"А", "Б", "В"}));
    d.schemeBox()->setCurrentIndex(1);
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
    d.limitEdit(1)->setText("быстро");
    EXPECT_FALSE(d.choice(&c, &error));
    EXPECT_TRUE(error.contains("быстро")) << error.toStdString();
}
