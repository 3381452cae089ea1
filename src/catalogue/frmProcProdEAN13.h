#pragma once
// Product search that returns a barcode ("Procura de Produtos"), opened when
// a typed barcode is not found. The barcode goes to whoever opened it,
// through CodigoBarrasEscolhido, which then runs its own lookup step.

#include "PesquisaLista.h"
#include "ProdutoBusca.h"

class QCheckBox;

class CodigoBarrasEscolhido {
public:
    virtual ~CodigoBarrasEscolhido() = default;
    virtual void onCodigoBarrasEscolhido(const QString& ean13) = 0;
};

class TfrmProcProdEAN13 : public PesquisaLista {
    Q_OBJECT
public:
    // filtro: normally empty; letters typed in a barcode field start the search.
    TfrmProcProdEAN13(AppContext& ctx, CodigoBarrasEscolhido& destino, const QString& filtro = QString(),
                      QWidget* parent = nullptr);

    void Edit1Change() { Pesquisar(); }

    QLineEdit* Edit1;
    QCheckBox *chkComEstoque, *chkNaoExcluidos, *chkProdutoFinal;

protected:
    Rows buscar(const QString& texto) override;
    QString textoDaCelula(const Row& r, const Coluna& c) const override;
    void pintarLinha(const Row& r, const QList<QStandardItem*>& celulas) override;
    bool podeEscolher(const Row& r) override;
};
