#include "PainelStore.h"

#include "Formato.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace {

// Orders that count: saved sales and returns of the branch (0: all), and
// the orders a reseller bag's settlement writes (consigned, 'C', pointed at
// by the bag: what the reseller sold). The order types are
// painel::natureza's; an order without a type is an Interna. The order's
// cost is its header's, the sum of its items' cost that the sales screen
// and the settlement write with the items. The snapshot and the bag are
// looked up only for the orders the index alone does not settle.
#define PEDIDO_CONTA                                                                                   \
    " (IFNULL(NULLIF(p.tipopedido,''),'I') IN ('I','E','P','R','D')"                                 \
    " OR (p.tipopedido = 'C' AND EXISTS (SELECT 1 FROM maleta m WHERE m.numped = p.numped)))"        \
    " AND (p.faturado = 'S' OR EXISTS (SELECT 1 FROM confpedido k WHERE k.numped = p.numped))"        \
    " AND (? = 0 OR p.codfilial = ?)"
// Orders whose invoice was cancelled and not issued again: the sale was
// undone. Read once per statement (few rows), joined by the order's number.
#define NF_CANCELADA                                                                                   \
    " LEFT JOIN (SELECT n.numped FROM nfe_documento n WHERE n.numped IS NOT NULL GROUP BY n.numped"   \
    " HAVING SUM(n.situacao = 'cancelado') > 0 AND SUM(n.situacao = 'autorizado') = 0) nc ON nc.numped = p.numped"
#define SINAL "IF(p.tipopedido = 'D', -1, 1)"
#define VALIDO "nc.numped IS NULL"

// Both periods in one pass; the caller tells them apart by date. The orders
// of cancelled invoices are counted apart, to be shown, not summed.
constexpr auto kVendasPorDia =
    u"SELECT p.dtpedido AS dia, SUM(IF(" VALIDO ", " SINAL " * p.vlliquido, 0)) AS valor,"
    " SUM(IF(" VALIDO ", " SINAL " * p.vlcusto, 0)) AS custo,"
    " SUM(IF(" VALIDO " AND IFNULL(p.tipopedido,'') <> 'D', 1, 0)) AS pedidos,"
    " SUM(IF(" VALIDO ", 0, 1)) AS cancelados, SUM(IF(" VALIDO ", 0, " SINAL " * p.vlliquido)) AS vlcancelado"
    " FROM pedido p" NF_CANCELADA
    " WHERE (p.dtpedido BETWEEN ? AND ? OR p.dtpedido BETWEEN ? AND ?) AND" PEDIDO_CONTA
    " GROUP BY p.dtpedido";
// Grouped by day in the statement (the index's order), by month here.
constexpr auto kVendasPorMes =
    u"SELECT p.dtpedido AS dia, SUM(" SINAL " * p.vlliquido) AS valor,"
    " SUM(" SINAL " * p.vlcusto) AS custo, SUM(IF(IFNULL(p.tipopedido,'') = 'D', 0, 1)) AS pedidos"
    " FROM pedido p" NF_CANCELADA
    " WHERE p.dtpedido BETWEEN ? AND ? AND " VALIDO " AND" PEDIDO_CONTA
    " GROUP BY p.dtpedido";
// Ranked first, named after: the names are read for twenty rows only. The
// detail statement; the screen reads kTopProdutos, which takes the period's
// whole months from painel_produto_mes (kept by the database's triggers) and
// only the days at its edges from the items, merged before ranking.
constexpr auto kTopProdutosDetalhe =
    u"SELECT t.codigo, c.descricao AS nome, t.qt, t.valor, t.custo FROM ("
    " SELECT i.codprod AS codigo, SUM(" SINAL " * i.qt) AS qt, SUM(" SINAL " * i.vlliq) AS valor,"
    " SUM(" SINAL " * i.vlcusto) AS custo"
    " FROM pedido p" NF_CANCELADA " JOIN pedidoitens i ON i.numped = p.numped"
    " WHERE p.dtpedido BETWEEN ? AND ? AND " VALIDO " AND" PEDIDO_CONTA
    " GROUP BY i.codprod ORDER BY valor DESC, i.codprod LIMIT ?) t"
    " LEFT JOIN cadprod c ON c.codprod = t.codigo ORDER BY t.valor DESC, t.codigo";
// The summaries keep a missing product as 0 and count the items, so that a
// product whose items all left it drops out as it does from the detail. The
// whole months come from their years (all of them: the years less the
// months outside the period) and from the months added (+) or taken away
// (-); see partes() below. The years' branch 0 is all branches.
// Days read from the items: added (the edges of a period whose months are
// read one by one) or taken away (the rest of an edge month whose year is
// read whole: usually days still to come, so none).
#define DIAS_MAIS "(p.dtpedido BETWEEN ? AND ? OR p.dtpedido BETWEEN ? AND ?)"
#define DIAS_MENOS "(p.dtpedido BETWEEN ? AND ? OR p.dtpedido BETWEEN ? AND ?)"
#define DIAS_SINAL "IF(" DIAS_MAIS ", 1, -1)"
#define MESES_MAIS "(s.mes BETWEEN ? AND ? OR s.mes BETWEEN ? AND ?)"
#define MESES_MENOS "(s.mes BETWEEN ? AND ? OR s.mes BETWEEN ? AND ?)"
// The edges of a period the summaries do not hold whole: its months added
// to (or taken from) what is read whole, then its loose days from the detail.
#define BORDAS \
    " SELECT s.codprod AS codigo, SUM(IF(" MESES_MAIS ", s.qt, -s.qt)) AS qt, SUM(IF(" MESES_MAIS ", s.valor, -s.valor)) AS valor," \
    " SUM(IF(" MESES_MAIS ", s.custo, -s.custo)) AS custo, SUM(IF(" MESES_MAIS ", s.itens, -s.itens)) AS itens" \
    " FROM painel_produto_mes s WHERE (" MESES_MAIS " OR " MESES_MENOS ") AND (? = 0 OR s.codfilial = ?) GROUP BY s.codprod" \
    " UNION ALL" \
    " SELECT IFNULL(i.codprod, 0), SUM(" DIAS_SINAL " * " SINAL " * i.qt), SUM(" DIAS_SINAL " * " SINAL " * i.vlliq)," \
    " SUM(" DIAS_SINAL " * " SINAL " * i.vlcusto), SUM(" DIAS_SINAL ")" \
    " FROM pedido p" NF_CANCELADA " JOIN pedidoitens i ON i.numped = p.numped" \
    " WHERE (" DIAS_MAIS " OR " DIAS_MENOS ") AND " VALIDO " AND" PEDIDO_CONTA \
    " GROUP BY IFNULL(i.codprod, 0)"
