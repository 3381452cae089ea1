/*
 * Collects texts placed at line and column positions on a page of character cells, split into
 * pages, and outputs them as plain text, as an image, as a PDF or to a printer. Each print call
 * passes through accept(), which opens the report on first use and refuses positions outside the
 * page. Accepted texts are stored on the last page with their pitch and the current colour.
 * newPage starts a page and runs onPageHeader, during which further page breaks are ignored, and
 * close() stops any more texts being added. Drawing measures positions in 1/2040-inch ticks, fits
 * the page to the sheet with place(), and stretches the monospaced face so each character is
 * exactly as wide as its pitch.
 */
#include "TextReport.h"

#include "AppContext.h"
#include "Formato.h"
#include "Prompter.h"
#include "Texto.h"
#include "frmPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {
// Positions along a line are kept in 1/2040 inch: every pitch (5, 10, 12,
// 17, 20 cpi) is then a whole number of ticks wide, and so is half of it, so
// centring and right alignment never round.
constexpr int kTicksPerInch = 2040;

// A Pitch's value is its characters per inch. At 12 cpi a character is 2040/12 = 170 ticks wide,
// and at 17 cpi it is 120.
int ticksPerChar(Pitch p) { return kTicksPerInch / int(p); }

const QString& pageMarker()
{
    // finalText replaces this with the total page count, so a header drawn before later pages
    // exist still shows the final total.
    static const QString m = QStringLiteral("&page&");
    return m;
}

// Smallest distance from the paper's edges; a printer cannot reach closer.
constexpr double kMinSideInches = 3.0 / 25.4;
// place() uses these only to size the room left for the page. The top gap comes from the report's
// own margin.
constexpr double kMinBottomInches = 5.0 / 25.4;

// The monospaced face of every printout; DejaVu Sans Mono's advance is
// 1233/2048 of its em.
constexpr double kAdvancePerEm = 1233.0 / 2048.0;

// Letter height in points for a pitch. 12, 17 and 20 cpi keep the face's own
// proportions (within a readable range); 10 cpi is a little wider than the
// face, and 5 cpi is the 10 cpi letter drawn twice as wide, as the printers
// do. Never taller than the line.
double emPoints(Pitch p, int linesPerInch)
{
    // natural is the em at which one advance is 1/cpi inch. That is about 9.97 pt at 12 cpi, 11.96
    // pt at 10 cpi (cut to 11) and 5.98 pt at 20 cpi (raised to 7). The line cap is 11.4 pt at 6
    // lines per inch and 8.55 pt at 8.
    const double natural = 72.0 / (int(p) * kAdvancePerEm);
    const double em = p == Pitch::Cpi5 ? 11.0 : std::clamp(natural, 7.0, 11.0);
    return std::min(em, 72.0 / linesPerInch * 0.95);
}

struct Placement {
    double left = 0, top = 0, scale = 1;  // inches on the sheet, and the shrink factor
};
}  // namespace

// The prompter may be null. Refused positions are then only collected in refusals_, with no
// warning shown.
TextReport::TextReport(Prompter* prompter) : prompter_(prompter) {}

QString TextReport::refusalMessage()
{
    return QStringLiteral("RDPRINT: Posição de Impressão inválida ou fora da Faixa permitida");
}

void TextReport::open()
{
    // Runs on the first print, newPage or close, so settings made on the report beforehand take
    // effect here. Colour resets to black, any line spacing other than 8 becomes 6, and lines and
    // columns below 1 become 1.
    color = Qt::black;
    if (linesPerInch != 8)
        linesPerInch = 6;
    lines = std::max(1, lines);
    columns = std::max(1, columns);
    pages_.assign(1, {});
    refusals_.clear();
    open_ = true;
    closed_ = false;
    raiseHeader();
}

void TextReport::raiseHeader()
{
    if (!onPageHeader)
        return;
    // The flag makes a newPage called from inside the handler do nothing instead of recursing.
    // Texts the handler prints go onto the page just added.
    inHeader_ = true;
    onPageHeader(page());
    inHeader_ = false;
}

