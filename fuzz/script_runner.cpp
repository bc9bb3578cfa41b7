// libFuzzer target: vindral-cli scripts of arbitrary bytes on the demo
// catalog. Whatever the text, the run ends: with status 0, every printed state
// a JSON object and nothing on the error stream; or with status 2 and exactly
// one diagnostic "line N: ..." naming a line of the script.
#include "app/app.h"
#include "cli/runner.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "invariant broken: %s %s\n", what, qPrintable(detail));
    std::abort();
}

class Sink : public vindral::cli::ScriptSink {
public:
    void out(const QString& line) override { outs << line; }
    void err(const QString& line) override { errs << line; }
    QStringList outs, errs;
};

const QString& reportDir()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (vindral::app::install(), true);
    (void)installed;
    const QByteArray script(reinterpret_cast<const char*>(data), qsizetype(size));
    // Saving the journal or the project writes the file a script names,
    // wherever it is: not from random bytes (-1 keeps such an input out of
    // the corpus).
    if (script.contains("save"))
        return -1;
    // Both kinds of decimal separator.
    QLocale::setDefault(QLocale(size % 2 ? "en_US" : "ru_RU"));
    Sink sink;
    const int status =
        vindral::cli::runScript(QStringLiteral(VINDRAL_FUZZ_DATA_DIR), reportDir(), script, sink);
    // Reports of this input are not kept.
    QDir reports(reportDir());
    for (const QString& file : reports.entryList(QDir::Files))
        reports.remove(file);
    if (status == 0) {
        if (!sink.errs.isEmpty())
            fault("a diagnostic from a run that succeeded:", sink.errs.join('\n'));
        if (sink.outs.isEmpty())
            fault("a run that printed no state");
        for (const QString& state : sink.outs) {
            QJsonParseError e;
            if (!QJsonDocument::fromJson(state.toUtf8(), &e).isObject())
                fault("a state that is not a JSON object:", e.errorString());
        }
        return 0;
    }
    if (status != 2)
        fault("exit status", QString::number(status));
    static const QRegularExpression diagnostic(R"(^line ([0-9]+): \S)");
    if (sink.errs.size() != 1)
        fault("not one diagnostic:", sink.errs.join('\n'));
    const QRegularExpressionMatch m = diagnostic.match(sink.errs[0]);
    if (!m.hasMatch())
        fault("a diagnostic without its line:", sink.errs[0]);
    const qsizetype lines = script.count('\n') + (script.endsWith('\n') ? 0 : 1);
    if (m.captured(1).toLongLong() > lines)
        fault("a diagnostic past the last line:", sink.errs[0]);
    return 0;
}