constexpr auto kTopProdutos =
    u"SELECT t.codigo, c.descricao AS nome, t.qt, t.valor, t.custo FROM ("
    " SELECT u.codigo, SUM(u.qt) AS qt, SUM(u.valor) AS valor, SUM(u.custo) AS custo FROM ("
    " SELECT s.codprod AS codigo, SUM(s.qt) AS qt, SUM(s.valor) AS valor, SUM(s.custo) AS custo, SUM(s.itens) AS itens"
    " FROM painel_produto_ano s WHERE s.ano BETWEEN ? AND ? AND s.codfilial = ? GROUP BY s.codprod"
    " UNION ALL"
    BORDAS ") u"
    " GROUP BY u.codigo HAVING SUM(u.itens) > 0 ORDER BY valor DESC, u.codigo LIMIT ?) t"
    " LEFT JOIN cadprod c ON c.codprod = t.codigo ORDER BY t.valor DESC, t.codigo";
// A period read from one year: only the products its months and edge days
// touch (c) need the year's row and their part summed; every other product's
// value is its year's, so the best of those are the first of the year's
// ranking that are not in c. The year's rows are not all read.
constexpr auto kTopProdutosUmAno =
    u"WITH c AS (SELECT u.codigo, SUM(u.qt) AS qt, SUM(u.valor) AS valor, SUM(u.custo) AS custo, SUM(u.itens) AS itens FROM ("
    BORDAS ") u GROUP BY u.codigo)"
    " SELECT t.codigo, cp.descricao AS nome, t.qt, t.valor, t.custo FROM ("
    " SELECT x.codigo, x.qt, x.valor, x.custo FROM ("
    " SELECT c.codigo, c.qt + IFNULL(y.qt, 0) AS qt, c.valor + IFNULL(y.valor, 0) AS valor, c.custo + IFNULL(y.custo, 0) AS custo,"
    " c.itens + IFNULL(y.itens, 0) AS itens"
    " FROM c LEFT JOIN painel_produto_ano y ON y.ano = ? AND y.codfilial = ? AND y.codprod = c.codigo"
    " UNION ALL"
    " SELECT * FROM (SELECT s.codprod, s.qt, s.valor, s.custo, s.itens FROM painel_produto_ano s"
    " WHERE s.ano = ? AND s.codfilial = ? AND s.itens > 0 AND NOT EXISTS (SELECT 1 FROM c WHERE c.codigo = s.codprod)"
    " ORDER BY s.valor DESC, s.codprod LIMIT ?) a) x"
    " WHERE x.itens > 0 ORDER BY x.valor DESC, x.codigo LIMIT ?) t"
    " LEFT JOIN cadprod cp ON cp.codprod = t.codigo ORDER BY t.valor DESC, t.codigo";
#undef MESES_MAIS
#undef MESES_MENOS
#undef DIAS_MAIS
#undef DIAS_MENOS
#undef DIAS_SINAL
#undef BORDAS
constexpr auto kTopClientes =
    u"SELECT t.codigo, c.cliente AS nome, t.qt, t.valor, t.custo FROM ("
    " SELECT p.codcli AS codigo, SUM(IF(IFNULL(p.tipopedido,'') = 'D', 0, 1)) AS qt, SUM(" SINAL " * p.vlliquido) AS valor,"
    " SUM(" SINAL " * p.vlcusto) AS custo"
    " FROM pedido p" NF_CANCELADA
    " WHERE p.dtpedido BETWEEN ? AND ? AND " VALIDO " AND" PEDIDO_CONTA
    " GROUP BY p.codcli ORDER BY valor DESC, p.codcli LIMIT ?) t"
    " LEFT JOIN cadcliente c ON c.codcli = t.codigo ORDER BY t.valor DESC, t.codigo";
// Resellers by what their bags settled in the period sold: pieces, value at
// the bag's prices, commission; cost from the settlement's order.
constexpr auto kTopRevendedoras =
    u"SELECT t.codigo, c.cliente AS nome, t.maletas, t.qt, t.valor, t.comissao, t.custo FROM ("
    " SELECT m.codcli AS codigo, COUNT(*) AS maletas, SUM(IFNULL(m.qtvendida,0)) AS qt, SUM(IFNULL(m.vlvendido,0)) AS valor,"
    " SUM(IFNULL(m.vlcomissao,0)) AS comissao, SUM(IFNULL(p.vlcusto,0)) AS custo"
    " FROM maleta m LEFT JOIN pedido p ON p.numped = m.numped"
    " WHERE m.status = 'F' AND m.dtacerto BETWEEN ? AND ? AND (? = 0 OR m.codfilial = ?)"
    " GROUP BY m.codcli ORDER BY valor DESC, m.codcli LIMIT ?) t"
    " LEFT JOIN cadcliente c ON c.codcli = t.codigo ORDER BY t.valor DESC, t.codigo";

// Bands: 0 not yet due, 1..4 overdue 1–30, 31–60, 61–90, over 90 days,
// 5 received in the period. A receivable without an order (avulso) has no
// branch: open, it counts only for all branches. Received is what the
// settlement took (vlpago, with its interest and fine; the title's amount
// when it was settled without recording it), at the branch that took it
// when recorded, else the order's; a reversed settlement has put the title
// back as it was. A partial settlement leaves the rest as a new open title.
#define ABERTO "(r.dtquitacao IS NULL AND IFNULL(r.acertado,'N') <> 'S')"
constexpr auto kRecebiveis =
    u"SELECT CASE WHEN NOT " ABERTO " THEN 5"
    " WHEN r.dtvencimento IS NULL OR r.dtvencimento >= ? THEN 0"
    " WHEN r.dtvencimento >= ? THEN 1"
    " WHEN r.dtvencimento >= ? THEN 2"
    " WHEN r.dtvencimento >= ? THEN 3 ELSE 4 END AS faixa,"
    " COUNT(*) AS titulos, SUM(IF(" ABERTO ", IFNULL(r.vlliq,0), IFNULL(r.vlpago, IFNULL(r.vlliq,0)))) AS valor"
    " FROM contasreceber r LEFT JOIN pedido p ON p.numped = r.numped"
    " WHERE (" ABERTO " OR r.dtquitacao BETWEEN ? AND ?)"
    " AND (? = 0 OR IF(" ABERTO ", p.codfilial, IFNULL(r.codfilialquit, p.codfilial)) = ?)"
    " GROUP BY faixa";