void TextReport::newPage()
{
    if (closed_ || inHeader_) {
        qWarning("TextReport: newPage after close or inside the page header ignored");
        return;
    }
    // A newPage before any text opens the report first, which already makes page 1 and runs its
    // header. The result is two pages.
    if (!open_)
        open();
    pages_.emplace_back();
    raiseHeader();
}

void TextReport::close()
{
    // A report that was never opened gets its single, possibly empty, page here, so every output
    // has at least one page.
    if (!open_)
        open();
    closed_ = true;
}

bool TextReport::accept(int line, int column)
{
    if (closed_) {
        qWarning("TextReport: text printed after close ignored");
        return false;
    }
    if (!open_)
        open();
    // Far out positions are how old printouts switch a text off: silently skipped.
    if (line >= 1000 || column >= 1000)
        return false;
    // Lines below 1 and columns outside 1..columns are refused and recorded. A line past `lines`
    // is accepted, and toText adds rows to reach it.
    if (line <= 0 || column <= 0 || column > columns) {
        refusals_ << refusalMessage();
        if (prompter_)
            prompter_->warning(refusalMessage());
        return false;
    }
    return true;
}

Pitch TextReport::pitchOf(FontFlags font) const
{
    // When several pitch flags are set, the first in the order 5, 10, 12, 17, 20 wins. With none
    // set, the report's defaultPitch applies.
    if (font & Font::Cpi5) return Pitch::Cpi5;
    if (font & Font::Cpi10) return Pitch::Cpi10;
    if (font & Font::Cpi12) return Pitch::Cpi12;
    if (font & Font::Cpi17) return Pitch::Cpi17;
    if (font & Font::Cpi20) return Pitch::Cpi20;
    return defaultPitch;
}

void TextReport::add(int line, int column, TextAlign align, const QString& text, FontFlags font, int fieldWidth)
{
    if (!accept(line, column))
        return;
    // The pitch and colour are fixed at the call. The column grid the text sits on still follows
    // defaultPitch when it is drawn.
    pages_.back().push_back(PrintedText{line, column, align, text, font, pitchOf(font), fieldWidth, color.rgba()});
}

void TextReport::print(int line, int column, const QString& text, FontFlags font)
{
    add(line, column, TextAlign::Left, text, font);
}

void TextReport::printCentered(int line, int column, const QString& text, FontFlags font)
{
    add(line, column, TextAlign::Center, text, font);
}

void TextReport::printRight(int line, int column, const QString& text, FontFlags font)
{
    add(line, column, TextAlign::Right, text, font);
}

void TextReport::printValue(int line, int column, const QString& mask, Decimal value, FontFlags font)
{
    // The field is as wide as the mask's first ';' section. "###,##0.00;-###,##0.00" gives 10, and
    // the formatted text is then right-aligned within those 10 columns.
    const int width = int(mask.section(u';', 0, 0).size());
    add(line, column, TextAlign::Left, FormatFloat(mask, value), font, width);
}

const std::vector<PrintedText>& TextReport::texts(int page) const
{
    static const std::vector<PrintedText> none;
    // Pages are numbered from 1. Any other number gives an empty list.
    return page >= 1 && page <= pageCount() ? pages_[page - 1] : none;
}

QString TextReport::finalText(const PrintedText& t) const
{
    QString s = t.text;
    s.replace(pageMarker(), QString::number(std::max(1, pageCount())));
    // Control characters and DEL become spaces, keeping one column for each character.
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    if (accents == Accents::Keep)
        return s;
    // The ordinal indicators are letters on paper ("Nº" is "No", "1ª" is
    // "1a"), not blanks.
    s.replace(u'\u00BA', u'o');
    s.replace(u'\u00AA', u'a');
    // Only the letters lose their accents: the rules of a table stay on paper.
    QString r = TirarAcentos(s);
    // The '|' signs are copied back by index from the accented text, restoring any that
    // TirarAcentos altered.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s.at(i) == u'|')
            r[i] = u'|';
    return r;
}

