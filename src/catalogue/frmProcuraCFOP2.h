#pragma once
// "Busca CFOP": output CFOPs of operations inside the state, by the start of
// their description. The list stays empty until something is typed.

#include "PesquisaLista.h"
#include "ProductStore.h"

class TfrmProcuraCFOP2 : public PesquisaLista {
    Q_OBJECT
public:
    TfrmProcuraCFOP2(AppContext& ctx, Escolha escolha, QWidget* parent = nullptr);

protected:
    Rows buscar(const QString& texto) override;

private:
    ProductStore store_;
};