#undef ABERTO

// The branch stock above zero per department and section; then, for all
// branches, the material still at each workshop at its cost; then the pieces
// in the branch's open reseller bags.
#define PENDENTE "(0 - IFNULL(et.qt,0) - IFNULL(et.qtretornada,0) - IFNULL(et.perda,0))"
// The pieces of the open bags: out of the branch stock while the reseller
// holds them, at cost and at the bag's price.
#define NA_MALETA "(IFNULL(i.qt,0) - IFNULL(i.qtdevolvida,0) - IFNULL(i.qtbaixada,0))"
// The branch stock's part as the detail gives it (the reference the summary
// is checked against).
#define ESTOQUE_DETALHE                                                                                \
    " SELECT c.coddepto, c.codsecao, SUM(e.qt) AS qt, ROUND(SUM(e.qt * IFNULL(c.pcusto,0)), 2) AS custo,"  \
    " ROUND(SUM(e.qt * COALESCE(e.prunit, c.punit, 0)), 2) AS venda"                                   \
    " FROM estoquef e JOIN cadprod c ON c.codprod = e.codprod"                                         \
    " WHERE e.qt > 0 AND (? = 0 OR e.codfilial = ?) AND IFNULL(c.Excluido,'N') <> 'S'"                 \
    " GROUP BY c.coddepto, c.codsecao"
// The same from painel_estoque (kept by the database's triggers), summed over
// the connections' rows and rounded only here; -1 stands for no department
// or section. A section whose stock rows all left it drops out.
#define ESTOQUE_RESUMO                                                                                 \
    " SELECT NULLIF(e.coddepto, -1) AS coddepto, NULLIF(e.codsecao, -1) AS codsecao, SUM(e.qt) AS qt,"  \
    " ROUND(SUM(e.custo), 2) AS custo, ROUND(SUM(e.venda), 2) AS venda"                                \
    " FROM painel_estoque e WHERE (? = 0 OR e.codfilial = ?)"                                          \
    " GROUP BY e.coddepto, e.codsecao HAVING SUM(e.linhas) > 0"
#define VALOR_ESTOQUE(PARTE)                                                                           \
    u"SELECT 0 AS parte, IFNULL(d.departamento, 'SEM DEPARTAMENTO') AS grupo, IFNULL(s.secao, 'SEM SEÇÃO') AS nome," \
    " t.qt, t.custo, t.venda FROM (" PARTE ") t"                                                       \
    " LEFT JOIN caddepartamento d ON d.coddepto = t.coddepto LEFT JOIN cadsecao s ON s.codsecao = t.codsecao" \
    " UNION ALL" \
    " SELECT 1, 'EM OFICINAS', IFNULL(f.fornecedor, CONCAT('OFICINA ', et.codoficina))," \
    " SUM(" PENDENTE "), ROUND(SUM(" PENDENTE " * IFNULL(m.pcusto,0)), 2), 0" \
    " FROM estoqueterceiro et LEFT JOIN cadprod m ON m.codprod = et.codmateria" \
    " LEFT JOIN cadfornec f ON f.codfornec = et.codoficina" \
    " WHERE et.status = 'E' AND ? = 0 AND " PENDENTE " > 0" \
    " GROUP BY et.codoficina, f.fornecedor" \
    " UNION ALL" \
    " SELECT 2, 'EM MALETAS', CONCAT('MALETAS ABERTAS: ', COUNT(DISTINCT m.codmaleta))," \
    " SUM(" NA_MALETA "), ROUND(SUM(" NA_MALETA " * IFNULL(c.pcusto,0)), 2), ROUND(SUM(" NA_MALETA " * IFNULL(i.punit,0)), 2)" \
    " FROM maleta m JOIN maletaitens i ON i.codmaleta = m.codmaleta LEFT JOIN cadprod c ON c.codprod = i.codprod" \
    " WHERE m.status = 'A' AND (? = 0 OR m.codfilial = ?) AND " NA_MALETA " > 0" \
    " HAVING COUNT(*) > 0" \
    " ORDER BY parte, grupo, nome"
constexpr auto kValorEstoque = VALOR_ESTOQUE(ESTOQUE_RESUMO);
constexpr auto kValorEstoqueDetalhe = VALOR_ESTOQUE(ESTOQUE_DETALHE);
#undef VALOR_ESTOQUE
#undef ESTOQUE_RESUMO
#undef ESTOQUE_DETALHE
#undef PENDENTE
#undef NA_MALETA

// Shipments sent in the period. Weight is quantity × the material's unit weight.
#define PESO(q) "ROUND(SUM(" q " * IFNULL(m.peso,0)), 6)"
constexpr auto kOficinas =
    u"SELECT et.codoficina, IFNULL(f.fornecedor, CONCAT('OFICINA ', et.codoficina)) AS nome,"
    " f.PercToleranciaPerda AS tolerancia, COUNT(*) AS envios,"
    " SUM(0 - IFNULL(et.qt,0)) AS enviado, SUM(IFNULL(et.qtretornada,0)) AS retornado, SUM(IFNULL(et.perda,0)) AS perdido,"
    " " PESO("(0 - IFNULL(et.qt,0))") " AS pesoenviado, " PESO("IFNULL(et.qtretornada,0)") " AS pesoretornado,"
    " " PESO("IFNULL(et.perda,0)") " AS pesoperdido"
    " FROM estoqueterceiro et LEFT JOIN cadprod m ON m.codprod = et.codmateria"
    " LEFT JOIN cadfornec f ON f.codfornec = et.codoficina"
    " WHERE et.dtestoque BETWEEN ? AND ?"
    " GROUP BY et.codoficina, f.fornecedor, f.PercToleranciaPerda ORDER BY nome, et.codoficina";
constexpr auto kOficinasMes =
    u"SELECT et.codoficina, IFNULL(f.fornecedor, CONCAT('OFICINA ', et.codoficina)) AS nome,"
    " YEAR(et.dtestoque) * 100 + MONTH(et.dtestoque) AS mes,"
    " SUM(0 - IFNULL(et.qt,0)) AS enviado, SUM(IFNULL(et.perda,0)) AS perdido,"
    " " PESO("(0 - IFNULL(et.qt,0))") " AS pesoenviado, " PESO("IFNULL(et.perda,0)") " AS pesoperdido"
    " FROM estoqueterceiro et LEFT JOIN cadprod m ON m.codprod = et.codmateria"
    " LEFT JOIN cadfornec f ON f.codfornec = et.codoficina"
    " WHERE et.dtestoque BETWEEN ? AND ?"
    " GROUP BY et.codoficina, f.fornecedor, YEAR(et.dtestoque) * 100 + MONTH(et.dtestoque)"
    " ORDER BY nome, et.codoficina";
