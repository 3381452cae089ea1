#pragma once
// "Procura da Nomenclatura do Mercosul": NCM codes by the start of their
// name or of the code itself.

#include "PesquisaLista.h"
#include "ProductStore.h"

class TfrmProcNomenclatura : public PesquisaLista {
    Q_OBJECT
public:
    TfrmProcNomenclatura(AppContext& ctx, EscolhaTexto escolha, QWidget* parent = nullptr);

protected:
    Rows buscar(const QString& texto) override;

private:
    ProductStore store_;
};
