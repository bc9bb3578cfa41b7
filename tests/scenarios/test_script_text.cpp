// vindral-cli on script texts of every kind, run in-process on the demo
// catalog: random lines end the run as the contract says and never crash.
#include "cli/runner.h"
#include "form/controls.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The build defines the source directory as a macro, so the catalog is found whatever directory
// the tests start in.
const QString kDemo = QStringLiteral(VINDRAL_SOURCE_DIR "/data");

// Takes whole lines only. The tests parse each entry of outs as one JSON object, so they rely on
// every printed state reaching out() as a single string.
class Sink : public vindral::cli::ScriptSink {
public:
    void out(const QString& line) override { outs << line; }
    void err(const QString& line) override { errs << line; }
    QStringList outs, errs;
};

struct Ended {
    int status = -1;
    QStringList outs, errs;
};

// Each call gets its own temporary reports directory, deleted on return, so no script can see
// files left there by another.
Ended run(const QByteArray& script)
{
    QTemporaryDir reports;
    Sink sink;
    const int status = vindral::cli::runScript(kDemo, reports.path(), script, sink);
    return {status, sink.outs, sink.errs};
}

// Lines of a script: mostly actions on real controls and entries, with words
// and bytes of every kind in them.
class ScriptMaker {
public:
    // Sorts the form's controls into pools. Read-only text boxes and the remaining kinds land in
    // names_ alone, so only word() can bring them up.
    explicit ScriptMaker(quint32 seed) : rng_(seed)
    {
        using K = vindral::ControlKind;
        for (const vindral::Control& c : vindral::designControls()) {
            names_ << c.name;
            if (c.kind == K::Option || c.kind == K::Check || c.kind == K::Command ||
                c.kind == K::Link)
                clickable_ << c.name;
            else if (c.kind == K::TextBox && !c.readOnly)
                boxes_ << c.name;
        }
    }

    QByteArray script(int lines)
    {
        QByteArray s;
        for (int i = 0; i < lines; ++i)
            s += line() + (rng_.bounded(8) == 0 ? "\r\n" : "\n");
        // After a "\r\n" ending only the "\n" is cut, which leaves a lone "\r" at the end of the
        // script.
        if (rng_.bounded(4) == 0)
            s.chop(1); // no line break after the last line
        return s;
    }

private:
    // Mostly well-formed actions on real controls, which run; now and then a
    // line of any words, bytes or blanks.
    QByteArray line()
    {
        static const char* actions[] = {"click",  "choose", "type",  "select", "dump",
                                        "# note", "",       "Click", "cmd"};
        // These go into the line as they are, so the entry containing a blank carries its own
        // quotes.
        static const char* entries[] = {"Решетки", "РВС",     "\"Диффузоры потолочные\"",
                                        "ДПУ",     "200х100", "Клапаны",
                                        "КДР",     "100",     "Щелевые"};
        // Out of 40: 16 clicks, 14 typings, 4 choices, 1 selection, 1 line of raw bytes and 4 free
        // mixtures. Well-formed lines must dominate, because the first wrong line ends a run and a
        // script may have 25 of them.
        const int kind = rng_.bounded(40);
        if (kind < 16)
            return "click " + pick(clickable_);
        if (kind < 30)
            return "type " + pick(boxes_) + " " + quoted(text());
        if (kind < 34)
            return QByteArray(rng_.bounded(2) ? "choose Cmb_TipVR " : "choose Cmb_VidVR ") +
                   entries[rng_.bounded(int(std::size(entries)))];
        // The upper bound is exclusive, so this gives -1 to 3.
        if (kind < 35)
            return "select LstBx_Log " + QByteArray::number(rng_.bounded(-1, 4));
        if (kind < 36)
            return bytes(rng_.bounded(40));
        QByteArray l = actions[rng_.bounded(int(std::size(actions)))];
        const int words = rng_.bounded(4);
        for (int w = 0; w < words; ++w)
            l += blanks() + word();
        return l;
    }

