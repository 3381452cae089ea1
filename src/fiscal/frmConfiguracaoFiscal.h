#pragma once
// The branch's fiscal settings (profile 1): tax regime, environment, series,
// the A1 certificate with its password (stored encrypted), the web-service
// addresses, and a status call to try them.

#include "FiscalStore.h"
#include "frmModelo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmConfiguracaoFiscal : public TfrmModelo {
    Q_OBJECT
public:
    TfrmConfiguracaoFiscal(AppContext& ctx, QWidget* parent = nullptr);

    QComboBox *cbCRT, *cbAmbiente;
    QLineEdit *edtSerie, *edtNatOp, *edtPCredSN, *edtCertificado, *edtSenha;
    QLineEdit* edtWs[2][4];   // [homologação, produção][status, autorização, consulta, evento]
    QLabel *lblTitular, *lblCNPJ, *lblValidade;
    QPushButton *btnCertificado, *btnSalvar, *btnStatus, *btnFechar;

    void btnCertificadoClick();
    void btnSalvarClick();
    void btnStatusClick();
    void cbAmbienteChange();

private:
    void montaTela();
    void carrega();
    void mostraCertificado(const QString& senha);
    int codfilial() const;
    nfe::FiscalStore store_;
    nfe::ConfiguracaoFiscal cfg_;
    bool podeAlterar_ = false;
};
