#pragma once
// "Pedido": a read-only look at one saved order, its header and its items.
// The customer account page opens it with the number of the order that a
// receivable came from; it writes nothing.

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

private:
    SalesOrderStore store_;
    qint64 numped_ = 0;
};

// Opens the order view modally for numped. Callers that do not link the
// sales library open the registered screen "TfrmPedidoConsulta" instead,
// with the number in the dynamic property "numped" of the parent widget.
void abrirPedido(AppContext& ctx, qint64 numped, QWidget* parent);
