#pragma once
// The DANFE (portrait): the printed companion of an authorized NF-e, drawn
// with QPainter from the nfeProc XML (so it shows exactly what was
// authorized): receipt stub, issuer and DANFE box with the access key as a
// Code-128C barcode and the protocol, recipient, tax totals, carrier, the
// items continuing over further pages, additional information; in
// homologação every page says "SEM VALOR FISCAL".

#include <QByteArray>
#include <QString>
#include <vector>

class QPagedPaintDevice;

namespace nfe {

// Module widths (bar, space, bar, ...) of Code 128 subset C for an even
// number of digits, start, check symbol and stop included. Empty when the
// text is not an even number of digits.
std::vector<int> Code128C(const QString& digitos);

// Draws the DANFE of `nfeProc` (or of a signed NFe not yet authorized) on
// the device. Answers the number of pages, 0 when the XML is not an NF-e.
int DesenhaDanfe(const QByteArray& nfeProc, QPagedPaintDevice& dispositivo);
// The same into a PDF file.
int DanfePdf(const QByteArray& nfeProc, const QString& arquivoPdf);

} // namespace nfe
