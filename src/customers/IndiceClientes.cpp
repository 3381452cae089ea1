/*
 * Builds the customers' search index over cadcliente, keyed by codcli: ten text columns, cidade as
 * its one category and three integer columns, ordered by the customer's name with five other
 * orders on offer.
 */
#include "IndiceClientes.h"

namespace IndiceClientes {

std::shared_ptr<IndiceTabela> criar()
{
    DefinicaoIndice d;
    d.tabela = QStringLiteral("cadcliente");
    d.chave = QStringLiteral("codcli");
    // A column's position in this list is its value in the Texto enum, so the list and the enum
    // must change together.
    d.textos = {QStringLiteral("cliente"),  QStringLiteral("cpf"),  QStringLiteral("rg"),
                QStringLiteral("cnpj"),     QStringLiteral("ie"),   QStringLiteral("fantasia"),
                QStringLiteral("tel1"),     QStringLiteral("endereco"), QStringLiteral("codcli"),
                QStringLiteral("tel2")};
    d.categorias = {QStringLiteral("cidade")};
    d.inteiros = {QStringLiteral("CodFunc"), QStringLiteral("CodFilial"), QStringLiteral("codregiao")};
    d.colunaOrdem = Cliente;
    d.outrasOrdens = {Fantasia, Cpf, Cnpj, Tel1, Endereco};  // the list's and the search's other orders
    return std::make_shared<IndiceTabela>(std::move(d));
}

}  // namespace IndiceClientes