#undef PESO

// Folding the connections' rows of painel_estoque into conexao 0.
constexpr auto kLinhasConexoes = u"SELECT COUNT(*) FROM painel_estoque WHERE conexao <> 0";
constexpr auto kLinhasParaDobrar =
    u"SELECT conexao, codfilial, coddepto, codsecao, qt, custo, venda, linhas FROM painel_estoque WHERE conexao <> 0"
    " ORDER BY conexao, codfilial, coddepto, codsecao FOR UPDATE SKIP LOCKED";
constexpr auto kApagaDobrada = u"DELETE FROM painel_estoque WHERE conexao = ? AND codfilial = ? AND coddepto = ? AND codsecao = ?";
constexpr auto kSomaDobrada =
    u"INSERT INTO painel_estoque (conexao, codfilial, coddepto, codsecao, qt, custo, venda, linhas) VALUES (0, ?, ?, ?, ?, ?, ?, ?)"
    " ON DUPLICATE KEY UPDATE qt = qt + VALUES(qt), custo = custo + VALUES(custo), venda = venda + VALUES(venda),"
    " linhas = linhas + VALUES(linhas)";

constexpr auto kGravaTolerancia = u"UPDATE cadfornec SET PercToleranciaPerda = ? WHERE codfornec = ?";
constexpr auto kExisteOficina = u"SELECT COUNT(*) FROM cadfornec WHERE codfornec = ?";

constexpr auto kFiliais = u"SELECT codempresa, IFNULL(NULLIF(apelido,''), fantasia) AS apelido FROM cadempresa ORDER BY codempresa";

#undef PEDIDO_CONTA
#undef NF_CANCELADA
#undef SINAL
#undef VALIDO

Decimal pct(std::optional<Decimal> v) { return v.value_or(Decimal()); }

QString periodo(const FiltroPainel& f)
{
    return QStringLiteral("%1 a %2").arg(FormatarData(f.de), FormatarData(f.ate));
}

struct Totais {
    Decimal valor, custo;
    qint64 pedidos = 0;
    void soma(const Row& r)
    {
        valor += r.decimal(u"valor");
        custo += r.decimal(u"custo");
        pedidos += r.integer(u"pedidos");
    }
};

QString dinheiro(Decimal v) { return QStringLiteral("R$ ") + FormatMoeda(v); }
QString porcento(std::optional<Decimal> v) { return v ? FormatFloat(QStringLiteral("##,##0.00"), *v) + u'%' : QStringLiteral("-"); }

}  // namespace

Figura PainelStore::vendasPorDia(const FiltroPainel& f)
{
    const QDate deAntes = painel::anoAntes(f.de), ateAntes = painel::anoAntes(f.ate);
    const Rows rows = db_.query(kVendasPorDia, {f.de, f.ate, deAntes, ateAntes, f.codfilial, f.codfilial});
    QHash<QDate, Row> porDia;
    qint64 cancelados = 0;
    Decimal vlcancelado;
    for (const Row& r : rows) {
        porDia.insert(r.date(u"dia"), r);
        if (r.date(u"dia") >= f.de && r.date(u"dia") <= f.ate) {
            cancelados += r.integer(u"cancelados");
            vlcancelado += r.decimal(u"vlcancelado");
        }
    }

    Figura fig;
    fig.chave = QStringLiteral("vendas-por-dia");
    fig.titulo = QStringLiteral("Vendas por dia (%1) e o mesmo período do ano anterior").arg(periodo(f));
    fig.tipo = Figura::Tipo::Linhas;
    fig.colunas = {QStringLiteral("Dia"), QStringLiteral("Vendas"), QStringLiteral("Ano anterior"), QStringLiteral("Custo"),
                   QStringLiteral("Margem %"), QStringLiteral("Pedidos")};
    fig.casas = {2, 2, 2, 2, 0};
    SerieFigura atual{QStringLiteral("Período"), {}}, anterior{QStringLiteral("Ano anterior"), {}};
    Totais ta, tb;
    for (QDate d = f.de; d.isValid() && d <= f.ate; d = d.addDays(1)) {
        const Row a = porDia.value(d), b = porDia.value(painel::anoAntes(d));
        // 29/02 a year before is 28/02, already counted on 28/02; a 28/02
        // after a leap year counts the 29th too.
        const bool bisexto = d.month() == 2 && d.day() == 29;
        const QDate dia29 = d.month() == 2 && d.day() == 28 ? QDate(d.year() - 1, 2, 29) : QDate();
        const Row b29 = dia29.isValid() ? porDia.value(dia29) : Row();
        LinhaFigura l;
        l.rotulo = FormatarData(d);
        const Decimal va = a.isEmpty() ? Decimal() : a.decimal(u"valor");
        const Decimal vb = (b.isEmpty() || bisexto ? Decimal() : b.decimal(u"valor")) + (b29.isEmpty() ? Decimal() : b29.decimal(u"valor"));
        const Decimal ca = a.isEmpty() ? Decimal() : a.decimal(u"custo");
        l.valores = {va, vb, ca, pct(painel::margem(va, ca)), Decimal(static_cast<long long>(a.isEmpty() ? 0 : a.integer(u"pedidos")))};
        fig.linhas.push_back(l);
        fig.categorias << d.toString(QStringLiteral("dd/MM"));
        atual.valores.push_back(va);
        anterior.valores.push_back(vb);
        if (!a.isEmpty())
            ta.soma(a);
        if (!b.isEmpty() && !bisexto)
            tb.soma(b);
        if (!b29.isEmpty())
            tb.soma(b29);
    }
    fig.series = {atual, anterior};
    fig.resumo = {QStringLiteral("Vendido: %1").arg(dinheiro(ta.valor)),
                  QStringLiteral("Ano anterior: %1").arg(dinheiro(tb.valor)),
                  QStringLiteral("Pedidos: %1").arg(ta.pedidos),
                  QStringLiteral("Ticket médio: %1").arg(dinheiro(painel::media(ta.valor, ta.pedidos))),
                  QStringLiteral("Margem: %1").arg(porcento(painel::margem(ta.valor, ta.custo))),
                  QStringLiteral("NF-e canceladas: %1 (%2)").arg(cancelados).arg(dinheiro(vlcancelado))};
    fig.nota = QStringLiteral("Pedidos gravados de venda (interna, externa, pré-venda e produção) e acertos de maletas, "
                              "menos as devoluções; valor líquido do pedido, custo dos itens. Pedidos com NF-e cancelada "
                              "(e não emitida de novo) ficam fora das vendas e são mostrados à parte.");
    return fig;
}

