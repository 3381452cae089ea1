#pragma once
// The text documents of a saved order, each laid out on its report from
// data read beforehand: nothing here touches the database, so a document
// of any length costs the two or three statements of DocumentosStore.

#include "Db.h"

#include <QDateTime>
#include <QString>

class TextReport;

// Everything a document prints.
struct DadosDocumento {
    Row cab;            // DocumentosStore::cabecalho
    Rows itens;         // DocumentosStore::itens
    Rows formas;        // DocumentosStore::formasPagamento (the receipt)
    Row empresa;        // the branch printing it
    QString login;      // who prints
    QDateTime agora;    // when: one instant for every document of a save
    bool cabecalhoEmpresa = false;  // parameter ImprCabecalho
    // The name typed on the order instead of the register's (a consumer
    // sale): set from the "with photos" step on.
    bool nomeDoPedido = false;
    // The PIX charge of the order's net total ("copia e cola"), empty unless
    // the order is paid by PIX and the branch has a key: the laser order and
    // quotation print it as a QR code, the thermal receipt too.
    QString pix;

    QString nomeCliente() const;
};

namespace documentos {

// Titles, which are also the preview captions and the PDF names.
inline const QString kTituloCupom = QStringLiteral("Impressão de Pedido");
inline const QString kTituloOrcamento = QStringLiteral("Orçamento");
inline const QString kTituloRomaneio = QStringLiteral("Romaneio");
inline const QString kTituloEntrega = QStringLiteral("Pedido Entrega");
inline const QString kTituloOS = QStringLiteral("Orçamento OS");
inline const QString kTituloGrade = QStringLiteral("Fabricação por Grade");

// The PIX payload of an order (DocumentosStore::cabecalho) for the branch's
// receiver (DocumentosStore::recebedorPix): the net total, the order number
// as the transaction id. Empty when the order's currency is not PIX, the
// branch has no receiver or the charge cannot be built.
QString pixDoPedido(const Row& cab, const Row& recebedor);

// Each sets up the report, lays the document out and closes it.
void cupom(TextReport& rep, const DadosDocumento& d);
void orcamento(TextReport& rep, const DadosDocumento& d);
void orcamentoOS(TextReport& rep, const DadosDocumento& d);
void romaneio(TextReport& rep, const DadosDocumento& d);
void pedidoEntrega(TextReport& rep, const DadosDocumento& d);
// The production matrix (DocumentosStore::grade); false, with nothing laid
// out, when the order has no matrix.
bool grade(TextReport& rep, qint64 numped, const Rows& celulas, const QString& login, const QDateTime& agora);

}  // namespace documentos
