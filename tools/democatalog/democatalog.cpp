/*
 * Turns a line-based text description of devices into the bytes of a comma-separated Windows-1251
 * catalog with CRLF line ends. Parser::run strips comments and passes each key and value to
 * handle, which fills the most recently opened model, so a type and its picture must precede the
 * model and the model its own lines. Mistakes are collected with their line numbers instead of
 * stopping the run, and rules that span several lines are checked once the whole source is read.
 * Only an error-free source is turned into rows of fixed length, which fileBytes then quotes,
 * joins and encodes. build chains these steps and returns no bytes on failure.
 */
#include "democatalog.h"

#include "airdist/scheme.h"
#include "catalog/layout.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cmath>
#include <optional>
#include <set>

namespace vindral::democatalog {

namespace {

constexpr int kMaxRecords = 1000;
constexpr int kMaxRows = 200;
// Also the length of the per-position arrays in FlowPosition, so a regulator key takes at most
// this many values.
constexpr int kJetForms = 4;
constexpr int kFlowRegs = 5;
constexpr int kBands = 8;
const QString kSite = QStringLiteral("http://www.talvek-vent.ru/");

// Octave spread of a supply outlet around its A-weighted level, 63..8000 Hz.
constexpr std::array<double, kBands> kDefaultSpectrum{10, -3, 3, 0, -8, -18, -30, -33};
// Corrections for the same eight bands as the spectrum, in the same order; spectrumNorm adds the
// two arrays index by index.
constexpr std::array<double, kBands> kAWeighting{-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};

using airdist::Scheme;

// How a model gives its sizes. List makes one row per size: line; Area and Length make a single
// row whose size name is a marker and whose area fields come from margins: or section:.
enum class Entry { List, Area, Length };

// One jet: or jet-form: line. A zero in box or flat means not given, and check tests the positions
// of a model against each other.
struct Position {
    int line = 0;
    QString caption; // "n" when the device has no jet-form regulator
    double m = 0, flat = 0, zeta = 0, box = 0;
    std::array<QString, airdist::kSchemeCount> codes; // by scheme, "" = not offered
    QString ceiling; // the Д code field when it carries the ceiling-jet coefficient
    QString angle;   // solid angle (in π) where no scheme is offered
    double noiseShift = 0;
    // The enum value is the array index, so codes has to keep the order of Scheme.
    bool offers(Scheme scheme) const { return !codes[int(scheme)].isEmpty(); }
    bool offersAny() const
    {
        for (const QString& c : codes)
            if (!c.isEmpty())
                return true;
        return false;
    }
};

// One flow-reg: line. Index j belongs to jet-form position j + 1; values not given stay 0 and are
// written as 0.
struct FlowPosition {
    int line = 0;
    QString caption;
    std::array<double, kJetForms> factor{};
    std::array<int, kJetForms> noise{};
};

// The optional members let check tell a value that was left out from a given zero.
struct Noise {
    int line = 0;
    // Set as soon as a noise: line is met, even a faulty one, so that check does not also report
    // the line as missing.
    bool given = false;
    bool none = false;
    double slope = 0;
    double boxShift = 0;
    std::array<double, kBands> spectrum = kDefaultSpectrum;
    std::optional<double> lwa, at; // level at a flow (area and length entry)
    int faceA = 0, faceB = 0;      // face the level belongs to (area entry)
    std::optional<double> areaSlope;
};

struct Size {
    int line = 0;
    QString name;
    double f0 = 0, fdp = 0;
    // Set together or not at all; both are needed unless the model says noise: none.
    std::optional<double> at, lwa;
    // noBox clears the plenum-box values of the row; noForm keeps only the first jet position and
    // writes it with the caption n.
    bool noBox = false, noForm = false;
};

// Collected line by line while the model is the last one in models_, then checked and turned into
// rows.
struct Model {
    int line = 0;
    QString name, type, picture, typePicture, page;
    Entry entry = Entry::List;
    // entry already defaults to List, so this flag is what shows a missing sizes: line.
    bool entryGiven = false;
    std::optional<std::pair<double, double>> areas; // margins (area) or per-section areas (length)
    int areasLine = 0;
    bool singleJet = false; // "jet:" rather than "jet-form:" lines
    std::vector<Position> positions;
    std::vector<FlowPosition> flowRegs;
    Noise noise;
    std::vector<Size> sizes;
};

struct Token {
    QString text;
    // Lets parsePosition accept a caption that holds an equals sign.
    bool quoted = false;
};

// Splits a value into blank-separated tokens; "..." keeps blanks inside.
std::optional<std::vector<Token>> tokenize(const QString& value)
{
    // A quote opens a quoted token only at the start of that token; inside a bare word it is an
    // ordinary character. A closing quote ends its token even without a blank after it. A quote
    // that is never closed gives nullopt, while a blank value gives an empty list.
    std::vector<Token> out;
    int i = 0;
    const int n = value.size();
    while (i < n) {
        while (i < n && value[i].isSpace())
            ++i;
        if (i >= n)
            break;
        Token t;
        if (value[i] == u'"') {
            int end = value.indexOf(u'"', i + 1);
            if (end < 0)
                return std::nullopt;
            t.text = value.mid(i + 1, end - i - 1);
            t.quoted = true;
            i = end + 1;
        } else {
            int start = i;
            while (i < n && !value[i].isSpace())
                ++i;
            t.text = value.mid(start, i - start);
        }
        out.push_back(t);
    }
    return out;
}

std::optional<double> number(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    double v = text.toDouble(&ok); // QString::toDouble reads the C locale
    // A string of digits too long for a double matches the pattern, so overflow has to be caught
    // here.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A number as the file holds it: point as separator, no exponent, no
// trailing zeros.
QString format(double v)
{
    // Values that six decimals would round away become a plain 0, without a leftover minus sign.
    if (std::fabs(v) < 5e-7)
        return QStringLiteral("0");
    // Six decimals always bring a point, so trimming zeros cannot touch the whole part: 100 goes
    // from 100.000000 through 100. to 100.
    QString s = QString::number(v, 'f', 6);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

double lg(double x)
{
    // x must be positive. Flows and face sizes that are not are reported as errors earlier, so
    // rows does not test them again.
    return std::log10(x);
}

// Shift that makes the spectrum's A-weighted sum equal 0 dB, so the level
// written in the source is the device's LwA.
double spectrumNorm(const std::array<double, kBands>& s)
{
    // Band levels are added as powers, not as decibels. Eight equal levels of 0 sum to about
    // 4.997, that is 6.99 dB(A), so the shift is −6.99; for the default spectrum it is about
    // +0.13.
    double sum = 0;
    for (int i = 0; i < kBands; ++i)
        sum += std::pow(10.0, 0.1 * (s[i] + kAWeighting[i]));
    return -10.0 * lg(sum);
}

double round1(double v)
{
    // Rounds to tenths, halves away from zero: −76.99 becomes −77.
    return std::round(v * 10.0) / 10.0;
}

// Holds the state of one run: errors and models only accumulate, so each source needs a new
// instance. The parse functions append to the last model, check tests finished models, and rows
// may only be called for a model that passed.
class Parser {
public:
    Result run(const QString& source);

private:
    void error(int line, const QString& what)
    {
        // Records the message and goes on, so one run can report several mistakes. The text is
        // inserted last, so a percent sign followed by a digit in it is not taken for a
        // placeholder.
        errors_ << QStringLiteral("line %1: %2").arg(line).arg(what);
    }
    void handle(int line, const QString& key, const QString& value);
    Model* current(int line, const QString& key);
    void parsePosition(int line, const QString& value, bool withCaption);
    void parseFlowReg(int line, const QString& value);
    void parseNoise(int line, const QString& value);
    void parseSize(int line, const QString& value);
    void check(const Model& m);
    std::vector<Row> rows(const Model& m) const;

    QStringList errors_;
    QString header_;
    // Stay in force for the following models until the next type: line.
    QString type_, typePicture_;
    std::vector<Model> models_;
};

Model* Parser::current(int line, const QString& key)
{
    if (models_.empty()) {
        error(line, QStringLiteral("\"%1\" before the first \"model:\"").arg(key));
        return nullptr;
    }
    // Valid only until the next model: line, because growing the vector can move its elements.
    return &models_.back();
}

Result Parser::run(const QString& source)
{
    const QStringList lines = source.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A "#" outside quotes starts a comment.
        bool inQuotes = false;
        // Quotes are tracked per line, so an unclosed one hides a # only up to the end of its own
        // line.
        for (int k = 0; k < line.size(); ++k) {
            if (line[k] == u'"')
                inQuotes = !inQuotes;
            if (line[k] == u'#' && !inQuotes) {
                line.truncate(k);
                break;
            }
        }
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Only the first colon separates, so a page address keeps the one after http in its value.
        const int colon = line.indexOf(u':');
        if (colon <= 0) {
            error(lineNo, QStringLiteral("expected \"key: value\""));
            continue;
        }
        handle(lineNo, line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    if (header_.isEmpty())
        error(1, QStringLiteral("no \"header:\" line"));
    if (models_.empty())
        error(1, QStringLiteral("no models"));
    if (int(models_.size()) > kMaxRecords)
        error(models_.back().line, QStringLiteral("more than %1 models").arg(kMaxRecords));

    // Rules that involve several lines wait until here, because those lines can come in different
    // orders. Of two models with one name the later is reported.
    std::set<QString> names;
    for (const Model& m : models_) {
        if (!names.insert(m.name).second)
            error(m.line, QStringLiteral("model \"%1\" is named twice").arg(m.name));
        check(m);
    }

    Result result;
    // With errors present the catalog stays empty. rows reads optional values whose presence only
    // check guarantees, so it must not run before this test.
    result.errors = errors_;
    if (!result.ok())
        return result;
    result.catalog.header = header_;
    for (const Model& m : models_)
        result.catalog.records.push_back({m.name, rows(m)});
    return result;
}

QString plainText(const QString& value)
{
    QString v = value;
    // The length test keeps a lone quote mark from counting as both the opening and the closing
    // one. Quotes left inside the text are reported by check.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

void Parser::handle(int line, const QString& key, const QString& value)
{
    // Picture names carry no extension and no path; a dot or a slash is refused.
    static const QRegularExpression pictureName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (key == u"header") {
        // Taken as written, with any quotes; its characters are tested only when fileBytes encodes
        // the whole text.
        header_ = value;
        return;
    }
    if (key == u"type") {
        type_ = plainText(value);
        // A new type drops the picture of the previous one, so type-picture: has to follow its
        // type: line and come before the first model of that type.
        typePicture_.clear();
        if (type_.isEmpty())
            error(line, QStringLiteral("empty type name"));
        return;
    }
    if (key == u"type-picture") {
        typePicture_ = value;
        if (!pictureName.match(value).hasMatch())
            error(line,
                  QStringLiteral("picture names are plain file names (letters, digits, _ and -)"));
        return;
    }
    if (key == u"model") {
        // The type and its picture are copied now, so a type-picture: line further down does not
        // reach this model.
        Model m;
        m.line = line;
        m.name = plainText(value);
        m.type = type_;
        m.typePicture = typePicture_;
        if (m.name.isEmpty())
            error(line, QStringLiteral("empty model name"));
        if (type_.isEmpty())
            error(line, QStringLiteral("model before the first \"type:\""));
        if (typePicture_.isEmpty())
            error(line, QStringLiteral("the type has no \"type-picture:\""));
        // Added even when something was wrong, so the following lines find their model and do not
        // cause further errors.
        models_.push_back(m);
        return;
    }
    // From here on a key needs an open model. The parse functions called below take models_.back()
    // without testing, relying on this.
    Model* m = current(line, key);
    if (!m)
        return;
    if (key == u"picture") {
        m->picture = value;
        if (!pictureName.match(value).hasMatch())
            error(line,
                  QStringLiteral("picture names are plain file names (letters, digits, _ and -)"));
    } else if (key == u"page") {
        m->page = value;
        if (!value.startsWith(kSite) || value.contains(u' ') || value.contains(u','))
            error(line, QStringLiteral("the page must be an address under %1").arg(kSite));
    } else if (key == u"sizes") {
        // Set before the value is looked at, so a misspelt kind gives one error and not a second
        // one about a missing line.
        m->entryGiven = true;
        if (value == u"list")
            m->entry = Entry::List;
        else if (value == u"area")
            m->entry = Entry::Area;
        else if (value == u"length")
            m->entry = Entry::Length;
        else
            error(line, QStringLiteral("sizes: list, area or length"));
    } else if (key == u"margins" || key == u"section") {
        auto toks = tokenize(value);
        if (!toks || toks->size() != 2 || !number((*toks)[0].text) || !number((*toks)[1].text)) {
            error(line, QStringLiteral("\"%1:\" takes two numbers").arg(key));
            return;
        }
        // Needs sizes: to come first. A section: line in a list model passes this test, since the
        // entry is only compared with Area, and is reported by check because a list model may not
        // have areas.
        if ((key == u"margins") != (m->entry == Entry::Area) || !m->entryGiven)
            error(line, key == u"margins"
                            ? QStringLiteral("\"margins:\" belongs to \"sizes: area\"")
                            : QStringLiteral("\"section:\" belongs to \"sizes: length\""));
        m->areas = std::make_pair(*number((*toks)[0].text), *number((*toks)[1].text));
        m->areasLine = line;
    } else if (key == u"jet") {
        parsePosition(line, value, false);
    } else if (key == u"jet-form") {
        parsePosition(line, value, true);
    } else if (key == u"flow-reg") {
        parseFlowReg(line, value);
    } else if (key == u"noise") {
        parseNoise(line, value);
    } else if (key == u"size") {
        parseSize(line, value);
    } else {
        error(line, QStringLiteral("unknown key \"%1\"").arg(key));
    }
}

// key=value pairs after the leading positional tokens.
bool splitPair(const QString& token, QString* key, QString* value)
{
    // Splits at the first equals sign; further ones stay in the value. An empty key is refused, an
    // empty value is not.
    int eq = token.indexOf(u'=');
    if (eq <= 0)
        return false;
    *key = token.left(eq);
    *value = token.mid(eq + 1);
    return true;
}

void Parser::parsePosition(int line, const QString& value, bool withCaption)
{
    Model& model = models_.back();
    // The first position decides which of the two forms the model uses; singleJet has no meaning
    // before that.
    if (!model.positions.empty() && model.singleJet != !withCaption) {
        error(line, QStringLiteral("a model has either one \"jet:\" line or \"jet-form:\" lines"));
        return;
    }
    model.singleJet = !withCaption;
    if (model.singleJet && !model.positions.empty()) {
        error(line,
              QStringLiteral("a second \"jet:\" line; use \"jet-form:\" for regulator positions"));
        return;
    }
    if (int(model.positions.size()) >= kJetForms) {
        error(line, QStringLiteral("more than %1 jet-form positions").arg(kJetForms));
        return;
    }
    auto toks = tokenize(value);
    if (!toks) {
        error(line, QStringLiteral("unclosed quote"));
        return;
    }
    Position p;
    p.line = line;
    // In the file this caption stands for no jet form. A plain jet: line keeps it although its
    // numbers are filled in.
    p.caption = QStringLiteral("n");
    size_t i = 0;
    if (withCaption) {
        // An unquoted first token with an equals sign means the caption was forgotten. In quotes
        // the same text is accepted as a caption.
        if (toks->empty() || (!(*toks)[0].quoted && (*toks)[0].text.contains(u'='))) {
            error(line, QStringLiteral("a jet-form position starts with its caption"));
            return;
        }
        p.caption = (*toks)[0].text;
        if (p.caption.isEmpty() || p.caption == u"n")
            error(line, QStringLiteral("the caption \"%1\" would mean \"no such position\"")
                            .arg(p.caption));
        i = 1;
    }
    // Flags, because the values themselves cannot show a missing key: zeta=0 is a legal entry.
    bool haveM = false, haveZeta = false;
    for (; i < toks->size(); ++i) {
        QString k, v;
        if (!splitPair((*toks)[i].text, &k, &v)) {
            error(line, QStringLiteral("expected key=value, found \"%1\"").arg((*toks)[i].text));
            continue;
        }
        // schemes, ceiling and angle are handled before the general number test, as their values
        // are lists or are stored as text.
        if (k == u"schemes") {
            for (const QString& code : v.split(u',', Qt::SkipEmptyParts)) {
                // The code itself decides which scheme it belongs to, and each scheme holds one
                // code at most: А,ГНВ,Ж fills three entries.
                int scheme = -1;
                for (Scheme s : airdist::kSchemes)
                    if (airdist::offers(s, code))
                        scheme = int(s);
                if (scheme < 0) {
                    // Latin and Cyrillic capitals can look the same, so a code with an ASCII
                    // character gets a hint. A Latin A is refused although it looks like the valid
                    // Cyrillic one.
                    bool latin = false;
                    for (QChar c : code)
                        latin = latin || c.unicode() < 128;
                    error(line, QStringLiteral("unknown scheme code \"%1\"%2")
                                    .arg(code, latin ? QStringLiteral(
                                                           " (scheme codes are Cyrillic capitals)")
                                                     : QString()));
                } else if (!p.codes[scheme].isEmpty()) {
                    error(line, QStringLiteral("scheme %1 given twice")
                                    .arg(airdist::info(Scheme(scheme)).letter));
                } else {
                    p.codes[scheme] = code;
                }
            }
            continue;
        }
        if (k == u"ceiling") {
            if (v != u"n" && v != u"N" && !number(v))
                error(line, QStringLiteral("ceiling= takes a number, n or N"));
            // A number is rewritten in the file's own form, so 2.60 is stored as 2.6; n and N are
            // kept.
            p.ceiling = number(v) ? format(*number(v)) : v;
            continue;
        }
        if (k == u"angle") {
            if (!number(v) || v.contains(u'.'))
                error(line, QStringLiteral("angle= takes a whole number (the window reads it in "
                                           "the user's number format)"));
            p.angle = v;
            continue;
        }
        auto num = number(v);
        if (!num) {
            error(line, QStringLiteral("%1= takes a number").arg(k));
            continue;
        }
        if (k == u"m") {
            p.m = *num;
            haveM = true;
        } else if (k == u"zeta") {
            p.zeta = *num;
            haveZeta = true;
        } else if (k == u"box")
            p.box = *num;
        else if (k == u"flat")
            p.flat = *num;
        else if (k == u"noise")
            p.noiseShift = *num;
        else
            error(line, QStringLiteral("unknown key \"%1\"").arg(k));
    }
    if (!haveM)
        error(line, QStringLiteral("m= is missing"));
    if (!haveZeta)
        error(line, QStringLiteral("zeta= is missing"));
    // Exactly one of the two must be present, because rows writes the angle into the code field of
    // Scheme::A.
    if (!p.offersAny() && p.angle.isEmpty())
        error(line, QStringLiteral(
                        "a position without schemes needs angle= (solid angle in units of π)"));
    if (p.offersAny() && !p.angle.isEmpty())
        error(line, QStringLiteral("angle= is only for positions without schemes"));
    // p has not been added yet, so a non-empty list means it is a later position. rows writes
    // these two values for the first position only.
    if (!model.positions.empty() && (p.flat != 0 || !p.ceiling.isEmpty()))
        error(line, QStringLiteral("flat= and ceiling= belong to the first position"));
    if (!p.ceiling.isEmpty() && p.offers(Scheme::D))
        error(line,
              QStringLiteral("ceiling= and scheme Д share field %1").arg(layout::kCeilingJetCoef));
    // Kept even after errors, so check can still test it together with the other positions.
    model.positions.push_back(p);
}

void Parser::parseFlowReg(int line, const QString& value)
{
    Model& model = models_.back();
    if (int(model.flowRegs.size()) >= kFlowRegs) {
        error(line, QStringLiteral("more than %1 flow-regulator positions").arg(kFlowRegs));
        return;
    }
    auto toks = tokenize(value);
    if (!toks || toks->empty()) {
        error(line, QStringLiteral("a flow-regulator position starts with its caption"));
        return;
    }
    FlowPosition f;
    f.line = line;
    f.caption = (*toks)[0].text;
    if (f.caption.isEmpty() || f.caption == u"n")
        error(line,
              QStringLiteral("the caption \"%1\" would mean \"no such position\"").arg(f.caption));
    bool haveFactor = false;
    for (size_t i = 1; i < toks->size(); ++i) {
        QString k, v;
        if (!splitPair((*toks)[i].text, &k, &v)) {
            error(line, QStringLiteral("expected key=value, found \"%1\"").arg((*toks)[i].text));
            continue;
        }
        // Value j goes to jet-form position j + 1: factor=1/1.1 sets the first two entries and
        // leaves the other two at 0.
        const QStringList parts = v.split(u'/');
        if (parts.size() > kJetForms) {
            error(line,
                  QStringLiteral("at most %1 values, one per jet-form position").arg(kJetForms));
            continue;
        }
        for (int j = 0; j < parts.size(); ++j) {
            auto num = number(parts[j]);
            if (!num) {
                error(line, QStringLiteral("%1= takes numbers separated by /").arg(k));
                break;
            }
            if (k == u"factor") {
                f.factor[j] = *num;
                haveFactor = true;
            } else if (k == u"noise") {
                if (*num != std::floor(*num) || std::fabs(*num) > 32767)
                    error(line, QStringLiteral("noise indices are whole numbers"));
                f.noise[j] = int(*num);
            } else {
                error(line, QStringLiteral("unknown key \"%1\"").arg(k));
                break;
            }
        }
    }
    // A zero for the first jet form counts as missing; in the later entries zero is what an absent
    // jet form holds.
    if (!haveFactor || f.factor[0] == 0)
        error(line, QStringLiteral("factor= is missing"));
    model.flowRegs.push_back(f);
}

void Parser::parseNoise(int line, const QString& value)
{
    Noise& n = models_.back().noise;
    if (n.given)
        error(line, QStringLiteral("a second \"noise:\" line"));
    // Start over, so that a repeated line does not mix its values with those of the first.
    n = Noise{};
    n.given = true;
    n.line = line;
    auto toks = tokenize(value);
    if (!toks) {
        error(line, QStringLiteral("unclosed quote"));
        return;
    }
    // Accepted only as the sole token; next to other keys it falls through and is reported as not
    // being key=value.
    if (toks->size() == 1 && (*toks)[0].text == u"none") {
        n.none = true;
        return;
    }
    bool haveSlope = false;
    for (const Token& t : *toks) {
        QString k, v;
        if (!splitPair(t.text, &k, &v)) {
            error(line, QStringLiteral("expected key=value, found \"%1\"").arg(t.text));
            continue;
        }
        if (k == u"spectrum") {
            const QStringList parts = v.split(u',');
            if (parts.size() != kBands) {
                error(line, QStringLiteral("spectrum= takes 8 numbers separated by commas"));
                continue;
            }
            for (int i = 0; i < kBands; ++i) {
                auto num = number(parts[i]);
                if (!num)
                    error(line, QStringLiteral("spectrum= takes 8 numbers separated by commas"));
                else
                    n.spectrum[i] = *num;
            }
            continue;
        }
        if (k == u"face") {
            static const QRegularExpression re(QStringLiteral("^(\\d+)x(\\d+)$"));
            auto match = re.match(v);
            if (!match.hasMatch()) {
                error(line, QStringLiteral("face= takes AxB in mm, e.g. 600x300"));
                continue;
            }
            // A side too large for int converts to 0, which check then refuses for area models.
            n.faceA = match.captured(1).toInt();
            n.faceB = match.captured(2).toInt();
            continue;
        }
        auto num = number(v);
        if (!num) {
            error(line, QStringLiteral("%1= takes a number").arg(k));
            continue;
        }
        if (k == u"slope") {
            n.slope = *num;
            haveSlope = true;
        } else if (k == u"box")
            n.boxShift = *num;
        else if (k == u"lwa")
            n.lwa = *num;
        else if (k == u"at")
            n.at = *num;
        else if (k == u"area-slope")
            n.areaSlope = *num;
        else
            error(line, QStringLiteral("unknown key \"%1\"").arg(k));
    }
    // Zero counts as missing here, since a device without noise data is written as noise: none.
    if (!haveSlope || n.slope == 0)
        error(line, QStringLiteral("slope= is missing (or write \"noise: none\")"));
    // The flow goes into a logarithm later, so zero and negative values have to stop here.
    if (n.at && *n.at <= 0)
        error(line, QStringLiteral("at= must be a positive flow"));
}

void Parser::parseSize(int line, const QString& value)
{
    Model& model = models_.back();
    auto toks = tokenize(value);
    if (!toks || toks->size() < 3) {
        error(line, QStringLiteral("size: NAME F0 FdP [L LwA] [nobox] [noform]"));
        return;
    }
    Size s;
    s.line = line;
    s.name = (*toks)[0].text;
    auto f0 = number((*toks)[1].text), fdp = number((*toks)[2].text);
    if (!f0 || !fdp || *f0 <= 0 || *fdp <= 0)
        error(line, QStringLiteral("F0 and FdP are positive areas in m²"));
    else {
        s.f0 = *f0;
        s.fdp = *fdp;
    }
    size_t i = 3;
    // L and LwA count only as a pair of numbers in these two places. With one alone, as in S1 0.01
    // 0.02 100 nobox, the 100 falls to the flag loop and is reported as unknown.
    if (toks->size() >= 5 && number((*toks)[3].text) && number((*toks)[4].text)) {
        s.at = number((*toks)[3].text);
        s.lwa = number((*toks)[4].text);
        if (*s.at <= 0)
            error(line, QStringLiteral("L must be a positive flow"));
        i = 5;
    }
    for (; i < toks->size(); ++i) {
        const QString& t = (*toks)[i].text;
        if (t == u"nobox")
            s.noBox = true;
        else if (t == u"noform")
            s.noForm = true;
        else
            error(line, QStringLiteral("unknown size flag \"%1\"").arg(t));
    }
    // rows writes n and dlina as size names for area and length models, so a real size must not
    // use them.
    if (s.name.isEmpty() || s.name == u"n" || s.name == u"dlina")
        error(line,
              QStringLiteral("the size name \"%1\" is a marker of the file format").arg(s.name));
    // Compared before the new size is added, or it would match itself.
    for (const Size& other : model.sizes)
        if (other.name == s.name)
            error(line, QStringLiteral("size \"%1\" given twice").arg(s.name));
    model.sizes.push_back(s);
}

// Whether a text survives the trip through Windows-1251.
bool encodable(const QString& text)
{
    QStringEncoder enc("windows-1251");
    QStringDecoder dec("windows-1251");
    const QByteArray bytes = enc.encode(text);
    const QString back = dec.decode(bytes);
    // Two signs of loss are tested: an error flagged by the encoder and a text that comes back
    // changed. The character ² has no place in this code page and fails, while ° passes.
    return !enc.hasError() && back == text;
}

void Parser::check(const Model& m)
{
    // For faults of the model as a whole, reported at its model: line; faults of a single line use
    // that line's own number.
    auto err = [&](const QString& what) {
        error(m.line, QStringLiteral("model \"%1\": %2").arg(m.name, what));
    };
    if (m.picture.isEmpty())
        err(QStringLiteral("no \"picture:\""));
    if (m.page.isEmpty())
        err(QStringLiteral("no \"page:\""));
    if (!m.entryGiven)
        err(QStringLiteral("no \"sizes:\""));
    if (m.positions.empty())
        err(QStringLiteral("no \"jet:\" or \"jet-form:\" line"));
    if (!m.noise.given)
        err(QStringLiteral("no \"noise:\" line"));

    // Texts go into a Windows-1251 file; a quote or a line break would break
    // the field syntax.
    QStringList texts{m.name, m.type, m.picture, m.typePicture, m.page};
    for (const Position& p : m.positions)
        texts << p.caption;
    for (const FlowPosition& f : m.flowRegs)
        texts << f.caption;
    for (const Size& s : m.sizes)
        texts << s.name;
    for (const QString& t : texts) {
        if (t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
            err(QStringLiteral("the text \"%1\" holds a quote or a line break").arg(t));
        if (!encodable(t))
            err(QStringLiteral("the text \"%1\" has characters outside Windows-1251").arg(t));
    }

    // A list model must have sizes and no areas; the other two need areas and no sizes. rows
    // dereferences areas on the strength of this.
    switch (m.entry) {
    case Entry::List:
        if (m.sizes.empty())
            err(QStringLiteral("a list model needs \"size:\" lines"));
        if (int(m.sizes.size()) > kMaxRows)
            err(QStringLiteral("more than %1 sizes").arg(kMaxRows));
        if (m.areas)
            error(m.areasLine, QStringLiteral("a list model gives its areas per size"));
        break;
    case Entry::Area:
    case Entry::Length:
        if (!m.sizes.empty())
            error(m.sizes.front().line, QStringLiteral("\"size:\" lines belong to list models"));
        if (!m.areas)
            err(m.entry == Entry::Area ? QStringLiteral("no \"margins:\"")
                                       : QStringLiteral("no \"section:\""));
        if (m.entry == Entry::Length && m.areas && (m.areas->first <= 0 || m.areas->second <= 0))
            error(m.areasLine, QStringLiteral("the section areas must be positive"));
        break;
    }

    if (!m.positions.empty()) {
        // The first position sets the pattern the others must follow, for both zeta and box.
        const bool noZeta = m.positions[0].zeta == 0, hasBox = m.positions[0].box != 0;
        for (const Position& p : m.positions) {
            if ((p.zeta == 0) != noZeta)
                error(p.line, QStringLiteral("zeta=0 (no use without a plenum box) must hold for "
                                             "every position or none"));
            if ((p.box != 0) != hasBox)
                error(p.line, QStringLiteral("box= must be given for every position or none"));
        }
        // With zeta=0 the device works only with a plenum box, so the lack of box= as well leaves
        // no usable coefficient.
        if (noZeta && !hasBox)
            err(QStringLiteral("zeta=0 without box=: the device could not be used at all"));
        // One position with Ж is enough: the shared field belongs to position 1 whichever position
        // offers the scheme.
        bool anyJ = false;
        for (const Position& p : m.positions)
            anyJ = anyJ || p.offers(Scheme::J);
        if (anyJ && m.positions[0].offers(Scheme::D))
            err(QStringLiteral("scheme Ж reads field %1 as the ceiling-jet coefficient; the first "
                               "position cannot offer Д")
                    .arg(layout::kCeilingJetCoef));
        if (!m.positions[0].ceiling.isEmpty() && !anyJ)
            error(m.positions[0].line, QStringLiteral("ceiling= is read only by scheme Ж"));
        if (m.singleJet && m.positions.size() != 1)
            err(QStringLiteral("one \"jet:\" line only"));
    }

    if (m.flowRegs.size() == 1 || m.flowRegs.size() == 2)
        err(QStringLiteral("a flow regulator shows at least 3 positions"));
    // A model with one jet: line and factor=1/1.1 is reported here for position 2. rows would
    // otherwise write 0 in place of the surplus value without a word.
    for (const FlowPosition& f : m.flowRegs)
        for (int j = int(m.positions.size()); j < kJetForms; ++j)
            if (f.factor[j] != 0 || f.noise[j] != 0)
                error(f.line, QStringLiteral(
                                  "values for jet-form position %1, which the model does not have")
                                  .arg(j + 1));

    const Noise& n = m.noise;
    if (n.given && !n.none) {
        if (m.entry == Entry::List) {
            if (n.lwa || n.at)
                error(n.line, QStringLiteral("a list model gives its levels per size"));
            for (const Size& s : m.sizes)
                if (!s.lwa)
                    error(s.line, QStringLiteral("the size needs L and LwA columns"));
        } else if (!n.lwa || !n.at) {
            error(n.line, QStringLiteral("lwa= and at= are needed"));
        }
        // Only area models scale noise with the face area, so they need these values and the other
        // kinds must not have them.
        if (m.entry == Entry::Area) {
            if (!n.areaSlope)
                error(n.line, QStringLiteral("an area model needs area-slope="));
            if (n.faceA <= 0 || n.faceB <= 0)
                error(n.line, QStringLiteral("an area model needs face=AxB"));
        } else if (n.areaSlope || n.faceA) {
            error(n.line, QStringLiteral("area-slope= and face= belong to area models"));
        }
    }
}

std::vector<Row> Parser::rows(const Model& m) const
{
    // The three entry kinds reduced to one shape, so the loop below handles them alike, apart from
    // the area term in the noise constants.
    struct RowSpec {
        QString sizeName;
        double f5 = 0, f6 = 0;
        std::optional<double> at, lwa;
        bool noBox = false, noForm = false;
    };
    std::vector<RowSpec> specs;
    switch (m.entry) {
    case Entry::List:
        for (const Size& s : m.sizes)
            specs.push_back({s.name, s.f0, s.fdp, s.at, s.lwa, s.noBox, s.noForm});
        break;
    case Entry::Area:
        // The two margins take the fields that hold F0 and FdP in a list model.
        specs.push_back({QStringLiteral("n"), m.areas->first, m.areas->second, m.noise.at,
                         m.noise.lwa, false, false});
        break;
    case Entry::Length:
        specs.push_back({QStringLiteral("dlina"), m.areas->first, m.areas->second, m.noise.at,
                         m.noise.lwa, false, false});
        break;
    }

    bool anyJ = false;
    for (const Position& p : m.positions)
        anyJ = anyJ || p.offers(Scheme::J);
    // One value per model, since its sizes and positions share the spectrum.
    const double norm = spectrumNorm(m.noise.spectrum);

    std::vector<Row> out;
    for (const RowSpec& sizeRow : specs) {
        Row row;
        // Start with the full number of empty fields; whatever is not set below stays empty, which
        // keeps the row length constant.
        for (int i = 0; i < kFieldCount; ++i)
            row << QString();
        // Layout numbers count from 1, the list from 0.
        auto set = [&](int n, const QString& v) { row[n - 1] = v; };
        auto setNum = [&](int n, double v) { row[n - 1] = format(v); };
        set(layout::kModelName, m.name);
        set(layout::kTypeName, m.type);
        set(layout::kSizeName, sizeRow.sizeName);
        set(layout::kRowCount, QString::number(specs.size()));
        setNum(layout::kOutletArea, sizeRow.f5);
        setNum(layout::kRefArea, sizeRow.f6);
        set(layout::kReserved, QStringLiteral("0"));

        const int positions = sizeRow.noForm ? 1 : int(m.positions.size());
        // The four position blocks are written in each row; those the size does not have get the
        // caption n and zeros.
        for (int p = 1; p <= kJetForms; ++p) {
            const Position* pos = p <= positions ? &m.positions[p - 1] : nullptr;
            const bool jetFormRow = !m.singleJet && !sizeRow.noForm;
            set(layout::jetFormCaption(p),
                pos && jetFormRow ? pos->caption : QString(layout::kAbsent));
            setNum(layout::velCoef(p), pos ? pos->m : 0);
            // pos is set for the first position, because check requires at least one.
            if (p == 1)
                setNum(layout::kVelCoefFlat, pos->flat);
            setNum(layout::zetaNoBox(p), pos ? pos->zeta : 0);
            setNum(layout::zetaBox(p), pos && !sizeRow.noBox ? pos->box : 0);
            set(layout::reservedReal(p), QStringLiteral("0"));
            for (Scheme sc : airdist::kSchemes) {
                QString code = pos ? pos->codes[int(sc)] : QString();
                if (pos && sc == Scheme::A && !pos->offersAny())
                    code = pos->angle; // the solid angle's field
                // For the first position this field also carries the ceiling-jet coefficient. An
                // offered code wins; otherwise ceiling=2.6 writes 2.6, a model offering Ж without
                // ceiling= gets n, and in the remaining case the field stays empty.
                if (p == 1 && sc == Scheme::D && code.isEmpty()) {
                    if (!pos->ceiling.isEmpty())
                        code = pos->ceiling;
                    else if (anyJ)
                        code = layout::kAbsent;
                }
                set(layout::schemeCode(p, sc), code);
            }
            // Acoustic sets without and with plenum box.
            for (bool withBox : {false, true}) {
                // A set stays at zero when the position is absent, when noise: none was given, or,
                // for the box set, when the position has no box value or the size has no box.
                const bool present =
                    pos && !m.noise.none && (!withBox || (pos->box != 0 && !sizeRow.noBox));
                std::array<double, kBands> a{}, b{}, c{};
                if (present) {
                    // norm makes the A-weighted sum equal the given LwA; the shifts of the
                    // position and the box come on top.
                    const double level =
                        *sizeRow.lwa + norm + pos->noiseShift + (withBox ? m.noise.boxShift : 0);
                    const double slope = m.noise.slope;
                    for (int i = 0; i < kBands; ++i) {
                        a[i] = slope;
                        // Chosen so that slope·lg(L) plus this constant returns the band level at
                        // the given flow. With LwA 28 at flow 150, slope 55 and the default
                        // spectrum, the first band gives 28 + 0.13 + 10 − 55·2.176, about −81.6.
                        const double at = level + m.noise.spectrum[i] - slope * lg(*sizeRow.at);
                        if (m.entry == Entry::Area) {
                            // The second set holds the area slope here and the constant moves to
                            // the third; in the other entry kinds the second is the constant and
                            // the third stays 0.
                            b[i] = *m.noise.areaSlope;
                            // The face area is a further term in an area model, so its share at
                            // the given face is taken out of the constant. The sides are in mm:
                            // 1000x100 is 0.1 m², whose lg is −1, so with a slope of −40 the
                            // constant drops by 40.
                            c[i] = round1(at - *m.noise.areaSlope *
                                                   lg(m.noise.faceA * m.noise.faceB * 1e-6));
                        } else {
                            b[i] = round1(at);
                        }
                    }
                }
                using layout::AcousticSet;
                for (int i = 0; i < kBands; ++i) {
                    setNum(layout::acoustic(p, withBox, AcousticSet::FlowSlope, i), a[i]);
                    setNum(layout::acoustic(p, withBox, AcousticSet::LevelConst, i), b[i]);
                    setNum(layout::acoustic(p, withBox, AcousticSet::AreaConst, i), c[i]);
                }
            }
        }

        for (int q = 1; q <= kFlowRegs; ++q) {
            const FlowPosition* fr = q <= int(m.flowRegs.size()) ? &m.flowRegs[q - 1] : nullptr;
            set(layout::flowRegCaption(q), fr ? fr->caption : QString(layout::kAbsent));
            for (int j = 1; j <= kJetForms; ++j) {
                // Values past the positions of this row become 0, so a noform size keeps only the
                // first factor and noise index of each regulator position.
                const bool has = fr && j <= positions;
                setNum(layout::flowRegFactor(q, j), has ? fr->factor[j - 1] : 0);
                set(layout::regNoise(q, j), QString::number(has ? fr->noise[j - 1] : 0));
            }
        }
        set(layout::kPictureName, m.picture);
        set(layout::kTypePictureName, m.typePicture);
        set(layout::kModelPageAddress, m.page);
        out.push_back(row);
    }
    return out;
}

QString quoted(const QString& text)
{
    // A comma would split the field, and quotes mark a blank at either end as part of the text.
    // Embedded quote marks need no handling for parsed models, as check refuses them.
    const bool needs = text.contains(u',') ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    return needs ? QStringLiteral("\"%1\"").arg(text) : text;
}

} // namespace

Result parse(const QString& source)
{
    return Parser().run(source);
}

QByteArray fileBytes(const Catalog& catalog, QString* error)
{
    QString text = catalog.header + QStringLiteral("\r\n");
    for (const Record& rec : catalog.records) {
        for (const Row& row : rec.rows) {
            QStringList out;
            for (const QString& f : row)
                out << quoted(f);
            text += out.join(u',') + QStringLiteral("\r\n");
        }
    }
    QStringEncoder enc("windows-1251");
    // Windows-1251 is not among Qt's built-in encodings, so the encoder can be unavailable; this
    // has to be known before it is used.
    if (!enc.isValid()) {
        if (error)
            *error = QStringLiteral("no Windows-1251 encoder");
        return {};
    }
    // check has already tested the texts of parsed models; this test also covers the header and a
    // catalog that was not made by parse.
    if (!encodable(text)) {
        if (error)
            *error = QStringLiteral("the catalog has characters outside Windows-1251");
        return {};
    }
    return enc.encode(text);
}

QByteArray build(const QString& source, QStringList* errors)
{
    Result r = parse(source);
    if (!r.ok()) {
        // The caller's list is optional and is written only on failure; after success it is left
        // as it was.
        if (errors)
            *errors = r.errors;
        return {};
    }
    QString err;
    QByteArray bytes = fileBytes(r.catalog, &err);
    // A successful result holds at least the line end of the header, so empty bytes can only mean
    // failure.
    if (bytes.isEmpty() && errors)
        *errors = QStringList{err};
    return bytes;
}

} // namespace vindral::democatalog
