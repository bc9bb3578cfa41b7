/*
 * Turns the bytes of a CSV file into checked rows, and the rows into rooms for a project session.
 * readSchedule decodes the text, picks a separator, splits records and maps header cells to
 * columns; it then reads the later records by the column table, gathering complaints in the row
 * instead of stopping. importRooms lays the values of rows without complaints over a copy of the
 * base inputs, as form text, and importIntoSession appends the rooms to the session. An unusable
 * file is told by Schedule::error.
 */
#include "outputs/schedule.h"

#include "form/numbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace vindral::outputs {

namespace {

struct ColumnInfo {
    Column column;
    const char* name;
    QStringList headers;
};

// One table drives header matching, names in messages and the reading of a row, so its order is
// also the order in which a row's problems are listed. Header texts must stay lower case with
// single blanks, because columnOf compares them with text already folded by key().
const std::vector<ColumnInfo>& infos()
{
    static const std::vector<ColumnInfo> all = {
        {Column::Number,
         "номер",
         {"номер", "№", "№ помещения", "номер помещения", "помещение", "no", "number", "room",
          "room number", "room no"}},
        {Column::Name,
         "наименование",
         {"наименование", "название", "наименование помещения", "назначение", "name", "room name"}},
        {Column::A, "a", {"a", "а", "длина модуля", "длина модуля помещения", "module length"}},
        {Column::B, "b", {"b", "ширина модуля", "ширина модуля помещения", "module width"}},
        {Column::H, "h", {"h", "высота", "высота помещения", "height", "room height"}},
        {Column::H0,
         "h0",
         {"h0", "hо", "высота установки", "высота установки вр", "mounting height"}},
        {Column::Hoz,
         "hоз",
         {"hоз", "hoz", "hрз", "высота обслуживаемой зоны", "высота рабочей зоны",
          "occupied zone height", "zone height"}},
        {Column::Alfa, "альфа", {"альфа", "α", "угол", "угол наклона", "alfa", "alpha", "angle"}},
        {Column::Flow, "L", {"l", "l0", "расход", "расход воздуха", "flow", "air flow", "airflow"}},
        {Column::Count,
         "количество",
         {"количество", "кол-во", "количество вр", "кол-во вр", "n", "count", "devices",
          "number of devices"}},
        {Column::Toz,
         "tоз",
         {"tоз", "toz", "tрз", "температура обслуживаемой зоны", "температура воздуха в помещении",
          "zone temperature", "room temperature"}},
        {Column::T0,
         "t0",
         {"t0", "tо", "температура притока", "температура приточного воздуха",
          "supply temperature"}},
        {Column::RoomSize,
         "размеры помещения",
         {"размеры помещения", "размеры", "room size", "room dimensions"}},
        {Column::RoomType, "тип помещения", {"тип помещения", "room type"}},
    };
    return all;
}

QString key(const QString& text)
{
    return text.simplified().toLower();
}

// Tries the whole cell first and only then the part before the first comma or bracket: «L, м3/ч»
// folds to «l, м3/ч», is cut at 1 and found as «l». A cell that begins with a bracket has its cut
// at 0 and names no column.
std::optional<Column> columnOf(const QString& headerCell)
{
    QString k = key(headerCell);
    auto find = [](const QString& k) -> std::optional<Column> {
        for (const ColumnInfo& i : infos())
            if (i.headers.contains(k))
                return i.column;
        return std::nullopt;
    };
    if (auto c = find(k))
        return c;
    // Without a unit: "L, м3/ч", "h (м)", "h0 [м]".
    const qsizetype cut = k.indexOf(QRegularExpression(QStringLiteral("[,(\\[]")));
    if (cut > 0)
        return find(k.left(cut).trimmed());
    return std::nullopt;
}

// The text of the file: UTF-8 (with or without its mark) when it is valid
// UTF-8, else Windows-1251.
bool decode(const QByteArray& bytes, QString* text, QString* encoding)
{
    QByteArray data = bytes;
    // A file with the mark is held to UTF-8: a decoding error here fails the whole read, with no
    // attempt at Windows-1251.
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
        QStringDecoder utf8(QStringDecoder::Utf8);
        *text = utf8.decode(data);
        *encoding = QStringLiteral("UTF-8");
        return !utf8.hasError();
    }
    // Stateless makes a sequence cut off at the end of the data count as an error instead of being
    // kept for a next call. The decoder works only when its result becomes a QString, so
    // hasError() must be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(data);
    if (!utf8.hasError()) {
        *text = asUtf8;
        *encoding = QStringLiteral("UTF-8");
        return true;
    }
    // Nearly any bytes pass in a one-byte encoding, so this one can only be tried second.
    QStringDecoder cp1251("windows-1251");
    if (!cp1251.isValid())
        return false;
    *text = cp1251.decode(data);
    *encoding = QStringLiteral("Windows-1251");
    return !cp1251.hasError();
}

