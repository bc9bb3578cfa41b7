#pragma once
// A size as the user or a file writes it, matched against a catalog's size
// list. Header only, so that every target can use it without linking anything.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vindral::numbers {

// The signs written between a size's numbers: Latin x, Cyrillic х (either
// case) and the multiplication sign. Catalogs write the Cyrillic one, users
// type whichever their keyboard has.
inline bool isSizeSign(QChar c)
{
    return c == u'x' || c == u'X' || c == u'х' || c == u'Х' || c == u'×';
}

// `text` with every size sign that stands between two digits (blanks around
// it allowed) written as the Cyrillic «х» and those blanks dropped; the rest
// as it is, trimmed. "200 x 100", "200×100" and "200х100" give one key;
// a name that merely holds the letter ("Хол-200") keeps it.
inline QString sizeKey(QStringView text)
{
    const QString t = text.trimmed().toString();
    QString key;
    key.reserve(t.size());
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); };
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (isSizeSign(t[i])) {
            qsizetype left = key.size();
            while (left > 0 && blank(key[left - 1]))
                --left;
            qsizetype right = i + 1;
            while (right < t.size() && blank(t[right]))
                ++right;
            if (left > 0 && key[left - 1].isDigit() && right < t.size() && t[right].isDigit()) {
                key.truncate(left);
                key += u'х';
                i = right - 1;
                continue;
            }
        }
        key += t[i];
    }
    return key;
}

// The place of the size `text` in `entries`: the entry written exactly so,
// else the one that is the same size written with another sign; -1 when the
// list has no such size.
inline int findSize(const QStringList& entries, QStringView text)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i] == text)
            return i;
    const QString key = sizeKey(text);
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (sizeKey(entries[i]) == key)
            return i;
    return -1;
}

} // namespace vindral::numbers
