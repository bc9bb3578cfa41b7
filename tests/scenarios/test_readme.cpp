// The README's example scripts, each run as its heading line says on the
// bundled demo catalog: a README that no longer matches the program or the
// catalog fails here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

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
