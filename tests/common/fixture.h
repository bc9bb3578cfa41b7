#pragma once
// Small catalog files and program folders made inside a test.

#include "airdist/scheme.h"
#include "catalog/layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace fixture {

// Fields are named as the catalog layout names them.
namespace layout = vindral::layout;
using Scheme = vindral::airdist::Scheme;

// One catalog row: only the fields a case needs; every other field is empty.
struct Row {
    std::map<int, QString> fields;
    Row() = default;
    Row(std::initializer_list<std::pair<const int, QString>> f) : fields(f) {}
    Row& set(int field, const QString& value)
    {
        fields[field] = value;
        return *this;
    }
};

// One record. The per-model fields (model, type, type picture, page) are
// written in every row from here unless a row sets them itself; the row count
// is rows.size() unless `rowCount` is given.
struct Record {
    QString model;
    QString type;
    std::vector<Row> rows{Row{}};
    int rowCount = -1;
    QString typePicture;
    QString page = "http://example.test/model";
};

// The text of one row: 292 fields, comma-separated, texts quoted when they
// hold a comma or surrounding blanks.
QString rowText(const Record& rec, const Row& row, int rowNumber);
// A whole catalog as text with CRLF line ends (to edit before encoding).
QString catalogText(const std::vector<Record>& records, const QString& header = "Каталог");
// A whole catalog in Windows-1251 with CRLF line ends.
QByteArray catalogBytes(const std::vector<Record>& records, const QString& header = "Каталог");
QByteArray encode1251(const QString& text);

// A program folder in a temporary directory: A/b and jpg/.
class ProgramDir {
public:
    ProgramDir();
    QString path() const { return dir_.path(); }
    void writeCatalog(const QByteArray& bytes);
    void writeCatalog(const std::vector<Record>& records) { writeCatalog(catalogBytes(records)); }
    // Writes a file at a path relative to the folder, making its folders.
    void writeFile(const QString& relativePath, const QByteArray& bytes);
    // Creates jpg/<name> (any content; the core only needs the file).
    void addPicture(const QString& fileName);
    // The pictures the start-up and the scheme panels load.
    void addStandardPictures();

private:
    QTemporaryDir dir_;
};

} // namespace fixture

#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