Figura PainelStore::vendasPorMes(const FiltroPainel& f)
{
    const std::vector<QDate> meses = painel::dozeMeses(f.ate);
    const QDate inicio = painel::anoAntes(meses.front());
    const QDate fim = meses.back().addMonths(1).addDays(-1);
    const Rows rows = db_.query(kVendasPorMes, {inicio, fim, f.codfilial, f.codfilial});
    QHash<int, Totais> porMes;
    for (const Row& r : rows)
        porMes[painel::chaveMes(r.date(u"dia"))].soma(r);

    Figura fig;
    fig.chave = QStringLiteral("vendas-por-mes");
    fig.titulo = QStringLiteral("Vendas por mês: %1 a %2 e o ano anterior").arg(painel::nomeMes(meses.front()), painel::nomeMes(meses.back()));
    fig.tipo = Figura::Tipo::Barras;
    fig.colunas = {QStringLiteral("Mês"), QStringLiteral("Vendas"), QStringLiteral("Ano anterior"), QStringLiteral("Variação %"),
                   QStringLiteral("Custo"), QStringLiteral("Margem %"), QStringLiteral("Pedidos"), QStringLiteral("Ticket médio")};
    fig.casas = {2, 2, 2, 2, 2, 0, 2};
    SerieFigura atual{QStringLiteral("Últimos 12 meses"), {}}, anterior{QStringLiteral("Ano anterior"), {}};
    Totais ta;
    for (const QDate& m : meses) {
        const Totais x = porMes.value(painel::chaveMes(m)), y = porMes.value(painel::chaveMes(painel::anoAntes(m)));
        ta.valor += x.valor;
        ta.custo += x.custo;
        ta.pedidos += x.pedidos;
        LinhaFigura l;
        l.rotulo = painel::nomeMes(m);
        l.valores = {x.valor, y.valor, pct(painel::percentual(x.valor - y.valor, y.valor.abs())), x.custo,
                     pct(painel::margem(x.valor, x.custo)), Decimal(static_cast<long long>(x.pedidos)),
                     painel::media(x.valor, x.pedidos)};
        fig.linhas.push_back(l);
        fig.categorias << painel::nomeMes(m);
        atual.valores.push_back(x.valor);
        anterior.valores.push_back(y.valor);
    }
    fig.series = {atual, anterior};
    fig.resumo = {QStringLiteral("Vendido em 12 meses: %1").arg(dinheiro(ta.valor)),
                  QStringLiteral("Ticket médio: %1").arg(dinheiro(painel::media(ta.valor, ta.pedidos))),
                  QStringLiteral("Margem: %1").arg(porcento(painel::margem(ta.valor, ta.custo)))};
    fig.nota = QStringLiteral("Os doze meses que terminam no mês da data final do período.");
    return fig;
}

Figura PainelStore::topBase()
{
    Figura fig;
    fig.tipo = Figura::Tipo::BarrasHorizontais;
    fig.casas = {2, 2, 2, 2};
    return fig;
}

namespace {
void preencheTop(Figura& fig, const Rows& rows)
{
    SerieFigura s{QStringLiteral("Valor vendido"), {}};
    for (const Row& r : rows) {
        LinhaFigura l;
        const QString nome = r.text(u"nome").isEmpty() ? QStringLiteral("(excluído)") : r.text(u"nome");
        l.rotulo = QStringLiteral("%1 - %2").arg(r.integer(u"codigo")).arg(nome);
        const Decimal valor = r.decimal(u"valor"), custo = r.decimal(u"custo");
        l.valores = {r.decimal(u"qt"), valor, custo, pct(painel::margem(valor, custo))};
        fig.linhas.push_back(l);
        fig.categorias << l.rotulo.left(40);
        s.valores.push_back(valor);
    }
    fig.series = {s};
}
}  // namespace

namespace {
// A period read from the summaries: whole years (anoDe..anoAte), months
// added (mais) and months taken away (menos) as YYYYMM ranges, and the days
// at its edges that are not whole months, read from the items. A range
// whose start is past its end is empty.
struct Partes {
    int anoDe = 1, anoAte = 0;
    int mais[2][2] = {{1, 0}, {1, 0}};
    int menos[2][2] = {{1, 0}, {1, 0}};
    QDate antesDe, antesAte, depoisDe, depoisAte;     // days added
    QDate tiraDe[2], tiraAte[2];                       // days taken away
};

// Within one year, months m1..m2: up to kMesesDiretos of them are read one
// by one, more as the year less the others (a year's row per product costs
// about as much to read as a few months' rows).
constexpr int kMesesDiretos = 8;

// True when the months are read as their year less the others.
bool mesesDoAno(Partes& p, int ano, int m1, int m2, int i)
{
    if (m2 - m1 + 1 <= kMesesDiretos) {
        p.mais[i][0] = ano * 100 + m1;
        p.mais[i][1] = ano * 100 + m2;
        return false;
    }
    // Only the first year can lack months before m1, only the last months after m2.
    if (m1 > 1) {
        p.menos[0][0] = ano * 100 + 1;
        p.menos[0][1] = ano * 100 + m1 - 1;
    }
    if (m2 < 12) {
        p.menos[1][0] = ano * 100 + m2 + 1;
        p.menos[1][1] = ano * 100 + 12;
    }
    return true;
}

Partes partes(const FiltroPainel& f)
{
    Partes p;
    const QDate vazio = QDate(1900, 1, 2), vazioAte = QDate(1900, 1, 1);
    p.antesDe = p.depoisDe = p.tiraDe[0] = p.tiraDe[1] = vazio;
    p.antesAte = p.depoisAte = p.tiraAte[0] = p.tiraAte[1] = vazioAte;
    if (!f.de.isValid() || !f.ate.isValid() || f.de > f.ate)
        return p;
    const QDate primeiro = f.de.day() == 1 ? f.de : QDate(f.de.year(), f.de.month(), 1).addMonths(1);
    const QDate fimUltimo = f.ate.day() == f.ate.daysInMonth() ? f.ate : QDate(f.ate.year(), f.ate.month(), 1).addDays(-1);
    if (primeiro > fimUltimo) {
        p.antesDe = f.de;
        p.antesAte = f.ate;
        return p;
    }
    if (f.de < primeiro) {
        p.antesDe = f.de;
        p.antesAte = primeiro.addDays(-1);
    }
    if (f.ate > fimUltimo) {
        p.depoisDe = fimUltimo.addDays(1);
        p.depoisAte = f.ate;
    }
    const int y1 = primeiro.year(), m1 = primeiro.month(), y2 = fimUltimo.year(), m2 = fimUltimo.month();
    bool ano1 = false, ano2 = false;
    if (y1 == y2) {
        ano1 = ano2 = mesesDoAno(p, y1, m1, m2, 0);
        if (ano1)
            p.anoDe = p.anoAte = y1;
    } else {
        // The first year's months from m1, the last's up to m2, the years between whole.
        ano1 = mesesDoAno(p, y1, m1, 12, 0);
        ano2 = mesesDoAno(p, y2, 1, m2, 1);
        p.anoDe = ano1 ? y1 : y1 + 1;
        p.anoAte = ano2 ? y2 : y2 - 1;
    }
    // An edge month inside a year read whole: the year less the month's
    // other days, instead of less the month plus the edge days.
    if (ano1 && f.de < primeiro && f.de.year() == y1) {
        const QDate inicio(f.de.year(), f.de.month(), 1);
        p.menos[0][0] = y1 * 100 + 1;
        p.menos[0][1] = y1 * 100 + f.de.month() - 1;
        p.tiraDe[0] = inicio;
        p.tiraAte[0] = f.de.addDays(-1);
        p.antesDe = vazio;
        p.antesAte = vazioAte;
    }
    if (ano2 && f.ate > fimUltimo && f.ate.year() == y2) {
        p.menos[1][0] = y2 * 100 + f.ate.month() + 1;
        p.menos[1][1] = y2 * 100 + 12;
        p.tiraDe[1] = f.ate.addDays(1);
        p.tiraAte[1] = QDate(f.ate.year(), f.ate.month(), f.ate.daysInMonth());
        p.depoisDe = vazio;
        p.depoisAte = vazioAte;
    }
    return p;
}
}  // namespace

