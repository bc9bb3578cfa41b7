#pragma once
// The journal's lines for its list view. The window model's list is copied
// in after every event; only the lines that changed reach the view, so that
// adding, deleting or bringing back a line costs the same at any length.

#include <QAbstractListModel>
#include <QStringList>

namespace vindral {

class JournalModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    enum class Change { None, Appended, Other };
    // Makes the model hold `lines`: one removal and one insertion of the
    // lines between the part both lists start with and the part they end with.
    Change sync(const QStringList& lines);
    const QStringList& lines() const { return lines_; }
    // The length of the longest line the model has held.
    int longest() const { return longest_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList lines_;
    int longest_ = 0;
};

} // namespace vindral