int TextReport::startTick(const PrintedText& t, int length) const
{
    // Ticks are counted from the left edge of column 1. Columns follow the defaultPitch grid,
    // while the characters use the text's own pitch. At 10 cpi default (204 ticks), six 17 cpi
    // characters (120 each) centred on column 5 start at 816 + 102 - 360 = 558; right-aligned they
    // end at the column's right edge and start at 1020 - 720 = 300.
    const int col = ticksPerChar(defaultPitch);
    const int ch = ticksPerChar(t.pitch);
    const int left = (t.column - 1) * col;
    switch (t.align) {
    case TextAlign::Center:
        return left + col / 2 - length * ch / 2;
    case TextAlign::Right:
        return t.column * col - length * ch;
    case TextAlign::Left:
        break;
    }
    if (t.fieldWidth > 0)
        return std::max(left, left + (t.fieldWidth - length) * ch);
    return left;
}

double TextReport::startColumn(const PrintedText& t) const
{
    // This converts back to a 1-based column of the default pitch, possibly fractional: 558 ticks
    // gives 1 + 558/204 ≈ 3.74.
    return 1.0 + double(startTick(t, int(finalText(t).size()))) / ticksPerChar(defaultPitch);
}

QString TextReport::toText(int page) const
{
    QStringList rows(lines);
    for (const PrintedText& t : texts(page)) {
        const QString s = finalText(t);
        const int n = int(s.size());
        // The text layout counts whole characters and ignores pitch. "ABC" right-aligned at column
        // 10 starts at 0-based 7 and fills columns 8 to 10. Centred at column 10, its middle
        // letter lands on column 10.
        int at = t.column - 1;  // 0-based
        if (t.align == TextAlign::Center)
            at -= n / 2;
        else if (t.align == TextAlign::Right)
            at = t.column - n;
        else if (t.fieldWidth > n)
            at += t.fieldWidth - n;
        at = std::max(0, at);
        while (rows.size() < t.line)
            rows << QString();
        QString& row = rows[t.line - 1];
        if (row.size() < at + n)
            row.resize(at + n, u' ');
        // Spaces in a text leave what is already there, so overlapping texts merge instead of
        // blanking each other.
        for (int i = 0; i < n; ++i)
            if (s.at(i) != u' ')
                row[at + i] = s.at(i);
    }
    // Rows start as `lines` empty strings. Trailing spaces and trailing empty rows are cut, so the
    // text may be shorter than the page.
    for (QString& row : rows) {
        qsizetype n = row.size();
        while (n > 0 && row.at(n - 1) == u' ')
            --n;
        row.truncate(n);
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows.join(u'\n');
}

QString TextReport::toText() const
{
    QStringList all;
    for (int p = 1; p <= pageCount(); ++p)
        all << toText(p);
    // Pages are separated by a form feed.
    return all.join(u'\f');
}

// ---- Drawing --------------------------------------------------------------

bool TextReport::landscape() const
{
    // Landscape when the page is wider than it is tall in inches. 132 columns at 10 cpi are 13.2
    // in wide, while 66 lines at 6 per inch are 11 in tall.
    return double(columns) / int(defaultPitch) > double(lines) / linesPerInch;
}

QSizeF TextReport::paperInches() const
{
    const QSizeF s = paper.size(QPageSize::Inch);
    return landscape() ? s.transposed() : s;
}

namespace {
Placement place(const TextReport& r, QSizeF paper)
{
    // A 13.2 × 11 in page centred on landscape A4 (11.69 × 8.27 in) with no top margin has 11.46
    // in across (0.868) and 8.07 in down (0.734). Scale is 0.734, and left is (11.69 - 9.69) / 2 ≈
    // 1.0 in.
    const double w = double(r.columns) / int(r.defaultPitch);
    const double h = double(std::max(1, r.lines)) / (r.linesPerInch == 8 ? 8 : 6);
    Placement p;
    p.top = std::max(0.0, r.marginTopMm / 25.4);
    // A negative left margin means the page is centred across the sheet.
    const bool centred = r.marginLeftMm < 0;
    const double fixedLeft = r.marginLeftMm / 25.4;
    const double availW = centred ? paper.width() - 2 * kMinSideInches : paper.width() - fixedLeft - kMinSideInches;
    const double availH = paper.height() - p.top - kMinBottomInches;
    // A page larger than the sheet is shrunk as a whole, so columns still line up.
    p.scale = std::max(0.05, std::min({1.0, availW / w, availH / h}));
    p.left = centred ? (paper.width() - w * p.scale) / 2 : fixedLeft;
    return p;
}
}  // namespace

void TextReport::paintPage(QPainter& painter, int page, QSizeF paperIn, double dpi) const
{
    const Placement pl = place(*this, paperIn);
    const double lineInches = 1.0 / (linesPerInch == 8 ? 8 : 6);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    for (const PrintedText& t : texts(page)) {
        const QString s = finalText(t);
        // Blank texts are skipped unless they are underlined, so a run of underlined spaces still
        // draws a line.
        if (s.trimmed().isEmpty() && !(t.font & Font::Underline))
            continue;
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setBold(t.font & Font::Bold);
        f.setItalic(t.font & Font::Italic);
        f.setUnderline(t.font & Font::Underline);
        // The pixel size is rounded to a whole number. The horizontal stretch below makes up the
        // width, but the height keeps the rounding.
        const double em = emPoints(t.pitch, linesPerInch) / 72.0 * pl.scale * dpi;
        f.setPixelSize(std::max(1, int(std::lround(em))));
        const QFontMetricsF fm(f, painter.device());

        const double x = (pl.left + pl.scale * startTick(t, int(s.size())) / double(kTicksPerInch)) * dpi;
        const double top = (pl.top + pl.scale * (t.line - 1) * lineInches) * dpi;
        const double lineH = pl.scale * lineInches * dpi;
        // The baseline sits half a line down, lowered by half of ascent minus descent, which
        // centres the glyphs vertically in the line.
        const double baseline = top + lineH / 2 + (fm.ascent() - fm.descent()) / 2;
        // Stretch the face so that each character is exactly 1/pitch inch wide.
        const double want = pl.scale * s.size() / double(int(t.pitch)) * dpi;
        const double have = fm.horizontalAdvance(s);
        painter.save();
        painter.setPen(QColor::fromRgba(t.color));
        painter.translate(x, baseline);
        // Only the width is scaled, so a 5 cpi text keeps the 11 pt height and is pulled out to
        // 1/5 inch per character.
        if (have > 0)
            painter.scale(want / have, 1.0);
        painter.setFont(f);
        painter.drawText(QPointF(0, 0), s);
        painter.restore();
    }
    painter.restore();
}

QImage TextReport::renderPage(int page, double dpi) const
{
    const QSizeF in = paperInches();
    // The image covers the whole sheet in the report's orientation at dpi, with each side rounded
    // up.
    QImage img(QSize(int(std::ceil(in.width() * dpi)), int(std::ceil(in.height() * dpi))), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, in, dpi);
    return img;
}

bool TextReport::savePdf(const QString& path, QString* error) const
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo fi(path);
    if (path.isEmpty() || !QDir().mkpath(fi.absolutePath()))
        return fail(QStringLiteral("Não foi possível criar a pasta de \"%1\".").arg(path));
    {
        QPdfWriter w(path);
        // Margins are zero, so paintPage's positions are measured from the paper's edge, as they
        // are with the printer's full page.
        w.setResolution(1200);
        w.setPageSize(paper);
        w.setPageOrientation(landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setTitle(title);
        w.setCreator(QStringLiteral("Tressolas"));
        QPainter p;
        if (!p.begin(&w))
            return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
        // An empty report still gives one page.
        const int n = std::max(1, pageCount());
        for (int i = 1; i <= n; ++i) {
            if (i > 1)
                w.newPage();
            paintPage(p, i, paperInches(), w.resolution());
        }
        if (!p.end())
            return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    }
    // The writer is destroyed at the end of the block above, and only then is the file's size
    // checked. An empty file counts as a failure.
    if (QFileInfo(path).size() == 0)
        return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    return true;
}

bool TextReport::printTo(QPrinter& printer, const std::function<bool(int, int)>& progress) const
{
    printer.setFullPage(true);
    const int n = std::max(1, pageCount());
    int from = 1, to = n;
    // The range is clamped to the pages there are. With 5 pages a request for 4 to 9 prints 4 and
    // 5, and a "to" of 0 means the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::clamp(printer.fromPage(), 1, n);
        to = std::clamp(printer.toPage() > 0 ? printer.toPage() : n, from, n);
    }
    // Printers that cannot make copies themselves get the pages again.
    const int times = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // Pages are placed on the printer's own full-page size, not on paperInches(), so a sheet
    // changed in the dialog is honoured.
    const QSizeF paperIn = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    const int total = times * (to - from + 1);
    int done = 0;
    for (int c = 0; c < times; ++c) {
        for (int i = from; i <= to; ++i) {
            // A new page goes before every page but the first, across all the copies.
            if (done > 0)
                printer.newPage();
            paintPage(p, i, paperIn, printer.resolution());
            ++done;
            // The callback receives pages done and the total over all copies. Returning false ends
            // the painter and stops printing with a false result.
            if (progress && !progress(done, total)) {
                p.end();
                return false;
            }
        }
    }
    return p.end();
}

