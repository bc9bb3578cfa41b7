/*
 * Turns a Sheet into the bytes of an .xlsx workbook with libxlsxwriter. The table is written to a
 * file in a temporary folder, the book is closed, and the file is read back into Workbook::bytes,
 * so the folder has to outlive both the book and the read. The first library error stops further
 * cell writes, yet the book is closed all the same, and the caller then gets a message in
 * Workbook::error in place of bytes.
 */
#include "report/sheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace vindral::report {

namespace {

// A worksheet name may not hold []:*?/\ nor be longer than 31 characters.
QString sheetName(const QString& name)
{
    // Each refused character becomes one "_", so "Смета 1/2" gives "Смета 1_2". Trimming comes
    // after the cut because the cut can leave a space at the end; a name of spaces alone gets the
    // default.
    QString out;
    for (QChar c : name)
        out += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    out = out.left(31).trimmed();
    return out.isEmpty() ? QStringLiteral("Лист1") : out;
}

QString message(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

Workbook buildXlsx(const Sheet& sheet)
{
    Workbook out;
    // The library writes a file only; it goes into a folder of our own and
    // is read back.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        out.error = QStringLiteral("нет временной папки: ") + dir.errorString();
        return out;
    }
    const QString path = dir.filePath(QStringLiteral("sheet.xlsx"));
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    const QByteArray tmp = QFile::encodeName(dir.path());
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) {
        out.error = QStringLiteral("не удалось начать книгу");
        return out;
    }
    // A fixed date makes the same sheet the same bytes.
    if (sheet.created.isValid()) {
        lxw_doc_properties properties{};
        properties.created = time_t(sheet.created.toSecsSinceEpoch());
        workbook_set_properties(book, &properties);
    }
    const QByteArray name = sheetName(sheet.name).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());

    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    format_set_text_wrap(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_align(head, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(head, LXW_BORDER_THIN);
    lxw_format* cell = workbook_add_format(book);
    format_set_text_wrap(cell);
    format_set_align(cell, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(cell, LXW_BORDER_THIN);

    // No early return on error from here to the closing: workbook_close also frees the book, so it
    // has to run whatever e holds.
    lxw_error e = LXW_NO_ERROR;
    for (size_t c = 0; c < sheet.columnWidths.size() && !e; ++c)
        e = worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheet.columnWidths[c], nullptr);
    for (size_t c = 0; c < sheet.header.size() && !e; ++c)
        e = worksheet_write_string(ws, 0, lxw_col_t(c), sheet.header[c].toUtf8().constData(), head);
    for (size_t r = 0; r < sheet.rows.size() && !e; ++r) {
        const auto& row = sheet.rows[r];
        for (size_t c = 0; c < row.size() && !e; ++c) {
            const SheetCell& v = row[c];
            const lxw_row_t at = lxw_row_t(r + 1);
            // A number wins over text. An empty cell is still written, as a blank with the format,
            // so that its border is drawn.
            if (v.number)
                e = worksheet_write_number(ws, at, lxw_col_t(c), *v.number, cell);
            else if (!v.text.isEmpty())
                e = worksheet_write_string(ws, at, lxw_col_t(c), v.text.toUtf8().constData(), cell);
            else
                e = worksheet_write_blank(ws, at, lxw_col_t(c), cell);
        }
    }
    worksheet_freeze_panes(ws, 1, 0);
    if (sheet.a3Landscape && !e) {
        constexpr uint8_t kPaperA3 = 8;
        worksheet_set_landscape(ws);
        worksheet_set_paper(ws, kPaperA3);
        // One page wide; the 0 lets the table run to as many pages down as it needs.
        worksheet_fit_to_pages(ws, 1, 0);
        e = worksheet_repeat_rows(ws, 0, 0);
        // The last row index is rows.size() because the header takes row 0: 3 rows under 5 columns
        // print as rows 0 to 3, columns 0 to 4. Without columns there is no area to set.
        const size_t columns = std::max(sheet.header.size(), sheet.columnWidths.size());
        if (!e && columns > 0)
            e = worksheet_print_area(ws, 0, 0, lxw_row_t(sheet.rows.size()),
                                     lxw_col_t(columns - 1));
    }
    const lxw_error closed = workbook_close(book);
    if (e || closed) {
        out.error = message(e ? e : closed);
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = f.errorString();
        return out;
    }
    out.bytes = f.readAll();
    if (out.bytes.isEmpty())
        out.error = QStringLiteral("пустой файл книги");
    return out;
}

} // namespace vindral::report