Figura PainelStore::topProdutos(const FiltroPainel& f) { return topProdutos(f, false); }
Figura PainelStore::topProdutosDetalhe(const FiltroPainel& f) { return topProdutos(f, true); }

Figura PainelStore::topProdutos(const FiltroPainel& f, bool detalhe)
{
    Figura fig = topBase();
    fig.chave = QStringLiteral("produtos");
    fig.titulo = QStringLiteral("Os %1 produtos de maior valor vendido (%2)").arg(kTop).arg(periodo(f));
    fig.colunas = {QStringLiteral("Produto"), QStringLiteral("Quantidade"), QStringLiteral("Valor"), QStringLiteral("Custo"),
                   QStringLiteral("Margem %")};
    if (detalhe) {
        preencheTop(fig, db_.query(kTopProdutosDetalhe, {f.de, f.ate, f.codfilial, f.codfilial, kTop}));
    } else {
        const Partes p = partes(f);
        const Params mais = {p.mais[0][0], p.mais[0][1], p.mais[1][0], p.mais[1][1]};
        const Params dias = {p.antesDe, p.antesAte, p.depoisDe, p.depoisAte};
        const Params meses = [&] {
            Params m;
            for (int k = 0; k < 5; ++k)  // the four sums and the filter's first half
                m.insert(m.end(), mais.begin(), mais.end());
            m.insert(m.end(), {p.menos[0][0], p.menos[0][1], p.menos[1][0], p.menos[1][1], f.codfilial, f.codfilial});
            return m;
        }();
        const Params itens = [&] {
            Params d;
            for (int k = 0; k < 5; ++k)  // the four sums and the filter's first half
                d.insert(d.end(), dias.begin(), dias.end());
            d.insert(d.end(), {p.tiraDe[0], p.tiraAte[0], p.tiraDe[1], p.tiraAte[1], f.codfilial, f.codfilial});
            return d;
        }();
        Params params = {p.anoDe, p.anoAte, f.codfilial};
        params.insert(params.end(), meses.begin(), meses.end());
        params.insert(params.end(), itens.begin(), itens.end());
        params.push_back(kTop);
        if (p.anoDe == p.anoAte) {
            Params um = meses;
            um.insert(um.end(), itens.begin(), itens.end());
            um.insert(um.end(), {p.anoDe, f.codfilial, p.anoDe, f.codfilial, kTop, kTop});
            preencheTop(fig, db_.query(kTopProdutosUmAno, um));
        } else {
            preencheTop(fig, db_.query(kTopProdutos, params));
        }
    }
    fig.nota = QStringLiteral("Valor dos itens, antes do desconto do pedido; devoluções e trocas descontadas.");
    return fig;
}

Figura PainelStore::topClientes(const FiltroPainel& f)
{
    Figura fig = topBase();
    fig.chave = QStringLiteral("clientes");
    fig.titulo = QStringLiteral("Os %1 clientes de maior valor comprado (%2)").arg(kTop).arg(periodo(f));
    fig.colunas = {QStringLiteral("Cliente"), QStringLiteral("Pedidos"), QStringLiteral("Valor"), QStringLiteral("Custo"),
                   QStringLiteral("Margem %")};
    fig.casas = {0, 2, 2, 2};
    preencheTop(fig, db_.query(kTopClientes, {f.de, f.ate, f.codfilial, f.codfilial, kTop}));
    fig.nota = QStringLiteral("Valor líquido dos pedidos; devoluções descontadas.");
    return fig;
}

