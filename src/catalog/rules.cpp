/*
 * Turns text cells of the catalog into decisions: how a model is sized, whether a scheme is
 * offered, whether a picture or address can be used. The functions share no state; only
 * pictureFile looks at the disk.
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
    return SizeEntry::List;
}

bool schemeOffered(const Catalog& catalog, airdist::Scheme scheme, int position, int row, int model)
{
    return airdist::offers(scheme,
                           catalog.text(layout::schemeCode(position, int(scheme)), row, model));
}

bool halfSections(const Catalog& catalog, int model)
{
    // Positions count from 0, so "1ЗУК-2" gives "ЗУК"; a shorter name gives a shorter piece and
    // false.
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
    // Tested before the path is put together, so a refused name never reaches the disk.
    if (!files::isPictureFileName(fileName))
        return std::nullopt;
    const QString rel = "jpg/" + fileName;
    if (!QFileInfo(QDir(programDir).filePath(rel)).isFile())
        return std::nullopt;
    // Relative to programDir, not absolute.
    return rel;
}

bool isWebAddress(const QString& address)
{
    const QString lower = address.trimmed().toLower();
    return lower.startsWith("http://") || lower.startsWith("https://");
}

} // namespace vindral
