#include "catalog/rules.h"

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

bool isAbsent(const QString& text)
{
    return text == layout::kAbsent;
}

std::optional<QString> pictureFile(const QString& programDir, const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains('/') || fileName.contains('\\') ||
        fileName.contains(".."))
        return std::nullopt;
    const QString rel = "jpg/" + fileName;
    if (!QFileInfo(QDir(programDir).filePath(rel)).isFile())
        return std::nullopt;
    return rel;
}

bool isWebAddress(const QString& address)
{
    const QString lower = address.trimmed().toLower();
    return lower.startsWith("http://") || lower.startsWith("https://");
}

} // namespace vindral
