#pragma once
// The products' search index (see IndiceTabela.h): which columns it holds
// and how the catalogue's searches become questions to it.

#include "IndiceTabela.h"

#include <memory>

namespace IndiceProdutos {

// Columns, in the order of the definition.
enum Texto { Descricao, Codigo, CodFabricante, Ean13, Referencia, Aplicacao, Chassi, Cor };
enum Categoria { MateriaPrima, Revenda, Excluido, Veiculo, TabPreco, ForaDeLinha };
enum Inteiro { Secao, Marca };
enum Numero { Estoque };

std::shared_ptr<IndiceTabela> criar();

// The index when it can answer now, brought up to date first (one
// statement); null while it loads, when there is none, or when it failed
// (the caller then runs the server's own statement).
IndiceTabela* pronto(IndiceTabela* indice, Db& db);

// How long a search the index cannot answer may run on the server.
constexpr int kLimiteServidorMs = 3000;

}  // namespace IndiceProdutos
