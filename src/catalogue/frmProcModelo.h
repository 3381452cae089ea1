#pragma once
// "Localiza Modelo": models by the start of their name. It closes only by
// its button, as it always did.

#include "PesquisaLista.h"
#include "ProductStore.h"

class TfrmProcModelo : public PesquisaLista {
    Q_OBJECT
public:
    TfrmProcModelo(AppContext& ctx, Escolha escolha, QWidget* parent = nullptr);

protected:
    Rows buscar(const QString& texto) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ProductStore store_;
};
