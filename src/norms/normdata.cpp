/*
 * Turns the text of a norm file into temperature and noise rows, or into one error about the first
 * fault met. loadNormFile fetches the bytes and loadNormBytes runs a fresh Reader over them: read
 * decodes line by line, row picks the parser by the first field, and the parser checks its fields
 * and appends to load_. A failed check fills load_.error through fail and its false is passed
 * straight up. Loading is all or nothing. The find methods hand out pointers into the vectors of
 * NormData, which last only as long as those vectors stay unchanged.
 */
#include "norms/normdata.h"

#include "files/files.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <optional>

namespace vindral::norms {

std::array<double, kBands> NoiseRow::bands() const
{
    std::array<double, kBands> b{};
    // The file's first octave, 31,5 Hz, has no counterpart among the compared bands, hence the
    // shift by one: b[0] takes octaves[1] (63 Hz) and b[7] takes octaves[8] (8000 Hz).
    for (int i = 0; i < kBands; ++i)
        b[size_t(i)] = octaves[size_t(i + 1)];
    return b;
}

const TemperatureRow* NormData::findTemperature(const QString& conditions,
                                                const QString& rooms) const
{
    for (const TemperatureRow& r : temperature)
        if (r.conditions == conditions && r.rooms == rooms)
            return &r;
    return nullptr;
}

const NoiseRow* NormData::findNoise(const QString& rooms) const
{
    for (const NoiseRow& r : noise)
        if (r.rooms == rooms)
            return &r;
    return nullptr;
}

QString NormError::message() const
{
    QString s = QStringLiteral("Файл норм \"%1\"").arg(file);
    if (line > 0)
        s += QStringLiteral(", строка %1").arg(line);
    return s + QStringLiteral(": ") + what + QLatin1Char('.');
}

namespace {

// Limits beyond these are no norm but a typing error.
constexpr double kMostTemperature = 100; // °C
constexpr double kMostLevel = 200;       // dB

const QString kTemperature = QStringLiteral("температура");
const QString kNoise = QStringLiteral("шум");

// A limit as the file writes it: digits with a decimal comma or point.
std::optional<double> number(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    int digits = 0, points = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit also accepts digits of other scripts, so the code is held to ASCII. A sign or an
        // exponent is refused here, which means the result cannot be negative. A point needs a
        // character on both sides: "0.5" passes, ".5" and "5." do not.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.') && i > 0 && i + 1 < t.size())
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Serves one load: load_ and the line tables gather over the whole file and are not reset, so a
// second file needs a new Reader.
class Reader {
public:
    explicit Reader(const QString& name) { load_.error.file = name; }

    NormLoad run(const QByteArray& bytes)
    {
        load_.data.file = load_.error.file;
        load_.ok = read(bytes);
        // Rows read before the faulty line are thrown away, so nobody can check against half a
        // file; the error stays in load_.error.
        if (!load_.ok)
            load_.data = NormData{load_.error.file, {}, {}};
        return load_;
    }

private:
    bool fail(int line, const QString& what)
    {
        load_.error.line = line;
        load_.error.what = what;
        return false;
    }

    bool read(const QByteArray& bytes)
    {
        const QList<QByteArray> lines = bytes.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray raw = lines[i];
            if (raw.endsWith('\r'))
                raw.chop(1);
            if (i == 0 && raw.startsWith("\xEF\xBB\xBF"))
                raw.remove(0, 3);
            // A new decoder for each line ties a decoding error to that line. The conversion
            // happens when the QString is built, so hasError must be asked after it.
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8(raw);
            if (utf8.hasError())
                return fail(i + 1, QStringLiteral("текст не в кодировке UTF-8"));
            const QString line = text.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (!row(i + 1, line))
                return false;
        }
        // Both kinds are required, so an empty file or one of comments alone fails here. The fault
        // belongs to no single line, hence 0.
        if (load_.data.temperature.empty())
            return fail(0, QStringLiteral("нет ни одной строки «%1»").arg(kTemperature));
        if (load_.data.noise.empty())
            return fail(0, QStringLiteral("нет ни одной строки «%1»").arg(kNoise));
        return true;
    }

    bool row(int n, const QString& line)
    {
        // split keeps empty parts, so every field holds its position, and a closing «|» counts as
        // one more empty field. The result has at least one part, which makes f[0] valid.
        QStringList f = line.split(QLatin1Char('|'));
        for (QString& s : f)
            s = s.trimmed();
        if (f[0] == kTemperature)
            return temperature(n, f);
        if (f[0] == kNoise)
            return noise(n, f);
        return fail(n, QStringLiteral("вид нормы «%1» неизвестен, ожидается «%2» или «%3»")
                           .arg(f[0], kTemperature, kNoise));
    }

    // Must pass before a parser touches a field beyond f[0]: the later checks index the list
    // without looking at its size.
    bool fieldCount(int n, const QStringList& f, int expected)
    {
        if (f.size() == expected)
            return true;
        return fail(n, QStringLiteral("строка «%1» должна иметь %2 полей, разделенных «|», а "
                                      "имеет %3")
                           .arg(f[0])
                           .arg(expected)
                           .arg(f.size()));
    }

    bool texts(int n, const QStringList& f, std::initializer_list<std::pair<int, const char*>> need)
    {
        for (const auto& [i, what] : need)
            if (f[i].isEmpty())
                return fail(n, QStringLiteral("не указано поле «%1»").arg(QString::fromUtf8(what)));
        return true;
    }

    // Only the upper bound is compared, as number gives nothing below 0; `most` itself is allowed.
    // *out is written on success only.
    bool limit(int n, const QString& text, const QString& what, double most, double* out)
    {
        const std::optional<double> v = number(text);
        if (!v || *v > most)
            return fail(n, QStringLiteral("%1: «%2» не является числом от 0 до %3")
                               .arg(what, text, QString::number(most)));
        *out = *v;
        return true;
    }

    bool temperature(int n, const QStringList& f)
    {
        if (!fieldCount(n, f, 8) ||
            !texts(n, f, {{1, "условия"}, {2, "помещения"}, {7, "источник"}}))
            return false;
        TemperatureRow r;
        r.conditions = f[1];
        r.rooms = f[2];
        r.source = f[7];
        r.line = n;
        // Fields 3 to 6 hold heating direct, heating outside, cooling direct, cooling outside: "3
        // | 3,5 | 2 | 2,5" gives heating {3, 3.5} and cooling {2, 2.5}.
        if (!limit(n, f[3], QStringLiteral("Δt1 в зоне прямого воздействия струи"),
                   kMostTemperature, &r.heating[size_t(Zone::Direct)]) ||
            !limit(n, f[4], QStringLiteral("Δt1 вне зоны прямого воздействия струи"),
                   kMostTemperature, &r.heating[size_t(Zone::Outside)]) ||
            !limit(n, f[5], QStringLiteral("Δt2 в зоне прямого воздействия струи"),
                   kMostTemperature, &r.cooling[size_t(Zone::Direct)]) ||
            !limit(n, f[6], QStringLiteral("Δt2 вне зоны прямого воздействия струи"),
                   kMostTemperature, &r.cooling[size_t(Zone::Outside)]))
            return false;
        // findTemperature returns the first match, so a second row of the same names could never
        // be reached; it is refused with the line of the first.
        const auto seen = temperatureLines_.constFind({r.conditions, r.rooms});
        if (seen != temperatureLines_.cend())
            return fail(n, QStringLiteral("условия «%1» для помещений «%2» уже заданы в строке %3")
                               .arg(r.conditions, r.rooms, QString::number(*seen)));
        temperatureLines_.insert({r.conditions, r.rooms}, n);
        load_.data.temperature.push_back(r);
        return true;
    }

    bool noise(int n, const QStringList& f)
    {
        if (!fieldCount(n, f, 5) || !texts(n, f, {{1, "помещения"}, {4, "источник"}}))
            return false;
        NoiseRow r;
        r.rooms = f[1];
        r.source = f[4];
        r.line = n;
        // simplified turns tabs and runs of blanks into single blanks, so the levels may be
        // aligned in columns.
        const QStringList levels = f[2].simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (levels.size() != kNormOctaves)
            return fail(n, QStringLiteral("ожидается %1 уровней (31,5–8000 Гц), через пробел, "
                                          "а указано %2")
                               .arg(kNormOctaves)
                               .arg(levels.size()));
        static const char* const kHz[kNormOctaves] = {"31,5", "63",   "125",  "250", "500",
                                                      "1000", "2000", "4000", "8000"};
        for (int i = 0; i < kNormOctaves; ++i)
            if (!limit(n, levels[i], QStringLiteral("уровень %1 Гц").arg(QLatin1String(kHz[i])),
                       kMostLevel, &r.octaves[size_t(i)]))
                return false;
        if (!limit(n, f[3], QStringLiteral("уровень звука, дБА"), kMostLevel, &r.dBA))
            return false;
        const auto seen = noiseLines_.constFind(r.rooms);
        if (seen != noiseLines_.cend())
            return fail(n, QStringLiteral("помещения «%1» уже заданы в строке %2")
                               .arg(r.rooms, QString::number(*seen)));
        noiseLines_.insert(r.rooms, n);
        load_.data.noise.push_back(r);
        return true;
    }

    NormLoad load_;
    // Lines of the rows read so far by their names, so that a long file is
    // checked for repeats in linear time.
    QHash<std::pair<QString, QString>, int> temperatureLines_;
    QHash<QString, int> noiseLines_;
};

} // namespace

NormLoad loadNormBytes(const QByteArray& bytes, const QString& name)
{
    return Reader(name).run(bytes);
}

NormLoad loadNormFile(const QString& path)
{
    const files::FileRead read = files::readRegularFile(path, kMaxNormFileBytes);
    if (!read.ok) {
        NormLoad load;
        load.error = {path, 0, read.reason};
        return load;
    }
    return loadNormBytes(read.bytes, path);
}

} // namespace vindral::norms
