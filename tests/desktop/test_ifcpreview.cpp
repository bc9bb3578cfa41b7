// The import preview of a building model: where each value came from, the
// air-change rate for spaces without a flow; the window's whole import path.
#include "driver.h"
#include "outputs/ifc.h"
#include "projectdesk.h"
#include "projectoutputs.h"
#include "projectpanel.h"

#include "../form/common.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <string>

using namespace vindral;

namespace {

// An office floor as an exporter writes it: millimetres, flows in m³/h, one
// space without a flow.
QByteArray officeFloor()
{
    // Lengths are declared in millimetres, areas in square metres, and the flow unit is built as
    // cubic metre to the power 1 times hour to the power -1, the hour being 3600 seconds. A height
    // of 3000 is therefore 3 m and a flow of 220 is 220 m³/h.
    QString s = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                "FILE_NAME('office.ifc','2024-01-01T00:00:00',(''),(''),'','','');\n"
                "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
                "#1=IFCPROJECT('p',$,'P',$,$,$,$,$,#2);\n"
                "#2=IFCUNITASSIGNMENT((#3,#4,#5,#6));\n"
                "#3=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);\n"
                "#4=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n"
                "#5=IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.);\n"
                "#6=IFCDERIVEDUNIT((#7,#8),.VOLUMETRICFLOWRATEUNIT.,'m3/h');\n"
                "#7=IFCDERIVEDUNITELEMENT(#5,1);\n#8=IFCDERIVEDUNITELEMENT(#9,-1);\n"
                "#9=IFCCONVERSIONBASEDUNIT(#90,.TIMEUNIT.,'HOUR',#91);\n"
                "#90=IFCDIMENSIONALEXPONENTS(0,0,1,0,0,0,0);\n"
                "#91=IFCMEASUREWITHUNIT(IFCTIMEMEASURE(3600.),#92);\n"
                "#92=IFCSIUNIT(*,.TIMEUNIT.,$,.SECOND.);\n"
                "#10=IFCBUILDINGSTOREY('s',$,'\\X2\\042D0442043004360020\\X0\\3',$,$,$,$,$,"
                ".ELEMENT.,9000.);\n";
    // Area is in m², height in mm and flow in m³/h, matching the units declared above. A flow of 0
    // means the space states none.
    struct Room {
        const char *number, *name;
        double area, height, flow;
    };
    // Кабинет, Переговорная, Open space, Коридор.
    const Room rooms[] = {
        {"301", "\\X2\\041A043004310438043D04350442\\X0\\", 18.4, 3000, 220},
        {"302", "\\X2\\041F0435044004350433043E0432043E0440043D0430044F\\X0\\", 32.6, 3000, 480},
        {"303", "Open space", 96.2, 3300, 1450},
        {"304", "\\X2\\041A043E044004380434043E0440\\X0\\", 41.0, 2800, 0},
    };
    // Ids from 100 up stay clear of the fixed entities, which end at #92. Each space uses at most
    // id to id + 8, so the step of 10 prevents clashes; the fourth space, 304, becomes 100 + 3 *
    // 10 = #130, which both tests look for.
    int id = 100;
    for (const Room& r : rooms) {
        // Each arg() fills the lowest marker left, so the calls must keep the order of the
        // numbers; the two-string call fills %2 and %3. Plain markers, without L, write 18.4 with
        // a point whatever the default locale is.
        s += QString("#%1=IFCSPACE('g%1',$,'%2',$,$,$,$,'%3',.ELEMENT.,.INTERNAL.,$);\n"
                     "#%4=IFCRELAGGREGATES('a%1',$,$,$,#10,(#%1));\n"
                     "#%5=IFCQUANTITYAREA('NetFloorArea',$,$,%6,$);\n"
                     "#%7=IFCQUANTITYLENGTH('Height',$,$,%8,$);\n"
                     "#%9=IFCELEMENTQUANTITY('q%1',$,'Qto_SpaceBaseQuantities',$,$,(#%5,#%7));\n"
                     "#%10=IFCRELDEFINESBYPROPERTIES('d%1',$,$,$,(#%1),#%9);\n")
                 .arg(id)
                 .arg(r.number, r.name)
                 .arg(id + 1)
                 .arg(id + 2)
                 .arg(r.area)
                 .arg(id + 3)
                 .arg(r.height)
                 .arg(id + 4)
                 .arg(id + 5);
        // Without a flow the whole property set is left out, not written as zero, so 304 reaches
        // the reader with no flow at all.
        if (r.flow > 0)
            s +=
                QString("#%1=IFCPROPERTYSINGLEVALUE('DesignAirFlow',$,"
                        "IFCVOLUMETRICFLOWRATEMEASURE(%2),$);\n"
                        "#%3=IFCPROPERTYSET('f%4',$,'Pset_SpaceAirHandlingDimensioning',$,(#%1));\n"
                        "#%5=IFCRELDEFINESBYPROPERTIES('e%4',$,$,$,(#%4),#%3);\n")
                    .arg(id + 6)
                    .arg(r.flow)
                    .arg(id + 7)
                    .arg(id)
                    .arg(id + 8);
        id += 10;
    }
    return (s + "ENDSEC;\nEND-ISO-10303-21;\n").toUtf8();
}

} // namespace

