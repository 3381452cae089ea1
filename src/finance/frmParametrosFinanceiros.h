#pragma once
// The branch's charges and PIX receiver: interest per day, fine, PIX key
// (validated), merchant name and city. Profile 1 only.
#include "FinanceStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmParametrosFinanceiros : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmParametrosFinanceiros(AppContext& ctx, QWidget* parent = nullptr);

    void btnSalvarClick();

    QLineEdit *edtJuros = nullptr, *edtMulta = nullptr, *edtChave = nullptr, *edtNome = nullptr, *edtCidade = nullptr;
    QLabel* lblTipoChave = nullptr;
    QPushButton *btnSalvar = nullptr, *btnSair = nullptr;

private:
    FinanceStore store_;
};
