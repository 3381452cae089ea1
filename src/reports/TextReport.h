#pragma once
// Text reports: every printout of the program is a set of pages laid out on a
// grid of lines and columns, like the forms of a dot-matrix printer. A page
// is N lines × M columns; columns are measured in the report's default pitch,
// lines in its lines per inch. Each printed text keeps its own pitch and
// style, so a 17 cpi text printed at column 10 starts where column 10 is but
// its letters are narrower.
//
//     TextReport rep(&ctx.prompter);
//     rep.columns = 96;
//     rep.defaultPitch = Pitch::Cpi12;
//     rep.title = "Pedido " + numped;
//     rep.onPageHeader = [&](int page) {
//         rep.printCentered(1, 48, "PEDIDO DE VENDA", Font::Bold | Font::Cpi10);
//         rep.printRight(2, 96, QString("Página %1 de &page&").arg(page));
//     };
//     rep.open();
//     rep.print(5, 1, descricao);
//     rep.printValue(5, 80, "##,##0.00", total, Font::Bold);
//     rep.newPage();
//     rep.close();
//     rep.show(ctx, this);          // preview, or the print dialog
//
// Nothing here needs a window: tests read the pages back with toText() and
// write PDFs with savePdf().

#include "Decimal.h"

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Prompter;
class QPainter;
class QPrinter;
class QWidget;
struct AppContext;

// Characters per inch. 5 cpi is the expanded print (double width).
enum class Pitch { Cpi5 = 5, Cpi10 = 10, Cpi12 = 12, Cpi17 = 17, Cpi20 = 20 };

// Flags of a printed text: Font::Bold | Font::Underline | Font::Cpi17.
// Without a pitch flag the report's default pitch applies.
struct Font {
    enum : unsigned {
        Normal = 0,
        Bold = 1u << 0,
        Italic = 1u << 1,
        Underline = 1u << 2,
        Cpi5 = 1u << 4,
        Cpi10 = 1u << 5,
        Cpi12 = 1u << 6,
        Cpi17 = 1u << 7,
        Cpi20 = 1u << 8,
        Expanded = Cpi5,
    };
};
using FontFlags = unsigned;

enum class TextAlign { Left, Center, Right };

// What printed accented letters become.
enum class Accents { Keep, Transliterate };

// What the preview's mail button does: nothing (no button), save the PDF
// under bkp/ and hand it over in the login context, or that and then open
// the e-mail screen.
enum class MailAction { None, SaveOnly, OpenMailScreen };

// One text as the printout placed it.
struct PrintedText {
    int line = 0;
    int column = 0;      // the column given; for Center the centre, for Right the last column
    TextAlign align = TextAlign::Left;
    QString text;        // as given: "&page&" is replaced when the pages are rendered
    FontFlags font = Font::Normal;
    Pitch pitch = Pitch::Cpi10;  // resolved from the flags and the default pitch
    int fieldWidth = 0;  // printValue: the mask's width in characters; the text is right-aligned in it
    QRgb color = 0xff000000;  // black; overdue rows of the account printouts come out red
};

class TextReport {
public:
    // Refusals (a position outside the page) are told through the prompter
    // when there is one, and always kept in refusals().
    explicit TextReport(Prompter* prompter = nullptr);
    // The page-header callback usually holds a reference to its report, so
    // a report stays where it was made.
    TextReport(const TextReport&) = delete;
    TextReport& operator=(const TextReport&) = delete;

    // ---- Settings; change them before open() -----------------------------
    int lines = 66;                    // page length in lines
    int columns = 80;                  // page width in columns of the default pitch
    int linesPerInch = 6;              // 6 or 8
    Pitch defaultPitch = Pitch::Cpi10;
    Accents accents = Accents::Keep;
    int copies = 1;
    bool preview = true;               // show(): preview window, else straight to the print dialog
    bool progress = false;             // a progress window while printing
    QString title;                     // the document's name: PDF file name, mail subject
    QString caption;                   // the preview's caption; empty: "Visualização de Impressão"
    MailAction mail = MailAction::None;
    QPageSize paper = QPageSize(QPageSize::A4);
    double marginTopMm = 10;
    double marginLeftMm = -1;          // negative: the page is centred across the paper
    // Raised by open() for page 1 and by newPage() for each new page.
    std::function<void(int page)> onPageHeader;

