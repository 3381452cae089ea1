#pragma once
// "Pesquisa de Perfil de Produção": production routes by the start of their
// name, typed as is (no capitals).

#include "PesquisaLista.h"
#include "ProductStore.h"

class TfrmPesquiPerfilProducao : public PesquisaLista {
    Q_OBJECT
public:
    TfrmPesquiPerfilProducao(AppContext& ctx, Escolha escolha, QWidget* parent = nullptr);

protected:
    Rows buscar(const QString& texto) override;

private:
    ProductStore store_;
};
