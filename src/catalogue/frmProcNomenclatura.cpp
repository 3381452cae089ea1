/*
 * Searches Mercosul nomenclature (NCM) codes through ProductStore::pesquisarNcm. The pick goes to
 * an EscolhaTexto callback instead of a row callback.
 */
#include "frmProcNomenclatura.h"

TfrmProcNomenclatura::TfrmProcNomenclatura(AppContext& context, EscolhaTexto escolha, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Procura da Nomenclatura do Mercosul"),
                    QStringLiteral("Digite o nome da Nomenclatura desejada:"),
                    {{QStringLiteral("Código"), QStringLiteral("CodNCM"), 90},
                     {QStringLiteral("Nomenclatura"), QStringLiteral("NomeNCM"), 500}},
                    std::move(escolha), parent),
      store_(context.db)
{
    setObjectName(QStringLiteral("TfrmProcNomenclatura"));
    limite = ProductStore::kLimitePesquisa - 1;
    // This window is wider than the other searches to fit the 500-pixel name column.
    resize(720, 460);
    Pesquisar();
}

Rows TfrmProcNomenclatura::buscar(const QString& texto) { return store_.pesquisarNcm(texto); }