    // ---- Writing ---------------------------------------------------------
    // Starts a new document (discarding any previous pages) and raises the
    // page header for page 1. Printing before open() opens implicitly.
    void open();
    // The colour of the texts printed from now on (black until changed):
    //     rep.color = Qt::red; rep.print(...); rep.color = Qt::black;
    QColor color = Qt::black;
    void print(int line, int column, const QString& text, FontFlags font = Font::Normal);
    // Centred on the column; the width is measured in the text's own pitch.
    void printCentered(int line, int column, const QString& text, FontFlags font = Font::Normal);
    // The text ends at the column (its last character is in that column).
    void printRight(int line, int column, const QString& text, FontFlags font = Font::Normal);
    // The value through a FormatFloat mask, right-aligned within the mask's
    // width (the mask up to its first ";"), the field starting at the column.
    void printValue(int line, int column, const QString& mask, Decimal value, FontFlags font = Font::Normal);
    // Ends the page and raises the page header for the next (ignored inside
    // the header itself, which would never end).
    void newPage();
    // Ends the document; what is printed afterwards is ignored.
    void close();

    bool isOpen() const { return open_; }
    bool isClosed() const { return closed_; }
    int page() const { return int(pages_.size()); }  // the page being written, 1-based
    int pageCount() const { return int(pages_.size()); }
    const QStringList& refusals() const { return refusals_; }
    static QString refusalMessage();

    // ---- Reading back ----------------------------------------------------
    // The texts of a page (1-based), in the order they were printed.
    const std::vector<PrintedText>& texts(int page) const;
    // The text as it comes out on paper: "&page&" replaced, control
    // characters blanked, accents per the setting.
    QString finalText(const PrintedText& t) const;
    // Where the text starts on paper, in columns of the default pitch
    // (1 = the left edge of the page; 12.5 is the middle of column 12).
    double startColumn(const PrintedText& t) const;
    // A page as plain text, one line per printed line, trailing blanks and
    // trailing empty lines dropped. Plain text has one pitch, so here every
    // text is laid out as if printed in the default pitch: centred and
    // right-aligned by its number of characters. A blank never covers a
    // character printed earlier.
    QString toText(int page) const;
    // Every page, separated by form feeds (as pdftotext writes them).
    QString toText() const;

    // ---- Output ----------------------------------------------------------
    // The page drawn on a sheet of paperInches, with dotsPerInch device units
    // per inch, the sheet's corner at the painter's origin.
    void paintPage(QPainter& painter, int page, QSizeF paperInches, double dotsPerInch) const;
    // A page as a picture of the whole sheet on white.
    QImage renderPage(int page, double dotsPerInch) const;
    // Portrait unless the page is wider than it is long.
    bool landscape() const;
    QSizeF paperInches() const;  // the sheet in the report's orientation
    bool savePdf(const QString& path, QString* error = nullptr) const;
    // Prints the printer's page range (every page when none), copies times
    // when the printer does not make the copies itself. progress answers
    // false to stop.
    bool printTo(QPrinter& printer, const std::function<bool(int done, int total)>& progress = {}) const;
    // The system's print dialog (through ctx.screens), then the printer.
    bool printWithDialog(AppContext& ctx, QWidget* parent);
    // The preview window, modally.
    void showPreview(AppContext& ctx, QWidget* parent);
    // What a printout does at the end: closes the document, then shows the
    // preview, or the print dialog when preview is off.
    void show(AppContext& ctx, QWidget* parent);

private:
    bool accept(int line, int column);
    void raiseHeader();
    void add(int line, int column, TextAlign align, const QString& text, FontFlags font, int fieldWidth = 0);
    Pitch pitchOf(FontFlags font) const;
    // Where the text starts, in 1/2040 inch from the page's left edge.
    int startTick(const PrintedText& t, int length) const;

    Prompter* prompter_;
    std::vector<std::vector<PrintedText>> pages_;
    QStringList refusals_;
    bool open_ = false;
    bool closed_ = false;
    bool inHeader_ = false;
};
