#pragma once
// "Ficha de Cliente": who the customer is, when the next visit is due, and
// what the customer has bought, with filters by date and product, and the
// printed sheet of every order.

#include "ContaClienteStore.h"
#include "frmModelo.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmFichaDeCliente : public TfrmModelo {
    Q_OBJECT
public:
    TfrmFichaDeCliente(AppContext& ctx, int codcli, QWidget* parent = nullptr);

    void chkEspecificarDataClick();
    void btnPesquisarClick();
    void edtProdutoChange();
    void btnImprimirClick();

    // The visit date: the last order plus the customer's interval, moved
    // from a weekend to the Monday after. Invalid without an order.
    static QDate proximaVisita(const QDate& ultimoPedido, int periodicidade);
    static constexpr int kLimite = 1000;

    QLabel *lblCliente, *lblEndereco, *lblCidade, *lblUF, *lblCEP, *lblFone, *lblCpfCnpj, *lblIE, *lblProxVisita;
    QCheckBox* chkEspecificarData;
    QDateEdit *dtDe, *dtAte;
    QPushButton *btnPesquisar, *btnImprimir, *btnSair;
    QLineEdit* edtProduto;
    QTableView* DBGrid1;
    QStandardItemModel* itens;
    QLabel* lblCorte;

private:
    void listar();

    ContaClienteStore conta_;
    int codcli_;
    Row cliente_;
    QDate proxima_;
};
