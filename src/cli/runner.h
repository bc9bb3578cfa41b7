#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

namespace vindral {
class Form;
struct EventResult;
} // namespace vindral

namespace vindral::cli {

// Where a run's lines go: the printed states and the diagnostics.
class ScriptSink {
public:
    virtual ~ScriptSink() = default;
    virtual void out(const QString& line) = 0;
    virtual void err(const QString& line) = 0;
    // A printed state, in pieces of UTF-8 as they are made, then its end. By
    // default the pieces are gathered and given to out() as one line.
    virtual void outPiece(QByteArrayView utf8) { pending_ += utf8; }
    virtual void outEnd()
    {
        out(QString::fromUtf8(pending_));
        pending_.clear();
    }

private:
    QByteArray pending_;
};

// Runs a script (UTF-8 text, one action a line) on a window started on the
// program folder; the exit status of `vindral-cli run`. `after`, when given,
// takes the place of the closing state: what `sizes` prints of the state the
// script reached, and the exit status.
int runScript(const QString& programDir, const QString& reportDir, const QByteArray& script,
              ScriptSink& sink, const std::function<int(const Form&)>& after = {});
// The same reading the script from `script` a line at a time.
int runScript(const QString& programDir, const QString& reportDir, QIODevice& script,
              ScriptSink& sink, const std::function<int(const Form&)>& after = {});

// The whole command line without the program name; returns the exit status.
int main(const QStringList& args, const QString& executableDir);

// Splits one script line into words: blanks separate, double quotes group,
// \" and \\ inside quotes. False when a quote is not closed.
bool splitWords(const QString& line, QStringList* words);

// The value after the option at args[*i], moving *i onto it; false when the
// option ends the command line.
bool optionValue(const QStringList& args, int* i, QString* value);

// `norms WHAT ...` (the words with "norms" first): what the user does in the
// norm-check dialog.
EventResult normsAction(Form& form, const QStringList& words);

} // namespace vindral::cli
