/*
 * Turns the spaces of a building model into room schedule rows, and chooses between that route and
 * the CSV one by the content of the file. A model is first read into an ifc::Model, in this
 * process or by a helper program, and then laid out as rows with texts, numbers, sources and
 * problems. The two sides of the helper route must agree: the child writes JSON to standard output
 * and progress to standard error, and the parent parses both. A failed read travels as the model's
 * error text and ends up in the schedule's error.
 */
#include "outputs/ifc.h"

#include "files/files.h"
#include "form/numbers.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <map>

namespace vindral::outputs {

namespace {

QString shown(const std::optional<double>& v)
{
    return v ? numbers::show(*v, 3) : QString();
}

ColumnUse used(Column c, const QString& use)
{
    ColumnUse u;
    u.column = c;
    u.use = use;
    return u;
}

} // namespace

Schedule ifcSchedule(const ifc::Model& m, std::optional<double> rate)
{
    Schedule s;
    s.error = m.error;
    s.encoding = m.schema;
    s.origin = QString("модель здания %1; единицы: %2").arg(m.schema, m.units.join(", "));
    s.header = {
        "номер (Name)", "наименование (LongName)", "этаж", "площадь, м²", "h, м", "объем, м³",
        "L, м³/ч",      "L вытяжки, м³/ч"};
    // Matches the header and each row's fields by position. Volume has no Column of its own, hence
    // the nullopt here and the use without a column below.
    s.columns = {Column::Number, Column::Name, Column::Storey, Column::Area,
                 Column::H,      std::nullopt, Column::Flow,   Column::Extract};
    ColumnUse volume;
    volume.use = "объем (для кратности воздухообмена)";
    s.uses = {used(Column::Number, "номер"),
              used(Column::Name, "название"),
              used(Column::Storey, "этаж (хранится с помещением)"),
              used(Column::Area, "площадь (план — квадрат площади)"),
              used(Column::H, "h, высота помещения"),
              volume,
              used(Column::Flow, "L притока"),
              used(Column::Extract, "L вытяжки")};
    // The map finds repeats; `order` keeps the numbers as first met, so warnings follow the model
    // and not the map's sorting.
    std::map<QString, std::vector<int>> numbers;
    std::vector<QString> order;
    for (const ifc::Space& sp : m.spaces) {
        ScheduleRow r;
        r.line = sp.id;
        r.number = sp.number;
        r.name = sp.name;
        r.storey = sp.storey;
        // A copy, since the model is const and the flow may be filled in from the rate.
        ifc::Value flow = sp.flow;
        // The rate fills only a flow that is absent without a problem; a flow with a problem keeps
        // its message. For example, rate 2 and volume 45.5 give 91.
        if (!flow.value && flow.problem.isEmpty() && rate) {
            if (sp.volume.value) {
                flow.value = *rate * *sp.volume.value;
                flow.source = QString("кратность %1 1/ч × объем").arg(numbers::show(*rate, 3));
                r.derived << QString("L = %1 1/ч × %2 м³ = %3 м³/ч (по кратности)")
                                 .arg(numbers::show(*rate, 3), shown(sp.volume.value),
                                      shown(flow.value));
            } else {
                r.problems << "нет ни расхода, ни объема: кратность не к чему применить";
            }
        }
        // Same order as the fields from area on: three sources for the texts plus these five make
        // eight, one for each field.
        const ifc::Value* values[] = {&sp.area, &sp.height, &sp.volume, &flow, &sp.extract};
        r.fields = {sp.number,
                    sp.name,
                    sp.storey,
                    shown(sp.area.value),
                    shown(sp.height.value),
                    shown(sp.volume.value),
                    shown(flow.value),
                    shown(sp.extract.value)};
        r.sources = {"IfcSpace.Name", "IfcSpace.LongName",
                     sp.storey.isEmpty() ? QString() : "IfcBuildingStorey.Name"};
        for (const ifc::Value* v : values)
            r.sources << v->source;
        for (const ifc::Value* v : values)
            if (!v->problem.isEmpty())
                r.problems << v->problem;
        if (sp.number.isEmpty())
            r.problems << "не указан номер помещения (Name)";
        // The negated comparison also catches NaN. An absent value is not reported here.
        if (sp.area.value && !(*sp.area.value > 0))
            r.problems << "площадь не больше нуля";
        if (sp.height.value && !(*sp.height.value > 0))
            r.problems << "высота не больше нуля";
        if (flow.value && !(*flow.value > 0))
            r.problems << "расход не больше нуля";
        if (sp.extract.value && !(*sp.extract.value > 0))
            r.problems << "расход вытяжки не больше нуля";
        // A space with an extract flow only is an extract room.
        if (!flow.value && flow.problem.isEmpty() && !rate && !sp.extract.value)
            r.problems << "нет расхода воздуха в файле (задайте кратность воздухообмена)";
        // The unrounded numbers, by Column; the fields above hold only their text.
        r.values[int(Column::Area)] = sp.area.value;
        r.values[int(Column::H)] = sp.height.value;
        r.values[int(Column::Flow)] = flow.value;
        r.values[int(Column::Extract)] = sp.extract.value;
        if (!sp.number.isEmpty()) {
            // Lower case makes "A1" and "a1" the same number.
            auto& at = numbers[sp.number.toLower()];
            if (at.empty())
                order.push_back(sp.number.toLower());
            at.push_back(sp.id);
        }
        s.rows.push_back(r);
    }
    for (const QString& k : order) {
        const std::vector<int>& at = numbers[k];
        if (at.size() < 2)
            continue;
        QStringList ids;
        for (int id : at)
            ids << "#" + QString::number(id);
        s.warnings << QString("номер %1 повторяется у помещений %2").arg(k, ids.join(", "));
    }
    return s;
}

ifc::Model readIfcFile(const QString& path, const IfcRead& how)
{
    ifc::Model m;
    if (how.helper.isEmpty()) {
        const files::FileRead read = files::readRegularFile(path, kMaxImportBytes);
        if (!read.ok) {
            m.error = read.reason;
            return m;
        }
        return ifc::readSpaces(read.bytes, [&how](int p) {
            if (how.progress)
                how.progress(p);
        });
    }
    QProcess child;
    child.setProgram(how.helper);
    child.setArguments({"ifc-spaces", path});
    child.start();
    if (!child.waitForStarted(30000)) {
        m.error = "не запускается программа чтения моделей (" + how.helper + ")";
        return m;
    }
    // The child tells its progress on standard error, a number a line.
    QByteArray out, err;
    // The wait is at most 100 ms a turn, so progress is called, and can cancel, even while the
    // child is silent.
    while (child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
        err += child.readAllStandardError();
        // Stays -1 when no whole number line came in this turn. From "10\n20\n3" it becomes 20,
        // and "3" waits in `err` for the rest of its line.
        int percent = -1;
        for (qsizetype eol; (eol = err.indexOf('\n')) >= 0; err.remove(0, eol + 1)) {
            bool ok = false;
            const int p = err.left(eol).trimmed().toInt(&ok);
            if (ok)
                percent = p;
        }
        if (how.progress && !how.progress(percent)) {
            child.kill();
            // Lets the killed process end before `child` is destroyed.
            child.waitForFinished();
            m.error = "чтение файла отменено";
            return m;
        }
    }
    // Picks up what came after the loop's last read, or everything if the child ended before the
    // loop began.
    out += child.readAllStandardOutput();
    // Only a crash is caught here. Exit code 1 goes on to the JSON, which carries the reason.
    if (child.exitStatus() != QProcess::NormalExit) {
        m.error = "файл не читается: программа чтения модели завершилась аварийно";
        return m;
    }
    return ifc::fromJson(out);
}

int runIfcSpaces(const QString& path)
{
    const files::FileRead read = files::readRegularFile(path, kMaxImportBytes);
    ifc::Model m;
    if (!read.ok)
        m.error = read.reason;
    else
        m = ifc::readSpaces(read.bytes, [](int p) {
            std::fprintf(stderr, "%d\n", p);
            std::fflush(stderr);
        });
    // Written after a failed read too, so that the parent gets the error text.
    const QByteArray json = ifc::toJson(m);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fflush(stdout);
    return read.ok ? 0 : 1;
}

Schedule readRoomsFile(const QString& path, const QByteArray& bytes, const ImportOptions& o,
                       const QStringList& noiseRows)
{
    // The bytes only decide the route for a model, which is then read again from `path`; both must
    // be the same file.
    if (ifc::looksLikeIfc(bytes))
        return ifcSchedule(readIfcFile(path, o.ifc), o.airChangeRate);
    return readSchedule(bytes, o.roomTypes, noiseRows);
}

} // namespace vindral::outputs
