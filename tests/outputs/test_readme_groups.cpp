// The README's worked example of a room of three device groups: its script
// run on the demo catalog, and the table under it held against what the
// program prints, so that the README's levels cannot drift from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <map>

namespace {

// The example's script (its indented block after the heading) and the rows
// of the first table after it, each row's cells after the first.
struct Worked {
    QString script;
    std::map<QString, QStringList> rows; // by the first cell
};

Worked workedExample(const QString& readme, const QString& marker)
{
    Worked w;
    const QStringList lines = readme.split('\n');
    const qsizetype at = lines.indexOf("    " + marker);
    if (at < 0)
        return w;
    qsizetype from = at;
    while (from > 0 && lines[from - 1].startsWith("    "))
        --from;
    qsizetype i = from;
    for (; i < lines.size() && lines[i].startsWith("    "); ++i)
        w.script += lines[i].mid(4) + '\n';
    for (; i < lines.size() && !lines[i].startsWith('|'); ++i) {
    }
    for (; i < lines.size() && lines[i].startsWith('|'); ++i) {
        QStringList cells = lines[i].split('|');
        cells = cells.mid(1, cells.size() - 2);
        for (QString& c : cells)
            c = c.trimmed();
        if (!cells.isEmpty() && !cells[0].startsWith("---"))
            w.rows[cells[0]] = cells.mid(1);
    }
    return w;
}

QStringList texts(const QJsonArray& levels)
{
    QStringList out;
    for (const QJsonValue& l : levels)
        out << l.toObject()["text"].toString();
    return out;
}

} // namespace

TEST(ReadmeGroups, TheWorkedExampleShowsWhatTheProgramPrints)
{
    QFile readme(QStringLiteral(VINDRAL_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const Worked w =
        workedExample(QString::fromUtf8(readme.readAll()), "project group add 1 extract 4");
    ASSERT_FALSE(w.script.isEmpty()) << "the worked example of the groups is not in the README";

    QTemporaryDir dir;
    QFile script(dir.filePath("пример.txt"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(w.script.toUtf8());
    script.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(VINDRAL_CLI_PATH, {"run", "--program-dir", QStringLiteral(VINDRAL_SOURCE_DIR "/data"),
                               "--locale", "ru_RU", script.fileName()});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject state = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const QJsonObject room = state["project"].toObject()["rooms"].toArray()[0].toObject();
    const QJsonArray groups = room["groups"].toArray();
    ASSERT_EQ(groups.size(), 3);

    const char* names[] = {"приток 1 (4 × ДПУ 400)", "приток 2 (2 × ДПУ 315)",
                           "вытяжка (4 × РВО 600х300)"};
    std::array<double, 9> energy{};
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(names[g]);
        const QJsonObject acoustic = groups[g].toObject()["acoustic"].toObject();
        ASSERT_TRUE(w.rows.count(names[g]));
        EXPECT_EQ(w.rows.at(names[g]), texts(acoustic["levels"].toArray()));
        const QJsonArray exact = acoustic["exact"].toArray();
        ASSERT_EQ(exact.size(), 9);
        for (int k = 0; k < 9; ++k)
            energy[size_t(k)] += std::pow(10.0, exact[k].toDouble() / 10);
    }
    ASSERT_TRUE(w.rows.count("помещение (noise)"));
    EXPECT_EQ(w.rows.at("помещение (noise)"), texts(room["noise"].toObject()["levels"].toArray()));
    // The unrounded sums as the README writes them: a decimal comma, a minus sign.
    QStringList sums;
    for (double e : energy)
        sums << QString::number(10 * std::log10(e), 'f', 2)
                    .replace('.', ',')
                    .replace('-', QChar(0x2212));
    ASSERT_TRUE(w.rows.count("сумма без округления"));
    EXPECT_EQ(w.rows.at("сумма без округления"), sums);
    EXPECT_EQ(room["supply"].toDouble(), 4800);
    EXPECT_EQ(room["extract"].toDouble(), 4800);
}
