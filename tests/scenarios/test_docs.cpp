// The documents against the program: the README's example scripts, each run
// as its heading line says on the bundled demo catalog, and the manual
// pages' synopsis against the usage vindral-cli prints.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <map>

namespace {

struct Example {
    int line = 0; // of its heading in the README, from 1
    int status = 0;
    QStringList args; // after "vindral-cli", the script's name as written
    QString script;
};

// An example is a heading line
//     Пример (код выхода N): `vindral-cli COMMAND ... пример.txt`
// followed by the script as an indented block. Every indented script line
// (an action on a control) must belong to such a block.
std::vector<Example> readmeExamples(const QString& text, QStringList* strays)
{
    static const QRegularExpression heading(
        QStringLiteral("^Пример \\(код выхода (\\d+)\\): `vindral-cli (.+ пример\\.txt)`$"));
    static const QRegularExpression scriptLine(QStringLiteral("^    (choose|click|type) [A-Z]"));
    const QStringList lines = text.split('\n');
    std::vector<Example> out;
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = heading.match(lines[i]);
        if (!m.hasMatch()) {
            if (scriptLine.match(lines[i]).hasMatch())
                *strays << QString("README.md:%1: %2").arg(i + 1).arg(lines[i]);
            continue;
        }
        Example e;
        e.line = i + 1;
        e.status = m.captured(1).toInt();
        e.args = m.captured(2).split(' ', Qt::SkipEmptyParts);
        int j = i + 1;
        while (j < lines.size() && lines[j].trimmed().isEmpty())
            ++j;
        for (; j < lines.size() && (lines[j].startsWith("    ") || lines[j].trimmed().isEmpty());
             ++j)
            e.script += lines[j].mid(4) + '\n';
        i = j - 1;
        out.push_back(e);
    }
    return out;
}

// The options named for each command: "vindral-cli COMMAND" starts a
// command's part, the lines up to the next such line (or one that `end`
// matches) continue it.
std::map<QString, QSet<QString>> optionsByCommand(const QStringList& lines,
                                                  const QRegularExpression& start,
                                                  const QRegularExpression* end = nullptr)
{
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    std::map<QString, QSet<QString>> out;
    QString command;
    for (const QString& line : lines) {
        if (end && end->match(line).hasMatch())
            command.clear();
        if (const QRegularExpressionMatch m = start.match(line); m.hasMatch())
            // "vindral-cli --help": the options that stand alone.
            command = m.captured(1).startsWith("--") ? QString("(alone)") : m.captured(1);
        if (command.isEmpty())
            continue;
        for (const QRegularExpressionMatch& m : option.globalMatch(line))
            out[command].insert(m.captured(0));
    }
    return out;
}

} // namespace

TEST(Readme, EveryExampleScriptRunsOnTheDemoCatalogWithItsExitStatus)
{
    QFile readme(QStringLiteral(VINDRAL_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    QStringList strays;
    const std::vector<Example> examples =
        readmeExamples(QString::fromUtf8(readme.readAll()), &strays);
    EXPECT_TRUE(strays.isEmpty()) << "script lines outside an example with its heading:\n"
                                  << strays.join('\n').toStdString();
    ASSERT_FALSE(examples.empty()) << "no example heading found: the README's format changed";

    for (const Example& e : examples) {
        SCOPED_TRACE(QString("README.md:%1").arg(e.line).toStdString());
        QTemporaryDir dir;
        QFile script(dir.filePath("пример.txt"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(e.script.toUtf8());
        script.close();
        QStringList args{e.args[0], "--program-dir", QStringLiteral(VINDRAL_SOURCE_DIR "/data")};
        args += e.args.mid(1);
        QProcess p;
        // Files the example saves land in its own folder.
        p.setWorkingDirectory(dir.path());
        p.start(VINDRAL_CLI_PATH, args);
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), e.status) << err.toStdString();
        if (e.status != 0) {
            EXPECT_FALSE(err.isEmpty());
            continue;
        }
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        EXPECT_FALSE(out.isEmpty());
        if (e.args[0] != "run")
            continue;
        // A calculation the example shows was made, not refused.
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject state = QJsonDocument::fromJson(line.toUtf8()).object();
            ASSERT_FALSE(state.isEmpty()) << line.toStdString();
            EXPECT_NE(state["status"].toObject()["kind"].toString(), "refusal")
                << line.toStdString();
            EXPECT_TRUE(state["messages"].toArray().isEmpty()) << line.toStdString();
        }
    }
}

// Every option the usage names for a command is in that command's synopsis
// of each manual page and of the README.
TEST(ManualPages, SynopsisNamesEveryOptionOfTheUsage)
{
    QProcess p;
    p.start(VINDRAL_CLI_PATH, {"--help"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList usage = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    const auto expected = optionsByCommand(
        usage, QRegularExpression(QStringLiteral("^(?:usage:)? +vindral-cli ([a-z-]+)")));
    ASSERT_TRUE(expected.contains("sizes"));

    for (const char* page : {"vindral-cli.1", "ru/vindral-cli.1"}) {
        SCOPED_TRACE(page);
        QFile f(QString(VINDRAL_SOURCE_DIR "/packaging/man/") + page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll()).replace("\\-", "-");
        // The synopsis is the page's second section.
        const QRegularExpression section("^\\.SH ", QRegularExpression::MultilineOption);
        const qsizetype from = text.indexOf(section, text.indexOf(section) + 1);
        const qsizetype to = text.indexOf(section, from + 1);
        ASSERT_GT(from, 0);
        ASSERT_GT(to, from);
        const auto shown =
            optionsByCommand(text.mid(from, to - from).split('\n'),
                             QRegularExpression(QStringLiteral("^\\.B vindral-cli ([a-z-]+)")));
        for (const auto& [command, options] : expected)
            for (const QString& o : options)
                EXPECT_TRUE(shown.contains(command) && shown.at(command).contains(o))
                    << command.toStdString() << " " << o.toStdString();
    }
    // The README's synopses: its code lines, each block ending at the prose.
    QFile readme(QStringLiteral(VINDRAL_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QRegularExpression prose(QStringLiteral("^(?!    )"));
    const auto shown = optionsByCommand(
        QString::fromUtf8(readme.readAll()).split('\n'),
        QRegularExpression(QStringLiteral("^    build/vindral-cli ([a-z-]+)")), &prose);
    for (const auto& [command, options] : expected)
        for (const QString& o : options)
            EXPECT_TRUE(shown.contains(command) && shown.at(command).contains(o))
                << "README: " << command.toStdString() << " " << o.toStdString();
}