bool TextReport::printWithDialog(AppContext& ctx, QWidget* parent)
{
    // Closing first fixes the page count the dialog's page range and the progress bar rely on.
    if (!closed_)
        close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title.isEmpty() ? QStringLiteral("Relatório") : title);
    printer.setPageSize(paper);
    printer.setPageOrientation(landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, copies));
    printer.setFullPage(true);
    QPrintDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("dlgImprimir"));
    dlg.setWindowTitle(QStringLiteral("Imprimir"));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setMinMax(1, std::max(1, pageCount()));
    // A cancelled dialog returns false without any message.
    if (ctx.screens.exec(dlg) != QDialog::Accepted)
        return false;

    std::unique_ptr<QProgressDialog> bar;
    // The bar exists only when the `progress` setting is on and there is more than one page, and
    // it appears after half a second.
    if (progress && pageCount() > 1) {
        bar = std::make_unique<QProgressDialog>(QStringLiteral("Imprimindo..."), QStringLiteral("Cancelar"), 0,
                                                pageCount(), parent);
        bar->setObjectName(QStringLiteral("dlgProgresso"));
        bar->setWindowTitle(QStringLiteral("Aguarde"));
        bar->setWindowModality(Qt::WindowModal);
        bar->setMinimumDuration(500);
    }
    const bool ok = printTo(printer, [&](int done, int total) {
        if (!bar)
            return true;
        bar->setMaximum(total);
        bar->setValue(done);
        return !bar->wasCanceled();
    });
    // The error is shown only when the failure was not the user cancelling in the bar.
    if (!ok && !(bar && bar->wasCanceled()))
        ctx.prompter.error(QStringLiteral("Não foi possível imprimir o relatório."), QStringLiteral("Atenção"),
                           QStringLiteral("Impressora: %1").arg(printer.printerName()));
    return ok;
}

void TextReport::showPreview(AppContext& ctx, QWidget* parent)
{
    // Closed first, so the preview sees the final pages and page count.
    if (!closed_)
        close();
    TfrmPreview dlg(*this, ctx, parent);
    ctx.screens.exec(dlg);
}

void TextReport::show(AppContext& ctx, QWidget* parent)
{
    if (!closed_)
        close();
    // `preview` chooses between the preview window and the print dialog, and the print result is
    // dropped.
    if (preview)
        showPreview(ctx, parent);
    else
        printWithDialog(ctx, parent);
}
