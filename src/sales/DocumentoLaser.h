#pragma once
// The laser order (an Interna order) and the laser quotation: an A4 page
// drawn with QPainter (company, customer, the items in a ruled table, the
// totals), previewed, printed, saved as PDF and handed over for mailing.

#include "DocumentosTexto.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPainter;
class QPrinter;
struct AppContext;

class DocumentoLaser {
public:
    // orcamento: the quotation (items in the order typed), else the order.
    DocumentoLaser(const DadosDocumento& d, bool orcamento);

    QString titulo() const;  // "Pedido 123" / "Orçamento 123": PDF name and mail subject
    int paginas() const;
    // Draws one page (1-based) on a painter whose device has dpi dots per inch.
    void desenha(QPainter& p, int pagina, double dpi) const;
    QImage renderiza(int pagina, double dpi) const;
    bool salvaPdf(const QString& path, QString* erro = nullptr) const;
    bool imprime(QPrinter& printer) const;

private:
    const DadosDocumento& d_;
    bool orcamento_;
};

// The preview of a laser document: one page at a time, with printing,
// saving as PDF and mailing.
class TfrmPreviewLaser : public QDialog {
    Q_OBJECT
public:
    TfrmPreviewLaser(const DocumentoLaser& doc, AppContext& ctx, QWidget* parent = nullptr);
    void btnImprimirClick();
    void btnSalvarPdfClick();
    void btnEmailClick();
    void btnAnteriorClick();
    void btnProximaClick();
    int paginaAtual() const { return pagina_; }

private:
    void mostra();
    const DocumentoLaser& doc_;
    AppContext& ctx_;
    QLabel* imgPagina = nullptr;
    QLabel* lblPagina = nullptr;
    int pagina_ = 1;
};
