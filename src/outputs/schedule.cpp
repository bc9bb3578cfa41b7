/*
 * Turns the bytes of a CSV room schedule into checked rows, and the rows into rooms of a project.
 * readSchedule decodes the bytes, finds the separator, splits records, maps header cells to
 * columns and units, and then checks each row, gathering problem texts in the row instead of
 * stopping at the first. importRooms refuses a schedule with a file error or an unreadable column,
 * and importedRoom lays a row over a base set of inputs, listing what it derived and what it kept
 * from the base. groupInputs and toRoom then make one device group per flow, and importIntoSession
 * appends the rooms to the session. Names are compared through key(), so letter case and extra
 * blanks do not matter.
 */
#include "outputs/schedule.h"

#include "engine/number.h"

#include "acoustics/distances.h"
#include "form/numbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace vindral::outputs {

namespace {

// How a column's numbers are read: the kind of unit its header may name.
enum class Quantity { None, Length, Flow, Area, Temperature, Angle, Count };

// The headers must be written as key() returns them, in lower case with single blanks, because
// find compares them exactly. The name is what messages to the user show, and the quantity decides
// which units the header may carry.
struct ColumnInfo {
    Column column;
    const char* name;
    Quantity quantity;
    QStringList headers;
};

const std::vector<ColumnInfo>& infos()
{
    // The entries must stand in the order of Column's values, since infoOf indexes the table by
    // value. The order matters to readSchedule too: it reads a row's cells in this order, so the
    // room type comes before the noise norm, and the check that the two agree relies on that.
    static const std::vector<ColumnInfo> all = {
        {Column::Number,
         "номер",
         Quantity::None,
         {"номер", "№", "№ помещения", "номер помещения", "помещение", "no", "number", "room",
          "room number", "room no"}},
        {Column::Name,
         "наименование",
         Quantity::None,
         {"наименование", "название", "наименование помещения", "назначение", "name", "room name"}},
        {Column::A,
         "a",
         Quantity::Length,
         {"a", "а", "длина модуля", "длина модуля помещения", "module length"}},
        {Column::B,
         "b",
         Quantity::Length,
         {"b", "ширина модуля", "ширина модуля помещения", "module width"}},
        {Column::H,
         "h",
         Quantity::Length,
         {"h", "высота", "высота помещения", "height", "room height"}},
        {Column::H0,
         "h0",
         Quantity::Length,
         {"h0", "hо", "высота установки", "высота установки вр", "mounting height"}},
        {Column::Hoz,
         "hоз",
         Quantity::Length,
         {"hоз", "hoz", "hрз", "высота обслуживаемой зоны", "высота рабочей зоны",
          "occupied zone height", "zone height"}},
        {Column::Alfa,
         "альфа",
         Quantity::Angle,
         {"альфа", "α", "угол", "угол наклона", "alfa", "alpha", "angle"}},
        {Column::Flow,
         "L",
         Quantity::Flow,
         {"l", "l0", "расход", "расход воздуха", "flow", "air flow", "airflow"}},
        {Column::Count,
         "количество",
         Quantity::Count,
         {"количество", "кол-во", "количество вр", "кол-во вр", "n", "count", "devices",
          "number of devices"}},
        {Column::Toz,
         "tоз",
         Quantity::Temperature,
         {"tоз", "toz", "tрз", "температура обслуживаемой зоны", "температура воздуха в помещении",
          "zone temperature", "room temperature"}},
        {Column::T0,
         "t0",
         Quantity::Temperature,
         {"t0", "tо", "температура притока", "температура приточного воздуха",
          "supply temperature"}},
        {Column::Length,
         "длина",
         Quantity::Length,
         {"длина", "длина помещения", "length", "room length"}},
        {Column::Width,
         "ширина",
         Quantity::Length,
         {"ширина", "ширина помещения", "width", "room width"}},
        {Column::Area,
         "площадь",
         Quantity::Area,
         {"площадь", "площадь помещения", "площадь пола", "area", "floor area", "room area"}},
        {Column::RoomSize,
         "размеры помещения",
         Quantity::Length,
         {"размеры помещения", "размеры", "room size", "room dimensions"}},
        {Column::RoomType, "тип помещения", Quantity::None, {"тип помещения", "room type"}},
        {Column::Storey, "этаж", Quantity::None, {"этаж", "уровень", "storey", "level"}},
        {Column::Supply,
         "приток",
         Quantity::Flow,
         {"приток", "l приток", "l притока", "l пр", "lпр", "расход притока",
          "расход приточного воздуха", "приточный воздух", "приточный расход", "supply",
          "supply air", "supply flow", "supply airflow", "supply air flow"}},
        {Column::Extract,
         "вытяжка",
         Quantity::Flow,
         {"вытяжка",
          "l вытяжка",
          "l вытяжки",
          "l выт",
          "lвыт",
          "l в",
          "lв",
          "расход вытяжки",
          "расход вытяжного воздуха",
          "расход удаляемого воздуха",
          "вытяжной воздух",
          "удаляемый воздух",
          "вытяжной расход",
          "extract",
          "extract air",
          "extract flow",
          "extract airflow",
          "extract air flow",
          "exhaust",
          "exhaust air",
          "exhaust flow",
          "exhaust airflow",
          "exhaust air flow"}},
        {Column::NoiseNorm,
         "норма шума",
         Quantity::None,
         {"норма шума", "норма", "категория помещения", "допустимый шум", "noise norm",
          "noise limit", "noise limits"}},
    };
    return all;
}

const ColumnInfo& infoOf(Column c)
{
    // Holds only while the table has an entry for each Column at its own position; a column added
    // to the enum needs its entry at the same place here.
    return infos()[size_t(c)];
}

// What each column is used for, in the preview.
QString useOf(Column c)
{
    switch (c) {
    case Column::Number:
        return "номер";
    case Column::Name:
        return "название";
    case Column::A:
        return "модуль a";
    case Column::B:
        return "модуль b";
    case Column::H:
        return "h, высота помещения";
    case Column::H0:
        return "h0";
    case Column::Hoz:
        return "hоз";
    case Column::Alfa:
        return "α";
    case Column::Flow:
        // readSchedule replaces the first character of this text with "L притока" when the file
        // has an extract column as well, so the text has to begin with the single letter L.
        return "L";
    case Column::Count:
        return "количество ВР";
    case Column::Toz:
        return "tоз";
    case Column::T0:
        return "t0";
    case Column::Length:
        return "длина помещения, a";
    case Column::Width:
        return "ширина помещения, b";
    case Column::Area:
        return "площадь (план, где нет длины и ширины)";
    case Column::RoomSize:
        return "размеры помещения, h";
    case Column::RoomType:
        return "тип помещения";
    case Column::Storey:
        return "этаж (хранится с помещением)";
    case Column::Supply:
        return "L притока";
    case Column::Extract:
        return "L вытяжки";
    case Column::NoiseNorm:
        return "норма шума (строка файла норм)";
    }
    return {};
}

QString key(const QString& text)
{
    // Trims the ends, makes each inner run of blanks one space and lowers the case: "  № Помещения
    // " becomes "№ помещения". Latin and Cyrillic letters that look alike stay different, which is
    // why the header lists hold both forms of "a".
    return text.simplified().toLower();
}

std::optional<Column> find(const QString& k)
{
    // Expects text that has been through key() already; a raw header cell with a capital letter
    // would not be found.
    for (const ColumnInfo& i : infos())
        if (i.headers.contains(k))
            return i.column;
    return std::nullopt;
}

// A unit as `value × mul / div` in the program's unit: two exact steps, so
// that 3200 mm is 3.2 m and 100 l/s is 360 m³/h to the last digit.
struct Unit {
    double mul = 1, div = 1;
    QString to; // the program's unit, for the preview
};

std::optional<Unit> unitOf(Quantity q, const QString& written)
{
    // Brings the spellings of one unit to a single form before comparing: "куб.м/час" and "м³ / ч"
    // both become "м3/ч". Blanks go first, so that the replacements below see the letters side by
    // side.
    QString u = key(written);
    u.remove(' ');
    u.replace(QChar(0x00B3), '3').replace(QChar(0x00B2), '2').replace('^', "");
    u.replace("куб.м", "м3").replace("кв.м", "м2").replace("час", "ч").replace("сек", "с");
    u.replace("мин.", "мин");
    // Closing points go last, so "шт." is compared as "шт". The points inside "куб.м" and "кв.м"
    // have been dealt with by then.
    while (u.endsWith('.'))
        u.chop(1);
    // Latin look-alikes of the Cyrillic letters engineers type.
    const auto any = [&u](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (u == QString::fromUtf8(n))
                return true;
        return false;
    };
    // An unknown unit gives nullopt rather than a guess. readSchedule makes it a problem of the
    // column, and importRooms then refuses the whole file, since a wrong factor would spoil each
    // value below the header.
    switch (q) {
    case Quantity::None:
        return Unit{};
    case Quantity::Length:
        if (any({"м", "m"}))
            return Unit{1, 1, "м"};
        if (any({"мм", "mm"}))
            return Unit{1, 1000, "м"};
        if (any({"см", "cm"}))
            return Unit{1, 100, "м"};
        return std::nullopt;
    case Quantity::Flow:
        if (any({"м3/ч", "m3/h", "m3/hr", "м3/h", "cmh"}))
            return Unit{1, 1, "м³/ч"};
        if (any({"м3/с", "m3/s", "м3/s"}))
            return Unit{3600, 1, "м³/ч"};
        if (any({"л/с", "l/s", "л/s", "lps"}))
            return Unit{3600, 1000, "м³/ч"};
        if (any({"м3/мин", "m3/min", "м3/min"}))
            return Unit{60, 1, "м³/ч"};
        return std::nullopt;
    case Quantity::Area:
        if (any({"м2", "m2"}))
            return Unit{1, 1, "м²"};
        return std::nullopt;
    case Quantity::Temperature:
        if (any({"°c", "°с", "c", "с", "град", "градс", "градc", "°", "oc", "ос"}))
            return Unit{1, 1, "°C"};
        return std::nullopt;
    case Quantity::Angle:
        if (any({"°", "град", "градус", "градусы", "градусов", "deg"}))
            return Unit{1, 1, "°"};
        return std::nullopt;
    case Quantity::Count:
        if (any({"шт", "pcs", "ед"}))
            return Unit{1, 1, "шт."};
        return std::nullopt;
    }
    return std::nullopt;
}

// The column a header cell names, and the unit written after its name:
// "L, м3/ч", "h (мм)", "h0 [м]".
std::optional<Column> columnOf(const QString& headerCell, QString* unit)
{
    const QString k = key(headerCell);
    unit->clear();
    // The whole cell is tried first; only when it is no known name is it cut at the first comma or
    // opening bracket.
    if (auto c = find(k))
        return c;
    const qsizetype cut = k.indexOf(QRegularExpression(QStringLiteral("[,(\\[]")));
    // A cut at 0 means the cell begins with a comma or a bracket and so has no name before the
    // unit; -1 means there is no unit to cut off.
    if (cut <= 0)
        return std::nullopt;
    const auto c = find(k.left(cut).trimmed());
    if (c) {
        // For "h0 [м]" the cut is at 3: the name is "h0", the rest "м]", and the text before the
        // closing bracket is "м". When the bracket is not closed, indexOf gives -1 and left(-1)
        // keeps the whole rest. After a comma the rest is taken as it is.
        QString u = k.mid(cut + 1).trimmed();
        if (k[cut] != ',')
            u = u.left(u.indexOf(QRegularExpression(QStringLiteral("[)\\]]")))).trimmed();
        *unit = u;
    }
    return c;
}

// The text of the file, and the lines of it that hold bytes of no character
// with the first such byte. A UTF-16 file must start with its mark; else the
// file is UTF-8 when its multi-byte sequences are (more valid ones than
// stray bytes), and Windows-1251 otherwise.
struct Decoded {
    // A non-empty error makes readSchedule stop before it looks at the text, so the text may be
    // partial then. The encoding is filled as soon as it is known, also when the reading fails.
    QString text, encoding, error;
    std::map<int, QString> badLines; // line (1-based) → what is wrong there
};

// Length of the valid UTF-8 sequence at `i` (1 for ASCII), 0 when the byte
// starts none.
int sequenceAt(const QByteArray& b, qsizetype i)
{
    // Goes through uchar because char may be signed; the comparisons with 0x80 and above would
    // fail on negative values.
    const auto at = [&](qsizetype k) { return uchar(b[k]); };
    const uchar c = at(i);
    if (c < 0x80)
        return 1;
    int n = 0;
    uint min = 0;
    // 0xC0 and 0xC1 are left out because they could begin only overlong forms, and bytes above
    // 0xF4 because they would lead past U+10FFFF. A continuation byte met here also ends in the
    // last branch and returns 0.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, min = 0x10000;
    else
        return 0;
    // Must come before the loop that reads the following bytes: a sequence cut off by the end of
    // the data counts as no character.
    if (i + n > b.size())
        return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For "№" (E2 84 96) this gives 2, the next byte makes it 0x84, and the last one
    // 0x2116.
    uint cp = c & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    // Continuation bytes alone do not make a sequence valid. E0 80 80 yields 0, which is below the
    // 0x800 that three bytes must reach, and codes from D800 to DFFF are halves of UTF-16 pairs,
    // not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The checks depend on their order. The UTF-16 marks are looked for before the zero bytes, since
// plain Latin text in UTF-16 is full of zeros; the UTF-8 mark is cut off before the scan, so that
// it neither counts as a character nor sticks to the first header cell.
Decoded decode(const QByteArray& bytes)
{
    Decoded d;
    const auto utf16 = [&](QStringDecoder::Encoding e, const char* name) {
        QStringDecoder decoder(e, QStringDecoder::Flag::Stateless);
        d.text = decoder.decode(bytes.mid(2));
        d.encoding = QString::fromLatin1(name);
        // An odd number of bytes leaves half a code unit at the end, so the file is damaged
        // whatever the decoder made of it.
        bool paired = bytes.size() % 2 == 0;
        // A high surrogate followed by a low one is stepped over as one character. A surrogate on
        // its own, or the replacement character that decoders put for broken input, marks the text
        // as damaged; a file that really contains U+FFFD is refused for the same reason.
        for (qsizetype i = 0; paired && i < d.text.size(); ++i) {
            const QChar c = d.text[i];
            if (c.isHighSurrogate() && i + 1 < d.text.size() && d.text[i + 1].isLowSurrogate())
                ++i;
            else if (c.isSurrogate() || c == QChar::ReplacementCharacter)
                paired = false;
        }
        if (decoder.hasError() || !paired)
            d.error = QString("Файл в кодировке %1 (по метке порядка байтов в начале) поврежден: в "
                              "нем есть последовательности, которые не являются символами %1.")
                          .arg(d.encoding);
        return d;
    };
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QStringDecoder::Utf16LE, "UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QStringDecoder::Utf16BE, "UTF-16BE");
    QByteArray data = bytes;
    const bool marked = data.startsWith("\xEF\xBB\xBF");
    if (marked)
        data.remove(0, 3);
    if (data.contains('\0')) {
        d.error = "В файле есть нулевые байты: это не текстовый файл CSV (если это текст в UTF-16, "
                  "сохраните его с меткой порядка байтов или в UTF-8).";
        return d;
    }
    int valid = 0, invalid = 0, line = 1;
    // After a bad byte the scan moves on by a single byte, so it falls into step again at the next
    // valid sequence instead of losing good characters behind the bad one.
    for (qsizetype i = 0; i < data.size();) {
        const int n = sequenceAt(data, i);
        if (n == 0) {
            ++invalid;
            if (!d.badLines.count(line))
                d.badLines[line] =
                    QString("байт 0x%1 не является частью символа UTF-8")
                        .arg(QString("%1").arg(uchar(data[i]), 2, 16, QChar('0')).toUpper());
            ++i;
            continue;
        }
        if (n > 1)
            ++valid;
        if (data[i] == '\n')
            ++line;
        i += n;
    }
    // Cyrillic text in Windows-1251 rarely forms UTF-8 sequences: "Офис" is CE F4 E8 F1, four
    // invalid bytes and no valid sequence, while the same word in UTF-8 gives four valid ones. A
    // UTF-8 file with a few stray bytes therefore stays UTF-8 and keeps its list of bad lines.
    if (marked || invalid == 0 || valid > invalid) {
        // Line by line, so that a stray byte never takes a line break with it.
        QStringList lines;
        for (const QByteArray& l : data.split('\n')) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            lines << utf8.decode(l);
        }
        d.text = lines.join('\n');
        d.encoding = QStringLiteral("UTF-8");
        return d;
    }
    // The list was made by reading the bytes as UTF-8. Left in place, it would make readSchedule
    // report good Windows-1251 lines as damaged.
    d.badLines.clear();
    QStringDecoder cp1251("windows-1251");
    if (!cp1251.isValid()) {
        d.error = "Файл не в UTF-8, а кодировка Windows-1251 в этой системе недоступна.";
        return d;
    }
    d.text = cp1251.decode(data);
    d.encoding = QStringLiteral("Windows-1251");
    if (cp1251.hasError())
        d.error = "Файл не читается ни как UTF-8, ни как Windows-1251.";
    return d;
}

// The two line numbers, counted from 1, differ when a quoted field runs over several lines.
// readSchedule needs both to tell whether a bad line lies inside the record.
struct Record {
    int line = 0, lastLine = 0;
    QStringList fields;
};

// Fields in double quotes may hold the separator, quotes ("" is one) and
// line breaks.
std::vector<Record> records(const QString& text, QChar sep)
{
    // Goes through the text once with two flags: `quoted` while inside double quotes, `any` once
    // the present record has begun. An empty line gives a record of one empty field, which
    // readSchedule passes over with blank(); it is kept here so that the line count stays right.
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
    // Clears `any`, so that the next character sets the first line of the next record. A caller
    // that moves to a new line must raise `line` after this call, not before, or the record would
    // claim the line behind it.
    auto endRecord = [&] {
        endField();
        r.lastLine = line;
        out.push_back(r);
        r = Record{};
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote stands for one quote and the field goes on; a single one closes the
            // quoted part. So "зал ""А""" in the file is read as зал "А".
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Breaks inside quotes belong to the field but still count as lines; without this
                // the line numbers in messages would fall behind after the first such field.
                if (c == '\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (!any) {
            r.line = line;
            any = true;
        }
        // A quote opens a quoted part only when nothing but blanks stands before it in the field,
        // and those blanks are dropped. In 6" the quote is an ordinary character.
        if (c == '"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == sep) {
            endField();
        } else if (c == '\r' || c == '\n') {
            // "\r\n" is taken as one break; otherwise each such line would be followed by an empty
            // record and counted twice.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRecord();
            ++line;
        } else {
            field += c;
        }
    }
    // Takes in a last line without a line break. When the text ends with a break, `any` is false
    // and no empty record is added; when it ends with a separator, the last empty field is kept.
    if (any || !field.isEmpty())
        endRecord();
    return out;
}

bool blank(const Record& r)
{
    // A line of separators only, such as ";;;", counts as blank, as spreadsheets write for empty
    // rows.
    for (const QString& f : r.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// The separator the header line uses most, counted outside quotes. The
// header is the first line with anything but blanks and separators on it.
QChar separatorOf(const QString& text)
{
    for (const QString& line : text.split('\n')) {
        int semicolons = 0, commas = 0, tabs = 0;
        bool quoted = false, content = false;
        for (QChar c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (quoted)
                content = true;
            else if (c == ';')
                ++semicolons;
            else if (c == ',')
                ++commas;
            else if (c == '\t')
                ++tabs;
            else if (!c.isSpace())
                content = true;
        }
        // Lines without content are passed over because readSchedule passes over them too when it
        // looks for the header; both must settle on the same line.
        if (!content)
            continue;
        // A tie goes to the semicolon: the header "L, м3/ч;h" has one comma and one semicolon and
        // is split at the semicolon. Between tabs and commas a tie goes to the comma, and a header
        // with none of the three is read as comma-separated, which makes it a single column.
        return semicolons >= commas && semicolons >= tabs && semicolons > 0 ? QChar(';')
               : tabs > commas                                              ? QChar('\t')
                                                                            : QChar(',');
    }
    return QChar(',');
}

QString withoutBlanks(const QString& text)
{
    QString t;
    for (QChar c : text)
        if (!c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F))
            t += c;
    return t;
}

// Where the locale groups thousands with "," or ".", "1,000" may be a
// thousand or one: what the user should write instead, or "" when the text
// means one number only. Integer parts that start with 0 are never grouped.
QString ambiguity(const QString& text)
{
    // The group separator is that of the program's default locale. Where it is a blank or an
    // apostrophe, a comma or a point cannot mean thousands, and the check does not apply.
    const QString group = QLocale().groupSeparator();
    if (group != QLatin1String(",") && group != QLatin1String("."))
        return {};
    const QString t = withoutBlanks(text);
    // Matches one to three digits without a leading zero, then groups of a separator and exactly
    // three digits. "1,200" matches, while "0,125", "1,25" and "1200,5" do not.
    static const QRegularExpression grouped(
        QStringLiteral("^([-+−]?)([1-9]\\d{0,2})((?:[.,]\\d{3})+)$"));
    const QRegularExpressionMatch m = grouped.match(t);
    // Each group takes four characters, so the test holds only when the separators are all the
    // locale's own. In "1,234.567" there is one comma for eight characters: the text is left to
    // number(), which refuses a mix of the two signs.
    if (!m.hasMatch() || !m.captured(3).startsWith(group) ||
        m.captured(3).count(group[0]) * 4 != m.captured(3).size())
        return {};
    QString digits = m.captured(3);
    digits.remove(group[0]);
    const QString whole = m.captured(1) + m.captured(2) + digits;
    // Two groups or more, as in "1,234,567", cannot be a decimal fraction, but number() could not
    // read them either, so the text asks for the plain 1234567.
    if (m.captured(3).size() > 4)
        return QString("разделители разрядов не читаются: напишите %1").arg(whole);
    // With "," as the group separator, "1,200" leads to a message offering 1200 or 1.200, the
    // second with the decimal sign that cannot be mistaken there.
    const QString point = group == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    return QString("неоднозначно: «%1» может отделять и тысячи, и дробную часть; напишите %2 "
                   "без разделителя или %3%4%5 с десятичным знаком «%4»")
        .arg(group, whole, m.captured(1) + m.captured(2), point, digits);
}

// A number with a decimal comma or point; blanks inside (thousands) ignored.
std::optional<double> number(const QString& text)
{
    QString t = withoutBlanks(text);
    if (t.isEmpty())
        return std::nullopt;
    // With both signs present it is not known which one is the decimal sign, so nothing is read.
    // This has to be checked before the commas turn into points below.
    if (t.contains(',') && t.contains('.'))
        return std::nullopt;
    t.replace(',', '.');
    // The typographic minus, U+2212, becomes the ASCII one for the parser.
    t.replace(QChar(0x2212), '-');
    bool ok = false;
    // The C locale makes the result independent of the user's settings. Two decimal signs, as in
    // "1,2,3", fail here, and infinities or NaN are turned away by the next test.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double converted(double v, const Unit& u)
{
    return v * u.mul / u.div;
}

// Limits in the program's unit, compared after the conversion. The upper one is always included;
// only the lower one can be left out, as for sizes that must be greater than zero.
struct Range {
    double low, high;
    bool lowIncluded;
};

QString shownRange(const Range& r)
{
    return QString("%1 %2 … %3")
        .arg(r.lowIncluded ? "от" : "больше", numbers::show(r.low, 3), numbers::show(r.high, 3));
}

std::optional<Range> rangeOf(Column c)
{
    // readSchedule uses the result without testing it, so each column whose cell it reads as a
    // single number needs a range here. The limits also catch a missing unit: 3200 under a plain
    // "h" is taken as metres and refused, while under "h, мм" it is 3.2 and passes.
    switch (c) {
    case Column::A:
    case Column::B:
    case Column::H:
    case Column::H0:
    case Column::Hoz:
    case Column::Length:
    case Column::Width:
        return Range{0, 1000, false};
    case Column::Area:
        return Range{0, 1e6, false};
    case Column::Alfa:
        return Range{-89.999, 89.999, true};
    case Column::Flow:
    case Column::Supply:
    case Column::Extract:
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

// A closing row of sums: its number or name starts with a totals word.
bool totalsWord(const QString& field)
{
    // After the word there must be the end of the text, a blank or a punctuation mark: "Итого:"
    // and "Total 1" close a table, but a room called "Итоговый зал" stays a room.
    static const QRegularExpression words(
        QStringLiteral("^(итого|итог|всего|сумма|total|totals|subtotal|grand total|sum)"
                       "($|[\\s:.,;()-])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return words.match(field.trimmed()).hasMatch();
}

bool same(double a, double b)
{
    // The tolerance is relative, so that one size written in different units, such as 3200 mm and
    // 3.2 m, is not reported as a contradiction because of the last binary digit. Two zeros are
    // equal.
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

bool isFlow(Column c)
{
    return c == Column::Flow || c == Column::Supply || c == Column::Extract;
}

// "-", "–", "—": a flow the room does not have, as tables write it.
bool dash(const QString& field)
{
    // Expects a trimmed field. readSchedule accepts a dash only when the file has both a supply
    // and an extract column; with a single flow column it is reported as not a number.
    return field == "-" || field == QChar(0x2013) || field == QChar(0x2014);
}

// The norm row a cell names: the same text, else the one row that begins
// with it; `several` when more than one does.
struct NormMatch {
    QString row;
    QStringList several;
};

NormMatch matchNorm(const QString& cell, const QStringList& rows)
{
    NormMatch m;
    const QString k = key(cell);
    // An empty key begins each row's text, so without this test an empty cell would match the
    // whole list.
    if (k.isEmpty())
        return m;
    // The exact match goes first: with the rows "Офис" and "Офисные залы" the cell "офис" names
    // the first, although both begin with it.
    for (const QString& r : rows)
        if (key(r) == k) {
            m.row = r;
            return m;
        }
    for (const QString& r : rows)
        if (key(r).startsWith(k))
            m.several << r;
    // Taking the only candidate out leaves `several` empty, so callers can rely on it: a filled
    // `row` is a match, a filled `several` is an ambiguous cell, and both empty mean that no row
    // fits.
    if (m.several.size() == 1)
        m.row = m.several.takeFirst();
    return m;
}

QString quotedList(const QStringList& texts)
{
    QStringList q;
    for (const QString& t : texts)
        q << quoted(t);
    return q.join(", ");
}

} // namespace

QStringList noiseRowsOf(const norms::NormData& d)
{
    QStringList rows;
    for (const norms::NoiseRow& r : d.noise)
        rows << r.rooms;
    return rows;
}

QString roleName(FlowRole role)
{
    return role == FlowRole::Supply ? QStringLiteral("приток") : QStringLiteral("вытяжка");
}

QString columnName(Column c)
{
    return QString::fromUtf8(infoOf(c).name);
}

const QStringList& headerNames(Column c)
{
    return infoOf(c).headers;
}

int Schedule::problemRows() const
{
    int n = 0;
    for (const ScheduleRow& r : rows)
        n += r.problems.isEmpty() ? 0 : 1;
    return n;
}

QString Schedule::rowName(int line) const
{
    // A schedule with an origin did not come from numbered file lines, so its rows are named by
    // "#" and the number instead of as lines.
    return (origin.isEmpty() ? QString("строка %1") : QString("помещение #%1")).arg(line);
}

int Schedule::skippedRows() const
{
    int n = 0;
    for (const ScheduleRow& r : rows)
        n += r.skipped.isEmpty() ? 0 : 1;
    return n;
}

QStringList Schedule::columnProblems() const
{
    QStringList out;
    // uses and header have one entry per header cell in file order, so one index serves both; the
    // number shown to the user counts from 1.
    for (size_t i = 0; i < uses.size(); ++i)
        if (!uses[i].problem.isEmpty())
            out << QString("столбец %1 %2: %3")
                       .arg(i + 1)
                       .arg(quoted(header.value(qsizetype(i))), uses[i].problem);
    return out;
}

// Three kinds of trouble are kept apart. What makes the file unusable goes to `error`, mostly with
// an early return; what concerns one row goes to its problems, and the row still enters `rows`;
// repeated room numbers become warnings, which do not hold up the import. An unknown unit is noted
// in `uses`.
Schedule readSchedule(const QByteArray& bytes, const QStringList& roomTypes,
                      const QStringList& noiseRows)
{
    Schedule s;
    const Decoded decoded = decode(bytes);
    s.encoding = decoded.encoding;
    if (!decoded.error.isEmpty()) {
        s.error = decoded.error;
        return s;
    }
    const QString& text = decoded.text;
    s.separator = separatorOf(text);
    std::vector<Record> recs = records(text, s.separator);
    size_t first = 0;
    // Empty lines above the header are allowed. The records keep their own line numbers, so
    // messages still point at the right line of the file.
    while (first < recs.size() && blank(recs[first]))
        ++first;
    if (first == recs.size()) {
        s.error = "В файле нет строки заголовка: файл пуст.";
        return s;
    }
    const Record& head = recs[first];
    // A bad byte on a line of a row is that row's problem; on the header
    // the columns themselves are in doubt.
    auto badIn = [&decoded](const Record& r) -> std::optional<std::pair<int, QString>> {
        const auto it = decoded.badLines.lower_bound(r.line);
        if (it != decoded.badLines.end() && it->first <= r.lastLine)
            return *it;
        return std::nullopt;
    };
    if (const auto bad = badIn(head)) {
        s.error = QString("Строка заголовка (строка %1): %2. Сохраните файл в UTF-8 или "
                          "Windows-1251.")
                      .arg(bad->first)
                      .arg(bad->second);
        return s;
    }
    s.header = head.fields;
    // For each Column, the index of the field it is read from, or -1 when the file lacks it or its
    // column is ignored. It is the only link between columns and cells in the row loop below.
    std::array<int, kColumnCount> where;
    where.fill(-1);
    std::array<Unit, kColumnCount> units{};
    for (int i = 0; i < head.fields.size(); ++i) {
        ColumnUse use;
        const std::optional<Column> c = columnOf(head.fields[i], &use.unit);
        use.column = c;
        // An unrecognised header cell is entered as well, without a column, so that the indexes of
        // columns, uses and header stay equal.
        s.columns.push_back(c);
        if (c) {
            // L and the supply are one meaning: a schedule that has both reads the first.
            int twin = where[int(*c)];
            if (twin < 0 && *c == Column::Flow)
                twin = where[int(Column::Supply)];
            if (twin < 0 && *c == Column::Supply)
                twin = where[int(Column::Flow)];
            // An ignored column leaves `where` as it was, so its cells are not read and cannot
            // cause problems in the rows.
            if (twin >= 0) {
                // Only the first of two columns of one meaning is read.
                use.ignored = QString("повторяет столбец %1").arg(twin + 1);
            } else if (*c == Column::NoiseNorm && noiseRows.isEmpty()) {
                use.ignored = "файл норм не прочитан: строки норм шума не с чем сравнить";
            } else {
                where[int(*c)] = i;
                use.use = useOf(*c);
                const Quantity q = infoOf(*c).quantity;
                // Without a unit the values are taken in the program's own unit. For a column of
                // text, whatever follows the comma or bracket has no meaning and is dropped.
                if (use.unit.isEmpty() || q == Quantity::None) {
                    use.unit.clear();
                } else if (const auto u = unitOf(q, use.unit)) {
                    // With "L, л/с" the unit is 3600 / 1000, so a cell of 100 becomes 360, and the
                    // preview shows the conversion. The entry stays 1 / 1 for columns that need
                    // none.
                    units[int(*c)] = *u;
                    if (u->mul != 1 || u->div != 1)
                        use.use += QString(", %1 → %2").arg(use.unit, u->to);
                } else {
                    // The column keeps its place in `where`, so the file does not seem to lack it,
                    // but the row loop passes its cells over: one message for the column instead
                    // of one for each row.
                    use.problem = QString("единица %1 неизвестна").arg(quoted(use.unit));
                }
            }
        }
        s.uses.push_back(use);
    }
    // At most one of the two is set, because the twin test above lets L and the supply stand in
    // for each other.
    const int supplyAt =
        where[int(Column::Flow)] >= 0 ? where[int(Column::Flow)] : where[int(Column::Supply)];
    const int extractAt = where[int(Column::Extract)];
    QStringList missing;
    if (where[int(Column::Number)] < 0)
        missing << quoted(columnName(Column::Number));
    if (supplyAt < 0 && extractAt < 0)
        missing << quoted(columnName(Column::Flow)) + " (или «приток», «вытяжка»)";
    if (!missing.isEmpty()) {
        s.error = QString("В заголовке (строка %1) нет столбца %2. Нужны столбцы номера помещения "
                          "и расхода: L или приток и (или) вытяжка; названия столбцов — в "
                          "описании импорта.")
                      .arg(head.line)
                      .arg(missing.join(" и "));
        return s;
    }
    // With an extract column beside it, L is the supply; there a 0 or a dash
    // says the room has no flow of that role.
    const bool bothRoles = supplyAt >= 0 && extractAt >= 0;
    if (bothRoles && where[int(Column::Flow)] >= 0 && s.uses[size_t(supplyAt)].used())
        s.uses[size_t(supplyAt)].use.replace(0, 1, "L притока");
    // The flow columns a row is read from; while one cannot be read, whether
    // a row gives a flow is not known.
    QStringList flowNames;
    bool flowsReadable = true;
    for (int at : {supplyAt, extractAt})
        if (at >= 0) {
            // The column is certain to be known here: `where` is filled only from recognised
            // header cells.
            flowNames << quoted(columnName(*s.columns[size_t(at)]));
            flowsReadable = flowsReadable && s.uses[size_t(at)].problem.isEmpty();
        }
    if (where[int(Column::RoomType)] >= 0 && !noiseRows.isEmpty())
        s.uses[size_t(where[int(Column::RoomType)])].use = "тип помещения или норма шума";

    // The names by key(), in the order of roomTypes, so that an index found here picks the
    // original text there.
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
        for (Column c : {Column::Number, Column::Name}) {
            const int at = where[int(c)];
            // A short row may end before the column, so the index is tested first. A row of sums
            // stays in `rows` marked as skipped and is not checked further; its totals would
            // otherwise be read as the flow of a room.
            if (at >= 0 && at < rec.fields.size() && totalsWord(rec.fields[at]))
                row.skipped = QString("строка итогов %1").arg(quoted(rec.fields[at].trimmed()));
        }
        if (!row.skipped.isEmpty()) {
            s.rows.push_back(row);
            continue;
        }
        auto problem = [&row](const QString& text) { row.problems << text; };
        // The row is named by its first line already; a later line of a
        // quoted field that runs over lines is named.
        if (const auto bad = badIn(rec))
            problem((bad->first == rec.line ? QString() : QString("в строке %1 ").arg(bad->first)) +
                    bad->second + ": сохраните файл в UTF-8 целиком");
        // Too many fields often come from a decimal comma without quotes: under the header
        // "номер,h,L" the row "101,3,2,360" has four fields. Too few are reported below, column by
        // column.
        if (rec.fields.size() > head.fields.size())
            problem(QString("полей %1, а в заголовке %2")
                        .arg(rec.fields.size())
                        .arg(head.fields.size()));
        // Keeps a row from getting two messages for one cause: when a flow cell was unreadable,
        // the later message that no flow is given would only confuse.
        bool flowFault = false; // a flow cell that is there but cannot be read
        for (const ColumnInfo& info : infos()) {
            const int at = where[int(info.column)];
            if (at < 0 || !s.uses[size_t(at)].problem.isEmpty())
                continue;
            const QString name = quoted(info.name);
            const qsizetype had = row.problems.size();
            // The guard runs however this pass of the loop ends, also through the `continue`
            // statements in the switch, and compares the number of problems with the one before.
            // So a new check on a flow cell is covered without setting the flag itself.
            const auto faulty = qScopeGuard([&] {
                flowFault = flowFault || (isFlow(info.column) && row.problems.size() > had);
            });
            // A cell that is missing altogether is a problem, since the row was probably split
            // wrongly. A cell that is there but empty is accepted in most columns.
            if (at >= rec.fields.size()) {
                problem(QString("нет значения в столбце %1").arg(name));
                continue;
            }
            const QString field = rec.fields[at].trimmed();
            // Cases that handle their cell themselves end with `continue` and go on to the next
            // column; only the default leaves the switch and reaches the reading of a single
            // number below.
            switch (info.column) {
            case Column::Number:
                row.number = field;
                if (field.isEmpty())
                    problem("не указан номер помещения");
                continue;
            case Column::Name:
                row.name = field;
                continue;
            case Column::Storey:
                row.storey = field;
                continue;
            case Column::RoomType: {
                if (field.isEmpty())
                    continue;
                const int index = types.indexOf(key(field));
                bool ok = false;
                const int position = field.toInt(&ok);
                // The name is tried before the position, which counts from 1: with the types
                // "Офис" and "Зал" the cell "2" means "Зал". Position 0, or one past the list,
                // names no type.
                if (index >= 0)
                    row.roomType = roomTypes[index];
                else if (ok && position >= 1 && position <= roomTypes.size())
                    row.roomType = roomTypes[position - 1];
                // The same cell may name the room's noise norm as well.
                const NormMatch norm = matchNorm(field, noiseRows);
                row.noiseRooms = norm.row;
                // Either meaning is enough for the cell. It becomes a problem only when it names
                // neither a type nor exactly one norm row.
                if (!row.roomType.isEmpty() || !norm.row.isEmpty())
                    continue;
                if (!norm.several.isEmpty())
                    problem(QString("в столбце %1: %2 — так начинаются несколько строк норм шума "
                                    "(%3): напишите строку точнее")
                                .arg(name, quoted(field), quotedList(norm.several)));
                else if (noiseRows.isEmpty())
                    problem(QString("в столбце %1: %2 — такого типа помещения нет (номер 1 … %3 "
                                    "или название из списка программы)")
                                .arg(name, quoted(field))
                                .arg(roomTypes.size()));
                else
                    problem(QString("в столбце %1: %2 — такого типа помещения нет ни в списке "
                                    "программы (номер 1 … %3 или название), ни среди строк норм "
                                    "шума файла норм")
                                .arg(name, quoted(field))
                                .arg(roomTypes.size()));
                continue;
            }
            case Column::NoiseNorm: {
                if (field.isEmpty())
                    continue;
                const NormMatch norm = matchNorm(field, noiseRows);
                if (norm.row.isEmpty()) {
                    problem(norm.several.isEmpty()
                                ? QString("в столбце %1: %2 — такой строки норм шума в файле норм "
                                          "нет (есть: %3)")
                                      .arg(name, quoted(field), quotedList(noiseRows))
                                : QString("в столбце %1: %2 — так начинаются несколько строк норм "
                                          "шума (%3): напишите строку точнее")
                                      .arg(name, quoted(field), quotedList(norm.several)));
                    continue;
                }
                // The type column names a norm too: the two must agree.
                if (!row.noiseRooms.isEmpty() && row.noiseRooms != norm.row)
                    problem(QString("норма шума %1 не совпадает с нормой типа помещения (%2)")
                                .arg(quoted(norm.row), quoted(row.noiseRooms)));
                // The norm's own column takes precedence over the one found through the type.
                // After a mismatch the row carries a problem and is not imported as it stands.
                row.noiseRooms = norm.row;
                continue;
            }
            case Column::RoomSize: {
                if (field.isEmpty())
                    continue;
                // "x", Cyrillic «х» and «×» alike.
                const QStringList parts =
                    field.split(QRegularExpression(QStringLiteral("\\s*[xXхХ×*]\\s*")));
                bool good = parts.size() == 3;
                QString why;
                // Ambiguous thousands are looked for first and have a message of their own; the
                // general one about three sizes is then left out. With other than three parts this
                // loop does not run.
                for (int k = 0; good && why.isEmpty() && k < 3; ++k)
                    if (why = ambiguity(parts[k]); !why.isEmpty())
                        problem(QString("в столбце %1: %2 — %3")
                                    .arg(name, quoted(parts[k].trimmed()), why));
                if (!why.isEmpty())
                    continue;
                // Stops at the first part that is not a number, not above zero or over 1000 m
                // after conversion. roomSize may be partly filled then, so only hasRoomSize tells
                // whether it counts. Under "размеры, мм" the cell "6000x4000x3000" gives 6, 4 and
                // 3.
                for (int k = 0; good && k < 3; ++k) {
                    const std::optional<double> v = number(parts[k]);
                    good = v && *v > 0;
                    if (good)
                        row.roomSize[size_t(k)] = converted(*v, units[int(info.column)]);
                    good = good && row.roomSize[size_t(k)] <= 1000;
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
            // The value stays unset, which is not the same as zero: importedRoom takes an unset
            // value from the base inputs or derives it from others.
            if (field.isEmpty() || (bothRoles && isFlow(info.column) && dash(field)))
                continue;
            if (const QString why = ambiguity(field); !why.isEmpty()) {
                problem(QString("в столбце %1: %2 — %3").arg(name, quoted(field), why));
                continue;
            }
            const std::optional<double> read = number(field);
            if (!read) {
                problem(QString("в столбце %1: %2 — не число").arg(name, quoted(field)));
                continue;
            }
            const double v = converted(*read, units[int(info.column)]);
            // Must stand before the range check, which refuses a zero flow. In a file with a
            // single flow column the zero goes on to that check and becomes a problem.
            if (bothRoles && isFlow(info.column) && v == 0)
                continue;
            const Range r = *rangeOf(info.column);
            const bool inside = (r.lowIncluded ? v >= r.low : v > r.low) && v <= r.high;
            if (!inside) {
                problem(QString("в столбце %1: %2 вне допустимых пределов (%3)")
                            .arg(name, quoted(field), shownRange(r)));
                continue;
            }
            // importedRoom casts the count to int, so a fraction such as 2,5 has to be stopped
            // here or it would be cut to 2.
            if (info.column == Column::Count && v != std::floor(v)) {
                problem(QString("в столбце %1: %2 — нужно целое число").arg(name, quoted(field)));
                continue;
            }
            row.values[int(info.column)] = v;
        }
        auto& v = row.values;
        // Reported only when the absence is certain: the flow columns have known units and no flow
        // cell of this row was at fault. flowNames has one or two entries, since a file without a
        // flow column was refused above.
        if (flowsReadable && !flowFault && !v[int(Column::Flow)] && !v[int(Column::Supply)] &&
            !v[int(Column::Extract)])
            problem(flowNames.size() == 1
                        ? QString("не указан расход в столбце %1").arg(flowNames[0])
                        : QString("не указан расход ни в столбце %1, ни в столбце %2")
                              .arg(flowNames[0], flowNames[1]));
        // One size given twice, as one cell and as its own column, must agree.
        if (row.hasRoomSize) {
            // In the order of the three parts of the size cell. A row with "6x4x3" and a height of
            // 3,2 is reported, since nothing tells which of the two is right.
            const Column own[3] = {Column::Length, Column::Width, Column::H};
            for (int k = 0; k < 3; ++k)
                if (v[int(own[k])] && !same(*v[int(own[k])], row.roomSize[size_t(k)]))
                    problem(QString("%1 %2 м не совпадает с размерами помещения (%3 м)")
                                .arg(k == 2   ? "высота"
                                     : k == 0 ? "длина"
                                              : "ширина",
                                     numbers::show(*v[int(own[k])], 3),
                                     numbers::show(row.roomSize[size_t(k)], 3)));
        }
        if (v[int(Column::Area)] && v[int(Column::Length)] && v[int(Column::Width)]) {
            const double plan = *v[int(Column::Length)] * *v[int(Column::Width)];
            // A difference of up to 2 % of length × width is accepted: for 6 × 4 m that is 0.48
            // m², so 24.4 passes and 25 is reported.
            if (std::abs(plan - *v[int(Column::Area)]) > 0.02 * plan)
                problem(QString("площадь %1 м² не равна длине × ширине (%2 м²)")
                            .arg(numbers::show(*v[int(Column::Area)], 3), numbers::show(plan, 3)));
        }
        // Heights against the room's.
        std::optional<double> h = v[int(Column::H)];
        // The height's own column goes first, then the third part of the size cell, the same
        // precedence as in importedRoom.
        if (!h && row.hasRoomSize)
            h = row.roomSize[2];
        // A device may sit exactly at the ceiling, so h0 = h is allowed, while the occupied zone
        // below must end short of it and hоз = h is a problem.
        if (h && v[int(Column::H0)] && *v[int(Column::H0)] > *h)
            problem(QString("h0 = %1 м выше помещения (h = %2 м)")
                        .arg(numbers::show(*v[int(Column::H0)], 3), numbers::show(*h, 3)));
        if (h && v[int(Column::Hoz)] && *v[int(Column::Hoz)] >= *h)
            problem(QString("hоз = %1 м не ниже высоты помещения (h = %2 м)")
                        .arg(numbers::show(*v[int(Column::Hoz)], 3), numbers::show(*h, 3)));
        s.rows.push_back(row);
    }
    // Room numbers that repeat, with their lines.
    std::map<QString, std::vector<int>> lines;
    // The map sorts by key; this list keeps the order in which the numbers first appear, and the
    // warnings follow it.
    std::vector<QString> order;
    for (const ScheduleRow& r : s.rows) {
        if (!r.skipped.isEmpty() || r.number.isEmpty())
            continue;
        // Grouped by key(), so "12А" and "12а" count as the same room number. Rows with problems
        // take part too; skipped rows and empty numbers do not.
        auto& l = lines[key(r.number)];
        if (l.empty())
            order.push_back(key(r.number));
        l.push_back(r.line);
    }
    for (const QString& k : order) {
        const std::vector<int>& l = lines[k];
        if (l.size() < 2)
            continue;
        QStringList at;
        for (int n : l)
            at << QString::number(n);
        QString shown;
        // Finds the row again by its line, to show the number as its first row spells it and not
        // in the lower case of the key.
        for (const ScheduleRow& r : s.rows)
            if (r.line == l.front())
                shown = r.number;
        s.warnings << QString("номер %1 повторяется в строках %2").arg(shown, at.join(", "));
    }
    // Also holds when there are no rows at all, as 0 equals 0. Rows with problems count as room
    // rows here, so a file of faulty rows gets their messages and not this one.
    if (int(s.rows.size()) == s.skippedRows())
        s.error = "В файле нет ни одной строки помещения под заголовком.";
    return s;
}

namespace {

// A number as the inputs hold it, nothing read rounded away.
QString exact(double v)
{
    return engine::exact(v);
}

QString shown(double v)
{
    return numbers::show(v, 3);
}

// Each device's share of a flow as the row means it.
double deviceFlow(double l, FlowMeaning flow, int count)
{
    // A total of 360 for three devices is 120 for each. With the other meaning, or with a single
    // device, the flow is used as it is, and the test on the count keeps the division away from
    // zero.
    return flow == FlowMeaning::Total && count > 1 ? l / count : l;
}

} // namespace

// Meant for a row without problems, as importRooms passes it. The base inputs are copied and
// overwritten step by step; what is worked out from the row is listed in `derived`, what is
// assumed or kept from the window in `defaults`. The order matters: the module needs the count and
// the plan, h0 needs h, and the distances need them all.
ImportedRoom importedRoom(const ScheduleRow& r, FlowMeaning flow, const Inputs& base)
{
    using airdist::Input;
    ImportedRoom room;
    room.line = r.line;
    room.number = r.number;
    room.name = r.name;
    room.storey = r.storey;
    room.derived = r.derived;
    const auto& v = r.values;
    const auto value = [&v](Column c) { return v[int(c)]; };
    // A missing count means one device, not the count in the window, because the flows and the
    // module of this room are divided by it.
    if (value(Column::Count))
        room.count = int(*value(Column::Count));
    else
        room.defaults << "количество ВР = 1";
    Inputs in = base;
    auto& scheme = in.schemeInputs;
    const auto baseText = [&base](Input i) { return inputText(base.schemeInputs[size_t(i)]); };
    // What the room keeps of the window; an empty box is said so, not "hоз =  м".
    const auto kept = [](const QString& label, const QString& text, const QString& unit) {
        return text.trimmed().isEmpty() ? label + ": в окне не задано"
                                        : label + " = " + text + unit;
    };
    // Writes the row's value or, when there is none, leaves the base value that the copy already
    // holds and records that it was kept.
    auto put = [&](Column c, Input i, const char* label, const char* unit) {
        if (value(c))
            scheme[size_t(i)] = value(c);
        else
            room.defaults << kept(label, baseText(i), unit);
    };

    // The room: its own columns, then the one cell of sizes, then a square of its area.
    std::optional<double> length = value(Column::Length), width = value(Column::Width),
                          height = value(Column::H);
    if (r.hasRoomSize) {
        // The separate columns win over the size cell. readSchedule has reported a row where the
        // two disagree, so this only fills gaps.
        length = length ? length : r.roomSize[0];
        width = width ? width : r.roomSize[1];
        height = height ? height : r.roomSize[2];
    }
    // The area is used only when neither side is known: 25 m² gives a plan of 5 × 5 m. With one
    // side given, the other is kept from the window.
    if (!length && !width && value(Column::Area)) {
        length = width = std::sqrt(*value(Column::Area));
        room.derived << QString("план помещения %1 × %1 м — квадрат площади %2 м²")
                            .arg(shown(*length), shown(*value(Column::Area)));
    }
    if (length)
        in.roomA = length;
    if (width)
        in.roomB = width;
    if (height)
        in.roomH = height;
    // One missing side is enough for the note, which shows the plan as it ends up, with the given
    // side from the row and the other from the window.
    if (!length || !width)
        room.defaults << kept(
            "длина × ширина помещения",
            !in.roomA || !in.roomB ? QString() : inputText(in.roomA) + " × " + inputText(in.roomB),
            " м");
    if (!height)
        room.defaults << kept("высота помещения", inputText(in.roomH), " м");

    // h is the room's height; the module from its columns, else from the room.
    if (height)
        scheme[size_t(Input::H)] = height;
    else
        room.defaults << kept("h", baseText(Input::H), " м");
    if (!value(Column::H) && height)
        room.derived << "h = высота помещения";
    std::optional<double> a = value(Column::A), b = value(Column::B);
    int nx = 1, ny = 1;
    // The grid needs the whole plan; without it nx and ny stay 1. For a room of 6 × 4 m and a grid
    // of 2 × 1 the module is 3 × 4 m. When the row gives a or b itself, the module is not worked
    // out, and the missing one of the two is kept from the window.
    if (length && width) {
        std::tie(nx, ny) = moduleGrid(room.count, *length, *width);
        if (!a && !b) {
            a = *length / nx;
            b = *width / ny;
            room.derived << QString("модуль a × b = %1 × %2 м (%3 ВР сеткой %4 × %5)")
                                .arg(shown(*a), shown(*b))
                                .arg(room.count)
                                .arg(nx)
                                .arg(ny);
        }
    }
    if (a)
        scheme[size_t(Input::A)] = a;
    else
        room.defaults << kept("a", baseText(Input::A), " м");
    if (b)
        scheme[size_t(Input::B)] = b;
    else
        room.defaults << kept("b", baseText(Input::B), " м");

    // Without its own column the device is taken at the ceiling: h0 = h. For
    // the schemes of a device on a wall (Б, В) that is a guess, and said so.
    std::optional<double> h0 = value(Column::H0);
    if (!h0 && height) {
        h0 = height;
        // Copies the h set a few steps above, so this part has to stay below the one that fills h.
        scheme[size_t(Input::H0)] = scheme[size_t(Input::H)];
        const bool wall = base.scheme && (*base.scheme == airdist::Scheme::B ||
                                          *base.scheme == airdist::Scheme::V);
        (wall ? room.defaults : room.derived) << "h0 = h = " + shown(*height) + " м (ВР у потолка)";
    } else {
        put(Column::H0, Input::H0, "h0", " м");
    }
    put(Column::Hoz, Input::Hoz, "hоз", " м");
    put(Column::Alfa, Input::Alfa, "α", "°");

    // The inputs carry the supply; a room with extract only, the extract.
    room.flowMeaning = flow;
    room.supply = value(Column::Flow) ? value(Column::Flow) : value(Column::Supply);
    room.extract = value(Column::Extract);
    // Extract only when the row gives an extract flow and no supply. A row with neither is treated
    // as supply, the role the inputs have otherwise.
    room.inputsRole = room.supply || !room.extract ? FlowRole::Supply : FlowRole::Extract;
    if (flow == FlowMeaning::Total && room.count > 1) {
        if (room.supply)
            room.derived << QString("L0 = L / %1 = %2 м³/ч на ВР")
                                .arg(room.count)
                                .arg(shown(deviceFlow(*room.supply, flow, room.count)));
        if (room.extract)
            room.derived << QString("L0 вытяжки = L вытяжки / %1 = %2 м³/ч на ВР")
                                .arg(room.count)
                                .arg(shown(deviceFlow(*room.extract, flow, room.count)));
    }
    // The room's inputs hold one flow, the supply if there is one. groupInputs later sets each
    // group's own flow, so a room with both loses nothing here. lossOnlyFlow must follow L0, or
    // the loss would be calculated for the flow in the window.
    if (const std::optional<double> carried = room.supply ? room.supply : room.extract) {
        scheme[size_t(Input::L0)] = deviceFlow(*carried, flow, room.count);
        in.lossOnlyFlow = scheme[size_t(Input::L0)];
    } else {
        room.defaults << kept("L0", baseText(Input::L0), " м³/ч");
    }
    // Without both temperatures the jet is isothermal.
    if (!value(Column::Toz) && !value(Column::T0)) {
        in.isothermal = true;
        room.derived << "изотермическая струя (нет tоз и t0)";
    } else {
        // With only one of the temperatures in the row, the isothermal setting of the window stays
        // as it is, and the other temperature is kept from the window and listed.
        if (value(Column::Toz) && value(Column::T0))
            in.isothermal = false;
        put(Column::Toz, Input::Toz, "tоз", " °C");
        put(Column::T0, Input::T0, "t0", " °C");
    }
    in.deviceCount = room.count;

    // The distances from the design point to the nearest devices.
    const double drop = (h0 ? *h0 : base.schemeInputs[size_t(Input::H0)].value_or(0)) -
                        (value(Column::Hoz) ? *value(Column::Hoz)
                                            : base.schemeInputs[size_t(Input::Hoz)].value_or(0));
    const std::vector<double> distances =
        h0 && a && b ? designPointDistances(drop, nx, ny, *a, *b) : std::vector<double>{};
    // Without h0 or the module the list is empty, and the distances of the window remain in place.
    if (!distances.empty()) {
        // Rounded to the centimetre: the design point itself is a rule, not a measure.
        in.distances.emplace();
        for (double d : distances)
            in.distances->push_back(numbers::roundHalfEven(d, 2));
        room.derived << QString("расстояния до ВР %1 м (точка на высоте hоз под средним ВР)")
                            .arg(distanceText(in.distances));
    } else {
        room.defaults << kept("расстояния до ВР", distanceText(base.distances), " м");
    }
    if (!r.roomType.isEmpty())
        in.roomType = r.roomType;
    else
        room.defaults << (base.roomType.isEmpty() ? QString("тип помещения не выбран")
                                                  : "тип помещения " + quoted(base.roomType));
    // The norm row is no part of the inputs; it goes along with the room, and toRoom hands it to
    // the project's room.
    room.noiseRooms = r.noiseRooms;
    if (!r.noiseRooms.isEmpty())
        room.derived << "норма шума " + quoted(r.noiseRooms);
    room.inputs = in;
    return room;
}

std::vector<FlowRole> ImportedRoom::roles() const
{
    // Supply before extract; groupInputs and toRoom keep this order for the groups. Empty when the
    // row gave no flow.
    std::vector<FlowRole> out;
    if (supply)
        out.push_back(FlowRole::Supply);
    if (extract)
        out.push_back(FlowRole::Extract);
    return out;
}

std::vector<std::pair<FlowRole, Inputs>> groupInputs(const ImportedRoom& r)
{
    std::vector<std::pair<FlowRole, Inputs>> out;
    // Each flow gets a full copy of the room's inputs in which only L0 and lossOnlyFlow change: a
    // supply of 360 and an extract of 300 over three devices give 120 and 100. Reading the
    // optional flows is sound because roles() lists only those that are set.
    for (FlowRole role : r.roles()) {
        Inputs in = r.inputs;
        const double l =
            deviceFlow(role == FlowRole::Supply ? *r.supply : *r.extract, r.flowMeaning, r.count);
        in.schemeInputs[size_t(airdist::Input::L0)] = l;
        in.lossOnlyFlow = l;
        out.emplace_back(role, std::move(in));
    }
    return out;
}

std::vector<ImportedRoom> importRooms(const Schedule& s, FlowMeaning flow, const Inputs& base,
                                      bool skipProblems, QString* error)
{
    // Either the rooms or an error, and no rooms at all beside an error. `error` is written only
    // on a refusal, so the caller must start with an empty text. The result can also be empty
    // without an error, when skipProblems leaves no good row.
    std::vector<ImportedRoom> out;
    if (!s.error.isEmpty()) {
        *error = s.error;
        return out;
    }
    // Comes before the rows and does not depend on skipProblems: an unread column concerns the
    // whole file, and leaving out rows would not help.
    if (const QStringList columns = s.columnProblems(); !columns.isEmpty()) {
        *error = QString("Столбец нельзя прочитать: %1. Исправьте заголовок файла.")
                     .arg(columns.join("; "));
        return out;
    }
    const int bad = s.problemRows();
    if (bad > 0 && !skipProblems) {
        // Only the first faulty row is quoted, with its first problem, next to the number of such
        // rows.
        for (const ScheduleRow& r : s.rows)
            if (!r.problems.isEmpty()) {
                *error = QString("Строк с ошибками: %1. Первая — %2: %3. Исправьте файл или "
                                 "пропустите эти строки.")
                             .arg(bad)
                             .arg(s.rowName(r.line))
                             .arg(r.problems.first());
                break;
            }
        return out;
    }
    for (const ScheduleRow& r : s.rows)
        if (r.problems.isEmpty() && r.skipped.isEmpty())
            out.push_back(importedRoom(r, flow, base));
    return out;
}

void warnNumbersInProject(Schedule& s, const project::Project& p)
{
    // Compared by key(), as repeated numbers within the file are, so case and blanks do not hide a
    // match. This only adds warnings; the rooms can still be imported beside those of the same
    // number.
    std::set<QString> had;
    for (const project::Room& r : p.rooms)
        if (!r.number.trimmed().isEmpty())
            had.insert(key(r.number));
    if (had.empty())
        return;
    std::map<QString, QStringList> rows;
    // Keeps the numbers in the order of the schedule, which the sorted maps would lose; `shown`
    // holds the spelling of the first row with that number.
    std::vector<QString> order;
    std::map<QString, QString> shown;
    for (const ScheduleRow& r : s.rows) {
        if (!r.skipped.isEmpty() || r.number.isEmpty() || !had.count(key(r.number)))
            continue;
        QStringList& at = rows[key(r.number)];
        if (at.isEmpty()) {
            order.push_back(key(r.number));
            shown[key(r.number)] = r.number;
        }
        at << s.rowName(r.line);
    }
    for (const QString& k : order)
        s.warnings << QString("номер %1 уже есть в объекте: %2").arg(shown[k], rows[k].join(", "));
}

} // namespace vindral::outputs

#include "project/session.h"

#include <QDateTime>

namespace vindral::outputs {

project::Room toRoom(const ImportedRoom& r, const QDateTime& time)
{
    project::Room room;
    room.number = r.number;
    room.name = r.name;
    room.storey = r.storey;
    room.noiseRooms = r.noiseRooms;
    room.time = time;
    // A group per flow the row gives, supply first.
    std::vector<project::Group> groups;
    // The vector returned by groupInputs lives until the loop ends and belongs to nobody else, so
    // the inputs can be moved out of it instead of copied.
    for (auto& [role, inputs] : groupInputs(r)) {
        project::Group g;
        g.role = role == FlowRole::Supply ? project::Role::Supply : project::Role::Extract;
        g.count = r.count;
        g.inputs = std::move(inputs);
        g.defaults = r.defaults;
        groups.push_back(std::move(g));
    }
    // A room without a flow still gets one group, with the default role and the room's inputs, so
    // that its devices and the notes on kept values are not lost.
    if (groups.empty()) {
        groups.emplace_back();
        groups.back().count = r.count;
        groups.back().inputs = r.inputs;
        groups.back().defaults = r.defaults;
    }
    room.groups = std::move(groups);
    return room;
}

void importIntoSession(project::Session& session, const std::vector<ImportedRoom>& rooms)
{
    // Works on a copy of the session's rooms: those already there keep their places, the imported
    // ones follow in file order, and the session gets the finished list in one call rather than
    // room by room.
    std::vector<project::Room> all = session.project().rooms;
    // Taken once before the loop, so that the rooms of one import carry the same time.
    const QDateTime now = session.now();
    for (const ImportedRoom& r : rooms)
        all.push_back(toRoom(r, now));
    session.replaceRooms(QStringLiteral("импорт помещений"), std::move(all));
}

} // namespace vindral::outputs
