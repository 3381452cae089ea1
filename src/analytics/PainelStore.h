#pragma once
// Every statement of the dashboard: one aggregate statement per figure, never
// one per row, each answering a whole Figura (the table's rows and the
// chart's series).
//
// What counts (see painel.h for the order types):
// - an order counts once saved (its snapshot exists, or it is invoiced);
//   an order being typed does not, a deleted order is gone from pedido;
//   an order whose invoice was cancelled (and none authorised since) does
//   not, and is shown apart; a bag's settlement is a sale;
// - an order's value is its header's net value (after its discount, with
//   its exchanges, whose items are negative); its cost is the sum of its
//   items' cost; a return (D) counts negative;
// - the product ranking reads the items (before the order's discount);
// - receivables are open while neither settled nor dated paid; received
//   in the period by their settlement date, at what the settlement took;
// - stock at cost and price is the branch stock above zero; material at the
//   workshops is valued at its cost; the open bags' pieces at cost and price;
// - the workshop yield reads the shipments sent in the period with what has
//   come back of them and what was lost so far.

#include "Db.h"
#include "painel.h"

class PainelStore {
public:
    explicit PainelStore(Db& db) : db_(db) {}

    // Sales per day of the period against the same days a year before, with
    // the average ticket and the margin in the summary.
    Figura vendasPorDia(const FiltroPainel& f);
    // Sales per month of the twelve that end with the period's, against the
    // year before.
    Figura vendasPorMes(const FiltroPainel& f);
    // The 20 products and customers of highest sold value. The products'
    // whole months come from the summary the database's triggers keep
    // (src/db/schema/09_painel.sql); ...Detalhe reads the items alone (the
    // reference the summary is checked against).
    Figura topProdutos(const FiltroPainel& f);
    Figura topProdutosDetalhe(const FiltroPainel& f);
    Figura topClientes(const FiltroPainel& f);
    // The 20 resellers whose bags settled in the period sold most.
    Figura topRevendedoras(const FiltroPainel& f);
    // Open, overdue by age band, and received in the period.
    Figura recebiveis(const FiltroPainel& f);
    // Stock value per department and section, at cost and at sale price: the
    // branch stock from the summary, ...Detalhe from the stock rows.
    Figura valorEstoque(const FiltroPainel& f);
    Figura valorEstoqueDetalhe(const FiltroPainel& f);
    // Folds the stock summary's rows of the connections into one set (when
    // there are at least `minimo`), skipping the rows a writer holds now.
    // Returns the rows folded.
    int dobraEstoque(int minimo = kDobrarEstoque);
    // Sent, returned, lost per workshop; loss % against its tolerance
    // (its own, else toleranciaPadrao of the branch parameters).
    Figura rendimentoOficinas(const FiltroPainel& f, Decimal toleranciaPadrao);
    // Loss % by weight (by quantity for material without weight) per month.
    Figura tendenciaOficinas(const FiltroPainel& f);

    // A workshop's own tolerance of losses in %; nullopt gives it the branch's.
    // False when the workshop is not there.
    bool gravaTolerancia(qint64 codfornec, std::optional<Decimal> percentual);

    // The branches for the filter (codempresa, apelido).
    Rows filiais();

    static constexpr int kTop = 20;
    static constexpr int kDobrarEstoque = 2000;

private:
    Figura topProdutos(const FiltroPainel& f, bool detalhe);
    Figura valorEstoque(const FiltroPainel& f, bool detalhe);
    static Figura topBase();
    Db& db_;
};
