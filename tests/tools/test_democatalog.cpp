// The delivered catalog data/A/b must be exactly what its source makes, must
// follow the file format, and every picture it names must be delivered too.

#include "democatalog.h"

#include "airdist/scheme.h"
#include "catalog/layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <set>

namespace dc = vindral::democatalog;
namespace layout = vindral::layout;
using Scheme = vindral::airdist::Scheme;

namespace {

const QString kRoot = QStringLiteral(VINDRAL_SOURCE_DIR);

// Returns an empty array both for a file that cannot be opened and for one that is empty, so
// callers that need the file test the result for emptiness instead of looking for an error.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString sourceText()
{
    return QString::fromUtf8(readFile(kRoot + "/tools/democatalog/democatalog.txt"));
}

// Fields of one line as the program's reader sees them: commas separate,
// double quotes enclose a text that may hold commas.
QStringList splitFields(const QString& line)
{
    // Quote marks are dropped and only flip the state, so a doubled quote is not an escape. For
    // example a,"b, c",d gives three fields, the second being b, c with its comma.
    QStringList out;
    QString cur;
    bool inQuotes = false;
    for (QChar c : line) {
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u',' && !inQuotes) {
            out << cur;
            cur.clear();
        } else
            cur += c;
    }
    // No comma follows the last field, so it is added here. An empty line therefore still yields
    // one empty field.
    out << cur;
    return out;
}

struct FileRecord {
    QStringList model; // model name of each row
    std::vector<QStringList> rows;
};

// The file cut into records the way the program reads it: row 1 gives the
// row count, a size marker "n" means one row.
std::vector<FileRecord> records(const QByteArray& bytes, QString* problem)
{
    QStringDecoder dec("windows-1251");
    const QString text = dec.decode(bytes);
    // Splitting leaves an empty last element exactly when the text ends with CRLF; the test below
    // relies on this, and the element is then dropped. Empty input passes too and yields no
    // records, so callers have to check the number of records or the bytes themselves.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.isEmpty() || !lines.last().isEmpty()) {
        *problem = "the file does not end with CRLF";
        return {};
    }
    lines.removeLast();
    // Each CRLF holds one LF, so the two counts differ as soon as a bare LF occurs somewhere.
    if (text.count(u'\n') != text.count(QStringLiteral("\r\n"))) {
        *problem = "a line ends without CR";
        return {};
    }
    std::vector<FileRecord> out;
    for (int i = 1; i < lines.size();) {
        FileRecord rec;
        const QStringList first = splitFields(lines[i]);
        // The count is read from the first row only. The marker takes precedence over whatever the
        // count field holds.
        const int count = dc::field(first, layout::kSizeName) == layout::kWidthHeightMarker
                              ? 1
                              : dc::field(first, layout::kRowCount).toInt();
        // A count that is unreadable, zero or negative still takes one row. Without this lower
        // bound i would not move and the outer loop would never end.
        for (int r = 0; r < std::max(count, 1); ++r, ++i) {
            if (i >= lines.size()) {
                *problem = QStringLiteral("record at line %1 is cut short").arg(i);
                return {};
            }
            rec.rows.push_back(splitFields(lines[i]));
        }
        out.push_back(rec);
    }
    return out;
}

} // namespace

