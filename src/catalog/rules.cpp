/*
 * Answers questions about a catalog by scanning it on each call; nothing is cached, so results
 * follow the catalog passed in. Models and rows count from 1, which leaves 0 free to mean no
 * match. A type from typeNames selects the names in modelNames, and the pair leads through
 * modelRecord to the number the per-model functions take.
 */
#include "catalog/rules.h"

#include "files/files.h"

#include "catalog/layout.h"

#include <QDir>
#include <QFileInfo>

namespace vindral {

SizeEntry sizeEntry(const Catalog& catalog, int model)
{
    const QString marker = catalog.text(layout::kSizeName, 1, model);
    if (marker == layout::kWidthHeightMarker)
        return SizeEntry::WidthHeight;
    if (marker == layout::kLengthMarker)
        return SizeEntry::Length;
    // Any other text lands here, an empty one included.
    return SizeEntry::List;
}

QStringList typeNames(const Catalog& catalog)
{
    QStringList types;
    for (int m = 1; m <= catalog.modelCount(); ++m)
        if (const QString t = catalog.modelText(layout::kTypeName, m); !types.contains(t))
            types << t;
    return types;
}

QStringList modelNames(const Catalog& catalog, const QString& type)
{
    QStringList models;
    for (int m = 1; m <= catalog.modelCount(); ++m)
        if (catalog.modelText(layout::kTypeName, m) == type)
            models << catalog.modelText(layout::kModelName, m);
    return models;
}

int modelRecord(const Catalog& catalog, const QString& type, const QString& name)
{
    // The first match wins: of two records with equal type and name, modelNames lists both but
    // only the earlier is found.
    for (int m = 1; m <= catalog.modelCount(); ++m)
        if (catalog.modelText(layout::kModelName, m) == name &&
            catalog.modelText(layout::kTypeName, m) == type)
            return m;
    return 0;
}

QStringList sizeNames(const Catalog& catalog, int model)
{
    QStringList sizes;
    // Rows "A", "B", "", "C" give A and B.
    for (int r = 1; r <= kMaxRows; ++r) {
        const QString name = catalog.text(layout::kSizeName, r, model);
        if (name.isEmpty())
            break;
        sizes << name;
    }
    return sizes;
}

bool schemeOffered(const Catalog& catalog, airdist::Scheme scheme, int position, int row, int model)
{
    // The scheme's enum value is the offset of its code field, so enum and field order must agree.
    return airdist::offers(scheme,
                           catalog.text(layout::schemeCode(position, int(scheme)), row, model));
}

bool halfSections(const Catalog& catalog, int model)
{
    // mid() counts from 0; a shorter name simply compares unequal.
    return catalog.modelText(layout::kModelName, model).mid(1, 3) == "ЗУК";
}

bool isAbsent(const QString& text)
{
    return text == layout::kAbsent;
}

bool noCeilingJet(const QString& text)
{
    return isAbsent(text) || text == "N";
}

std::optional<QString> pictureFile(const QString& programDir, const QString& fileName)
{
    // Checked before the name becomes part of a path.
    if (!files::isPictureFileName(fileName))
        return std::nullopt;
    const QString rel = "jpg/" + fileName;
    if (!QFileInfo(QDir(programDir).filePath(rel)).isFile())
        return std::nullopt;
    // Relative to programDir, although the existence test used the joined path.
    return rel;
}

bool isWebAddress(const QString& address)
{
    const QString lower = address.trimmed().toLower();
    return lower.startsWith("http://") || lower.startsWith("https://");
}

} // namespace vindral
