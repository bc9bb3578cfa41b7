// Rooms from a building model: units, the source of every value, the rows
// the schedule import makes of the spaces, bad files, the locale, the CLI.
#include "airdist/supply.h"
#include "form/numbers.h"
#include "ifc/spaces.h"
#include "outputs/ifc.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <string>

using namespace vindral;

namespace {

// A STEP file: the project (#1) with the units `units` (#2 = the assignment),
// a storey #10 that aggregates the spaces #11, #12, …, and `body`.
QByteArray step(const QString& schema, const QString& units, const QString& body)
{
    // The two-character escapes in the storey name are UTF-16 code units in hex, so #10 reads as
    // "Этаж 2", the storey that later tests expect. The three texts go in with one arg call, which
    // fills all places in a single pass, so a percent sign inside one of them is not taken for a
    // place. Numbers 1, 2 and 10 belong to this frame: `units` has to define #2, and `body` must
    // leave the other two alone.
    return QString("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                   "FILE_NAME('t.ifc','2024-01-01T00:00:00',(''),(''),'','','');\n"
                   "FILE_SCHEMA(('%1'));\nENDSEC;\nDATA;\n"
                   "#1=IFCPROJECT('p',$,'P',$,$,$,$,$,#2);\n%2\n"
                   "#10=IFCBUILDINGSTOREY('s',$,'\\X2\\042D0442043004360020\\X0\\2',$,$,$,$,$,"
                   ".ELEMENT.,0.);\n%3\nENDSEC;\nEND-ISO-10303-21;\n")
        .arg(schema, units, body)
        .toUtf8();
}

// Metres, square and cubic metres, m³/s: the SI the file may also leave out.
const QString kSI = "#2=IFCUNITASSIGNMENT((#3,#4,#5));\n"
                    "#3=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
                    "#4=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n"
                    "#5=IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.);";

// Space #11 "101" with the quantities `q` in the set `qset` and the
// properties `p` in `pset`.
QString space(const QString& qset, const QString& q, const QString& pset, const QString& p)
{
    // The escaped name decodes to "Кабинет", while '101' is the number. The aggregation #9 hangs
    // the space on storey #10 of step(), which is how the space comes by its storey.
    QString s = "#11=IFCSPACE('a',$,'101',$,$,$,$,"
                "'\\X2\\041A043004310438043D04350442\\X0\\',.ELEMENT.,.INTERNAL.,$);\n"
                "#9=IFCRELAGGREGATES('r',$,$,$,#10,(#11));\n";
    // With an empty `q` the set and its relation are left out together, giving a space without
    // quantities. Otherwise `q` has to define exactly #21, #22 and #23, because the set refers to
    // all three.
    if (!q.isEmpty())
        s += QString("%1\n#20=IFCELEMENTQUANTITY('q',$,'%2',$,$,(#21,#22,#23));\n"
                     "#24=IFCRELDEFINESBYPROPERTIES('d',$,$,$,(#11),#20);\n")
                 .arg(q, qset);
    // `p` holds the name, description and value of the property; the `$` put after it leaves the
    // property's own unit unset. A flow is therefore read in the flow unit of the project's
    // assignment, or in m³/s when the assignment has none.
    if (!p.isEmpty())
        s += QString("#30=IFCPROPERTYSINGLEVALUE(%1,$);\n#31=IFCPROPERTYSET('ps',$,'%2',$,(#30));\n"
                     "#32=IFCRELDEFINESBYPROPERTIES('e',$,$,$,(#11),#31);\n")
                 .arg(p, pset);
    return s;
}

// The volume of 70 differs from area × height, 24.5 × 3 = 73.5, so a volume read from the file can
// be told from a calculated one.
const QString kQuantities = "#21=IFCQUANTITYAREA('NetFloorArea',$,$,24.5,$);\n"
                            "#22=IFCQUANTITYLENGTH('Height',$,$,3.,$);\n"
                            "#23=IFCQUANTITYVOLUME('NetVolume',$,$,70.,$);";
const QString kAirHandling = "Pset_SpaceAirHandlingDimensioning";
// In m³/s this is 0.1 × 3600 = 360 m³/h, the flow expected wherever this constant is used with SI
// units.
const QString kFlow = "'DesignAirFlow',$,IFCVOLUMETRICFLOWRATEMEASURE(0.1)";

// Reads a file that must hold one space. The checks are EXPECT because ASSERT returns without a
// value and so cannot stand in a function that returns one. After a failed read the caller gets an
// empty Space, which fails its own checks, instead of front() being called on an empty vector.
ifc::Space onlySpace(const QByteArray& bytes)
{
    const ifc::Model m = ifc::readSpaces(bytes);
    EXPECT_EQ(m.error, "");
    EXPECT_EQ(m.spaces.size(), 1u);
    return m.spaces.empty() ? ifc::Space{} : m.spaces.front();
}

} // namespace