TEST(DemoCatalog, FileInTreeMatchesItsSource)
{
    QStringList errors;
    // The catalog is rebuilt in memory and compared byte by byte with the delivered file, so a
    // hand edit of the delivered file makes the test fail.
    const QByteArray generated = dc::build(sourceText(), &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_FALSE(generated.isEmpty());
    const QByteArray committed = readFile(kRoot + "/data/A/b");
    ASSERT_FALSE(committed.isEmpty()) << "data/A/b is missing";
    EXPECT_TRUE(generated == committed)
        << "data/A/b differs from tools/democatalog/democatalog.txt: run vindral-democatalog";
}

TEST(DemoCatalog, FileFollowsTheFormat)
{
    QString problem;
    const auto recs = records(readFile(kRoot + "/data/A/b"), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The lower bound also catches a missing or empty file, which records accepts without
    // reporting a problem.
    EXPECT_GE(recs.size(), 20u);
    EXPECT_LE(recs.size(), 40u);

    // names finds models listed twice, types is counted at the end, and offered gathers the scheme
    // codes seen in at least one row for the coverage test after the loop.
    std::set<QString> types, names, offered;
    for (const FileRecord& rec : recs) {
        const QString model = dc::field(rec.rows[0], layout::kModelName);
        EXPECT_TRUE(names.insert(model).second) << "model named twice: " << model.toStdString();
        types.insert(dc::field(rec.rows[0], layout::kTypeName));
        for (const QStringList& row : rec.rows) {
            // Fatal, because the field numbers used below only make sense in a row of full length.
            ASSERT_EQ(row.size(), dc::kFieldCount) << model.toStdString();
            EXPECT_EQ(dc::field(row, layout::kModelName), model);
            EXPECT_TRUE(
                dc::field(row, layout::kModelPageAddress).startsWith("http://www.talvek-vent.ru/"))
                << model.toStdString();
            for (int p = 1; p <= 4; ++p) {
                for (Scheme s : vindral::airdist::kSchemes) {
                    const QString code = dc::field(row, layout::schemeCode(p, s));
                    if (vindral::airdist::offers(s, code)) {
                        offered.insert(code);
                        continue;
                    }
                    // Anything else must plainly offer nothing: empty, "n"/"N",
                    // or a number (solid angle, ceiling-jet coefficient).
                    bool isNumber = false;
                    code.toDouble(&isNumber);
                    EXPECT_TRUE(code.isEmpty() || code == "n" || code == "N" || isNumber)
                        << model.toStdString() << ": field " << layout::schemeCode(p, s)
                        << " holds \"" << code.toStdString() << "\"";
                }
            }
        }
    }
    EXPECT_GE(types.size(), 5u);
    EXPECT_LE(types.size(), 8u);
    // Coverage in the other direction: each code in the scheme table must be offered by some
    // delivered model.
    for (const vindral::airdist::SchemeInfo& scheme : vindral::airdist::kSchemeTable)
        for (const char* code : scheme.codes) {
            if (code) {
                EXPECT_TRUE(offered.count(QString::fromUtf8(code))) << "no model offers " << code;
            }
        }
    // The names the downward-jet scheme refuses on the ceiling.
    for (const char* name :
         {"1ЮВЭ", "ЮВЧ", "1ЖСН М вид струи 4", "1ЖСН М вид струи 6", "1ЖСН М вид струи 7",
          "1ЖСНУ М вид струи 4", "1ЖСНУ М вид струи 6", "1ЖСНУ М вид струи 7"})
        EXPECT_TRUE(names.count(QString::fromUtf8(name))) << name;
}

TEST(DemoCatalog, EveryNamedPictureIsDelivered)
{
    QString problem;
    const auto recs = records(readFile(kRoot + "/data/A/b"), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Pictures required whatever the catalog rows say; the loop below adds the ones the rows name.
    QStringList files{"Talvek.jpg",  "shapka.png",  "Shema_A.jpg",     "Shema_B.jpg", "Shema_V.jpg",
                      "Shema_G.jpg", "Shema_D.jpg", "Shema_Dnast.jpg", "Shema_J.jpg"};
    for (const FileRecord& rec : recs) {
        // The catalog stores picture names without an extension, so .jpg is added here. The
        // generator repeats both names in each row of a record, so it does not matter that one
        // comes from the first row and the other from the last.
        files << dc::field(rec.rows[0], layout::kPictureName) + ".jpg";
        files << dc::field(rec.rows.back(), layout::kTypePictureName) + ".jpg";
    }
    // Models of one type share its picture, which would otherwise be read and tested once per
    // model.
    files.removeDuplicates();
    for (const QString& name : files) {
        const QByteArray bytes = readFile(kRoot + "/data/jpg/" + name);
        ASSERT_FALSE(bytes.isEmpty()) << "missing data/jpg/" << name.toStdString();
        const bool png = name.endsWith(".png");
        // The first bytes show the real format, so a picture saved under the wrong extension is
        // found. PNG has an eight-byte signature, and a JPEG file starts with FF D8 FF.
        const QByteArray magic =
            png ? QByteArray("\x89PNG\r\n\x1a\n", 8) : QByteArray("\xff\xd8\xff", 3);
        EXPECT_TRUE(bytes.startsWith(magic))
            << name.toStdString() << " is not a " << (png ? "PNG" : "JPEG") << " file";
    }
}

namespace {

// A one-model source; `jet` and `extra` complete the model.
QString source(const QString& jet, const QString& extra = {})
{
    return QStringLiteral("header: Тест\ntype: Решетки\ntype-picture: t\nmodel: Р1\npicture: p\n"
                          "page: http://www.talvek-vent.ru/?p=1\nsizes: list\n%1\nnoise: slope=55\n"
                          "size: 200х100 0.014 0.02 150 28\n%2\n")
        .arg(jet, extra);
}

} // namespace

TEST(DemoCatalog, SourceMistakesAreReportedWithTheirLine)
{
    struct Case {
        QString text;
        QString expected; // part of the message
    } cases[] = {
        {source("jet: m=5 zeta=2 schemes=A"),
         "line 8: unknown scheme code \"A\" (scheme codes are Cyrillic"},
        {source("jet: m=5 zeta=2"), "line 8: a position without schemes needs angle="},
        {source("jet: m=5 zeta=2 schemes=Д,Ж"), "the first position cannot offer Д"},
        {source("jet-form: Один m=5 zeta=2 schemes=Д\njet-form: Два m=3 zeta=2 schemes=Ж"),
         "the first position cannot offer Д"},
        {source("jet: m=5 zeta=2 schemes=А", "flow-reg: b=0° factor=1\nflow-reg: b=15° factor=2"),
         "at least 3 positions"},
        {source("jet: m=5 zeta=2 schemes=А", "colour: red"), "line 11: unknown key \"colour\""},
        {source("jet-form: \"м²\" m=5 zeta=2 schemes=А"), "outside Windows-1251"},
        {source("jet: m=5 zeta=0 schemes=А"), "could not be used at all"},
    };
    for (const Case& c : cases) {
        const dc::Result r = dc::parse(c.text);
        EXPECT_FALSE(r.ok()) << c.expected.toStdString();
        EXPECT_TRUE(r.errors.join('\n').contains(c.expected))
            << "expected \"" << c.expected.toStdString() << "\", got:\n"
            << r.errors.join('\n').toStdString();
        EXPECT_TRUE(dc::build(c.text).isEmpty());
    }
}

TEST(DemoCatalog, CaptionWithCommaIsQuotedAndStaysOneField)
{
    // The caption holds a comma, so an unquoted field would be cut in two and shift the ones after
    // it.
    const QByteArray bytes =
        dc::build(source("jet-form: \"Веер, 45°\" m=3.5 zeta=2.5 schemes=А,Б"));
    ASSERT_FALSE(bytes.isEmpty());
    QString problem;
    const auto recs = records(bytes, &problem);
    // If the bytes cannot be cut into records the list is empty, so this also catches a format
    // problem and prints it.
    ASSERT_EQ(recs.size(), 1u) << problem.toStdString();
    const QStringList& row = recs[0].rows[0];
    ASSERT_EQ(row.size(), dc::kFieldCount);
    EXPECT_EQ(dc::field(row, layout::jetFormCaption(1)), QString::fromUtf8("Веер, 45°"));
    EXPECT_EQ(dc::field(row, layout::velCoef(1)), "3.5");
    EXPECT_EQ(dc::field(row, layout::schemeCode(1, Scheme::A)), QString::fromUtf8("А"));
    EXPECT_EQ(dc::field(row, layout::schemeCode(1, Scheme::B)), QString::fromUtf8("Б"));
    EXPECT_EQ(dc::field(row, layout::jetFormCaption(2)), "n"); // no second position
    EXPECT_EQ(dc::field(row, layout::flowRegCaption(1)), "n"); // no flow regulator
    QStringEncoder enc("windows-1251");
    // The raw bytes are tested too: the quotes surround only the caption, and the coefficient
    // follows it directly without quotes. The pattern is encoded first because the file is in
    // Windows-1251.
    const QByteArray quoted = enc.encode(QString::fromUtf8(",\"Веер, 45°\",3.5,"));
    EXPECT_TRUE(bytes.contains(quoted));
}

TEST(DemoCatalog, SourceLinesLandInTheirFields)
{
    // Three models cover the three ways of giving sizes: a list with two sizes, an area entry and
    // a length entry. The first also has three jet-form positions and three flow-regulator
    // positions, so the unused fourth jet form and the fourth and fifth regulator slots can be
    // tested as absent.
    const QString text = QString::fromUtf8(
        "header: Тест\ntype: Диффузоры\ntype-picture: t\nmodel: Т\npicture: p\n"
        "page: http://www.talvek-vent.ru/?p=9\nsizes: list\n"
        "jet-form: П1 m=5 flat=2.5 zeta=2 box=3 schemes=А,ГНВ,Ж ceiling=2.6\n"
        "jet-form: П2 m=4 zeta=2.5 box=3.5 schemes=Б,ДСВ noise=2\n"
        "jet-form: П3 m=3 zeta=3 box=4 angle=2\n"
        "flow-reg: q1 factor=1/1.1 noise=0/1\nflow-reg: q2 factor=2/2.2 noise=3/4\nflow-reg: q3 "
        "factor=4 noise=6\n"
        "noise: slope=50 box=3 spectrum=0,0,0,0,0,0,0,0\n"
        "size: S1 0.01 0.02 100 30\nsize: S2 0.02 0.04 100 30 nobox\n"
        "model: А1\npicture: p\npage: http://www.talvek-vent.ru/?p=10\nsizes: area\nmargins: 40 5\n"
        "jet: m=5 zeta=2 schemes=А\nnoise: slope=50 area-slope=-40 lwa=30 at=100 face=1000x100 "
        "spectrum=0,0,0,0,0,0,0,0\n"
        "model: Д1\npicture: p\npage: http://www.talvek-vent.ru/?p=11\nsizes: length\nsection: "
        "0.02 0.01\n"
        "jet: m=4 zeta=2 schemes=Ж\nnoise: none\n");
    const dc::Result r = dc::parse(text);
    ASSERT_TRUE(r.ok()) << r.errors.join('\n').toStdString();
    ASSERT_EQ(r.catalog.records.size(), 3u);
    const auto& rows = r.catalog.records[0].rows;
    ASSERT_EQ(rows.size(), 2u);
    // Equal band levels sum to 6.9871 dB(A): 30 − 6.9871 − 50·lg 100 = −76.99.
    const std::vector<std::pair<int, const char*>> row1 = {
        {layout::kModelName, "Т"},
        {layout::kTypeName, "Диффузоры"},
        {layout::kSizeName, "S1"},
        {layout::kRowCount, "2"},
        {layout::kOutletArea, "0.01"},
        {layout::kRefArea, "0.02"},
        {layout::jetFormCaption(1), "П1"},
        {layout::velCoef(1), "5"},
        {layout::kVelCoefFlat, "2.5"},
        {layout::zetaNoBox(1), "2"},
        {layout::zetaBox(1), "3"},
        {layout::schemeCode(1, Scheme::A), "А"},
        {layout::schemeCode(1, Scheme::B), ""},
        {layout::schemeCode(1, Scheme::G), "ГНВ"},
        {layout::kCeilingJetCoef, "2.6"},
        {layout::schemeCode(1, Scheme::J), "Ж"},
        {layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 0), "50"},
        {layout::acoustic(1, false, layout::AcousticSet::LevelConst, 0), "-77"},
        {layout::acoustic(1, false, layout::AcousticSet::AreaConst, 0), "0"},
        {layout::acoustic(1, true, layout::AcousticSet::FlowSlope, 0), "50"},
        {layout::acoustic(1, true, layout::AcousticSet::LevelConst, 0), "-74"},
        {layout::jetFormCaption(2), "П2"},
        {layout::velCoef(2), "4"},
        {layout::zetaNoBox(2), "2.5"},
        {layout::zetaBox(2), "3.5"},
        {layout::schemeCode(2, Scheme::A), ""},
        {layout::schemeCode(2, Scheme::B), "Б"},
        {layout::schemeCode(2, Scheme::D), "ДСВ"},
        {layout::acoustic(2, false, layout::AcousticSet::LevelConst, 0), "-75"},
        {layout::acoustic(2, true, layout::AcousticSet::LevelConst, 0), "-72"},
        {layout::jetFormCaption(3), "П3"},
        {layout::velCoef(3), "3"},
        {layout::schemeCode(3, Scheme::A), "2"},
        {layout::jetFormCaption(4), "n"},
        {layout::schemeCode(4, Scheme::A), ""},
        {layout::flowRegCaption(1), "q1"},
        {layout::flowRegFactor(1, 1), "1"},
        {layout::flowRegFactor(1, 2), "1.1"},
        {layout::flowRegFactor(1, 3), "0"},
        {layout::regNoise(1, 1), "0"},
        {layout::regNoise(1, 2), "1"},
        {layout::flowRegCaption(2), "q2"},
        {layout::flowRegFactor(2, 2), "2.2"},
        {layout::regNoise(2, 2), "4"},
        {layout::flowRegCaption(3), "q3"},
        {layout::flowRegFactor(3, 1), "4"},
        {layout::flowRegFactor(3, 2), "0"},
        {layout::regNoise(3, 1), "6"},
        {layout::flowRegCaption(4), "n"},
        {layout::flowRegCaption(5), "n"},
        {layout::kPictureName, "p"},
        {layout::kTypePictureName, "t"},
        {layout::kModelPageAddress, "http://www.talvek-vent.ru/?p=9"}};
    // The other level constants follow from −76.99: the box shift of 3 gives −73.99, stored as
    // −74; noise=2 of the second position gives −74.99, stored as −75; both together give −71.99,
    // stored as −72.
    for (const auto& [n, value] : row1)
        EXPECT_EQ(dc::field(rows[0], n), QString::fromUtf8(value)) << "field " << n;
    // A size without a plenum box has no box coefficients and no box noise data.
    using layout::AcousticSet;
    // The second size carries nobox, so these fields must be zero although the model gives box=
    // for its positions.
    for (int n : {layout::zetaBox(1), layout::zetaBox(2), layout::zetaBox(3),
                  layout::acoustic(1, true, AcousticSet::FlowSlope, 0),
                  layout::acoustic(1, true, AcousticSet::LevelConst, 0),
                  layout::acoustic(2, true, AcousticSet::FlowSlope, 0),
                  layout::acoustic(2, true, AcousticSet::LevelConst, 0)})
        EXPECT_EQ(dc::field(rows[1], n), "0") << "field " << n;

    const auto& area = r.catalog.records[1].rows;
    // An area model gets a single row whose size name is the marker n; margins 40 and 5 take the
    // two area fields. The LevelConst field holds the area slope −40 and the constant moves to the
    // AreaConst field.
    ASSERT_EQ(area.size(), 1u);
    // c = 30 − 6.9871 − 50·lg 100 + 40·lg 0.1 = −116.99.
    for (const auto& [n, value] : std::vector<std::pair<int, const char*>>{
             {layout::kSizeName, "n"},
             {layout::kRowCount, "1"},
             {layout::kOutletArea, "40"},
             {layout::kRefArea, "5"},
             {layout::jetFormCaption(1), "n"},
             {layout::acoustic(1, false, layout::AcousticSet::LevelConst, 0), "-40"},
             {layout::acoustic(1, false, layout::AcousticSet::AreaConst, 0), "-117"},
             {layout::jetFormCaption(2), "n"}})
        EXPECT_EQ(dc::field(area[0], n), QString::fromUtf8(value)) << "field " << n;

    const auto& length = r.catalog.records[2].rows;
    // A length model uses the marker dlina and puts its section areas in the area fields. It
    // offers Ж without a ceiling= value, so that field reads n, and noise: none leaves the
    // acoustic fields at zero.
    for (const auto& [n, value] : std::vector<std::pair<int, const char*>>{
             {layout::kSizeName, "dlina"},
             {layout::kOutletArea, "0.02"},
             {layout::kRefArea, "0.01"},
             {layout::kCeilingJetCoef, "n"},
             {layout::schemeCode(1, Scheme::J), "Ж"},
             {layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 0), "0"},
             {layout::acoustic(1, false, layout::AcousticSet::LevelConst, 7), "0"}})
        EXPECT_EQ(dc::field(length[0], n), QString::fromUtf8(value)) << "field " << n;
}
