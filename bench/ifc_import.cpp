// Import of a generated building model: N spaces (10,000 unless told), each
// with its base quantities and a design flow, read by vindral-cli's hidden
// command as the window does, then made into rows and rooms. Prints the
// file's size, the times and the reading process's peak memory.
//
//   ifc_import [--spaces N] [--cli PATH]

#include "outputs/ifc.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

using namespace vindral;

namespace {

// Writes the model as STEP text: one project, its units and a single storey under ids 1 to 10,
// then a block of entities for each space that refers back to them. Names and values derive from
// the index alone, so the same count always gives the same bytes.
QByteArray model(int spaces)
{
    QByteArray s = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                   "FILE_NAME('bench.ifc','2024-01-01T00:00:00',(''),(''),'','','');\n"
                   "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
                   "#1=IFCPROJECT('p',$,'P',$,$,$,$,$,#2);\n"
                   "#2=IFCUNITASSIGNMENT((#3,#4,#5));\n"
                   "#3=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);\n"
                   "#4=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n"
                   "#5=IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.);\n"
                   "#10=IFCBUILDINGSTOREY('s',$,'Level 1',$,$,$,$,$,.ELEMENT.,0.);\n";
    for (int i = 0; i < spaces; ++i) {
        // Each space owns a block of ten ids and uses nine: space 0 has 100 to 108, space 1 has
        // 110 to 118. Blocks never meet each other or the shared ids below 100.
        const int id = 100 + i * 10;
        // Each arg() fills the lowest marker left, everywhere it occurs, so the calls must keep
        // the order of the numbers. Areas cycle through 10 to 49; the height of 3000 is in the
        // millimetres declared above, that is 3 m.
        s += QString("#%1=IFCSPACE('g%2',$,'%3',$,$,$,$,'Room %3',.ELEMENT.,.INTERNAL.,$);\n"
                     "#%4=IFCRELAGGREGATES('a%2',$,$,$,#10,(#%1));\n"
                     "#%5=IFCQUANTITYAREA('NetFloorArea',$,$,%6,$);\n"
                     "#%7=IFCQUANTITYLENGTH('Height',$,$,3000.,$);\n"
                     "#%8=IFCELEMENTQUANTITY('q%2',$,'Qto_SpaceBaseQuantities',$,$,(#%5,#%7));\n"
                     "#%9=IFCRELDEFINESBYPROPERTIES('d%2',$,$,$,(#%1),#%8);\n")
                 .arg(id)
                 .arg(i)
                 .arg(1000 + i)
                 .arg(id + 1)
                 .arg(id + 2)
                 .arg(10 + i % 40)
                 .arg(id + 3)
                 .arg(id + 4)
                 .arg(id + 5)
                 .toUtf8();
        // Continues the same block with id + 6 to id + 8 and ties the property set to the space by
        // its id. Flows cycle through ten values, 0.05 to 0.14.
        s += QString("#%1=IFCPROPERTYSINGLEVALUE('DesignAirFlow',$,"
                     "IFCVOLUMETRICFLOWRATEMEASURE(%2),$);\n"
                     "#%3=IFCPROPERTYSET('f%4',$,'Pset_SpaceAirHandlingDimensioning',$,(#%1));\n"
                     "#%5=IFCRELDEFINESBYPROPERTIES('e%4',$,$,$,(#%6),#%3);\n")
                 .arg(id + 6)
                 .arg(0.05 + (i % 10) * 0.01)
                 .arg(id + 7)
                 .arg(i)
                 .arg(id + 8)
                 .arg(id)
                 .toUtf8();
    }
    return s + "ENDSEC;\nEND-ISO-10303-21;\n";
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int spaces = 10000;
    QString cli = QCoreApplication::applicationDirPath() + "/../vindral-cli";
    const QStringList args = app.arguments();
    // Options are read in pairs, so an unknown name is skipped together with its value.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--spaces")
            spaces = args[i + 1].toInt();
        else if (args[i] == "--cli")
            cli = args[i + 1];
    }
    // Deletes the folder and the generated file when main returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.ifc");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray bytes = model(spaces);
    f.write(bytes);
    // Closing flushes the buffered text, so the separate reading process finds the whole file.
    f.close();

    auto start = std::chrono::steady_clock::now();
    // The time covers the whole call, including the start of the other process and the return of
    // its result.
    const ifc::Model m = outputs::readIfcFile(path, {cli, {}});
    const double read = seconds(start);
    rusage child{};
    // Counts only children that have ended and been waited for, hence its place after the read.
    // The peak is in KiB on Linux, so dividing by 1024 gives MiB.
    getrusage(RUSAGE_CHILDREN, &child);
    start = std::chrono::steady_clock::now();
    const outputs::Schedule s = outputs::ifcSchedule(m, std::nullopt);
    QString error;
    const auto rooms = outputs::importRooms(s, outputs::FlowMeaning::Total, {}, false, &error);
    const double rows = seconds(start);
    rusage self{};
    // A peak over the whole life of this process, so it includes the generated text still held in
    // bytes.
    getrusage(RUSAGE_SELF, &self);
    std::printf("ifc_import: %d spaces, file %.1f MB: read in a separate process %.2f s "
                "(its peak memory %.0f MB), rows and rooms %.2f s (%zu rooms%s); "
                "this process's peak %.0f MB\n",
                spaces, bytes.size() / 1e6, read, child.ru_maxrss / 1024.0, rows, rooms.size(),
                error.isEmpty() ? "" : ", error", self.ru_maxrss / 1024.0);
    // Success means one room for every space asked for; an error text alone is printed but does
    // not change the exit code.
    return rooms.size() == size_t(spaces) ? 0 : 1;
}
