/*
 * Escapes the control characters of a text, encodes it as UTF-8 and writes it to standard output
 * or standard error. The closing line feed is added after the escaping.
 */
#include "cli/terminal.h"

#include <cstdio>

namespace vindral::cli {

QByteArray terminalBytes(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A carriage return stays only right before a line feed: "a\r\nb" is kept, while "a\rb"
        // becomes "a\x0Db".
        const bool lineEnd = u == '\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if (u == '\n' || u == '\t' || lineEnd || c.category() != QChar::Other_Control)
            shown += c;
        else if (u < 0x100)
            shown += QStringLiteral("\\x") +
                     QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u{") + QString::number(u, 16).toUpper() + QLatin1Char('}');
    }
    return shown.toUtf8();
}

void printOut(const QString& line)
{
    const QByteArray bytes = terminalBytes(line) + '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Without this a line could wait in the buffer when output goes to a pipe.
    fflush(stdout);
}

void printErr(const QString& line)
{
    const QByteArray bytes = terminalBytes(line) + '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace vindral::cli