TEST(IfcPreview, ShowsSourcesAndTakesARateForSpacesWithoutAFlow)
{
    const ifc::Model m = ifc::readSpaces(officeFloor());
    ASSERT_EQ(m.error, "");
    ASSERT_EQ(m.spaces.size(), 4u);
    const outputs::Schedule s = outputs::ifcSchedule(m, std::nullopt);
    // The dialog gets the schedule made without a rate and a callback that makes it again from the
    // same model. The callback holds m by reference, so m has to outlive the dialog.
    ImportDialog d(s, "office.ifc", Inputs{}, nullptr,
                   [&m](std::optional<double> rate) { return outputs::ifcSchedule(m, rate); });
    const int columns = int(s.header.size());
    // Column 0 holds the entity id and the schedule's own columns start at 1, so the number is in
    // column 1 and the added columns are counted from columns + 1.
    ASSERT_EQ(d.grid()->columnCount(), columns + 5);
    int corridor = -1;
    for (int r = 0; r < d.grid()->rowCount(); ++r)
        if (d.grid()->item(r, 1)->text() == "304")
            corridor = r;
    // Stops here if 304 is not found, since item() gives null for row -1 and the next checks
    // dereference it.
    ASSERT_GE(corridor, 0);
    EXPECT_EQ(d.grid()->item(corridor, 0)->text(), "#130");
    EXPECT_TRUE(d.grid()->item(corridor, columns + 1)->text().contains("нет расхода"));
    // Row 0 has to be a space with a flow and a height of 3000, which fits 301 and 302 but neither
    // 303 nor 304.
    const QString sources = d.grid()->item(0, columns + 4)->text();
    EXPECT_TRUE(sources.contains("Qto_SpaceBaseQuantities.Height = 3000 MILLI METRE"))
        << sources.toStdString();
    EXPECT_TRUE(sources.contains("Pset_SpaceAirHandlingDimensioning.DesignAirFlow"));
    EXPECT_FALSE(d.importButton()->isEnabled());

    ASSERT_NE(d.rateBox(), nullptr);
    // Text that is not a number must not clear the corridor's problem, so the import stays
    // blocked.
    d.rateBox()->setText("x");
    EXPECT_FALSE(d.importButton()->isEnabled());
    // At two air changes an hour the corridor's 41 m² by 2.8 m, 114.8 m³, comes to 229.6 m³/h.
    // Only the cleared problem and the remark on the rate are checked, not this figure.
    d.rateBox()->setText("2");
    EXPECT_TRUE(d.grid()->item(corridor, columns + 1)->text().isEmpty());
    EXPECT_TRUE(d.grid()->item(corridor, columns + 2)->text().contains("по кратности"));
    EXPECT_TRUE(d.importButton()->isEnabled());
    EXPECT_EQ(d.schedule().problemRows(), 0);
    // A picture is saved only when VINDRAL_SHOTS names a folder; an ordinary run skips this.
    if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty()) {
        d.resize(1366, 420);
        d.grab().save(shots + "/ifc-preview.png");
    }
}

