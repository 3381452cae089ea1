#pragma once
// Statements of the product and customer search dialogs. Kept apart from the
// sales order store: the dialogs serve other screens too.

#include "Db.h"

#include <QString>

namespace SearchStore {

// Escapes \, % and _ so that typed text is matched literally inside LIKE.
QString textoLike(const QString& typed);

enum class FiltroProduto { Descricao = 0, CodigoInterno = 1, CodigoBarras = 2, Referencia = 3 };
struct OpcoesProduto {
    bool somenteProdutoFinal = true;
    bool somenteComEstoque = false;
    bool naoMostrarExcluidos = true;
};
constexpr int kLimiteLista = 200;

// Search by internal code: the text anywhere in the chosen expression.
// tipovenda "A" lists the wholesale price, "V" the retail one, any other none.
Rows produtosInterno(Db& db, FiltroProduto filtro, const QString& texto, const OpcoesProduto& o, const QString& tipovenda);
// Search returning a barcode: descriptions that begin with the text.
Rows produtosEAN13(Db& db, const QString& texto, const OpcoesProduto& o);

enum class FiltroCliente { Cliente = 0, Fantasia = 1, CPF = 2, CNPJ = 3 };
// Customers whose column begins with the text, ordered by it.
Rows clientes(Db& db, FiltroCliente filtro, const QString& texto);

}  // namespace SearchStore
