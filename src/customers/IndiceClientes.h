#pragma once
// The customers' search index (see IndiceTabela.h): which columns it holds.

#include "IndiceTabela.h"

#include <memory>

namespace IndiceClientes {

// Columns, in the order of the definition; the first nine follow the
// list's search items (FiltroClientes::Item), the second phone comes last.
enum Texto { Cliente, Cpf, Rg, Cnpj, Ie, Fantasia, Tel1, Endereco, Codigo, Tel2 };
enum Categoria { Cidade };
enum Inteiro { CodFunc, CodFilial, CodRegiao };

std::shared_ptr<IndiceTabela> criar();

// How long a search the index cannot answer may run on the server.
constexpr int kLimiteServidorMs = 3000;

}  // namespace IndiceClientes
