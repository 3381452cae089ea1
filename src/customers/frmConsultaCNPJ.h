#pragma once
// "CONSULTA CNPJ": fetches a company's registration from the public CNPJ
// registry and hands it to the callback of the register that opened it.

#include "CnpjClient.h"
#include "frmModelo.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmConsultaCNPJ : public TfrmModelo {
    Q_OBJECT
public:
    using Destino = std::function<void(const DadosCnpj&)>;
    TfrmConsultaCNPJ(AppContext& ctx, const QString& cnpj, Destino destino, QWidget* parent = nullptr);

    void ButBuscarClick();

private:
    Destino destino_;
    QLineEdit* EditCNPJ;
    QCheckBox* ckRemoverEspacosDuplos;
    QPushButton* ButBuscar;
    QPushButton* btnSair;
};
