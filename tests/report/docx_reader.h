/*
 * Unpacks a zip package held in memory and turns its WordprocessingML parts into plain values that
 * a test can compare. The bytes go through unzip first, and the parts it returns are then passed
 * by name to xmlError, paragraphs or relations, which share no state. A picture is traced by
 * joining two results: an id from a paragraph's embeds is looked up in the map from relations, and
 * the target found there names the part with the picture's bytes. A parse error ends paragraphs
 * and relations early without a sign, so well-formedness has to be checked with xmlError.
 */
#pragma once
// Reads a .docx package back, independently of the writer: its parts, and
// the paragraphs of a body or header part with their formats.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <optional>
#include <vector>

namespace docx {

inline const QString kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline const QString kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const QString kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline const QString kWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";

// Part name → bytes, in archive order (names also in `order`).
struct Parts {
    QMap<QString, QByteArray> parts;
    QStringList order;
    // Stays false when the archive cannot be opened or an entry cannot be read whole; parts may
    // then still hold the entries read before the failure.
    bool ok = false;
};

inline Parts unzip(const QByteArray& bytes)
{
    Parts out;
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 leaves the buffer with the caller, so bytes must stay alive as long as the archive
    // handle, which is discarded before this function returns.
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &ze);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!z) {
        // A successful open takes over the source, but after a failed one it still has to be freed
        // here.
        if (src)
            zip_source_free(src);
        return out;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, i, 0, &st);
        zip_file_t* f = zip_fopen_index(z, i, 0);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = f ? zip_fread(f, data.data(), st.size) : -1;
        if (f)
            zip_fclose(f);
        // An entry that would not open arrives here as -1 and fails like a short read. An empty
        // entry passes, with 0 equal to 0.
        if (got != zip_int64_t(st.size)) {
            zip_discard(z);
            return out;
        }
        const QString name = QString::fromUtf8(st.name);
        out.parts.insert(name, data);
        out.order << name;
    }
    zip_discard(z);
    out.ok = true;
    return out;
}

// Empty when the XML is well-formed, else the parser's message.
inline QString xmlError(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return r.hasError() ? r.errorString() : QString();
}

struct Para {
    QString text;                  // runs' texts, w:br as "\n"
    std::vector<QString> embeds;   // relation ids of inline pictures
    std::vector<long long> cx, cy; // their extents (EMU)
    bool bold = false, underline = false, center = false;
    int halfPoints = 0; // the first run's size, else the paragraph mark's
};

inline std::vector<Para> paragraphs(const QByteArray& xml)
{
    std::vector<Para> out;
    QXmlStreamReader r(xml);
    bool inRun = false, inRunProps = false, inMarkProps = false;
    bool runSeen = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto ns = r.namespaceUri();
            const auto name = r.name();
            if (ns == kW && name == u"p") {
                out.emplace_back();
                runSeen = false;
            } else if (out.empty()) {
                // Elements before the first paragraph, such as the root, have no Para to go to.
                // Skipping them also keeps the back() calls below valid.
                continue;
            } else if (ns == kW && name == u"r") {
                inRun = true;
            } else if (ns == kW && name == u"rPr") {
                // The same element serves runs and paragraph marks; only being inside a w:r tells
                // them apart.
                inRunProps = inRun;
                inMarkProps = !inRun;
            } else if (ns == kW && name == u"jc") {
                out.back().center = r.attributes().value(kW, "val") == u"center";
            } else if ((inRunProps && !runSeen) || (inMarkProps && !runSeen)) {
                // The mark's properties stand before the runs, so the first run with an rPr
                // overwrites them: sz 28 on the mark and 32 on that run give 32. A w:b without a
                // val attribute counts as bold.
                if (ns == kW && name == u"b")
                    out.back().bold = r.attributes().value(kW, "val") != u"0";
                else if (ns == kW && name == u"u")
                    out.back().underline = r.attributes().value(kW, "val") == u"single";
                else if (ns == kW && name == u"sz")
                    out.back().halfPoints = r.attributes().value(kW, "val").toInt();
            }
            // readElementText also consumes the closing tag, so the loop goes on with whatever
            // follows the text.
            if (ns == kW && name == u"t")
                out.back().text += r.readElementText();
            else if (ns == kW && name == u"br")
                out.back().text += '\n';
            else if (ns == kW && name == u"tab")
                out.back().text += '\t';
            else if (ns == kA && name == u"blip")
                out.back().embeds.push_back(r.attributes().value(kR, "embed").toString());
            else if (ns == kWp && name == u"extent") {
                out.back().cx.push_back(r.attributes().value("cx").toLongLong());
                out.back().cy.push_back(r.attributes().value("cy").toLongLong());
            }
        } else if (r.isEndElement()) {
            if (r.namespaceUri() == kW && r.name() == u"rPr") {
                if (inRunProps)
                    runSeen = true; // the first run's format stands
                inRunProps = inMarkProps = false;
            } else if (r.namespaceUri() == kW && r.name() == u"r") {
                inRun = false;
            }
        }
    }
    return out;
}

// Relation id → target, of a .rels part.
inline QMap<QString, QString> relations(const QByteArray& xml, const QString& typeSuffix = {})
{
    QMap<QString, QString> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        // The suffix selects relations by the end of their Type URI, for example "/image" for
        // pictures or "/header" for page headers.
        if (r.isStartElement() && r.name() == u"Relationship" &&
            r.attributes().value("Type").endsWith(typeSuffix))
            out.insert(r.attributes().value("Id").toString(),
                       r.attributes().value("Target").toString());
    }
    return out;
}

} // namespace docx
