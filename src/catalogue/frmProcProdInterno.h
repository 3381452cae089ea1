#pragma once
// Product search by name ("Procura de Produtos"), opened when a typed product
// code is not found. The pick goes to whoever opened it, through
// ProdutoEscolhido, which then runs its own step for the code field.

#include "PesquisaLista.h"
#include "ProdutoBusca.h"

class QButtonGroup;
class QCheckBox;

class ProdutoEscolhido {
public:
    virtual ~ProdutoEscolhido() = default;
    virtual void onProdutoEscolhido(const QString& codprod) = 0;
};

class TfrmProcProdInterno : public PesquisaLista {
    Q_OBJECT
public:
    // filtro: the text typed in the caller's code field; tipovenda: the
    // customer's kind, which decides the price column.
    TfrmProcProdInterno(AppContext& ctx, ProdutoEscolhido& destino, const QString& filtro, const QString& tipovenda,
                        QWidget* parent = nullptr);

    void Edit1Change() { Pesquisar(); }

    QLineEdit* Edit1;
    QButtonGroup* rgFiltros;
    QCheckBox *chkProdutoFinal, *chkComEstoque, *chkNaoExcluidos;

protected:
    Rows buscar(const QString& texto) override;
    QString textoDaCelula(const Row& r, const Coluna& c) const override;
    void pintarLinha(const Row& r, const QList<QStandardItem*>& celulas) override;

private:
    QString tipovenda_;
};