Figura PainelStore::topRevendedoras(const FiltroPainel& f)
{
    Figura fig = topBase();
    fig.chave = QStringLiteral("revendedoras");
    fig.titulo = QStringLiteral("As %1 revendedoras de maior valor vendido nas maletas (%2)").arg(kTop).arg(periodo(f));
    fig.colunas = {QStringLiteral("Revendedora"), QStringLiteral("Maletas"), QStringLiteral("Peças vendidas"),
                   QStringLiteral("Valor vendido"), QStringLiteral("Comissão"), QStringLiteral("Custo"), QStringLiteral("Margem %")};
    fig.casas = {0, 2, 2, 2, 2, 2};
    SerieFigura s{QStringLiteral("Valor vendido"), {}};
    Decimal total;
    for (const Row& r : db_.query(kTopRevendedoras, {f.de, f.ate, f.codfilial, f.codfilial, kTop})) {
        LinhaFigura l;
        const QString nome = r.text(u"nome").isEmpty() ? QStringLiteral("(excluído)") : r.text(u"nome");
        l.rotulo = QStringLiteral("%1 - %2").arg(r.integer(u"codigo")).arg(nome);
        const Decimal valor = r.decimal(u"valor"), comissao = r.decimal(u"comissao"), custo = r.decimal(u"custo");
        // The margin of what stays with the company: the sale less the commission.
        l.valores = {Decimal(static_cast<long long>(r.integer(u"maletas"))), r.decimal(u"qt"), valor, comissao, custo,
                     pct(painel::margem(valor - comissao, custo))};
        fig.linhas.push_back(l);
        fig.categorias << l.rotulo.left(40);
        s.valores.push_back(valor);
        total += valor;
    }
    fig.series = {s};
    fig.resumo = {QStringLiteral("Revendedoras na lista: %1").arg(fig.linhas.size()),
                  QStringLiteral("Vendido por elas: %1").arg(dinheiro(total))};
    fig.nota = QStringLiteral("Maletas acertadas no período: peças vendidas, valor aos preços da maleta, comissão da revendedora; "
                              "margem sobre o valor menos a comissão.");
    return fig;
}

Figura PainelStore::recebiveis(const FiltroPainel& f)
{
    // Due dates compared with the band edges, not a difference per row.
    const Rows rows = db_.query(kRecebiveis, {f.hoje, f.hoje.addDays(-30), f.hoje.addDays(-60), f.hoje.addDays(-90), f.de, f.ate,
                                              f.codfilial, f.codfilial});
    Decimal valor[6];
    qint64 titulos[6] = {};
    for (const Row& r : rows) {
        const int i = int(r.integer(u"faixa"));
        if (i < 0 || i > 5)
            continue;
        valor[i] = r.decimal(u"valor");
        titulos[i] = r.integer(u"titulos");
    }
    Figura fig;
    fig.chave = QStringLiteral("receber");
    fig.titulo = QStringLiteral("Contas a receber em %1; recebido de %2").arg(FormatarData(f.hoje), periodo(f));
    fig.tipo = Figura::Tipo::Barras;
    fig.colunas = {QStringLiteral("Situação"), QStringLiteral("Títulos"), QStringLiteral("Valor")};
    fig.casas = {0, 2};
    QStringList nomes = {QStringLiteral("A vencer")};
    for (const QString& n : painel::nomesFaixas())
        nomes << QStringLiteral("Vencido: ") + n;
    nomes << QStringLiteral("Recebido no período");
    SerieFigura s{QStringLiteral("Valor"), {}};
    Decimal vencido, aberto;
    for (int i = 0; i < 6; ++i) {
        fig.linhas.push_back({nomes[i], {Decimal(static_cast<long long>(titulos[i])), valor[i]}, i >= 1 && i <= 4 && !valor[i].isZero()});
        fig.categorias << nomes[i].replace(QStringLiteral("Vencido: "), QString());
        s.valores.push_back(valor[i]);
        if (i <= 4)
            aberto += valor[i];
        if (i >= 1 && i <= 4)
            vencido += valor[i];
    }
    fig.series = {s};
    fig.resumo = {QStringLiteral("Em aberto: %1").arg(dinheiro(aberto)), QStringLiteral("Vencido: %1").arg(dinheiro(vencido)),
                  QStringLiteral("Recebido no período: %1").arg(dinheiro(valor[5]))};
    fig.nota = QStringLiteral("Em aberto: títulos não quitados, pela idade do vencimento. Títulos sem pedido só contam em todas as filiais.");
    return fig;
}

Figura PainelStore::valorEstoque(const FiltroPainel& f) { return valorEstoque(f, false); }
Figura PainelStore::valorEstoqueDetalhe(const FiltroPainel& f) { return valorEstoque(f, true); }

int PainelStore::dobraEstoque(int minimo)
{
    if (db_.scalar(kLinhasConexoes).toLongLong() < minimo)
        return 0;
    // Rows a writer holds now are skipped: folding never waits for a stock
    // move or a repricing, and they are folded another time.
    return db_.transact([&] {
        const Rows rows = db_.query(kLinhasParaDobrar);
        std::map<std::tuple<qint64, qint64, qint64>, std::array<Decimal, 3>> soma;
        std::map<std::tuple<qint64, qint64, qint64>, qint64> linhas;
        for (const Row& r : rows) {
            const auto chave = std::make_tuple(r.integer(u"codfilial"), r.integer(u"coddepto"), r.integer(u"codsecao"));
            auto& v = soma[chave];
            v[0] += r.decimal(u"qt");
            v[1] += r.decimal(u"custo");
            v[2] += r.decimal(u"venda");
            linhas[chave] += r.integer(u"linhas");
        }
        for (const Row& r : rows)
            db_.exec(kApagaDobrada, {r.integer(u"conexao"), r.integer(u"codfilial"), r.integer(u"coddepto"), r.integer(u"codsecao")});
        for (const auto& [chave, v] : soma)
            db_.exec(kSomaDobrada, {std::get<0>(chave), std::get<1>(chave), std::get<2>(chave), v[0], v[1], v[2], linhas[chave]});
        return int(rows.size());
    });
}

Figura PainelStore::valorEstoque(const FiltroPainel& f, bool detalhe)
{
    const Rows rows =
        db_.query(detalhe ? kValorEstoqueDetalhe : kValorEstoque, {f.codfilial, f.codfilial, f.codfilial, f.codfilial, f.codfilial});
    Figura fig;
    fig.chave = QStringLiteral("estoque");
    fig.titulo = QStringLiteral("Valor do estoque por departamento e seção");
    fig.tipo = Figura::Tipo::BarrasHorizontais;
    fig.colunas = {QStringLiteral("Departamento / seção"), QStringLiteral("Quantidade"), QStringLiteral("A custo"),
                   QStringLiteral("A preço de venda")};
    fig.casas = {2, 2, 2};
    SerieFigura custo{QStringLiteral("A custo"), {}}, venda{QStringLiteral("A preço de venda"), {}};
    Decimal tc, tv, to, tmc, tmv;
    for (const Row& r : rows) {
        LinhaFigura l;
        l.rotulo = r.text(u"grupo") + QStringLiteral(" / ") + r.text(u"nome");
        l.valores = {r.decimal(u"qt"), r.decimal(u"custo"), r.decimal(u"venda")};
        fig.linhas.push_back(l);
        fig.categorias << l.rotulo.left(40);
        custo.valores.push_back(r.decimal(u"custo"));
        venda.valores.push_back(r.decimal(u"venda"));
        switch (r.integer(u"parte")) {
        case 0:
            tc += r.decimal(u"custo");
            tv += r.decimal(u"venda");
            break;
        case 1: to += r.decimal(u"custo"); break;
        default:
            tmc += r.decimal(u"custo");
            tmv += r.decimal(u"venda");
        }
    }
    fig.series = {custo, venda};
    fig.resumo = {QStringLiteral("Estoque a custo: %1").arg(dinheiro(tc)),
                  QStringLiteral("A preço de venda: %1").arg(dinheiro(tv)),
                  QStringLiteral("Material em oficinas: %1").arg(dinheiro(to)),
                  QStringLiteral("Em maletas: %1 (venda %2)").arg(dinheiro(tmc), dinheiro(tmv))};
    fig.nota = QStringLiteral("Estoque da filial acima de zero, produtos não excluídos; material em oficinas a custo "
                              "(só em todas as filiais); peças das maletas abertas das revendedoras a custo e ao preço da maleta.");
    return fig;
}

