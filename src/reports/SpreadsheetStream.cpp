/*
 * Writes an .xlsx file row by row through libxlsxwriter's constant-memory mode, into a ".parcial"
 * file beside the target that takes the target's name only in finish(). open() creates the
 * workbook and its single worksheet. setColumnWidth and addStyle come next, and then writeRow
 * turns each Value into the matching worksheet_write_* call, using a format built on first use
 * from the row's style. The first failure from any call is kept in why_, and finish() reports it
 * instead of completing the file. discard() frees the workbook and deletes the partial file; it
 * runs on reopen, on every failure and in the destructor.
 */
#include "SpreadsheetStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

namespace {
// Row and column limits of an .xlsx sheet, compared with the 1-based numbers callers pass. Row
// 1048576 is the library's index 1048575.
constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;

lxw_color_t cor(const QColor& c)
{
    // Masking drops the alpha byte and leaves 0xRRGGBB. For pure black that is 0, so the library's
    // black constant is returned in its place.
    const lxw_color_t rgb = c.rgb() & 0xFFFFFF;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;  // 0 means "no colour" to the library
}

uint8_t borda(CellBorder b)
{
    switch (b) {
    case CellBorder::None: return LXW_BORDER_NONE;
    case CellBorder::Thin: return LXW_BORDER_THIN;
    case CellBorder::Medium: return LXW_BORDER_MEDIUM;
    case CellBorder::Thick: return LXW_BORDER_THICK;
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an int; it
    // falls back to no border, as alinhamento falls back to no alignment.
    return LXW_BORDER_NONE;
}

uint8_t alinhamento(CellAlign a)
{
    switch (a) {
    case CellAlign::General: return LXW_ALIGN_NONE;
    case CellAlign::Left: return LXW_ALIGN_LEFT;
    case CellAlign::Center: return LXW_ALIGN_CENTER;
    case CellAlign::Right: return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}
}  // namespace

// styles_(1) seeds index 0 with an empty CellStyle. That is the default look, and it produces no
// format at all.
SpreadsheetStream::SpreadsheetStream(const QString& sheetName) : sheetName_(sheetName), styles_(1) {}

SpreadsheetStream::~SpreadsheetStream() { discard(); }

bool SpreadsheetStream::open(const QString& path, QString* error)
{
    // Each open starts over. Any earlier workbook and its partial file are dropped, and the error
    // and row counter are reset so rows may start again at 1.
    discard();
    why_.clear();
    lastRow_ = 0;
    const QFileInfo fi(path);
    if (path.isEmpty() || !QDir().mkpath(fi.absolutePath())) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta de \"%1\".").arg(path);
        return false;
    }
    path_ = fi.absoluteFilePath();
    // The library only ever writes to path + ".parcial", so a file already under the real name
    // stays untouched until finish() has a complete replacement.
    partial_ = path_ + QStringLiteral(".parcial");
    lxw_workbook_options opcoes = {};
    // In constant-memory mode the library flushes a row once a higher row is written. Memory stays
    // flat, but earlier rows can no longer be changed, which is why writeRow demands ascending
    // rows.
    opcoes.constant_memory = LXW_TRUE;
    // QFile::encodeName gives the platform's file-name encoding for the library's C file calls.
    wb_ = workbook_new_opt(QFile::encodeName(partial_).constData(), &opcoes);
    if (wb_)
        ws_ = workbook_add_worksheet(wb_, sheetName_.toUtf8().constData());
    // A null worksheet, such as for a sheet name the library refuses, lands here too, and
    // discard() removes the partial file already created.
    if (!wb_ || !ws_) {
        discard();
        if (error)
            *error = QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(path);
        return false;
    }
    return true;
}

void SpreadsheetStream::note(int code, const QString& where)
{
    // Only the earliest library error is kept, tagged with where it happened, e.g. "B7: " followed
    // by the library's message.
    if (code != LXW_NO_ERROR && why_.isEmpty())
        why_ = QStringLiteral("%1: %2").arg(where, QString::fromUtf8(lxw_strerror(lxw_error(code))));
}

void SpreadsheetStream::setColumnWidth(int firstCol, int lastCol, double width)
{
    if (!ws_)
        return;
    // An invalid request writes nothing. Like a library error, it becomes the first reason, so
    // finish() fails.
    if (firstCol < 1 || lastCol < firstCol || lastCol > kMaxCol || width < 0 || width > 255) {
        if (why_.isEmpty())
            why_ = QStringLiteral("Largura de coluna inválida na planilha (coluna %1).").arg(firstCol);
        return;
    }
    note(worksheet_set_column(ws_, lxw_col_t(firstCol - 1), lxw_col_t(lastCol - 1), width, nullptr),
         Spreadsheet::columnName(firstCol));
}

int SpreadsheetStream::addStyle(const CellStyle& style)
{
    // Styles are numbered in the order they are added, from 1. Adding the same look twice gives
    // two numbers.
    styles_.push_back(style);
    return int(styles_.size()) - 1;
}

