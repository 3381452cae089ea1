#pragma once
// The DANFE of one document on screen: every page as it will be printed
// (Qt's print preview fed by the same drawing as the PDF), printing, saving
// as PDF, and mailing the PDF with the authorized XML attached.

#include "frmModelo.h"

#include <QByteArray>

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

class TfrmDanfe : public TfrmModelo {
    Q_OBJECT
public:
    // nfeProc: the authorized document as stored; arquivoXml: its file in
    // <root>/bkp/NFe (written from nfeProc when missing, for the mail).
    TfrmDanfe(AppContext& ctx, const QByteArray& nfeProc, const QString& titulo, const QString& arquivoXml,
              QWidget* parent = nullptr);
    ~TfrmDanfe() override;

    QPrintPreviewWidget* previa;
    QPushButton *btnImprimir, *btnSalvarPdf, *btnEmail, *btnFechar;

    void btnImprimirClick();
    void btnSalvarPdfClick();
    void btnEmailClick();
    int paginas() const { return paginas_; }

private:
    QByteArray xml_;
    QString titulo_, arquivoXml_;
    QPrinter* impressora_;
    int paginas_ = 0;
};
