#pragma once
// "Duplicar Cadastro" (F11 on the product register): pick a product by the
// start of its description; a copy is inserted and opened on the register
// for editing. A copy that fails leaves the dialog open and nothing copied.

#include "DuplicacaoProduto.h"
#include "PesquisaLista.h"

class TfrmCadastroProdutos;

class TfrmDuplicarCadastro : public PesquisaLista {
    Q_OBJECT
public:
    TfrmDuplicarCadastro(AppContext& ctx, TfrmCadastroProdutos* cadastro, QWidget* parent = nullptr);
    int novoCodigo() const { return novo_; }

protected:
    Rows buscar(const QString& texto) override;
    std::optional<qint64> contar(const QString& texto) override;
    QString textoDaCelula(const Row& r, const Coluna& c) const override;
    bool podeEscolher(const Row& r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void abreCopia();
    DuplicacaoProduto store_;
    TfrmCadastroProdutos* cadastro_;
    int novo_ = 0;
};
