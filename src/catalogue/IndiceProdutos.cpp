/*
 * Builds the products' index definition over cadprod, keyed by codprod, and hands the index out
 * only once it has been brought up to date.
 */
#include "IndiceProdutos.h"

namespace IndiceProdutos {

std::shared_ptr<IndiceTabela> criar()
{
    DefinicaoIndice d;
    d.tabela = QStringLiteral("cadprod");
    d.chave = QStringLiteral("codprod");
    // The order must match the Texto enum in the header, whose values serve as column positions:
    // Descricao is 0, Codigo 1, and so on up to Cor at 7.
    d.textos = {QStringLiteral("descricao"), QStringLiteral("codprod"),    QStringLiteral("codfabricante"),
                QStringLiteral("ean13"),     QStringLiteral("Referencia"), QStringLiteral("aplicacao"),
                QStringLiteral("TWchassi"),  QStringLiteral("TWxCor")};
    d.categorias = {QStringLiteral("materiaprima"), QStringLiteral("revenda"), QStringLiteral("Excluido"),
                    QStringLiteral("Veiculo"), QStringLiteral("TabPreco"), QStringLiteral("foradelinha")};
    d.inteiros = {QStringLiteral("codsecao"), QStringLiteral("CodMarca")};
    d.numeros = {QStringLiteral("qtestoque")};
    d.colunaOrdem = Descricao;
    d.outrasOrdens = {Ean13, Referencia};  // the sales screen's search by barcode or reference
    return std::make_shared<IndiceTabela>(std::move(d));
}

IndiceTabela* pronto(IndiceTabela* indice, Db& db)
{
    // A null index, or one whose atualizar answers false, gives null, and the caller then runs its
    // server statement.
    return indice && indice->atualizar(db) ? indice : nullptr;
}

}  // namespace IndiceProdutos
