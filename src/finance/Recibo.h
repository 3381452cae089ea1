#pragma once
// The receipt of a settlement: a text report, and for a PIX payment a PDF
// of the same page with the charge's QR code drawn in the space left for it.
#include "Db.h"
#include "TextReport.h"

#include <QDateTime>
#include <QImage>

struct DadosRecibo {
    Row empresa;          // cadempresa
    Row baixa;            // FinanceStore::baixaRow
    Rows itens;           // FinanceStore::itensDaBaixa
    QString usuario;
    QDateTime agora;
    QString pixPayload;   // empty when not paid by PIX
};

// Where the QR code goes on the receipt's page: lines and columns of the report.
struct AreaQr {
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
};

// The receipt for a 48-column roll printer (ESC/POS): the lines under the
// company's name, which the printer prints as the bold title. The PIX QR
// code and the cut are the printer's.
QStringList LinhasReciboTermico(const DadosRecibo& d);

// Answers the area kept for the QR code (empty when no PIX).
AreaQr ImprimeReciboBaixa(TextReport& rep, const DadosRecibo& d);
// The receipt's pages as a PDF, the QR code drawn in its area.
bool SalvaReciboPdf(const QString& path, const TextReport& rep, const AreaQr& area, const QImage& qr, QString* erro);
