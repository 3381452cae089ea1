#pragma once
// "Procurar Produtos": the product search of the branch stock history, by
// description or by reference.

#include "PesquisaLista.h"

class QButtonGroup;

class TfrmBuscaProdHistorico : public PesquisaLista {
    Q_OBJECT
public:
    TfrmBuscaProdHistorico(AppContext& ctx, EscolhaLinha escolha, QWidget* parent = nullptr);
    QButtonGroup* rgFiltro = nullptr;  // 0 "Descrição", 1 "Referência"

protected:
    Rows buscar(const QString& texto) override;
    QString textoDaCelula(const Row& r, const Coluna& c) const override;
};
