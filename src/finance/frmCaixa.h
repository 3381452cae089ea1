#pragma once
// "Caixa": the day's movements of the branch per payment means, withdrawals
// and supplies with a reason, the opening balance carried from the last
// closed day, and the closing with the counted cash.
#include "FinanceStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmCaixa : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmCaixa(AppContext& ctx, QWidget* parent = nullptr);

    void Carrega();
    void btnSangriaClick();
    void btnSuprimentoClick();
    void btnFecharClick();
    void btnImprimirClick();
    void edtDataExit();

    const DiaCaixa& dia() const { return dia_; }

    QLineEdit* edtData = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* mdl = nullptr;
    QTableView* DBGridMeios = nullptr;
    QStandardItemModel* mdlMeios = nullptr;
    QLabel *lblSaldoInicial = nullptr, *lblEsperado = nullptr, *lblSituacao = nullptr;
    QPushButton *btnAtualizar = nullptr, *btnSangria = nullptr, *btnSuprimento = nullptr, *btnFechar = nullptr,
                *btnImprimir = nullptr, *btnSair = nullptr;

private:
    void lanca(QChar tipo, const QString& titulo);
    OperadorFinanceiro operador() const;
    int filial() const;

    FinanceStore store_;
    DiaCaixa dia_;
    QDate data_;
};
