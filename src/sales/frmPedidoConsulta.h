#pragma once
// "Pedido": a read-only look at one saved order, its header and its items.
// The customer account page opens it with the number of the order that a
// receivable came from; it writes nothing. "Gerar NF-e" hands the order to
// the fiscal screen (registered by name) for the profiles that may issue.

#include "SalesOrderStore.h"
#include "frmModelo.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmPedidoConsulta : public TfrmModelo {
    Q_OBJECT
public:
    TfrmPedidoConsulta(AppContext& ctx, qint64 numped, QWidget* parent = nullptr);

    // Reads the order again (the number may change before exec).
    void carrega(qint64 numped);
    qint64 numeroPedido() const { return numped_; }

    QLabel *DBText1, *DBText2, *DBText3, *DBText4, *DBText5;
    QTableView* DBGrid1;
    QStandardItemModel* itensModel;
    QPushButton* btnSair;
    QPushButton* btnGerarNFe;  // shown when the fiscal screen exists and the profile may issue
    void btnGerarNFeClick();

private:
    SalesOrderStore store_;
    qint64 numped_ = 0;
};

// Whether the logged user may have an order's NF-e generated from the sales
// screens: the fiscal screen is registered, and the profile is the
// administrators' (1) or has the flag EmiteNFe.
bool PodeGerarNFe(AppContext& ctx);
// Opens the fiscal screen "TfrmNotasFiscais" to generate numped's document
// (the number travels in the opener's property "gerarNFe").
void GerarNFeDoPedido(AppContext& ctx, qint64 numped, QWidget* opener);

// Opens the order view modally for numped. Callers that do not link the
// sales library open the registered screen "TfrmPedidoConsulta" instead,
// with the number in the dynamic property "numped" of the parent widget.
void abrirPedido(AppContext& ctx, qint64 numped, QWidget* parent);