// Puts the same kind of space through the reader under five unit assignments and compares the
// results in m², m, m³ and m³/h. A unit may come as an SI unit with a prefix, as a conversion with
// a factor, by name alone, or as a product of powers of other units.
TEST(IfcUnits, EachUnitConvertsToTheProgramsOwn)
{
    // The quantities and the flow are written in the units of the case; the four numbers at the
    // end are what they must become in the program's units.
    struct Case {
        const char* what;
        QString units; // the assignment #2 and its units
        QString quantities;
        QString flow; // property #30's name and value
        double area, height, volume, flow_m3h;
    };
    // Only lengths are in millimetres: 3200 becomes 3.2 m, while the area keeps its own unit and
    // stays 24.5. The case gives a width in place of the volume, so the volume has to be worked
    // out as 24.5 × 3.2 = 78.4.
    const QString mm = "#2=IFCUNITASSIGNMENT((#3,#4));\n"
                       "#3=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);\n"
                       "#4=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);";
    // The foot and the square foot take their factors from a measure with a unit, #50 and #52. The
    // flow unit is #7 to the power 1 times #43 to the power −1, cubic feet per minute, so 100
    // becomes 100 × 0.028316846592 × 60, about 169.9 m³/h.
    const QString feet = "#2=IFCUNITASSIGNMENT((#3,#5,#7,#40));\n"
                         "#3=IFCCONVERSIONBASEDUNIT(#4,.LENGTHUNIT.,'FOOT',#50);\n"
                         "#4=IFCDIMENSIONALEXPONENTS(1,0,0,0,0,0,0);\n"
                         "#50=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(0.3048),#51);\n"
                         "#51=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
                         "#5=IFCCONVERSIONBASEDUNIT(#6,.AREAUNIT.,'SQUARE FOOT',#52);\n"
                         "#6=IFCDIMENSIONALEXPONENTS(2,0,0,0,0,0,0);\n"
                         "#52=IFCMEASUREWITHUNIT(IFCAREAMEASURE(0.09290304),#53);\n"
                         "#53=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n"
                         // No factor: known by its name.
                         "#7=IFCCONVERSIONBASEDUNIT(#8,.VOLUMEUNIT.,'CUBIC FOOT',$);\n"
                         "#8=IFCDIMENSIONALEXPONENTS(3,0,0,0,0,0,0);\n"
                         "#40=IFCDERIVEDUNIT((#41,#42),.VOLUMETRICFLOWRATEUNIT.,$);\n"
                         "#41=IFCDERIVEDUNITELEMENT(#7,1);\n#42=IFCDERIVEDUNITELEMENT(#43,-1);\n"
                         "#43=IFCCONVERSIONBASEDUNIT(#44,.TIMEUNIT.,'MINUTE',#54);\n"
                         "#44=IFCDIMENSIONALEXPONENTS(0,0,1,0,0,0,0);\n"
                         "#54=IFCMEASUREWITHUNIT(IFCTIMEMEASURE(60.),#55);\n"
                         "#55=IFCSIUNIT(*,.TIMEUNIT.,$,.SECOND.);";
    // The prefix belongs to the metre and is cubed with it: a cubic decimetre is 0.1³ = 0.001 m³,
    // not 0.1 m³. So 100 l/s is 0.1 m³/s, or 360 m³/h. The litre #45 occurs only inside the flow
    // unit; volumes still follow #5, and 70 stays 70.
    const QString litres =
        "#2=IFCUNITASSIGNMENT((#3,#4,#5,#40));\n#3=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
        "#4=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n"
        "#5=IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.);\n"
        "#40=IFCDERIVEDUNIT((#41,#42),.VOLUMETRICFLOWRATEUNIT.,$);\n"
        "#41=IFCDERIVEDUNITELEMENT(#45,1);\n#42=IFCDERIVEDUNITELEMENT(#46,-1);\n"
        "#45=IFCSIUNIT(*,.VOLUMEUNIT.,.DECI.,.CUBIC_METRE.);\n"
        "#46=IFCSIUNIT(*,.TIMEUNIT.,$,.SECOND.);";
    // Here the cubic metre is the metre to the power 3, and the hour is 3600 s to the power −1, so
    // 450 comes back as 450. The assignment names no area or volume unit, and those quantities are
    // read as SI.
    const QString perHour = "#2=IFCUNITASSIGNMENT((#3,#40));\n"
                            "#3=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
                            "#40=IFCDERIVEDUNIT((#41,#42),.VOLUMETRICFLOWRATEUNIT.,$);\n"
                            "#41=IFCDERIVEDUNITELEMENT(#3,3);\n#42=IFCDERIVEDUNITELEMENT(#43,-1);\n"
                            "#43=IFCCONVERSIONBASEDUNIT(#44,.TIMEUNIT.,'HOUR',#54);\n"
                            "#44=IFCDIMENSIONALEXPONENTS(0,0,1,0,0,0,0);\n"
                            "#54=IFCMEASUREWITHUNIT(IFCTIMEMEASURE(3600.),#55);\n"
                            "#55=IFCSIUNIT(*,.TIMEUNIT.,$,.SECOND.);";
    // In the feet case 100 ft² is 9.290304 m², 10 ft is 3.048 m and 1000 ft³ is 28.316846592 m³.
    const Case cases[] = {
        {"SI, flow in m³/s", kSI, kQuantities, kFlow, 24.5, 3, 70, 360},
        {"millimetres", mm,
         "#21=IFCQUANTITYAREA('NetFloorArea',$,$,24.5,$);\n"
         "#22=IFCQUANTITYLENGTH('Height',$,$,3200.,$);\n"
         "#23=IFCQUANTITYLENGTH('Width',$,$,1.,$);",
         kFlow, 24.5, 3.2, 24.5 * 3.2, 360},
        {"feet, cfm", feet,
         "#21=IFCQUANTITYAREA('NetFloorArea',$,$,100.,$);\n"
         "#22=IFCQUANTITYLENGTH('Height',$,$,10.,$);\n"
         "#23=IFCQUANTITYVOLUME('NetVolume',$,$,1000.,$);",
         "'DesignAirFlow',$,IFCVOLUMETRICFLOWRATEMEASURE(100.)", 9.290304, 3.048, 28.316846592,
         100 * 0.028316846592 * 60},
        {"l/s", litres, kQuantities, "'DesignAirFlow',$,IFCVOLUMETRICFLOWRATEMEASURE(100.)", 24.5,
         3, 70, 360},
        {"m³/h", perHour, kQuantities, "'DesignAirFlow',$,IFCVOLUMETRICFLOWRATEMEASURE(450.)", 24.5,
         3, 70, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ifc::Space s = onlySpace(step(
            "IFC4", c.units, space("Qto_SpaceBaseQuantities", c.quantities, kAirHandling, c.flow)));
        // The lines below dereference these optionals, so a missing value has to end the test
        // here.
        ASSERT_TRUE(s.area.value && s.height.value && s.volume.value && s.flow.value);
        EXPECT_NEAR(*s.area.value, c.area, 1e-9);
        EXPECT_NEAR(*s.height.value, c.height, 1e-9);
        EXPECT_NEAR(*s.volume.value, c.volume, 1e-9);
        EXPECT_NEAR(*s.flow.value, c.flow_m3h, 1e-9);
    }
}

// An unknown unit costs only the values measured in it: the space is still read, the problem
// follows its area into the schedule row, and the import refuses that row.
TEST(IfcUnits, AnUnknownUnitIsAProblemOfTheRowsItTouches)
{
    // The acre has neither a factor nor a name the reader knows, unlike the cubic foot of the test
    // above, which also comes without a factor.
    const QString acre = "#2=IFCUNITASSIGNMENT((#3,#4));\n"
                         "#3=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
                         "#4=IFCCONVERSIONBASEDUNIT(#5,.AREAUNIT.,'ACRE',$);\n"
                         "#5=IFCDIMENSIONALEXPONENTS(2,0,0,0,0,0,0);";
    const ifc::Model m =
        ifc::readSpaces(step("IFC4", acre, space("Qto_SpaceBaseQuantities", kQuantities, {}, {})));
    ASSERT_EQ(m.spaces.size(), 1u);
    EXPECT_FALSE(m.spaces[0].area.value);
    EXPECT_TRUE(m.spaces[0].area.problem.contains("ACRE"))
        << m.spaces[0].area.problem.toStdString();
    EXPECT_TRUE(m.spaces[0].height.value); // the length unit is known
    // This space has no flow of its own, so a rate of 2 air changes is passed for the schedule to
    // get one from the volume.
    const outputs::Schedule s = outputs::ifcSchedule(m, 2.0);
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_TRUE(s.rows[0].problems.join(";").contains("ACRE"));
    QString error;
    // With false, one row with a problem leaves the whole import empty and sets the error.
    EXPECT_TRUE(outputs::importRooms(s, outputs::FlowMeaning::Total, {}, false, &error).empty());
    EXPECT_FALSE(error.isEmpty());
}

// Checks which quantity or property wins when several could serve, and that the source is named by
// the set and the name found in the file.
TEST(IfcSources, EachValueNamesWhereItCameFrom)
{
    struct Case {
        const char* what;
        QString qset, quantities, pset, flow;
        const char *area, *height, *volume, *flowSource;
    };
    const QString fallbacks = "#21=IFCQUANTITYAREA('GrossFloorArea',$,$,30.,$);\n"
                              "#22=IFCQUANTITYLENGTH('FinishCeilingHeight',$,$,2.7,$);\n"
                              "#23=IFCQUANTITYVOLUME('GrossVolume',$,$,81.,$);";
    // The gross area stands before the net one, so taking the net area cannot be a result of the
    // file's order. There is no volume either; it has to be the product of area and height.
    const QString netAndGross = "#21=IFCQUANTITYAREA('GrossFloorArea',$,$,30.,$);\n"
                                "#22=IFCQUANTITYAREA('NetFloorArea',$,$,28.,$);\n"
                                "#23=IFCQUANTITYLENGTH('Height',$,$,3.,$);";
    const Case cases[] = {
        {"base quantities", "Qto_SpaceBaseQuantities", kQuantities, kAirHandling, kFlow,
         "Qto_SpaceBaseQuantities.NetFloorArea", "Qto_SpaceBaseQuantities.Height",
         "Qto_SpaceBaseQuantities.NetVolume", "Pset_SpaceAirHandlingDimensioning.DesignAirFlow"},
        {"exporter's set name, fallbacks", "BaseQuantities", fallbacks, "Pset_SpaceThermalDesign",
         "'CoolingDesignAirflow',$,IFCVOLUMETRICFLOWRATEMEASURE(0.1)",
         "BaseQuantities.GrossFloorArea", "BaseQuantities.FinishCeilingHeight",
         "BaseQuantities.GrossVolume", "Pset_SpaceThermalDesign.CoolingDesignAirflow"},
        {"net area before gross, volume from area × height", "Qto_SpaceBaseQuantities", netAndGross,
         kAirHandling, "'HeatingDesignAirFlow',$,IFCVOLUMETRICFLOWRATEMEASURE(0.1)",
         "Qto_SpaceBaseQuantities.NetFloorArea = 28", "Qto_SpaceBaseQuantities.Height",
         "площадь × высота", "Pset_SpaceAirHandlingDimensioning.HeatingDesignAirFlow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ifc::Space s =
            onlySpace(step("IFC2X3", kSI, space(c.qset, c.quantities, c.pset, c.flow)));
        // Only the beginning is compared, since a source may go on after the name, as the third
        // case shows with "= 28".
        EXPECT_TRUE(s.area.source.startsWith(c.area)) << s.area.source.toStdString();
        EXPECT_TRUE(s.height.source.startsWith(c.height)) << s.height.source.toStdString();
        EXPECT_TRUE(s.volume.source.startsWith(c.volume)) << s.volume.source.toStdString();
        EXPECT_TRUE(s.flow.source.startsWith(c.flowSource)) << s.flow.source.toStdString();
        // A missing flow counts as 0 here and fails the comparison, where dereferencing an empty
        // optional would be undefined.
        EXPECT_NEAR(s.flow.value.value_or(0), 360, 1e-9);
    }
}

// Follows two spaces from the file through ifcSchedule to importRooms: 101 is complete, 102 has
// neither quantities nor a flow. It then repeats the import with an air-change rate.
TEST(IfcRooms, SpacesImportAsScheduleRowsWithTheRoomRules)
{
    // A second space without quantities or flow, and an extract flow on the first.
    const QString body =
        space("Qto_SpaceBaseQuantities", kQuantities, kAirHandling, kFlow) +
        "#12=IFCSPACE('b',$,'102',$,$,$,$,'Hall',.ELEMENT.,.INTERNAL.,$);\n"
        "#13=IFCRELAGGREGATES('r2',$,$,$,#10,(#12));\n"
        "#33=IFCPROPERTYSINGLEVALUE('ExhaustAirFlow',$,IFCVOLUMETRICFLOWRATEMEASURE(0.05),$);\n"
        "#34=IFCPROPERTYSET('px',$,'Pset_Custom',$,(#33));\n"
        "#35=IFCRELDEFINESBYPROPERTIES('x',$,$,$,(#11),#34);\n";
    const ifc::Model m = ifc::readSpaces(step("IFC4", kSI, body));
    ASSERT_EQ(m.error, "");
    ASSERT_EQ(m.spaces.size(), 2u);
    // No rate is given, so nothing can stand in for the flow that 102 lacks.
    const outputs::Schedule s = outputs::ifcSchedule(m, std::nullopt);
    // The rows are told apart by their number, as the test does not rely on their order. The other
    // row is then found by comparing addresses.
    const outputs::ScheduleRow& first = s.rows[0].number == "101" ? s.rows[0] : s.rows[1];
    const outputs::ScheduleRow& second = &first == &s.rows[0] ? s.rows[1] : s.rows[0];
    EXPECT_EQ(first.name, QString::fromUtf8("Кабинет"));
    EXPECT_EQ(first.storey, QString::fromUtf8("Этаж 2"));
    // For a model, the line of a row is the number of its space in the STEP file, here #11.
    EXPECT_EQ(first.line, 11);
    EXPECT_TRUE(first.problems.isEmpty()) << first.problems.join(";").toStdString();
    // 0.05 m³/s × 3600 = 180 m³/h. The flow is recognised although it lies in a set of another
    // name, Pset_Custom, than the supply flow.
    EXPECT_EQ(first.fields.value(7), numbers::show(180, 3)); // extract shown
    EXPECT_TRUE(s.uses[7].used());                           // and used
    EXPECT_EQ(first.values[int(outputs::Column::Extract)], 180.0);
    EXPECT_TRUE(second.problems.join(";").contains("нет расхода"));

    QString error;
    // With true, the row with a problem is left out and the others are imported, so only 101
    // becomes a room.
    const auto rooms = outputs::importRooms(s, outputs::FlowMeaning::Total, {}, true, &error);
    ASSERT_EQ(rooms.size(), 1u) << error.toStdString();
    EXPECT_EQ(rooms[0].storey, QString::fromUtf8("Этаж 2"));
    EXPECT_EQ(rooms[0].supply, 360.0);
    EXPECT_EQ(rooms[0].extract, 180.0);
    EXPECT_EQ(rooms[0].inputs.roomH, 3.0);
    EXPECT_EQ(rooms[0].inputs.schemeInputs[size_t(airdist::Input::L0)], 360.0);
    // The model gives an area but no length or width. What the import assumed instead, a square of
    // that area and h0 equal to h, is recorded among the room's derived values.
    EXPECT_TRUE(rooms[0].derived.join(";").contains("квадрат площади"));
    EXPECT_TRUE(rooms[0].derived.join(";").contains("h0 = h"));

    // With an air-change rate the second space takes rate × volume, said so.
    const outputs::Schedule rated = outputs::ifcSchedule(m, 2.0);
    // The rate does not help 102, which has no volume to multiply. Since rows are not skipped this
    // time, its problem also keeps out 101, which is in order.
    EXPECT_TRUE(
        outputs::importRooms(rated, outputs::FlowMeaning::Total, {}, false, &error).empty());
    EXPECT_TRUE(error.contains("кратность не к чему")) << error.toStdString(); // 102: no volume
    // The same space without a flow: the rate gives 2 × 70 = 140 m³/h. From area × height it would
    // be 147, so the result also shows that the file's own volume is used.
    const ifc::Model withVolume = ifc::readSpaces(
        step("IFC4", kSI, space("Qto_SpaceBaseQuantities", kQuantities, kAirHandling, {})));
    const auto fromRate = outputs::importRooms(outputs::ifcSchedule(withVolume, 2.0),
                                               outputs::FlowMeaning::Total, {}, false, &error);
    ASSERT_EQ(fromRate.size(), 1u) << error.toStdString();
    EXPECT_EQ(fromRate[0].inputs.schemeInputs[size_t(airdist::Input::L0)], 140.0);
    EXPECT_TRUE(fromRate[0].derived.join(";").contains("кратности"));
}

// Names written as raw UTF-8 (not the standard's escapes) read as UTF-8;
// bytes that are no UTF-8 stay the Latin-1 the standard means.
TEST(IfcRooms, RawUtf8NamesReadAsWritten)
{
    const QString body =
        QString::fromUtf8("#11=IFCSPACE('a',$,'101',$,$,$,$,'Переговорная №2',.ELEMENT.,"
                          ".INTERNAL.,$);\n#9=IFCRELAGGREGATES('r',$,$,$,#10,(#11));\n");
    EXPECT_EQ(onlySpace(step("IFC4", kSI, body)).name, QString::fromUtf8("Переговорная №2"));
    // step() encodes its text as UTF-8 and would write é as two bytes. The @ holds the place until
    // the single byte E9 is put into the finished bytes; followed by a quote, that byte is not
    // valid UTF-8.
    QByteArray latin = step("IFC4", kSI,
                            "#11=IFCSPACE('a',$,'101',$,$,$,$,'Caf@',.ELEMENT.,"
                            ".INTERNAL.,$);\n#9=IFCRELAGGREGATES('r',$,$,$,#10,(#11));\n");
    latin.replace("Caf@", "Caf\xE9");
    EXPECT_EQ(onlySpace(latin).name, QString::fromUtf8("Café"));
}

TEST(IfcFiles, BadFilesGiveTheirMessage)
{
    const QByteArray good =
        step("IFC4", kSI, space("Qto_SpaceBaseQuantities", kQuantities, kAirHandling, kFlow));
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // The truncated file keeps its header but loses its end. The IFC5 and the IFC4 file without
    // spaces differ in the schema alone, yet each has to get its own message.
    const Case cases[] = {
        {"not an IFC", "номер;L\n101;300\n", "не файл IFC"},
        {"truncated", good.left(good.size() / 2), "оборван"},
        {"unknown schema", step("IFC5", kSI, ""), "IFC5"},
        {"no spaces", step("IFC4", kSI, ""), "нет помещений"},
        {"empty", "", "не файл IFC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ifc::Model m = ifc::readSpaces(c.bytes);
        EXPECT_TRUE(m.spaces.empty());
        EXPECT_TRUE(m.error.contains(QString::fromUtf8(c.message))) << m.error.toStdString();
    }
    // Every cut of a good file is refused or read, never a crash.
    for (qsizetype n = 0; n < good.size(); n += 13) {
        // The closing line is put back after each cut, so the damage lies inside the data and not
        // just in a missing end. Steps of 13 bytes put the cuts at many different places within
        // the entities.
        QByteArray cut = good.left(n) + "\nEND-ISO-10303-21;";
        const ifc::Model m = ifc::readSpaces(cut);
        // The two must differ: either there is no error and at least one space, or an error and no
        // spaces. A part of the spaces together with an error is not allowed.
        EXPECT_NE(m.error.isEmpty(), m.spaces.empty());
    }
}

// setlocale returns null and changes nothing when the system lacks the locale, in which case "C"
// is the name expected afterwards.
TEST(IfcFiles, TheLocaleIsUntouchedByAnImport)
{
    // A locale other than "C", which the reader itself works in.
    const std::string before = std::setlocale(LC_ALL, "C.UTF-8") ? "C.UTF-8" : "C";
    const QString shown = numbers::show(1.5, 1);
    // The model is dropped on purpose; only what the read leaves behind in the process matters
    // here.
    ifc::readSpaces(
        step("IFC4", kSI, space("Qto_SpaceBaseQuantities", kQuantities, kAirHandling, kFlow)));
    // A null locale only asks for the current name and changes nothing.
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
    EXPECT_EQ(numbers::show(1.5, 1), shown);
    EXPECT_EQ(numbers::readRegional(QString("1") + QLocale().decimalPoint() + "5"), 1.5);
    // The locale belongs to the whole process, so it is set back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

// The file is read once in this process and once through a helper program, and the two models must
// be equal as a whole.
TEST(IfcFiles, ReadInASeparateProcessGivesTheSameSpaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("model.txt"); // told by its content, not its suffix
    const QByteArray bytes = step(
        "IFC4X3_ADD2", kSI, space("Qto_SpaceBaseQuantities", kQuantities, kAirHandling, kFlow));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out what is still buffered; the helper opens the file by its path and would
    // otherwise find it incomplete.
    f.close();
    const ifc::Model here = ifc::readSpaces(bytes);
    // Without this check, two reads that failed alike would pass as equal.
    ASSERT_EQ(here.error, "");
    const ifc::Model there = outputs::readIfcFile(path, {VINDRAL_CLI_PATH, {}});
    EXPECT_EQ(there, here);
    // A helper that dies is an import's message, not the program's end.
    const ifc::Model died = outputs::readIfcFile(path, {"/bin/false", {}});
    // /bin/false ends at once with a failure status and prints nothing, so the message has to come
    // from the calling side.
    EXPECT_FALSE(died.error.isEmpty());
    EXPECT_TRUE(died.spaces.empty());
}

// Runs the real program on a model without a flow, first without a rate and then with one, and
// finally on a cut file. A refusal must give status 6 and leave no project behind.
TEST(IfcCli, ImportRoomsTakesAModelAndRefusesABadOne)
{
    QTemporaryDir dir;
    const QString model = dir.filePath("building.dat");
    QFile f(model);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(step("IFC4", kSI, space("Qto_SpaceBaseQuantities", kQuantities, kAirHandling, {})));
    f.close();
    const QString out = dir.filePath("out.vindral");
    // Returns the exit code and the error output of one import-rooms run; `args` follow the
    // program folder, so options such as --air-change come before the two paths.
    const auto run = [](const QStringList& args) {
        QProcess p;
        p.start(VINDRAL_CLI_PATH,
                QStringList{"import-rooms", "--program-dir", VINDRAL_SOURCE_DIR "/data"} + args);
        p.waitForFinished(120000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    // Without a flow the space is refused, naming it; with a rate it imports.
    auto [status, err] = run({model, out});
    EXPECT_EQ(status, 6);
    EXPECT_TRUE(err.contains("помещение #11")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    // The names bound above refer to the parts of a pair, so tie can assign the second result to
    // them.
    std::tie(status, err) = run({"--air-change", "2", model, out});
    ASSERT_EQ(status, 0) << err.toStdString();
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // A missing key or a wrong type gives an empty value at each step of this chain, so a
    // malformed project fails the comparisons below without a crash.
    const QJsonObject room =
        QJsonDocument::fromJson(saved.readAll()).object()["rooms"].toArray().at(0).toObject();
    EXPECT_EQ(room["storey"].toString(), QString::fromUtf8("Этаж 2"));
    EXPECT_EQ(room["number"].toString(), "101");

    const QString cut = dir.filePath("cut.ifc");
    QFile c(cut);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // The first 200 bytes hold the header and the project and stop inside the unit assignment #2,
    // so the file is recognisable as IFC but has no end.
    c.write(step("IFC4", kSI, "").left(200));
    c.close();
    std::tie(status, err) = run({cut, dir.filePath("cut.vindral")});
    EXPECT_EQ(status, 6);
    // The message has to name the file that was refused.
    EXPECT_TRUE(err.contains("cut.ifc")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("cut.vindral")));
}
