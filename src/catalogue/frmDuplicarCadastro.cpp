/*
 * Lists products by description and, when one is picked, inserts a copy and opens it on the
 * product register. podeEscolher makes the copy and keeps its code in novo_. The pick callback
 * abreCopia then reads novo_, so it relies on podeEscolher having run first.
 */
#include "frmDuplicarCadastro.h"

#include "Campos.h"
#include "frmCadastroProdutos.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

TfrmDuplicarCadastro::TfrmDuplicarCadastro(AppContext& context, TfrmCadastroProdutos* cadastro, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Duplicar Cadastro"), QStringLiteral("Digite o nome do produto desejado:"),
                    {{QStringLiteral("Código"), QStringLiteral("codprod"), 70},
                     {QStringLiteral("Referência"), QStringLiteral("referencia"), 110},
                     {QStringLiteral("Descrição"), QStringLiteral("descricao"), 0},
                     {QStringLiteral("Estoque"), QStringLiteral("qtestoque"), 80, true}},
                    EscolhaLinha([this](const Row&) { abreCopia(); }), parent),
      store_(context.db, context.indiceProdutos.get()),
      cadastro_(cadastro)
{
    setObjectName(QStringLiteral("TfrmDuplicarCadastro"));
    // Ahead of the grid's own pick, so that a pick on an empty list is answered.
    DBGrid1->installEventFilter(this);
    Pesquisar();
}

// Asks the store for one row more than limite.
Rows TfrmDuplicarCadastro::buscar(const QString& texto) { return store_.pesquisar(texto, limite + 1); }

std::optional<qint64> TfrmDuplicarCadastro::contar(const QString& texto) { return store_.contar(texto); }

QString TfrmDuplicarCadastro::textoDaCelula(const Row& r, const Coluna& c) const
{
    if (c.campo == u"qtestoque")
        return qtTexto(r.decimal(u"qtestoque"));
    return PesquisaLista::textoDaCelula(r, c);
}

// The copy is made before the dialog closes, so that a refusal keeps it open.
bool TfrmDuplicarCadastro::podeEscolher(const Row& r)
{
    try {
        // duplicar returns the new product's code, and 0 when the source product is no longer
        // there.
        novo_ = store_.duplicar(int(r.integer(u"codprod")));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto não foi duplicado."), e);
        return false;
    }
    if (novo_ == 0) {
        ctx.prompter.warning(QStringLiteral("Este produto não existe mais no cadastro."), QStringLiteral("Atenção"));
        // Reruns the search so that the list shows the register as it is now.
        Pesquisar();
        return false;
    }
    return true;
}

void TfrmDuplicarCadastro::abreCopia()
{
    // novo_ stays 0 until podeEscolher has made a copy, and with no register there is nowhere to
    // show it.
    if (!cadastro_ || novo_ == 0)
        return;
    cadastro_->AbrirProduto(novo_);
    // An empty produto() after AbrirProduto means nothing was opened, so the page switch and edit
    // mode are skipped.
    if (cadastro_->produto().isEmpty())
        return;
    cadastro_->MostrarPagina(TfrmCadastroProdutos::DadosFiscais);
    cadastro_->btnAlterarClick();
}

bool TfrmDuplicarCadastro::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == edtPesquisa || watched == DBGrid1)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter on an empty list gets a notice and is swallowed here, so it never reaches the
        // base's own handling.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && linhas() == 0) {
            ctx.prompter.info(QStringLiteral("Selecione um item válido antes de continuar"), QStringLiteral("Aviso"));
            return true;
        }
    }
    return PesquisaLista::eventFilter(watched, e);
}
