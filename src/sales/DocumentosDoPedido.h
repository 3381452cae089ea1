#pragma once
// The printed documents of a saved order, as the branch's parameters ask:
// the laser order or quotation, the roll receipt, the quotation, the
// packing list, the delivery order and the print-shop job order, in this
// order, each in its preview (print, PDF, mail). The production grade is
// printed on its own when the order has a production matrix.

#include "DocumentosPedido.h"

#include <QString>
#include <vector>

class Row;

class DocumentosDoPedido : public DocumentosPedido {
public:
    enum class Documento { LaserPedido, LaserOrcamento, Cupom, Orcamento, Romaneio, Entrega, OS };
    // The documents that the parameters ask for an order of this type
    // (the type letter), in printing order.
    static std::vector<Documento> escolhidos(const Row& parametros, const QString& tipo);

    void imprimir(AppContext& ctx, qint64 numped, QWidget* parent) override;
    void imprimirGrade(AppContext& ctx, qint64 numped, QWidget* parent) override;
};
