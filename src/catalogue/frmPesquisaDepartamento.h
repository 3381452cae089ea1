#pragma once
// "Pesquisa de Seções": sections by the start of their name, optionally of
// one department.

#include "PesquisaLista.h"
#include "ProductStore.h"

class QComboBox;

class TfrmPesquisaDepartamento : public PesquisaLista {
    Q_OBJECT
public:
    TfrmPesquisaDepartamento(AppContext& ctx, Escolha escolha, QWidget* parent = nullptr);
    QComboBox* cbDepartamento;

protected:
    Rows buscar(const QString& texto) override;

private:
    ProductStore store_;
};
