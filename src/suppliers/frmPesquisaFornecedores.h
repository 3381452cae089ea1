#pragma once
// "Pesquisa de Fornecedor": suppliers by any part of their name. The
// material screens use it to pick a workshop; the chosen row (codfornec,
// fornecedor, …) goes to the caller's callback.

#include "PesquisaLista.h"

class TfrmPesquisaFornecedores : public PesquisaLista {
    Q_OBJECT
public:
    TfrmPesquisaFornecedores(AppContext& ctx, EscolhaLinha escolha, QWidget* parent = nullptr);

protected:
    Rows buscar(const QString& texto) override;
    std::optional<qint64> contar(const QString& texto) override;
};
