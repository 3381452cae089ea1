#pragma once
// "Procura Materia Prima": raw materials by the start of their name. The
// material screens pick a material with it; the chosen row (codprod,
// Referencia, descricao, und) goes to the caller's callback.

#include "PesquisaLista.h"

class TfrmProcMateriaPrima : public PesquisaLista {
    Q_OBJECT
public:
    TfrmProcMateriaPrima(AppContext& ctx, EscolhaLinha escolha, QWidget* parent = nullptr);
    QLineEdit* Edit1;

protected:
    Rows buscar(const QString& texto) override;
    std::optional<qint64> contar(const QString& texto) override;
};
