#pragma once
// What a customer has bought and owes: the statements of the "Análise de
// Crédito" page and of the customer's printouts. Nothing here writes.

#include "Db.h"
#include "Decimal.h"

#include <QDate>
#include <optional>

// The receivables of one customer added up in one pass. Receivables without
// a currency count like any other (the order's save writes them without one).
struct ResumoConta {
    qint64 qtCompras = 0;
    Decimal totalCompras;
    qint64 qtAberto = 0;
    Decimal totalAberto;
    qint64 qtAtraso = 0;   // open and due before today
    Decimal totalAtraso;
    qint64 qtQuitado = 0;
    Decimal totalQuitado;
    qint64 maxAtraso = 0;  // days, settled ones up to their settlement
};

// What a reseller holds on consignment: the pieces still out in her open
// bags at the price they went out at.
struct EmMaletas {
    qint64 maletas = 0;
    Decimal pecas;
    Decimal valor;
};

// Which credits "Créditos" lists.
struct FiltroCreditos {
    enum Mostrar { Todos, Acertados, Abertos };
    int mostrar = Todos;
    std::optional<QDate> de, ate;  // both or neither
};

class ContaClienteStore {
public:
    explicit ContaClienteStore(Db& db) : db_(db) {}

    // semPreDatado: only receivables that are not post-dated cheques.
    ResumoConta resumo(int codcli, bool semPreDatado = false);
    // dtpedido and vlliquido of the customer's last counted order; empty when none.
    Row ultimaCompra(int codcli);
    // The customer's open reseller bags added up; zero when she has none.
    EmMaletas emMaletas(int codcli);
    // Points earned minus points redeemed within the branch's validity window.
    Decimal pontos(int codcli, int codempresa);

    // The lists answer up to limite + 1 rows, so the caller can say when one is cut.
    // Open: codrec, numped, moeda, dtfaturamento, dtvencimento, atraso, vlliq, nossonumero, avulso.
    Rows abertos(int codcli, bool semPreDatado, int limite);
    // Settled: the same with dtquitacao; the currency is the original one.
    Rows quitados(int codcli, bool semPreDatado, int limite);
    // dtpedido, dtfatura, numped, codcli, nome, vlliquido.
    Rows pedidos(int codcli, int limite);
    // Receivables waiting at the cash desk: codrec, numped, codcli, cliente, total.
    Rows pendencias(int codcli, int limite);
    Rows creditos(int codcli, const FiltroCreditos& f, int limite);
    // The sum of valor over every credit the filter takes (not only those listed).
    Decimal totalCreditos(int codcli, const FiltroCreditos& f);

    Row empresa(int codempresa);
    Row cliente(int codcli);

    // The customer sheet: items bought (dtpedido, numped, descricao, qt, vlliq),
    // optionally between two dates and with descriptions starting with a text.
    Rows itensComprados(int codcli, std::optional<std::pair<QDate, QDate>> periodo, const QString& descricao, int limite);
    // The date of the customer's own last order; invalid when none.
    QDate ultimoPedido(int codcli);
    // Every order of the customer (numped, dtpedido, pontos, vlliquido), oldest first,
    // and every item of those orders (numped, descricao, qt, vlliq) in one statement.
    Rows pedidosDaFicha(int codcli);
    Rows itensDaFicha(int codcli);

    // The customer list's rows, with every column the list printout and the
    // export need, for the given keys (in no particular order).
    Rows detalhesClientes(const QList<int>& codclis);

private:
    QString whereCreditos(const FiltroCreditos& f, Params& p) const;
    Db& db_;
};
