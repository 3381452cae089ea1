#pragma once
// The reseller profile of a customer (ctx.codcli): the flag, her cycle, the
// maximum out on consignment, the block with its reason and her own
// commission tiers. Kept apart from the customer register's row.

#include "ResellerStore.h"
#include "frmModelo.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmPerfilRevendedora : public TfrmModelo {
    Q_OBJECT
public:
    static constexpr int kFaixas = 4;
    explicit TfrmPerfilRevendedora(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmPerfilRevendedora() override;

    void btnSalvarClick();
    void btnSairClick();
    bool salvo() const { return salvo_; }

private:
    void carrega();

    ResellerStore store_;
    int codcli_ = 0;
    bool salvo_ = false;
    QLabel *lblCliente, *lblFaixasFilial;
    QCheckBox *chkRevendedora, *chkBloqueada;
    QLineEdit *edtCiclo, *edtMaximo, *edtMotivo;
    QLineEdit* edtLimite[kFaixas];
    QLineEdit* edtPercentual[kFaixas];
    QPushButton *btnSalvar, *btnSair;
};