    QByteArray blanks() { return rng_.bounded(6) == 0 ? " \t " : " "; }

    // What a user may type: numbers of each sign and size, the other
    // separator, letters, blanks, very long texts.
    QString text()
    {
        static const char* texts[] = {
            "0",    "-0",    "5",      "12", "-20", "2,5", "2.5", "1e38", "1e-45", "nan",   "inf",
            "-inf", "1e300", "999999", "",   " ",   " 7 ", "abc", "12 м", "0,001", "1 000", "+3"};
        const int kind = rng_.bounded(10);
        if (kind < 7)
            return QString::fromUtf8(texts[rng_.bounded(int(std::size(texts)))]);
        if (kind < 9)
            return QString::fromUtf8(letters(rng_.bounded(12)));
        // One text in ten is a run of 1 to 4999 nines.
        return QString(rng_.bounded(1, 5000), QChar(u'9'));
    }

    static QByteArray quoted(QString t)
    {
        // Backslashes are doubled before quotes are escaped. In the other order the backslash put
        // before a quote would itself be doubled, and the quote would close the argument early.
        // For example, a"b becomes "a\"b".
        t.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + t.toUtf8() + '"';
    }

    QByteArray word()
    {
        // Includes an argument never closed, bytes that are not UTF-8 and a byte order mark away
        // from the start of the script.
        static const char* words[] = {"Решетки",      "\"Диффузоры потолочные\"",
                                      "\"\"",         "\"a b\"",
                                      "\"unclosed",   "\"\\\"\\\\\"",
                                      "\xff\xfe",     "\xd0",
                                      "\xef\xbb\xbf", "Считай!"};
        const int kind = rng_.bounded(20);
        if (kind < 6)
            return pick(names_);
        if (kind < 10)
            return words[rng_.bounded(int(std::size(words)))];
        // Not quoted here, unlike in line(): "1 000" splits at its blank and an empty text adds no
        // argument.
        if (kind < 16)
            return text().toUtf8();
        if (kind < 19)
            return letters(rng_.bounded(12));
        return bytes(rng_.bounded(12));
    }

    // Any characters but line breaks, as UTF-8.
    QByteArray letters(int n)
    {
        QString t;
        for (int i = 0; i < n; ++i) {
            // Half the characters are ASCII, control characters and NUL included; the rest go up
            // to U+2FFF. Surrogates lie above that bound, so their check matters only if it is
            // raised.
            char32_t c = char32_t(rng_.bounded(rng_.bounded(2) ? 0x80 : 0x3000));
            if (c == '\n' || c == '\r' || (c >= 0xD800 && c < 0xE000))
                c = ' ';
            t += QString::fromUcs4(&c, 1);
        }
        return t.toUtf8();
    }

    QByteArray bytes(int n)
    {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += char(rng_.bounded(256));
        // A "\n" would split the line in two; a "\r" is left in.
        return b.replace('\n', ' ');
    }

    // The list must not be empty, as index 0 is read at the least.
    QByteArray pick(const QStringList& list) { return list[rng_.bounded(list.size())].toUtf8(); }

    // Every choice draws from this one generator, so an added or removed draw changes all the
    // scripts after it.
    QRandomGenerator rng_;
    QStringList names_, clickable_, boxes_;
};

