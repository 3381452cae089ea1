#pragma once
// Statement of the customer search dialog that the sales order screen opens.

#include "Db.h"
#include "IndiceTabela.h"

#include <QString>

namespace ClienteBusca {

enum class FiltroCliente { Cliente = 0, Fantasia = 1, CPF = 2, CNPJ = 3 };
// How many rows a search dialog shows; the statements read one more.
constexpr int kLimiteLista = 200;
// Customers whose column begins with the text, ordered by it. The
// workstation's index answers when it is ready (indice may be null); the
// server otherwise, within a time limit.
Rows clientes(Db& db, IndiceTabela* indice, FiltroCliente filtro, const QString& texto);
// How many customers the same search finds in all.
qint64 contarClientes(Db& db, IndiceTabela* indice, FiltroCliente filtro, const QString& texto);

}  // namespace ClienteBusca
