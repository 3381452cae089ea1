#pragma once
// Receipts for ESC/POS roll printers (58 and 80 mm): the text of the receipt
// in the printer's own code page with its accents, a bold title, the order
// number as a barcode, an optional PIX QR code and the cut.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

struct Recibo {
    QString titulo;       // bold, centred
    QStringList linhas;   // the receipt's text, as laid out for 48 columns
    QString numero;       // printed as a Code 128 barcode when not empty
    QString pix;          // a PIX "copia e cola" payload: printed as a QR code
    QImage logo;          // the company's logo above the title, when set
};

namespace escpos {

// The byte of each character in the code page ("CP860" or "WPC1252"), '?'
// for what the page lacks; nothing is transliterated.
QByteArray codificar(const QString& texto, const QString& codePage);
// ESC t n of the code page (CP860: 3, WPC1252: 16).
int numeroCodePage(const QString& codePage);
// Lines fitted to the printer's columns: longer lines go on in the next
// line (no text is lost), trailing blanks are dropped.
QStringList ajustar(const QStringList& linhas, int colunas);
// A picture as a raster bit image (GS v 0, normal density): black where it
// is darker than mid grey and not transparent, shrunk to at most maxPontos
// dots wide (and 255 high) keeping its proportions. Empty for a null image.
QByteArray raster(const QImage& imagem, int maxPontos);
// The dots a line of the roll holds at its columns (font A is 12 dots wide):
// 32 -> 384 (58 mm), 42 -> 504, 48 -> 576 (80 mm).
int pontosPorLinha(int colunas);
// The whole job, from ESC @ to the cut.
QByteArray recibo(const Recibo& r, int colunas, const QString& codePage);

}  // namespace escpos
