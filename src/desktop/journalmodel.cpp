#include "journalmodel.h"

namespace vindral {

namespace {

// Lines copied from the window model share their text: comparing where the
// text lies is enough, and far cheaper than comparing it.
bool same(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

JournalModel::Change JournalModel::sync(const QStringList& lines)
{
    const qsizetype oldSize = lines_.size(), newSize = lines.size();
    qsizetype head = 0;
    const qsizetype shorter = std::min(oldSize, newSize);
    while (head < shorter && same(lines_[head], lines[head]))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && same(lines_[oldSize - 1 - tail], lines[newSize - 1 - tail]))
        ++tail;
    const int removed = int(oldSize - head - tail), added = int(newSize - head - tail);
    if (removed == 0 && added == 0)
        return Change::None;
    // The model keeps a list of its own (sharing the texts, not the list),
    // so that the window model's next append copies nothing.
    if (removed > 0) {
        beginRemoveRows({}, int(head), int(head) + removed - 1);
        lines_.remove(head, removed);
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, int(head), int(head) + added - 1);
        if (head == lines_.size())
            lines_.append(lines.sliced(head, added));
        else
            lines_.insert(head, added, QString()),
                std::copy_n(lines.begin() + head, added, lines_.begin() + head);
        for (qsizetype i = head; i < head + added; ++i)
            longest_ = std::max(longest_, int(lines_[i].size()));
        endInsertRows();
    }
    return removed == 0 && head == oldSize ? Change::Appended : Change::Other;
}

int JournalModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant JournalModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return lines_.at(index.row());
    return {};
}

} // namespace vindral
