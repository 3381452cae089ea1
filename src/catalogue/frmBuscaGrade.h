#pragma once
// "Procura Grade": size grades by the start of their code.

#include "PesquisaLista.h"
#include "ProductStore.h"

class TfrmBuscaGrade : public PesquisaLista {
    Q_OBJECT
public:
    TfrmBuscaGrade(AppContext& ctx, Escolha escolha, QWidget* parent = nullptr);

protected:
    Rows buscar(const QString& texto) override;
    QString textoDaCelula(const Row& r, const Coluna& c) const override;

private:
    ProductStore store_;
};
