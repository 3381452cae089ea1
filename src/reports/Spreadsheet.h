#pragma once
// Spreadsheet exports (.xlsx) through libxlsxwriter, addressed the way the
// office suite does it: rows and columns from 1, ranges as "A1:H1" or by
// corners, styles applied to ranges.
//
//     Spreadsheet xls(QStringLiteral("Estoque"));
//     xls.setCell(1, 1, QStringLiteral("Código"));
//     xls.range("A1:F1").bold().fill(QColor(0xC0C0C0)).borders();
//     xls.setCell(2, 4, Decimal::fromSql(row.text(u"qt")));
//     xls.range(2, 4, 99, 4).numberFormat(QStringLiteral("#,##0.00"));
//     xls.setColumnWidth(2, 40);
//     if (!xls.save(ctx.settings.rootPath("c:\\bkp\\Estoque.xlsx"), &why)) ...
//
// Cells are kept in memory and written at save(), so they may be set in any
// order and styled before or after their values.

#include "Decimal.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QProgressDialog;
class QWidget;

enum class CellBorder { None, Thin, Medium, Thick };
enum class CellAlign { General, Left, Center, Right };

// What a range asks of its cells' look; fields left unset keep what the
// cell had.
struct CellStyle {
    std::optional<bool> bold, italic, underline, wrap;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<QColor> fontColor, fillColor;
    std::optional<CellBorder> border;  // all four edges of each cell
    std::optional<QString> numberFormat;
    std::optional<CellAlign> align;

    void merge(const CellStyle& over);
    bool isEmpty() const;
    QString key() const;  // equal looks give equal keys
};

class Spreadsheet {
public:
    class Range {
    public:
        Range& bold(bool on = true);
        Range& italic(bool on = true);
        Range& underline(bool on = true);
        Range& wrap(bool on = true);
        Range& fontName(const QString& name);
        Range& fontSize(double points);
        Range& fontColor(const QColor& c);
        Range& fill(const QColor& c);
        Range& borders(CellBorder b = CellBorder::Thin);
        Range& numberFormat(const QString& format);  // "#,##0.00", "0", "dd/mm/yyyy"
        Range& align(CellAlign a);
        // One cell across the range, holding the top-left cell's value.
        Range& merge();
        // The same value in every cell of the range.
        Range& setValue(const QString& text);

    private:
        friend class Spreadsheet;
        Range(Spreadsheet& s, int r1, int c1, int r2, int c2) : s_(s), r1_(r1), c1_(c1), r2_(r2), c2_(c2) {}
        Range& apply(const CellStyle& st);
        Spreadsheet& s_;
        int r1_, c1_, r2_, c2_;
    };

    struct Formula {
        QString text;  // "=SUM(D2:D10)"
    };
    using Value = std::variant<std::monostate, QString, double, QDate, QDateTime, Formula>;

    explicit Spreadsheet(const QString& sheetName = QStringLiteral("Plan1"));
    ~Spreadsheet();

    // Names the office suite refuses ([]:*?/\, more than 31 characters) are
    // mended: the refused characters become "-", the name is cut.
    void setSheetName(const QString& name);
    QString sheetName() const { return sheetName_; }

    // Texts are always written as texts, even when they start with "=":
    // formulas go through setFormula.
    void setCell(int row, int col, const QString& text);
    void setCell(int row, int col, const char* text) { setCell(row, col, QString::fromUtf8(text)); }
    void setCell(int row, int col, Decimal value);
    void setCell(int row, int col, int value) { setCell(row, col, Decimal(value)); }
    void setCell(int row, int col, qint64 value) { setCell(row, col, Decimal(static_cast<long long>(value))); }
    void setCell(int row, int col, double value);
    void setCell(int row, int col, const QDate& date);  // shown "dd/mm/yyyy" unless a format says otherwise
    void setCell(int row, int col, const QDateTime& when);
    void setFormula(int row, int col, const QString& formula);
    Value cell(int row, int col) const;

    Range range(int row1, int col1, int row2, int col2);
    Range range(const QString& a1);  // "B2" or "A1:H1"; an unreadable address gives an empty range
    Range cellRange(int row, int col) { return range(row, col, row, col); }

    // Width in characters of the default font, as the office suite counts it.
    void setColumnWidth(int col, double width);
    void setColumnWidth(int firstCol, int lastCol, double width);
    void setRowHeight(int row, double points);

    // Writes the file (creating its folder). False with a Portuguese reason
    // when it cannot be written or a cell lies outside the sheet's limits.
    bool save(const QString& path, QString* error = nullptr) const;

    // "A" for 1, "AA" for 27; and back (0 when not a column name).
    static QString columnName(int col);
    static int columnNumber(const QString& name);

private:
    struct Cell {
        Value value;
        CellStyle style;
    };
    struct Merge {
        int r1, c1, r2, c2;
    };
    Cell& at(int row, int col) { return cells_[{row, col}]; }

    QString sheetName_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<int, double> colWidths_;
    std::map<int, double> rowHeights_;
    std::vector<Merge> merges_;
    QStringList invalid_;  // ranges and addresses that could not be read
};

// A progress window for long exports: shown after half a second, with a
// cancel button. With show false (tests, small exports) it only counts.
class ExportProgress {
public:
    ExportProgress(QWidget* parent, const QString& label, int total, bool show = true);
    ~ExportProgress();
    // Advances by n; false once the user has cancelled.
    bool step(int n = 1);
    bool cancelled() const;
    int done() const { return done_; }
    void setLabel(const QString& label);

private:
    std::unique_ptr<QProgressDialog> dlg_;
    int done_ = 0;
    int total_ = 0;
};
