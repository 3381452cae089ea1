/*
 * Searches production routes by name through ProductStore::pesquisarPerfis.
 */
#include "frmPesquiPerfilProducao.h"

TfrmPesquiPerfilProducao::TfrmPesquiPerfilProducao(AppContext& context, Escolha escolha, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Pesquisa de Perfil de Produção"), QStringLiteral("Roteiro de Produção:"),
                    {{QStringLiteral("Cód. Roteiro"), QStringLiteral("codRotPro"), 90},
                     {QStringLiteral("Nome"), QStringLiteral("nome"), 300}},
                    std::move(escolha), parent),
      store_(context.db)
{
    setObjectName(QStringLiteral("TfrmPesquiPerfilProducao"));
    // The list limit is one under the store's search constant. Turning off maiusculas keeps the
    // typed name in its own case.
    limite = ProductStore::kLimitePesquisa - 1;
    maiusculas = false;
    setaParaGrade = false;
    Pesquisar();
}

Rows TfrmPesquiPerfilProducao::buscar(const QString& texto) { return store_.pesquisarPerfis(texto); }