struct Record {
    int line = 0;
    QStringList fields;
};

// Fields in double quotes may hold the separator, quotes ("" is one) and
// line breaks.
std::vector<Record> records(const QString& text, QChar sep)
{
    // One pass with two flags: `quoted` while inside quotes, `any` once the current record has had
    // a character. With «;» the text 1;"a;b" gives the fields 1 and a;b.
    std::vector<Record> out;
    Record r;
    QString field;
    bool quoted = false, any = false;
    int line = 1;
    r.line = 1;
    auto endField = [&] {
        r.fields << field;
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        out.push_back(r);
        r = Record{};
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"') {
                // Two quotes inside a quoted field stand for one, and the second is skipped:
                // "a""b" gives a"b. A single one ends the quoting, not the field, which runs on to
                // the next separator.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                field += c;
            }
            continue;
        }
        // The line is taken at the record's first character, since quoted line breaks may move
        // `line` on before the record ends.
        if (!any) {
            r.line = line;
            any = true;
        }
        // A quote opens quoting only when nothing but blanks stands before it in the field, and
        // those blanks are dropped. Elsewhere it is an ordinary character.
        if (c == '"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == sep) {
            endField();
        } else if (c == '\r' || c == '\n') {
            // CR LF is one break, and a lone CR or LF also ends a record. An empty line thus
            // becomes a record with one empty field, which readSchedule passes over by blank().
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRecord();
            ++line;
        } else {
            field += c;
        }
    }
    // A last line without a line break still makes a record; after a final break `any` is false
    // and no empty record is added.
    if (any || !field.isEmpty())
        endRecord();
    return out;
}

