/*
 * Builds a one-sheet workbook in memory and writes it with libxlsxwriter. Cells live in a map
 * keyed by 1-based (row, column), each with a value variant and a CellStyle. Ranges returned by
 * range() merge styles or values into every cell they cover and record merged areas; an unusable
 * range is noted in invalid_ and returned as an empty Range. save checks everything first, then
 * writes column widths, row heights, merges and cells, and deletes the file when any write fails.
 * ExportProgress is an optional progress dialog for the loop that fills the sheet.
 */
#include "Spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSet>

#include <xlsxwriter.h>

#include <algorithm>

namespace {
// The largest row and column of an xlsx worksheet; save rejects anything beyond them.
constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;
// A style over more cells than this is a mistake (a whole column), not an export.
constexpr qint64 kMaxStyledCells = 2'000'000;

// Rows and columns are 1-based throughout; the library's 0-based indexes appear only inside save.
bool inside(int row, int col) { return row >= 1 && row <= kMaxRow && col >= 1 && col <= kMaxCol; }

QString cellName(int row, int col) { return Spreadsheet::columnName(col) + QString::number(row); }

lxw_color_t lxwColor(const QColor& c)
{
    // Masks off the alpha byte, keeping 0xRRGGBB.
    const lxw_color_t rgb = c.rgb() & 0xFFFFFF;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;  // 0 means "no colour" to the library
}

uint8_t lxwBorder(CellBorder b)
{
    switch (b) {
    case CellBorder::None: return LXW_BORDER_NONE;
    case CellBorder::Thin: return LXW_BORDER_THIN;
    case CellBorder::Medium: return LXW_BORDER_MEDIUM;
    case CellBorder::Thick: return LXW_BORDER_THICK;
    }
    return LXW_BORDER_NONE;
}

uint8_t lxwAlign(CellAlign a)
{
    switch (a) {
    case CellAlign::General: return LXW_ALIGN_NONE;
    case CellAlign::Left: return LXW_ALIGN_LEFT;
    case CellAlign::Center: return LXW_ALIGN_CENTER;
    case CellAlign::Right: return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}

lxw_datetime lxwDate(const QDate& d, const QTime& t = QTime(0, 0))
{
    // Milliseconds become the fractional part of the seconds.
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}
}  // namespace

// ---- CellStyle ------------------------------------------------------------

void CellStyle::merge(const CellStyle& o)
{
    // Presence decides, not truth: an engaged optional overrides even when false, so bold(false)
    // clears an earlier bold.
    if (o.bold) bold = o.bold;
    if (o.italic) italic = o.italic;
    if (o.underline) underline = o.underline;
    if (o.wrap) wrap = o.wrap;
    if (o.fontName) fontName = o.fontName;
    if (o.fontSize) fontSize = o.fontSize;
    if (o.fontColor) fontColor = o.fontColor;
    if (o.fillColor) fillColor = o.fillColor;
    if (o.border) border = o.border;
    if (o.numberFormat) numberFormat = o.numberFormat;
    if (o.align) align = o.align;
}

bool CellStyle::isEmpty() const { return key().isEmpty(); }

QString CellStyle::key() const
{
    // Styles with equal keys share one format. False flags, no border and General alignment add
    // nothing, so a style made only of those has an empty key and isEmpty answers true. For
    // example, bold with size 12 gives "b;s=12;".
    QString k;
    const auto flag = [&](const char* name, const std::optional<bool>& v) {
        if (v && *v)
            k += QLatin1String(name) + u';';
    };
    flag("b", bold);
    flag("i", italic);
    flag("u", underline);
    flag("w", wrap);
    const auto add = [&](const char* name, const QString& v) { k += QLatin1String(name) + u'=' + v + u';'; };
    if (fontName) add("f", *fontName);
    if (fontSize) add("s", QString::number(*fontSize));
    if (fontColor) add("c", fontColor->name());
    if (fillColor) add("bg", fillColor->name());
    if (border && *border != CellBorder::None) add("bd", QString::number(int(*border)));
    if (numberFormat) add("n", *numberFormat);
    if (align && *align != CellAlign::General) add("a", QString::number(int(*align)));
    return k;
}

// ---- Range ----------------------------------------------------------------

Spreadsheet::Range& Spreadsheet::Range::apply(const CellStyle& st)
{
    if (r1_ < 1)  // an unreadable address
        return *this;
    // Visits every cell of the range one by one, so the cost grows with the range's area; range()
    // caps that area at kMaxStyledCells.
    for (int r = r1_; r <= r2_; ++r)
        for (int c = c1_; c <= c2_; ++c)
            s_.at(r, c).style.merge(st);
    return *this;
}

Spreadsheet::Range& Spreadsheet::Range::bold(bool on) { CellStyle s; s.bold = on; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::italic(bool on) { CellStyle s; s.italic = on; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::underline(bool on) { CellStyle s; s.underline = on; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::wrap(bool on) { CellStyle s; s.wrap = on; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::fontName(const QString& n) { CellStyle s; s.fontName = n; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::fontSize(double p) { CellStyle s; s.fontSize = p; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::fontColor(const QColor& c) { CellStyle s; s.fontColor = c; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::fill(const QColor& c) { CellStyle s; s.fillColor = c; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::borders(CellBorder b) { CellStyle s; s.border = b; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::numberFormat(const QString& f) { CellStyle s; s.numberFormat = f; return apply(s); }
Spreadsheet::Range& Spreadsheet::Range::align(CellAlign a) { CellStyle s; s.align = a; return apply(s); }

Spreadsheet::Range& Spreadsheet::Range::merge()
{
    // Invalid ranges and single cells record no merge.
    if (r1_ >= 1 && (r1_ != r2_ || c1_ != c2_))
        s_.merges_.push_back({r1_, c1_, r2_, c2_});
    return *this;
}

Spreadsheet::Range& Spreadsheet::Range::setValue(const QString& text)
{
    if (r1_ < 1)
        return *this;
    // Every cell of the range receives the same text.
    for (int r = r1_; r <= r2_; ++r)
        for (int c = c1_; c <= c2_; ++c)
            s_.setCell(r, c, text);
    return *this;
}

// ---- Spreadsheet ----------------------------------------------------------

Spreadsheet::Spreadsheet(const QString& sheetName) { setSheetName(sheetName); }
Spreadsheet::~Spreadsheet() = default;

void Spreadsheet::setSheetName(const QString& name)
{
    static const QString refused = QStringLiteral("[]:*?/\\");
    QString n = name.simplified();
    for (QChar& c : n)
        if (refused.contains(c) || c.unicode() < 0x20)
            c = u'-';
    // Apostrophes are stripped from the start before the cut to 31 characters and from the end
    // after it, so the cut cannot leave one at the end. For example, "'Vendas/Filial'" becomes
    // "Vendas-Filial", and a name with nothing left becomes "Plan1".
    while (n.startsWith(u'\''))
        n.remove(0, 1);
    n.truncate(31);
    while (n.endsWith(u'\''))
        n.chop(1);
    sheetName_ = n.trimmed().isEmpty() ? QStringLiteral("Plan1") : n.trimmed();
}

void Spreadsheet::setCell(int row, int col, const QString& text) { at(row, col).value = text; }
// A Decimal is stored as a double, so the workbook receives a floating-point number.
void Spreadsheet::setCell(int row, int col, Decimal value) { at(row, col).value = value.toDouble(); }
void Spreadsheet::setCell(int row, int col, double value) { at(row, col).value = value; }
void Spreadsheet::setCell(int row, int col, const QDate& date) { at(row, col).value = date; }
void Spreadsheet::setCell(int row, int col, const QDateTime& when) { at(row, col).value = when; }
void Spreadsheet::setFormula(int row, int col, const QString& f) { at(row, col).value = Formula{f}; }

Spreadsheet::Value Spreadsheet::cell(int row, int col) const
{
    const auto it = cells_.find({row, col});
    // An absent cell answers a default-constructed Value.
    return it == cells_.end() ? Value{} : it->second.value;
}

Spreadsheet::Range Spreadsheet::range(int row1, int col1, int row2, int col2)
{
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    // The area is computed in 64 bits. A full column two cells wide, 1048576 * 2 = 2,097,152
    // cells, exceeds the cap and is rejected.
    if (!inside(row1, col1) || !inside(row2, col2) ||
        qint64(row2 - row1 + 1) * qint64(col2 - col1 + 1) > kMaxStyledCells) {
        // The range is reported by its corner names; save later fails with the first one recorded.
        invalid_ << QStringLiteral("%1:%2").arg(cellName(row1, col1), cellName(row2, col2));
        return Range(*this, 0, 0, 0, 0);
    }
    return Range(*this, row1, col1, row2, col2);
}

Spreadsheet::Range Spreadsheet::range(const QString& a1)
{
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?(\\d{1,7})(?::\\$?([A-Za-z]{1,3})\\$?(\\d{1,7}))?$"));
    const auto m = re.match(a1.trimmed());
    if (!m.hasMatch()) {
        invalid_ << a1;
        return Range(*this, 0, 0, 0, 0);
    }
    // "$B$2:D5" gives column 2, row 2 and column 4, row 5, and a single cell such as "C7" uses the
    // same corner twice. The range() call checks bounds, so "ZZZ1" (column 18278) is refused
    // there.
    const int c1 = columnNumber(m.captured(1)), r1 = m.captured(2).toInt();
    const bool pair = m.hasCaptured(3);
    return range(r1, c1, pair ? m.captured(4).toInt() : r1, pair ? columnNumber(m.captured(3)) : c1);
}

void Spreadsheet::setColumnWidth(int col, double width) { setColumnWidth(col, col, width); }

void Spreadsheet::setColumnWidth(int firstCol, int lastCol, double width)
{
    // Reversed bounds are accepted; a later width for the same column replaces the earlier one.
    for (int c = std::min(firstCol, lastCol); c <= std::max(firstCol, lastCol); ++c)
        colWidths_[c] = width;
}

void Spreadsheet::setRowHeight(int row, double points) { rowHeights_[row] = points; }

QString Spreadsheet::columnName(int col)
{
    QString s;
    // Bijective base 26. For 28, (28 - 1) % 26 = 1 gives B, then col = 27 / 26 = 1 gives A, so the
    // result is "AB". Zero or a negative column gives an empty text.
    for (; col > 0; col = (col - 1) / 26)
        s.prepend(QChar(u'A' + (col - 1) % 26));
    return s;
}

int Spreadsheet::columnNumber(const QString& name)
{
    int n = 0;
    for (QChar c : name) {
        const QChar u = c.toUpper();
        // Any non-letter makes the whole name 0, as does an empty name, and range() then rejects
        // it as outside the sheet.
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u.unicode() - u'A' + 1);
    }
    return n;
}

bool Spreadsheet::save(const QString& path, QString* error) const
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Everything is checked before the file is touched.
    if (!invalid_.isEmpty())
        return fail(QStringLiteral("Intervalo inválido na planilha: %1.").arg(invalid_.first()));
    // Cell addresses, column widths (0..255) and row heights (0..409 points) are all checked, so a
    // bad value fails before any file exists.
    for (const auto& [rc, cell] : cells_)
        if (!inside(rc.first, rc.second))
            return fail(QStringLiteral("Célula fora dos limites da planilha (linha %1, coluna %2).")
                            .arg(rc.first)
                            .arg(rc.second));
    for (const auto& [c, w] : colWidths_)
        if (!inside(1, c) || w < 0 || w > 255)
            return fail(QStringLiteral("Largura de coluna inválida na planilha (coluna %1).").arg(c));
    for (const auto& [r, h] : rowHeights_)
        if (!inside(r, 1) || h < 0 || h > 409)
            return fail(QStringLiteral("Altura de linha inválida na planilha (linha %1).").arg(r));
    const QFileInfo fi(path);
    // An empty path is refused here; otherwise the target folder is created when missing.
    if (path.isEmpty() || !QDir().mkpath(fi.absolutePath()))
        return fail(QStringLiteral("Não foi possível criar a pasta de \"%1\".").arg(path));

    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb)
        return fail(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(path));
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName_.toUtf8().constData());

    QHash<QString, lxw_format*> formats;
    // Takes the style by value, so the default date format added here never changes the stored
    // style. Formats are cached by style key so equal styles share one library format, and an
    // empty key means no format (nullptr).
    const auto formatFor = [&](CellStyle st, const Value& v) -> lxw_format* {
        if (!st.numberFormat) {
            if (std::holds_alternative<QDate>(v))
                st.numberFormat = QStringLiteral("dd/mm/yyyy");
            else if (std::holds_alternative<QDateTime>(v))
                st.numberFormat = QStringLiteral("dd/mm/yyyy hh:mm");
        }
        const QString k = st.key();
        if (k.isEmpty())
            return nullptr;
        if (lxw_format* f = formats.value(k))
            return f;
        lxw_format* f = workbook_add_format(wb);
        if (st.bold.value_or(false)) format_set_bold(f);
        if (st.italic.value_or(false)) format_set_italic(f);
        if (st.underline.value_or(false)) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (st.wrap.value_or(false)) format_set_text_wrap(f);
        if (st.fontName) format_set_font_name(f, st.fontName->toUtf8().constData());
        if (st.fontSize) format_set_font_size(f, *st.fontSize);
        if (st.fontColor) format_set_font_color(f, lxwColor(*st.fontColor));
        if (st.fillColor) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(*st.fillColor));
        }
        if (st.border) format_set_border(f, lxwBorder(*st.border));
        if (st.numberFormat) format_set_num_format(f, st.numberFormat->toUtf8().constData());
        if (st.align) format_set_align(f, lxwAlign(*st.align));
        formats.insert(k, f);
        return f;
    };

    QString why;
    // Only the first error is kept, tagged with the column, row or cell it came from; writing
    // carries on so the workbook is still closed.
    const auto check = [&](lxw_error e, const QString& where) {
        if (e != LXW_NO_ERROR && why.isEmpty())
            why = QStringLiteral("%1: %2").arg(where, QString::fromUtf8(lxw_strerror(e)));
    };

    for (const auto& [c, w] : colWidths_)
        check(worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), w, nullptr), columnName(c));
    for (const auto& [r, h] : rowHeights_)
        check(worksheet_set_row(ws, lxw_row_t(r - 1), h, nullptr), QString::number(r));

    QSet<std::pair<int, int>> covered;  // merged cells other than the top-left one
    for (const Merge& m : merges_) {
        // The merged area takes the top-left cell's style, plus a date format when that cell holds
        // a date.
        const Value v = cell(m.r1, m.c1);
        const auto it = cells_.find({m.r1, m.c1});
        lxw_format* f = formatFor(it == cells_.end() ? CellStyle{} : it->second.style, v);
        // The merge is written with an empty text. The cell loop below writes the top-left value
        // over it, since that cell is never added to covered.
        check(worksheet_merge_range(ws, lxw_row_t(m.r1 - 1), lxw_col_t(m.c1 - 1), lxw_row_t(m.r2 - 1),
                                    lxw_col_t(m.c2 - 1), "", f),
              cellName(m.r1, m.c1));
        for (int r = m.r1; r <= m.r2; ++r)
            for (int c = m.c1; c <= m.c2; ++c)
                if (r != m.r1 || c != m.c1)
                    covered.insert({r, c});
    }

    for (const auto& [rc, cell] : cells_) {
        // Values and styles of the other merged cells are skipped so they do not overwrite the
        // merge.
        if (covered.contains(rc))
            continue;
        const lxw_row_t r = lxw_row_t(rc.first - 1);
        const lxw_col_t c = lxw_col_t(rc.second - 1);
        lxw_format* f = formatFor(cell.style, cell.value);
        const QString where = cellName(rc.first, rc.second);
        // Empty texts and invalid dates or times go in as blanks, which still carry the cell's
        // format.
        if (const auto* s = std::get_if<QString>(&cell.value)) {
            if (s->isEmpty())
                check(worksheet_write_blank(ws, r, c, f), where);
            else
                check(worksheet_write_string(ws, r, c, s->toUtf8().constData(), f), where);
        } else if (const auto* d = std::get_if<double>(&cell.value)) {
            check(worksheet_write_number(ws, r, c, *d, f), where);
        } else if (const auto* dt = std::get_if<QDate>(&cell.value)) {
            if (dt->isValid()) {
                lxw_datetime x = lxwDate(*dt);
                check(worksheet_write_datetime(ws, r, c, &x, f), where);
            } else {
                check(worksheet_write_blank(ws, r, c, f), where);
            }
        } else if (const auto* dtt = std::get_if<QDateTime>(&cell.value)) {
            if (dtt->isValid()) {
                lxw_datetime x = lxwDate(dtt->date(), dtt->time());
                check(worksheet_write_datetime(ws, r, c, &x, f), where);
            } else {
                check(worksheet_write_blank(ws, r, c, f), where);
            }
        } else if (const auto* fo = std::get_if<Formula>(&cell.value)) {
            check(worksheet_write_formula(ws, r, c, fo->text.toUtf8().constData(), f), where);
        } else {
            // Any other alternative of Value is written as a blank.
            check(worksheet_write_blank(ws, r, c, f), where);
        }
    }

    // The file is written to disk on close, so closing can fail even after every write succeeded.
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR && why.isEmpty())
        why = QString::fromUtf8(lxw_strerror(closed));
    if (!why.isEmpty()) {
        // A partly written file is removed so no broken workbook is left at path.
        QFile::remove(path);
        return fail(QStringLiteral("Não foi possível salvar a planilha \"%1\" (%2).").arg(path, why));
    }
    return true;
}

// ---- ExportProgress -------------------------------------------------------

ExportProgress::ExportProgress(QWidget* parent, const QString& label, int total, bool show) : total_(total)
{
    // Without show there is no dialog; step still counts and never reports a cancel.
    if (!show)
        return;
    // The maximum is at least 1, because QProgressDialog shows a busy indicator when minimum and
    // maximum are both 0.
    dlg_ = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancelar"), 0, std::max(1, total), parent);
    dlg_->setObjectName(QStringLiteral("dlgProgresso"));
    dlg_->setWindowTitle(QStringLiteral("Aguarde"));
    dlg_->setWindowModality(Qt::WindowModal);
    // The dialog appears only when the export takes longer than half a second.
    dlg_->setMinimumDuration(500);
    dlg_->setValue(0);
}

ExportProgress::~ExportProgress() = default;

bool ExportProgress::step(int n)
{
    done_ += n;
    if (!dlg_)
        return true;
    // Clamped so that counting past total keeps the bar full instead of going beyond its maximum.
    dlg_->setValue(std::min(done_, std::max(1, total_)));
    return !dlg_->wasCanceled();
}

bool ExportProgress::cancelled() const { return dlg_ && dlg_->wasCanceled(); }

void ExportProgress::setLabel(const QString& label)
{
    if (dlg_)
        dlg_->setLabelText(label);
}
