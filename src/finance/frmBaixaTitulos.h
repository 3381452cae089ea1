#pragma once
// Settling the picked titles of one customer: charges shown (and editable by
// profile 1) before confirming, amount, date, means, and the PIX charge.
#include "FinanceStore.h"
#include "frmModelo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmBaixaTitulos : public TfrmModelo {
    Q_OBJECT
public:
    // titulos: rows of FinanceStore::titulos, all of one customer.
    TfrmBaixaTitulos(AppContext& ctx, const Rows& titulos, QWidget* parent = nullptr);

    void Recalcula();
    void btnConfirmarClick();
    void btnPixClick();
    void btnCopiarClick();

    // What the confirmed settlement did (codbaixa 0 until then).
    ResultadoBaixa resultado;
    QString pixPayload;   // the charge shown, for the receipt

    QStandardItemModel* mdl = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* edtValor = nullptr;
    QLineEdit* edtData = nullptr;
    QComboBox* cbMoeda = nullptr;
    QCheckBox* chkCredito = nullptr;
    QLabel *lblPrincipal = nullptr, *lblJuros = nullptr, *lblMulta = nullptr, *lblDevido = nullptr, *lblSituacao = nullptr;
    QLabel* lblQr = nullptr;
    QLineEdit* edtPix = nullptr;
    QPushButton *btnConfirmar = nullptr, *btnPix = nullptr, *btnCopiar = nullptr, *btnCancelar = nullptr;

private:
    std::optional<QDate> data() const;
    std::optional<PedidoBaixa> pedido(QString* erro) const;
    bool moedaEhPix() const;

    FinanceStore store_;
    Rows titulos_;
    Liquidacao::Encargos encargos_;
    QDate hoje_;
    bool gerente_ = false;
};