TEST(ScriptText, RandomLinesEndAsTheContractSays)
{
    const QRegularExpression diagnostic(R"(^line ([0-9]+): \S)");
    ScriptMaker maker(20261223);
    int stopped = 0, ran = 0;
    // Lengths run from 1 to 25, each used 12 times, so that short scripts often finish and long
    // ones often stop.
    for (int i = 0; i < 300; ++i) {
        const QByteArray script = maker.script(1 + i % 25);
        const Ended r = run(script);
        const std::string shown = script.toStdString();
        if (r.status == 0) {
            ++ran;
            EXPECT_TRUE(r.errs.isEmpty()) << shown;
            // Holds for scripts without a dump line too: a run that succeeds is expected to print
            // its state.
            ASSERT_FALSE(r.outs.isEmpty()) << shown;
            for (const QString& state : r.outs)
                ASSERT_TRUE(QJsonDocument::fromJson(state.toUtf8()).isObject()) << shown;
            continue;
        }
        ++stopped;
        ASSERT_EQ(r.status, 2) << shown;
        ASSERT_EQ(r.errs.size(), 1) << shown;
        const QRegularExpressionMatch m = diagnostic.match(r.errs[0]);
        ASSERT_TRUE(m.hasMatch()) << r.errs[0].toStdString();
        EXPECT_LE(m.captured(1).toInt(), script.count('\n') + 1) << shown;
    }
    // both endings came up often enough to mean something
    EXPECT_GT(stopped, 50);
    EXPECT_GT(ran, 20);
}

// Each wrong line after a good start: the run stops there with its number,
// and only the dump before it was printed.
TEST(ScriptText, AWrongLineStopsTheRunThere)
{
    // Four lines, the blank one and the comment included, so the wrong line is always number 5.
    const QByteArray start = "choose Cmb_TipVR Решетки\ndump\n\n# comment\n";
    const struct {
        QByteArray line;
        const char* says;
    } cases[] = {
        {"fly Cmd_Start", "unknown action fly"},
        {"click Cmd_Nothing", "unknown control Cmd_Nothing"},
        {"click Lbl_A", "Lbl_A cannot be clicked"},
        {"click", "click takes 1 argument(s)"},
        {"click Cmd_Start Cmd_Start", "click takes 1 argument(s)"},
        {"dump now", "dump takes 0 argument(s)"},
        {"choose Cmb_VidVR \"Нет такого\"", "no entry \"Нет такого\" in Cmb_VidVR"},
        {"choose TxtBx_A 300", "TxtBx_A is not a combo box"},
        {"type TxtBx_p 5", "TxtBx_p is not a text box that can be typed in"},
        {"type Cmb_TipVR Решетки", "Cmb_TipVR is not a text box that can be typed in"},
        {"select LstBx_Log 1", "no line 1 in LstBx_Log"},
        {"select LstBx_Log -2", "no line -2 in LstBx_Log"},
        {"select LstBx_Log one", "select needs a line number"},
        {"select LstBx_Log 99999999999", "select needs a line number"},
        {"select Cmb_TipVR 0", "Cmb_TipVR is not a list box"},
        {"type TxtBx_Ish_a \"12", "unclosed quote"},
        {"type TxtBx_Ish_a \"\xff\"", "not UTF-8 text"},
    };
    for (const auto& c : cases) {
        // The dump after the wrong line would add a second output if the run went on, which the
        // size check below would catch.
        const Ended r = run(start + c.line + "\ndump\n");
        const std::string line = c.line.toStdString();
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(r.errs, QStringList{QString("line 5: ") + QString::fromUtf8(c.says)}) << line;
        EXPECT_EQ(r.outs.size(), 1) << line;
    }
}

TEST(ScriptText, ByteOrderMarkAndLineEndsOfEveryKind)
{
    // The byte order mark is a literal of its own because the "c" of "choose" would otherwise be
    // read as another hex digit of \xbf. The final dump has no line break and must still run.
    const Ended r = run("\xef\xbb\xbf"
                        "choose Cmb_TipVR Решетки\r\n\r\n  \t\n# \xff not text, but a comment\n"
                        "choose Cmb_VidVR РВС\r\ndump");
    ASSERT_EQ(r.status, 0) << r.errs.join('\n').toStdString();
    ASSERT_EQ(r.outs.size(), 1);
    // Matches the text byte for byte, so the state must be compact JSON with Cyrillic letters left
    // unescaped.
    EXPECT_TRUE(r.outs[0].contains("\"text\":\"РВС\"")) << r.outs[0].toStdString();
}

} // namespace
