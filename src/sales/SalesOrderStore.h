#pragma once
// Every statement of the sales order screen. Values are always bound; the
// few identifiers that vary (a header column, the key of a product search)
// come from this file only.

#include "Db.h"
#include "pricing.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// How a typed product code is searched.
enum class TipoPesquisa { Interno = 0, Barras = 1, Referencia = 2 };

struct NovoPedido {
    QString ipMaquina;  // digits of the workstation's address
    bool liberado = true;
    int codusur = 0;
    QString usuario;
    std::optional<int> codcli;  // the consumer customer
    QString indice;
    int codfilial = 0;
    int codfunc = 0;
    std::optional<QDate> dtprevisao;  // written with the row: never an order without it
};

// The totals of one order, as the totals query computes them.
struct TotaisPedido {
    Decimal volumes, desconto, totalReal, totalLiquido, vlcusto, vlcomissao;
    Decimal vlpcustovenda, perlucro, vlpcustovendareal;
    Decimal peso;  // sum of quantity x product weight
};

// A product as the item panel needs it, up to its price: the product with
// the customer kind's price, the branch stock, the running promotion, and
// either the combo it brings or its price tiers.
struct ProdutoVenda {
    Row produto;  // empty when not found
    std::optional<Decimal> promocao;
    Decimal estoqueFilial;
    std::vector<pricing::Nivel> niveis;
    Rows combo;  // members of the first combo that holds the product, in order
};

// Receivables of a customer.
struct ContasCliente {
    Decimal emAberto;
    qint64 qtAtraso = 0;
    Decimal emAtraso;
    Decimal compras;
};

// One item row to write, with the movement it causes.
struct ItemPedido {
    qint64 numped = 0;
    int codcli = 0;
    int codprod = 0;
    Decimal punit, qt, total;
    Decimal vldesc;   // table price minus the price charged, per unit
    Decimal pcusto, ptabela;
    pricing::Margem margem;
    Decimal vlcomissao;
    int codfunc = 0;
    bool orcamento = false;
    bool promocao = false;
    bool combo = false;
    bool veiculo = false;  // a vehicle is marked sold with its item
    QString und;
    std::optional<QDate> dtpreventrega;
};

struct Movimento {
    int codusur = 0;
    QString usuario;
    int codfilial = 0;
};

class SalesOrderStore {
public:
    explicit SalesOrderStore(Db& db) : db_(db) {}
    Db& db() { return db_; }

    // Opening the screen.
    void normalizaVendaQtRelativa();
    Row parametros(int codfilial);
    Row paramGerais();
    Rows vendedores(bool somenteAtivos);
    Rows formasPagamento();
    Rows moedas();

    // The order header.
    qint64 novoPedido(const NovoPedido& p);
    // A new order already reserved for this screen (reservaPedido).
    qint64 novoPedidoReservado(const NovoPedido& p);
    Row pedido(qint64 numped);
    enum class Campo { TipoPedido, CodFunc, CodForma, CodMoeda, ModFrete, DtPrevisao, DtPedido, Comanda, Obs2, Cliente,
                       NumRevisaoOrc, DtRevisaoOrc };
    void gravaCampo(qint64 numped, Campo campo, const Param& valor);
    // The customer of the order, also on its items and receivables.
    void trocaCliente(qint64 numped, int codcli, const QString& modFrete, bool consumidor);
    void vendedorNosItens(qint64 numped, int codfunc);

    // Customers and sellers.
    Row cliente(int codcli);
    Row funcionario(int codfunc);
    ContasCliente contas(int codcli);
    void garanteColunaAprov();
    Rows rupturas(int codcli, int consumidor, bool verEstoque);

    // Products.
    // The lookup of the item panel: one statement, and a second one only for
    // a product with a combo or price tiers. semDigito is a retail barcode
    // without its check digit, tried when the whole barcode is not found.
    ProdutoVenda produtoVenda(TipoPesquisa tipo, const QString& chave, bool varejo, int codfilial,
                              const QString& semDigito = QString());
    Row produtoPorCodigo(int codprod);
    Row produtoPorChassi(const QString& chassi);
    std::vector<pricing::Nivel> niveisDePreco(int codprod);
    // The combos with their members, for the combo grid: at most limite + 1
    // rows, so that the caller knows when the list was cut.
    Rows combos(int limite);
    bool itemLancado(qint64 numped, int codprod);
    qint64 reservasDeTransferencia(int codfilial);
    Row vendaDoVeiculo(int codprod);
    void registraRuptura(const Movimento& m, int codprod, int codcli, Decimal qt, qint64 numped);

    // One insertion: the vehicle status, the item rows, the stock statement,
    // the branch history, the branch stock and the totals, all or nothing.
    // Per item four writes, then one read and one write of the totals (the
    // vehicle status rides on the latter); totais receives what was stored.
    std::vector<qint64> insereItens(const std::vector<ItemPedido>& itens, const Movimento& m,
                                    TotaisPedido* totais = nullptr);