// From the menu entry to the undo step, as the user goes: the file chosen in
// the file dialog, the read under a progress dialog that is gone afterwards,
// the preview answered with a rate for the corridor, the rooms in the panel,
// and one undo that takes them all out again.
TEST(IfcImport, TheWindowsWholePathFromTheFileToTheUndoStep)
{
    ViewDriver d{{fixture::listModel("Р1", "Решетки", {"А", "Б", "", "", "", ""}, {"200x100"})}};
    QTemporaryDir dir;
    project::Session session{d.win.f()};
    auto* desk = new ProjectDesk(*d.view, session, dir.path());
    auto* outputs = new ProjectOutputs(d.view.get(), d.win.f(), session);
    QMenu menu;
    outputs->addToMenu(&menu);
    d.view->insertFileActions(menu.actions());
    QAction* entry = nullptr;
    // The entry is looked up in the window's own File menu, so the test also covers its insertion
    // there.
    for (QAction* a : d.view->fileMenu()->actions())
        if (a->objectName() == "ActionImportRooms")
            entry = a;
    ASSERT_TRUE(entry);

    const QString path = dir.filePath("office.ifc");
    {
        // The inner block closes the file, and so flushes it, before the import reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(officeFloor());
    }
    const QString before = QLocale().toString(2.5);
    // A null locale argument only queries. The result is copied because a later setlocale call may
    // overwrite the returned buffer.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);

    // Each modal window is answered once it is up; the read in between runs
    // the event loop, so the answers wait for the window they expect.
    bool fileAnswered = false, previewAnswered = false;
    int previewRows = -1;
    QString corridorProblem, labelDuringRead;
    QTimer poll;
    // The flags keep each dialog from being answered twice, as the timer can fire again before a
    // dialog has closed.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* p = d.view->findChild<QProgressDialog*>(); p && labelDuringRead.isEmpty())
            labelDuringRead = p->labelText();
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal); files && !fileAnswered) {
            fileAnswered = true;
            files->selectFile(path);
            // The call goes through QDialog but is virtual, so QFileDialog's own accept still
            // runs.
            static_cast<QDialog*>(files)->accept(); // QFileDialog hides it
        } else if (auto* preview = qobject_cast<ImportDialog*>(modal);
                   preview && !previewAnswered) {
            previewAnswered = true;
            previewRows = preview->grid()->rowCount();
            // This keeps column 0, the entity id, and not the problem text; hence #130 is expected
            // below.
            for (int r = 0; r < previewRows; ++r)
                if (preview->grid()->item(r, 1)->text() == "304")
                    corridorProblem = preview->grid()->item(r, 0)->text();
            // The rate comes before the click, because the button is disabled while the corridor
            // lacks a flow.
            preview->rateBox()->setText("2");
            preview->importButton()->click();
        }
    });
    // The timer must run before the trigger, which returns only when the modal dialogs are done;
    // their event loops fire it.
    poll.start(0);
    entry->trigger();
    poll.stop();

    ASSERT_TRUE(fileAnswered);
    ASSERT_TRUE(previewAnswered) << d.win.rec.messages.size();
    EXPECT_EQ(previewRows, 4);
    EXPECT_EQ(corridorProblem, "#130");
    EXPECT_EQ(labelDuringRead, "Чтение модели office.ifc…");
    for (QProgressDialog* p : d.view->findChildren<QProgressDialog*>())
        EXPECT_FALSE(p->isVisible());

    const project::Project& project = session.project();
    ASSERT_EQ(project.rooms.size(), 4u);
    EXPECT_EQ(desk->panel()->table()->rowCount(), 4);
    QStringList numbers;
    for (const auto& room : project.rooms)
        numbers << room.number;
    // Sorted, so the check does not depend on the order of the rooms.
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"301", "302", "303", "304"}));
    // The reader leaves the locale alone, Qt's and the C library's.
    EXPECT_EQ(QLocale().toString(2.5), before);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cBefore);

    // A single undo has to remove all four rooms, which shows the import is one step.
    d.win.f().state().undo.undo(d.win.f());
    EXPECT_TRUE(session.project().rooms.empty());
    EXPECT_EQ(desk->panel()->table()->rowCount(), 0);
}
