/*
 * Lists CFOP codes and descriptions in the shared search list: buscar answers the rows for the
 * typed text, and the Escolha given here goes to the base together with the two columns.
 */
#include "frmProcuraCFOP2.h"

#include <QLineEdit>

TfrmProcuraCFOP2::TfrmProcuraCFOP2(AppContext& context, Escolha escolha, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Busca CFOP"), QStringLiteral("Digite o CFOP Desejado:"),
                    {{QStringLiteral("CFOP"), QStringLiteral("cfop"), 70},
                     {QStringLiteral("Descrição"), QStringLiteral("descricao"), 500}},
                    std::move(escolha), parent),
      store_(context.db)
{
    setObjectName(QStringLiteral("TfrmProcuraCFOP2"));
    limite = ProductStore::kLimitePesquisa - 1;
    resize(720, 420);
}

Rows TfrmProcuraCFOP2::buscar(const QString& texto)
{
    if (texto.isEmpty())
        return {};  // nothing is listed before the user types
    // Any non-empty text, even one character, goes to the store's CFOP search over the context's
    // database.
    return store_.pesquisarCfop(texto);
}