Figura PainelStore::rendimentoOficinas(const FiltroPainel& f, Decimal toleranciaPadrao)
{
    const Rows rows = db_.query(kOficinas, {f.de, f.ate});
    Figura fig;
    fig.chave = QStringLiteral("oficinas");
    fig.titulo = QStringLiteral("Rendimento das oficinas: envios de %1").arg(periodo(f));
    fig.tipo = Figura::Tipo::Barras;
    fig.colunas = {QStringLiteral("Oficina"), QStringLiteral("Envios"), QStringLiteral("Enviado"), QStringLiteral("Retornado"),
                   QStringLiteral("Perdido"), QStringLiteral("Em aberto"), QStringLiteral("Perda % qtde"),
                   QStringLiteral("Peso enviado"), QStringLiteral("Peso perdido"), QStringLiteral("Perda % peso"),
                   QStringLiteral("Tolerância %")};
    // Weights in kg with grams' fractions: a few lost stones weigh less than a gram.
    fig.casas = {0, 3, 3, 3, 3, 2, 4, 4, 2, 2};
    SerieFigura porQt{QStringLiteral("Perda % por quantidade"), {}}, porPeso{QStringLiteral("Perda % por peso"), {}},
        tol{QStringLiteral("Tolerância %"), {}};
    int acima = 0;
    for (const Row& r : rows) {
        const Decimal enviado = r.decimal(u"enviado"), retornado = r.decimal(u"retornado"), perdido = r.decimal(u"perdido");
        const Decimal pesoEnviado = r.decimal(u"pesoenviado"), pesoPerdido = r.decimal(u"pesoperdido");
        const Decimal tolerancia = r.isNull(u"tolerancia") ? toleranciaPadrao : r.decimal(u"tolerancia");
        const std::optional<Decimal> pq = painel::percentual(perdido, enviado), pp = painel::percentual(pesoPerdido, pesoEnviado);
        LinhaFigura l;
        l.rotulo = r.text(u"nome");
        l.chave = r.integer(u"codoficina");
        l.valores = {Decimal(static_cast<long long>(r.integer(u"envios"))), enviado, retornado, perdido,
                     enviado - retornado - perdido, pct(pq), pesoEnviado, pesoPerdido, pct(pp), tolerancia};
        l.destaque = (pq && *pq > tolerancia) || (pp && *pp > tolerancia);
        acima += l.destaque ? 1 : 0;
        fig.linhas.push_back(l);
        fig.categorias << l.rotulo.left(30);
        porQt.valores.push_back(pct(pq));
        porPeso.valores.push_back(pct(pp));
        tol.valores.push_back(tolerancia);
    }
    fig.series = {porQt, porPeso, tol};
    fig.resumo = {QStringLiteral("Oficinas: %1").arg(fig.linhas.size()), QStringLiteral("Acima da tolerância: %1").arg(acima)};
    fig.nota = QStringLiteral("Envios feitos no período, com o que já retornou e o que se perdeu deles; em vermelho, "
                              "perda acima da tolerância da oficina (ou a padrão da filial).");
    return fig;
}

Figura PainelStore::tendenciaOficinas(const FiltroPainel& f)
{
    const std::vector<QDate> meses = painel::dozeMeses(f.ate);
    const Rows rows = db_.query(kOficinasMes, {meses.front(), meses.back().addMonths(1).addDays(-1)});
    Figura fig;
    fig.chave = QStringLiteral("oficinas-mes");
    fig.titulo = QStringLiteral("Perda % das oficinas por mês: %1 a %2").arg(painel::nomeMes(meses.front()), painel::nomeMes(meses.back()));
    fig.tipo = Figura::Tipo::Linhas;
    fig.colunas = {QStringLiteral("Oficina")};
    for (const QDate& m : meses) {
        fig.colunas << painel::nomeMes(m);
        fig.categorias << painel::nomeMes(m);
        fig.casas.push_back(2);
    }
    // Workshops in the statement's order, each with its twelve months.
    std::vector<std::pair<qint64, QString>> ordem;
    std::map<qint64, std::vector<Decimal>> valores;
    for (const Row& r : rows) {
        const qint64 cod = r.integer(u"codoficina");
        if (!valores.count(cod)) {
            ordem.emplace_back(cod, r.text(u"nome"));
            valores[cod] = std::vector<Decimal>(meses.size());
        }
        const int mes = int(r.integer(u"mes"));
        for (size_t i = 0; i < meses.size(); ++i)
            if (painel::chaveMes(meses[i]) == mes) {
                const Decimal pe = r.decimal(u"pesoenviado");
                valores[cod][i] = pe.isZero() ? pct(painel::percentual(r.decimal(u"perdido"), r.decimal(u"enviado")))
                                              : pct(painel::percentual(r.decimal(u"pesoperdido"), pe));
            }
    }
    for (const auto& [cod, nome] : ordem) {
        fig.linhas.push_back({nome, valores[cod], false});
        fig.series.push_back({nome.left(30), valores[cod]});
    }
    fig.nota = QStringLiteral("Perda % por peso dos envios de cada mês (por quantidade quando o material não tem peso).");
    return fig;
}

Rows PainelStore::filiais() { return db_.query(kFiliais); }

bool PainelStore::gravaTolerancia(qint64 codfornec, std::optional<Decimal> percentual)
{
    // An unchanged value affects no row: the count tells a missing workshop.
    db_.exec(kGravaTolerancia, {percentual, codfornec});
    return db_.scalar(kExisteOficina, {codfornec}).toLongLong() > 0;
}