    // Totals, with the weight.
    TotaisPedido totais(qint64 numped);
    // GravaTotais; comPerLucroReal adds the real margin the insertion stores.
    TotaisPedido gravaTotais(qint64 numped, bool comPerLucroReal = false);
    Decimal promocional(qint64 numped);
    void gravaDesconto(qint64 numped, Decimal vldesconto, std::optional<Decimal> percdesconto);
    // The discount and the totals it changes, together.
    TotaisPedido aplicaDesconto(qint64 numped, Decimal vldesconto, std::optional<Decimal> percdesconto);
    // The item grid, newest first.
    Rows itens(qint64 numped);
    // The item grid and the totals beside it from one read of the items:
    // the totals summed here exactly as totais() has the server sum them
    // (items of a deleted product count in the totals, as there, though the
    // grid does not show them).
    struct ItensETotais {
        Rows itens;
        TotaisPedido totais;
    };
    ItensETotais itensComTotais(qint64 numped);

    // --- Saving ---
    // RecalculaItens: every item's vlliq and vlorigin become qt*punit.
    void recalculaItens(qint64 numped);
    // The writes that precede the confirmation: branch, totals (with
    // PercComiss), last-sale and last-visit dates, the separation flag.
    TotaisPedido preparaFechamento(qint64 numped, int codfilial, int codcli);
    bool temGradeProducao(qint64 numped);
    // Adds a zero cell for every size/colour/print that another item of the
    // order uses and this item lacks. Answers the cells added.
    int completaGradeProducao(qint64 numped, const Movimento& m);
    int quantidadeItens(qint64 numped);
    // The empty order and its log row, together.
    // False when the order was no longer there (nothing was written).
    bool excluiPedidoVazio(qint64 numped, int codcli, const QString& log);
    struct Fechamento {
        qint64 numped = 0;
        int codcli = 0;
        QString tipo;                 // letter of tipopedido
        bool linhaPN = false;         // second statement row per item
        bool contaReceber = false;    // Interna with LancContReceberPedido
        int codvendedor = 0;
        Decimal totalLiquido;
        bool religaCliente = false;   // firm switch: customer again on items and receivables
        bool gradeProducao = false;   // complete the production matrix
        QString estacao;              // workstation code of the production keys
        bool roteiroProducao = false; // firm switch: the items enter their production route
    };
    // Everything after the confirmation, all or nothing: matrix, re-linking,
    // 'PN' statement rows, the receivable, the snapshot and the production keys.
    void fechaPedido(const Fechamento& f, const Movimento& m);
    // Brings confpedido/confpedidoitens up to the columns of pedido/pedidoitens.
    // DDL commits by itself, so this runs before the transaction of fechaPedido.
    void acertaColunasSnapshot();
    void snapshot(qint64 numped);

    // --- Item operations ---
    Row item(qint64 coditem);
    struct Remocao {
        qint64 numped = 0;
        qint64 coditem = 0;
        int codcli = 0;
        bool extrato = false;    // VerEstoque: an 'EN' statement row
        bool ruptura = false;    // record the shortage too
    };
    // Removes the item and gives its quantity back to the branch stock; the
    // order's totals follow. All or nothing.
    TotaisPedido removeItem(const Remocao& r, const Movimento& m);
    // Turns the item into an exchange: negated, and twice its quantity back
    // into the product's general stock and into the branch stock.
    void lancaTroca(qint64 coditem, const Movimento& m);
    enum class Atributo { CorAcessorio, CorImpressao, TextoImpressao };
    void gravaAtributo(qint64 coditem, Atributo a, const QString& valor);
    TotaisPedido itemSemComissao(qint64 numped, qint64 coditem);
    // The branch stock follows the change of quantity (or of product).
    // Both move the branch stock by the difference and write its history row.
    TotaisPedido alteraQuantidade(qint64 numped, qint64 coditem, Decimal qt, const Movimento& m);
    TotaisPedido alteraProduto(qint64 numped, qint64 coditem, int codprod, Decimal qt, Decimal punit, Decimal subtotal,
                               const Movimento& m);

    // --- Deleting the order (APAGAR) ---
    // Rows, branch history and statement go; the branch stock comes back.
    // False when the order was no longer there (nothing was written).
    bool excluiPedido(qint64 numped, int codcli, int codfilial, const QString& log);

    // --- Orders left open ---
    // A screen holds the order it shows with a named lock of the server: the
    // lock dies with the workstation's connection, so an open order whose
    // lock is free was left behind by a workstation that died or lost its
    // server.
    bool reservaPedido(qint64 numped);
    void liberaPedido(qint64 numped);
    // Leaves the lock with the connection but stops taking it again after a
    // reconnection: a screen closed with its order open.
    void esquecePedido(qint64 numped);
    // Whether the server answers now (a lost connection is tried again).
    bool servidorResponde();
    // Saved orders have their snapshot.
    bool pedidoFechado(qint64 numped);
    // This workstation's open orders of the branch that nobody holds, oldest
    // first (up to limite + 1 rows).
    Rows pedidosAbandonados(const QString& ipMaquina, int codfilial, int limite = 20);
    // Every open order with its age in minutes and whether a screen holds it
    // (up to limite + 1 rows).
    Rows pedidosAbertos(int limite = 500);

    // --- Order view ---
    Row cabecalhoConsulta(qint64 numped);
    Rows itensConsulta(qint64 numped);

    // --- Production routing ---
    // Each item whose product's production profile has a route enters
    // production now: one situacao row stamped with the time (never twice
    // for an item). Answers the items started.
    int iniciaRoteiroProducao(qint64 numped);

private:
    void excluiPedidoVazioNaUnidade(qint64 numped, const QString& log);
    void excluiPedidoNaUnidade(qint64 numped, int codfilial, const QString& log);
    Db& db_;
};
