#pragma once
// Large exports (.xlsx) written row by row straight to disk, in the same
// amount of memory whatever the number of rows (libxlsxwriter's
// constant-memory mode). Rows go in ascending order; column widths and
// styles are set before the first row. The file appears under its name only
// when finish() succeeds, so a cancelled or failed export leaves nothing
// half-written behind.
//
//     SpreadsheetStream xls(QStringLiteral("Clientes"));
//     if (!xls.open(path, &why)) ...
//     xls.setColumnWidth(1, 3, 12);
//     const int titulo = xls.addStyle(estilo);
//     xls.writeRow(1, {QStringLiteral("CNPJ"), QStringLiteral("CPF")}, titulo);
//     xls.writeRow(2, {cnpj, cpf});
//     if (!xls.finish(&why)) ...      // or drop it: the partial file is removed

#include "Spreadsheet.h"

#include <QHash>
#include <QString>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class SpreadsheetStream {
public:
    explicit SpreadsheetStream(const QString& sheetName = QStringLiteral("Plan1"));
    ~SpreadsheetStream();  // an unfinished file is discarded
    SpreadsheetStream(const SpreadsheetStream&) = delete;
    SpreadsheetStream& operator=(const SpreadsheetStream&) = delete;

    // Starts the file (creating its folder); false with a Portuguese reason.
    bool open(const QString& path, QString* error = nullptr);
    void setColumnWidth(int firstCol, int lastCol, double width);
    // A look for whole rows; 0 is the default look.
    int addStyle(const CellStyle& style);
    // Row numbers from 1, ascending; values from column 1. Dates are shown
    // "dd/mm/yyyy". Formulas are not written in this mode.
    void writeRow(int row, const std::vector<Spreadsheet::Value>& values, int style = 0);
    // Completes the file under its name; false with the reason (nothing left behind).
    bool finish(QString* error = nullptr);
    // Drops what was written.
    void discard();
    bool isOpen() const { return wb_ != nullptr; }

private:
    lxw_format* format(int style, bool date);
    void note(int code, const QString& where);

    QString sheetName_, path_, partial_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    std::vector<CellStyle> styles_;
    QHash<int, lxw_format*> formats_;  // style * 2 + date
    QString why_;
    int lastRow_ = 0;
};
