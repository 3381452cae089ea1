#pragma once
// Statements of the product search dialogs that the sales order screen opens.

#include "Db.h"
#include "IndiceTabela.h"

#include <QString>

#include <optional>
#include <vector>

namespace ProdutoBusca {

enum class FiltroProduto { Descricao = 0, CodigoInterno = 1, CodigoBarras = 2, Referencia = 3 };
struct OpcoesProduto {
    bool somenteProdutoFinal = true;
    bool somenteComEstoque = false;
    bool naoMostrarExcluidos = true;
};
// How many rows a search dialog shows; the statements read one more.
constexpr int kLimiteLista = 200;

// Search by internal code: the text anywhere in the chosen column (the
// description search also finds a vehicle by its chassis), ordered by that
// column. tipovenda "A" lists the wholesale price, "V" the retail one, any
// other none. The workstation's index answers when it is ready (indice may
// be null); the server otherwise, within a time limit.
Rows produtosInterno(Db& db, IndiceTabela* indice, FiltroProduto filtro, const QString& texto, const OpcoesProduto& o,
                     const QString& tipovenda);
// Search returning a barcode: descriptions that begin with the text.
Rows produtosEAN13(Db& db, IndiceTabela* indice, const QString& texto, const OpcoesProduto& o);

// A category column compared with a value as the material and duplication
// searches do: `igual` is "col = valor" (a null fails), otherwise
// "IFNULL(col,'') <> valor" (a null passes); valor is never empty.
struct CondicaoCategoria {
    int coluna;  // IndiceProdutos::Categoria
    QString valor;
    bool igual = true;
};
// Products whose description begins with the text (LIKE 'texto%'), in the
// list's order (description, then code), answered from the index: the keys
// of the first `limite`, or how many there are. Null when the index cannot
// answer now (the caller then sends its own statement).
std::optional<std::vector<qint32>> chavesPorInicio(Db& db, IndiceTabela* indice, const QString& texto,
                                                   const std::vector<CondicaoCategoria>& condicoes, int limite);
std::optional<qint64> contarPorInicio(Db& db, IndiceTabela* indice, const QString& texto,
                                      const std::vector<CondicaoCategoria>& condicoes);

}  // namespace ProdutoBusca