lxw_format* SpreadsheetStream::format(int style, bool date)
{
    // Each style has at most two formats, plain and date, cached under style * 2 + date. Style 3
    // on a date cell uses key 7. The formats belong to the workbook and die with it.
    const int chave = style * 2 + (date ? 1 : 0);
    if (lxw_format* f = formats_.value(chave))
        return f;
    CellStyle st = styles_.at(size_t(style));
    // A date cell whose style has no number format gets "dd/mm/yyyy". So a date in style 0 still
    // gets a format, while a plain cell in style 0 gets none.
    if (date && !st.numberFormat)
        st.numberFormat = QStringLiteral("dd/mm/yyyy");
    // With nothing to set, null is returned and the cell is written unformatted. Nothing is
    // cached, so this check repeats on every call.
    if (st.isEmpty())
        return nullptr;
    lxw_format* f = workbook_add_format(wb_);
    if (st.bold.value_or(false)) format_set_bold(f);
    if (st.italic.value_or(false)) format_set_italic(f);
    if (st.underline.value_or(false)) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (st.wrap.value_or(false)) format_set_text_wrap(f);
    if (st.fontName) format_set_font_name(f, st.fontName->toUtf8().constData());
    if (st.fontSize) format_set_font_size(f, *st.fontSize);
    if (st.fontColor) format_set_font_color(f, cor(*st.fontColor));
    if (st.fillColor) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, cor(*st.fillColor));
    }
    if (st.border) format_set_border(f, borda(*st.border));
    if (st.numberFormat) format_set_num_format(f, st.numberFormat->toUtf8().constData());
    if (st.align) format_set_align(f, alinhamento(*st.align));
    formats_.insert(chave, f);
    return f;
}

void SpreadsheetStream::writeRow(int row, const std::vector<Spreadsheet::Value>& values, int style)
{
    if (!ws_)
        return;
    // A row that is not above the last one, lies past the sheet, has too many values or names an
    // unknown style is skipped with one recorded reason. Later rows are still written, but
    // finish() will fail.
    if (row <= lastRow_ || row > kMaxRow || int(values.size()) > kMaxCol || style < 0 || style >= int(styles_.size())) {
        if (why_.isEmpty())
            why_ = QStringLiteral("Linha fora de ordem ou dos limites da planilha (linha %1).").arg(row);
        return;
    }
    // lastRow_ moves before the cells are written, so a row whose cells fail still counts and
    // cannot be sent again.
    lastRow_ = row;
    const lxw_row_t r = lxw_row_t(row - 1);
    for (size_t i = 0; i < values.size(); ++i) {
        const lxw_col_t c = lxw_col_t(i);
        const QString onde = Spreadsheet::columnName(int(i) + 1) + QString::number(row);
        const Spreadsheet::Value& v = values[i];
        // An empty text becomes a blank cell that keeps the row's format, not an empty string.
        if (const auto* s = std::get_if<QString>(&v)) {
            note(s->isEmpty() ? worksheet_write_blank(ws_, r, c, format(style, false))
                              : worksheet_write_string(ws_, r, c, s->toUtf8().constData(), format(style, false)),
                 onde);
        } else if (const auto* d = std::get_if<double>(&v)) {
            note(worksheet_write_number(ws_, r, c, *d, format(style, false)), onde);
        } else if (const auto* dt = std::get_if<QDate>(&v); dt && dt->isValid()) {
            lxw_datetime x{dt->year(), dt->month(), dt->day(), 0, 0, 0};
            note(worksheet_write_datetime(ws_, r, c, &x, format(style, true)), onde);
        } else if (const auto* when = std::get_if<QDateTime>(&v); when && when->isValid()) {
            const QDate d = when->date();
            const QTime t = when->time();
            // Milliseconds become a fraction of a second: 12:30:05.250 gives 5.25 seconds.
            lxw_datetime x{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
            note(worksheet_write_datetime(ws_, r, c, &x, format(style, true)), onde);
        } else if (format(style, false)) {
            note(worksheet_write_blank(ws_, r, c, format(style, false)), onde);
        }
    }
}

bool SpreadsheetStream::finish(QString* error)
{
    const auto falha = [&](const QString& why) {
        discard();
        if (error)
            *error = why;
        return false;
    };
    // Any recorded reason stops finish before the workbook is closed, so a sheet with skipped rows
    // never reaches the target name.
    if (!wb_)
        return falha(QStringLiteral("A planilha não foi aberta."));
    if (!why_.isEmpty())
        return falha(why_);
    const lxw_error e = workbook_close(wb_);
    // workbook_close also frees the workbook, so the pointers are cleared at once and discard()
    // inside falha cannot free it a second time.
    wb_ = nullptr;
    ws_ = nullptr;
    formats_.clear();
    if (e != LXW_NO_ERROR) {
        QFile::remove(partial_);
        return falha(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path_, QString::fromUtf8(lxw_strerror(e))));
    }
    // The finished file takes the place of an older one only now.
    if (QFile::exists(path_) && !QFile::remove(path_)) {
        QFile::remove(partial_);
        return falha(QStringLiteral("Não foi possível substituir \"%1\": o arquivo está em uso?").arg(path_));
    }
    // QFile::rename does not overwrite, which is why any older file is removed just before.
    if (!QFile::rename(partial_, path_)) {
        QFile::remove(partial_);
        return falha(QStringLiteral("Não foi possível gravar \"%1\".").arg(path_));
    }
    return true;
}

void SpreadsheetStream::discard()
{
    // lxw_workbook_free drops the workbook without writing it, unlike workbook_close. The partial
    // file, which may already hold flushed rows, is deleted afterwards. discard() may be called
    // any number of times.
    if (wb_) {
        lxw_workbook_free(wb_);
        wb_ = nullptr;
        ws_ = nullptr;
    }
    formats_.clear();
    if (!partial_.isEmpty())
        QFile::remove(partial_);
}