bool blank(const Record& r)
{
    for (const QString& f : r.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// A number with a decimal comma or point; blanks inside (thousands) ignored.
std::optional<double> number(const QString& text)
{
    QString t;
    for (QChar c : text)
        if (!c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F))
            t += c;
    if (t.isEmpty())
        return std::nullopt;
    // With both signs present it is unclear which one is decimal, so «1,250.5» is refused. A comma
    // alone is decimal: «1 250,5» becomes 1250.5, and «1,250» is 1.25.
    if (t.contains(',') && t.contains('.'))
        return std::nullopt;
    t.replace(',', '.');
    bool ok = false;
    // The C locale reads the point whatever the user's locale is. It also accepts words such as
    // «inf» and «nan», which the finite check turns away.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

struct Range {
    double low, high;
    bool lowIncluded;
};

QString shownRange(const Range& r)
{
    return QString("%1 %2 … %3")
        .arg(r.lowIncluded ? "от" : "больше", numbers::show(r.low, 3), numbers::show(r.high, 3));
}

// Must give limits for every column that reaches the numeric part of readSchedule, which
// dereferences the result unchecked; a new numeric column needs a case here. Text columns and the
// room size give nothing and are dealt with before that point.
std::optional<Range> rangeOf(Column c)
{
    switch (c) {
    case Column::A:
    case Column::B:
    case Column::H:
    case Column::H0:
    case Column::Hoz:
        return Range{0, 1000, false};
    case Column::Alfa:
        return Range{-89.999, 89.999, true};
    case Column::Flow:
        return Range{0, 1e6, false};
    case Column::Count:
        return Range{1, 10000, true};
    case Column::Toz:
    case Column::T0:
        return Range{-100, 200, true};
    default:
        return std::nullopt;
    }
}

QString quoted(const QString& s)
{
    return QStringLiteral("«") + s + QStringLiteral("»");
}

} // namespace

QString columnName(Column c)
{
    for (const ColumnInfo& i : infos())
        if (i.column == c)
            return QString::fromUtf8(i.name);
    return {};
}

const QStringList& headerNames(Column c)
{
    for (const ColumnInfo& i : infos())
        if (i.column == c)
            return i.headers;
    static const QStringList none;
    return none;
}

int Schedule::problemRows() const
{
    int n = 0;
    for (const ScheduleRow& r : rows)
        n += r.problems.isEmpty() ? 0 : 1;
    return n;
}

Schedule readSchedule(const QByteArray& bytes, const QStringList& roomTypes)
{
    Schedule s;
    QString text;
    if (!decode(bytes, &text, &s.encoding)) {
        s.error = "Файл не читается ни как UTF-8, ни как Windows-1251.";
        return s;
    }
    // The separator is the one the header line uses most.
    const QString firstLine = text.section('\n', 0, 0);
    const int semicolons = int(firstLine.count(';')), commas = int(firstLine.count(',')),
              tabs = int(firstLine.count('\t'));
    // On a tie the semicolon wins: «№;L, м3/ч» has one semicolon and one comma and is split at
    // «;». Tabs must outnumber commas, and the comma is also what a line without separators gets.
    s.separator = semicolons >= commas && semicolons >= tabs && semicolons > 0 ? QChar(';')
                  : tabs > commas                                              ? QChar('\t')
                                                                               : QChar(',');
    std::vector<Record> recs = records(text, s.separator);
    size_t first = 0;
    while (first < recs.size() && blank(recs[first]))
        ++first;
    if (first == recs.size()) {
        s.error = "В файле нет строки заголовка: файл пуст.";
        return s;
    }
    const Record& head = recs[first];
    s.header = head.fields;
    // Position of each column in the header, -1 when absent. When two header cells name the same
    // column the first one is read, though s.columns records both.
    std::array<int, kColumnCount> where;
    where.fill(-1);
    for (int i = 0; i < head.fields.size(); ++i) {
        const std::optional<Column> c = columnOf(head.fields[i]);
        s.columns.push_back(c);
        if (c && where[int(*c)] < 0)
            where[int(*c)] = i;
    }
    QStringList missing;
    for (Column c : {Column::Number, Column::Flow})
        if (where[int(c)] < 0)
            missing << quoted(columnName(c));
    if (!missing.isEmpty()) {
        s.error = QString("В заголовке (строка %1) нет столбца %2. Нужны столбцы номера помещения "
                          "и расхода L; названия столбцов — в описании импорта.")
                      .arg(head.line)
                      .arg(missing.join(" и "));
        return s;
    }

    // Kept parallel to roomTypes, so that an index found here picks the original spelling there.
    QStringList types;
    for (const QString& t : roomTypes)
        types << key(t);

    for (size_t i = first + 1; i < recs.size(); ++i) {
        const Record& rec = recs[i];
        if (blank(rec))
            continue;
        ScheduleRow row;
        row.line = rec.line;
        row.fields = rec.fields;
        auto problem = [&row](const QString& text) { row.problems << text; };
        // Catches a decimal comma in a comma-separated file: under «№,L» the row «101,1,5» has
        // three fields and is reported, instead of passing as a flow of 1.
        if (rec.fields.size() > head.fields.size())
            problem(QString("полей %1, а в заголовке %2")
                        .arg(rec.fields.size())
                        .arg(head.fields.size()));
        for (const ColumnInfo& info : infos()) {
            const int at = where[int(info.column)];
            if (at < 0)
                continue;
            const QString name = quoted(info.name);
            if (at >= rec.fields.size()) {
                problem(QString("нет значения в столбце %1").arg(name));
                continue;
            }
            const QString field = rec.fields[at].trimmed();
            // In the cases below `continue` goes on to the next column of the table; only the
            // numeric columns leave the switch and reach the number checks.
            switch (info.column) {
            case Column::Number:
                row.number = field;
                if (field.isEmpty())
                    problem("не указан номер помещения");
                continue;
            case Column::Name:
                row.name = field;
                continue;
            case Column::RoomType: {
                if (field.isEmpty())
                    continue;
                // The name is tried before the position, with case and extra blanks ignored.
                // Positions start at 1: «2» gives roomTypes[1].
                const int index = types.indexOf(key(field));
                bool ok = false;
                const int position = field.toInt(&ok);
                if (index >= 0)
                    row.roomType = roomTypes[index];
                else if (ok && position >= 1 && position <= roomTypes.size())
                    row.roomType = roomTypes[position - 1];
                else
                    problem(QString("в столбце %1: %2 — такого типа помещения нет (номер 1 … %3 "
                                    "или название из списка программы)")
                                .arg(name, quoted(field))
                                .arg(roomTypes.size()));
                continue;
            }
            case Column::RoomSize: {
                if (field.isEmpty())
                    continue;
                // The class holds the Latin and the Cyrillic x, the sign × and the asterisk, so «6
                // х 4 x 3,5» gives 6, 4 and 3.5. Sizes before a bad part are already stored when
                // the loop stops, so roomSize counts only together with hasRoomSize.
                const QStringList parts =
                    field.split(QRegularExpression(QStringLiteral("\\s*[xXхХ×*]\\s*")));
                bool good = parts.size() == 3;
                for (int k = 0; good && k < 3; ++k) {
                    const std::optional<double> v = number(parts[k]);
                    good = v && *v > 0 && *v <= 1000;
                    if (good)
                        row.roomSize[k] = *v;
                }
                if (good)
                    row.hasRoomSize = true;
                else
                    problem(QString("в столбце %1: %2 — нужны три размера больше нуля через «x», "
                                    "например 6x4x3")
                                .arg(name, quoted(field)));
                continue;
            }
            default:
                break;
            }
            // An empty cell of an optional column leaves the value unset without a complaint;
            // importRooms then keeps the base input, or one device for the count.
            if (field.isEmpty()) {
                if (info.column == Column::Flow)
                    problem(QString("не указан расход в столбце %1").arg(name));
                continue;
            }
            const std::optional<double> v = number(field);
            if (!v) {
                problem(QString("в столбце %1: %2 — не число").arg(name, quoted(field)));
                continue;
            }
            const Range r = *rangeOf(info.column);
            const bool inside = (r.lowIncluded ? *v >= r.low : *v > r.low) && *v <= r.high;
            if (!inside) {
                problem(QString("в столбце %1: %2 вне допустимых пределов (%3)")
                            .arg(name, quoted(field), shownRange(r)));
                continue;
            }
            // Comes after the range check, so importRooms can cast the value to int: it is whole
            // and from 1 to 10000.
            if (info.column == Column::Count && *v != std::floor(*v)) {
                problem(QString("в столбце %1: %2 — нужно целое число").arg(name, quoted(field)));
                continue;
            }
            row.values[int(info.column)] = *v;
        }
        // Heights against the room's.
        const auto& v = row.values;
        // Compares only values that this row gave and that passed their checks, so a bad h causes
        // no second message. The limits differ: with h = 3, h0 = 3 is allowed but hоз = 3 is a
        // problem.
        const auto h = v[int(Column::H)];
        if (h && v[int(Column::H0)] && *v[int(Column::H0)] > *h)
            problem(QString("h0 = %1 м выше помещения (h = %2 м)")
                        .arg(numbers::show(*v[int(Column::H0)], 3), numbers::show(*h, 3)));
        if (h && v[int(Column::Hoz)] && *v[int(Column::Hoz)] >= *h)
            problem(QString("hоз = %1 м не ниже высоты помещения (h = %2 м)")
                        .arg(numbers::show(*v[int(Column::Hoz)], 3), numbers::show(*h, 3)));
        // Rows with problems are kept too, since problemRows() and the refusal message in
        // importRooms need them.
        s.rows.push_back(row);
    }
    if (s.rows.empty())
        s.error = "В файле нет ни одной строки помещения под заголовком.";
    return s;
}

std::vector<ImportedRoom> importRooms(const Schedule& s, FlowMeaning flow, const Inputs& base,
                                      bool skipProblems, QString* error)
{
    // `error` is written only on a refusal and must not be null then; otherwise it keeps what the
    // caller put there. With skipProblems and a problem in every row the result is empty and no
    // error is set.
    std::vector<ImportedRoom> out;
    if (!s.error.isEmpty()) {
        *error = s.error;
        return out;
    }
    const int bad = s.problemRows();
    if (bad > 0 && !skipProblems) {
        for (const ScheduleRow& r : s.rows)
            if (!r.problems.isEmpty()) {
                *error = QString("Строк с ошибками: %1. Первая — строка %2: %3. Исправьте файл или "
                                 "пропустите эти строки.")
                             .arg(bad)
                             .arg(r.line)
                             .arg(r.problems.first());
                break;
            }
        return out;
    }
    using airdist::Input;
    for (const ScheduleRow& r : s.rows) {
        if (!r.problems.isEmpty())
            continue;
        ImportedRoom room;
        room.line = r.line;
        room.number = r.number;
        room.name = r.name;
        const auto& v = r.values;
        if (v[int(Column::Count)])
            room.count = int(*v[int(Column::Count)]);
        Inputs in = base;
        // Writes a value as form text; a column the row left out keeps the text of `base`.
        auto put = [&](Column c, Input i) {
            if (v[int(c)])
                in.schemeInputs[size_t(i)] = numbers::show(*v[int(c)], 3);
        };
        put(Column::A, Input::A);
        put(Column::B, Input::B);
        put(Column::H, Input::H);
        put(Column::H0, Input::H0);
        put(Column::Hoz, Input::Hoz);
        put(Column::Alfa, Input::Alfa);
        // The pair of temperatures also decides the jet further down: both given clear the
        // isothermal flag, neither sets it, and one alone leaves the choice of `base`.
        put(Column::Toz, Input::Toz);
        put(Column::T0, Input::T0);
        // The flow is present here, since readSchedule reports a row without a good one as a
        // problem. room.count is already set and at least 1, so a total can be divided: 1200 for 4
        // devices gives 300 each.
        double l = *v[int(Column::Flow)];
        if (flow == FlowMeaning::Total)
            l /= room.count;
        in.schemeInputs[size_t(Input::L0)] = numbers::show(l, 2);
        in.lossOnlyFlow = in.schemeInputs[size_t(Input::L0)];
        // Without both temperatures the jet is isothermal.
        if (!v[int(Column::Toz)] && !v[int(Column::T0)])
            in.isothermal = true;
        else if (v[int(Column::Toz)] && v[int(Column::T0)])
            in.isothermal = false;
        in.deviceCount = QString::number(room.count);
        if (r.hasRoomSize) {
            in.roomA = numbers::show(r.roomSize[0], 3);
            in.roomB = numbers::show(r.roomSize[1], 3);
            in.roomH = numbers::show(r.roomSize[2], 3);
        }
        if (!r.roomType.isEmpty())
            in.roomType = r.roomType;
        out.push_back(room);
        out.back().inputs = in;
    }
    return out;
}

} // namespace vindral::outputs

#include "project/session.h"

#include <QDateTime>

namespace vindral::outputs {

// Records the current locale because importRooms wrote the numbers in its notation, and
// Workbench::load converts from the recorded one. Both steps must therefore run under the same
// default locale.
project::Room toRoom(const ImportedRoom& r, const QDateTime& time)
{
    project::Room room;
    room.number = r.number;
    room.name = r.name;
    room.count = r.count;
    room.inputs = r.inputs;
    room.locale = QLocale().name();
    room.time = time;
    return room;
}

// Appends to a copy of the session's list and hands the whole list back in a single replaceRooms
// call, which keeps the import one undo step. Room numbers are not compared with those present, so
// importing a file twice gives its rooms twice.
void importIntoSession(project::Session& session, const std::vector<ImportedRoom>& rooms)
{
    std::vector<project::Room> all = session.project().rooms;
    const QDateTime now = QDateTime::currentDateTime();
    for (const ImportedRoom& r : rooms)
        all.push_back(toRoom(r, now));
    session.replaceRooms(QStringLiteral("импорт помещений"), std::move(all));
}

} // namespace vindral::outputs
