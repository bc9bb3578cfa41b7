/*
 * Builds catalog files for the tests, in memory and on disk. Records become lines of
 * comma-separated fields under a header, and the text is encoded to windows-1251 only as the last
 * step, so a test can edit it before that. ProgramDir lays out a folder with the catalog at A/b
 * and the pictures in jpg. A missing encoder or a file that cannot be opened throws.
 */
#include "fixture.h"

#include "catalog/catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <stdexcept>

namespace fixture {

namespace {
QString quoteIfNeeded(const QString& v)
{
    // An unquoted comma would split the field, and blanks at the ends would be trimmed on reading.
    if (v.contains(',') || v.startsWith(' ') || v.endsWith(' ') || v.contains('"'))
        return '"' + v + '"';
    return v;
}
} // namespace

QString rowText(const Record& rec, const Row& row, int rowNumber)
{
    QStringList out;
    out.reserve(vindral::kFieldCount);
    for (int f = 1; f <= vindral::kFieldCount; ++f) {
        // A value set in the row goes before the record's, which lets one row contradict the
        // others.
        auto it = row.fields.find(f);
        QString v;
        if (it != row.fields.end()) {
            v = it->second;
        } else if (f == layout::kModelName) {
            v = rec.model;
        } else if (f == layout::kTypeName) {
            v = rec.type;
        } else if (f == layout::kRowCount) {
            // Only the first row carries the count. A negative rowCount means the real number of
            // rows; 0 or more is written unchanged, so one row can claim 5.
            v = rowNumber == 1
                    ? QString::number(rec.rowCount >= 0 ? rec.rowCount : int(rec.rows.size()))
                    : QString();
        } else if (f == layout::kTypePictureName) {
            v = rec.typePicture;
        } else if (f == layout::kModelPageAddress) {
            v = rec.page;
        }
        out << quoteIfNeeded(v);
    }
    return out.join(',');
}

QByteArray encode1251(const QString& text)
{
    QStringEncoder enc("windows-1251");
    if (!enc.isValid())
        throw std::runtime_error("no windows-1251 encoder");
    QByteArray b = enc.encode(text);
    return b;
}

QString catalogText(const std::vector<Record>& records, const QString& header)
{
    QString text = header + "\r\n";
    for (const Record& rec : records) {
        int n = 0;
        for (const Row& row : rec.rows)
            text += rowText(rec, row, ++n) + "\r\n";
    }
    return text;
}

QByteArray catalogBytes(const std::vector<Record>& records, const QString& header)
{
    return encode1251(catalogText(records, header));
}

ProgramDir::ProgramDir()
{
    QDir(dir_.path()).mkpath("A");
    QDir(dir_.path()).mkpath("jpg");
}

void ProgramDir::writeCatalog(const QByteArray& bytes)
{
    QFile f(dir_.path() + "/A/b");
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write fixture catalog");
    f.write(bytes);
}

void ProgramDir::writeFile(const QString& relativePath, const QByteArray& bytes)
{
    const QString path = dir_.path() + "/" + relativePath;
    // Creates missing parent folders, which writeCatalog and addPicture leave to the constructor.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write fixture file");
    f.write(bytes);
}

void ProgramDir::addPicture(const QString& fileName)
{
    // The name is appended unchecked, so "../x" lands beside the jpg folder.
    QFile f(dir_.path() + "/jpg/" + fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write fixture picture");
    f.write("picture");
}

void ProgramDir::addStandardPictures()
{
    for (const char* name :
         {"Talvek.jpg", "shapka.png", "Shema_A.jpg", "Shema_B.jpg", "Shema_V.jpg", "Shema_G.jpg",
          "Shema_D.jpg", "Shema_Dnast.jpg", "Shema_J.jpg"})
        addPicture(name);
}

} // namespace fixture
