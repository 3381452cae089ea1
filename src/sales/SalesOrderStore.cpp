/*
 * Runs the sales screen's database work: reading and writing orders, items, stock moves, totals,
 * closing and the locks on orders left open, all through SQL constants run on db_. Methods that
 * change several tables wrap their statements in db_.transact. Some of them call others from this
 * class inside that unit, as aplicaDesconto calls gravaTotais and removeItem calls item and
 * totais. Totals come either from the server (kTotais) or from itensComTotais, which repeats that
 * query's arithmetic on the client in 128-bit integers. An order being edited is marked with a
 * named server lock built from the database name and the order number, and an order counts as
 * closed once its copy exists in confpedido.
 */
#include "SalesOrderStore.h"
#include "Marcadores.h"

#include "Formato.h"

#include <QTime>

#include <algorithm>

namespace {

// Maps the value '2' to 'S' in every branch's parameter row, so running it again changes nothing.
constexpr auto kNormalizaQtRelativa = u"UPDATE cadparametos SET VendaQtRelativa='S' WHERE VendaQtRelativa='2'";
// LIMIT 1 means a branch with duplicate parameter rows still yields one row.
constexpr auto kParametros = u"SELECT * FROM cadparametos WHERE CodFilial=? LIMIT 1";
constexpr auto kParamGerais = u"SELECT * FROM paramgerais LIMIT 1";
// Sellers are the employees who receive commission. The second form also requires Ativo='S'.
constexpr auto kVendedores = u"SELECT codfunc, nome, tipovendedor FROM cadfunc WHERE recebecomissao='S' ORDER BY nome";
constexpr auto kVendedoresAtivos =
    u"SELECT codfunc, nome, tipovendedor FROM cadfunc WHERE recebecomissao='S' AND Ativo='S' ORDER BY nome";
constexpr auto kFormas = u"SELECT CodForma, descricao FROM cadformapagamento ORDER BY descricao";
constexpr auto kMoedas = u"SELECT codmoeda, moeda FROM cadmoeda ORDER BY moeda";

// The number comes from the insert itself: two screens on one workstation
// never read each other's order.
constexpr auto kNovoPedido =
    u"INSERT INTO pedido (IpMaquina, dtpedido, hrpedido, liberado, faturado, Estatistica, codusur, usuariodig, codcli,"
    u" vlcomissao, PercComiss, indice, lote, CodForma, codfilial, codfunc, dtprevisao)"
    u" VALUES (?, CURRENT_DATE, CURRENT_TIME, ?, 'N', 'S', ?, ?, ?, 0, 0, ?, 0, 1, ?, ?, ?)";
// The whole order row. It is empty when the number does not exist.
constexpr auto kPedido = u"SELECT * FROM pedido WHERE numped=?";

// ModFrete is written as NULL when trocaCliente gets an empty string.
constexpr auto kClienteDoPedido = u"UPDATE pedido SET codcli=?, ModFrete=? WHERE numped=?";
// Sets the typed customer name to '0'. trocaCliente runs this only when the new customer is not
// the consumer one.
constexpr auto kClienteNomeZero = u"UPDATE pedido SET cliente='0' WHERE numped=?";
// The items and the receivables each carry their own customer code, which trocaCliente keeps equal
// to the order's.
constexpr auto kClienteDosItens = u"UPDATE pedidoitens SET codcli=? WHERE numped=?";
constexpr auto kClienteDasContas = u"UPDATE contasreceber SET codcli=? WHERE numped=?";
constexpr auto kVendedorDosItens = u"UPDATE pedidoitens SET codfunc=? WHERE numped=?";

constexpr auto kCliente = u"SELECT * FROM cadcliente WHERE codcli=?";
constexpr auto kFuncionario = u"SELECT * FROM cadfunc WHERE codfunc=?";
// For one customer: the unsettled balance, the count and amount of unsettled entries past due, and
// everything billed. ifnull makes a customer with no entries read as zeros. The inner join with
// cadmoeda leaves out entries whose currency has no row there.
constexpr auto kContas =
    u"SELECT ifnull(sum(if(r.dtquitacao IS NULL, r.vlliq, 0)),0) emaberto,"
    u" ifnull(sum(r.dtquitacao IS NULL AND r.dtvencimento<CURRENT_DATE),0) qtatraso,"
    u" ifnull(sum(if(r.dtquitacao IS NULL AND r.dtvencimento<CURRENT_DATE, r.vlliq, 0)),0) ematraso,"
    u" ifnull(sum(r.vlliq),0) compras"
    u" FROM contasreceber r JOIN cadmoeda m ON r.moeda=m.codmoeda WHERE r.codcli=?";
// Stock-outs of the customer that are not yet approved. The consumer customer (second parameter)
// is excluded, and unless the third parameter is 'S', only products now in stock are listed.
// Newest first, at most 200.
constexpr auto kRupturas =
    u"SELECT r.*, p.descricao FROM ruptura r JOIN cadcliente c ON r.CodCli=c.codcli JOIN cadprod p ON p.codprod=r.CodProd"
    u" WHERE r.CodCli=? AND c.codcli<>? AND r.Aprov='N' AND (?='S' OR p.qtestoque>0) ORDER BY r.Data DESC LIMIT 200";

// Product lookup: the price columns follow the customer kind. Retail takes
// the branch's own price when it has one.
constexpr auto kPrecoAtacado = u"ifnull(cadprod.PrAtacado,0) pvenda, ifnull(cadprod.MenorPrAtacado,0) pmenor";
// The item panel's lookup: product, price of the customer kind, branch
// stock, running promotion (0 for one without a price), the combo it
// belongs to and whether it has price tiers, in one statement.
constexpr auto kVendaVarejo =
    u"if(ifnull(ef.prunit,0)>0, ef.prunit, ifnull(cadprod.punit,0)) pvenda,"
    u" if(ifnull(ef.menorpreco,0)>0, ef.menorpreco, ifnull(cadprod.vlmenorpreco,0)) pmenor";
// %1 takes one of the two price column sets and %2 the key condition that produtoVenda builds; the
// first ? is always the branch of the stock join. The promotion subquery yields NULL when no
// promotion covers today. venda_combo is the lowest comboid holding the product, or NULL.
constexpr auto kProdutoVenda =
    u"SELECT cadprod.*, %1, ifnull(ef.qt,0) venda_qtfilial,"
    u" (SELECT ifnull(pi.Preco,0) FROM cadpromocao pp JOIN cadpromocaoitens pi ON pp.CodPromocao=pi.CodPromocao"
    u" WHERE CURRENT_DATE BETWEEN pp.DtInicio AND pp.DtFim AND pi.CodProd=cadprod.codprod LIMIT 1) venda_promocao,"
    u" (SELECT ci.comboid FROM cadprodcomboitem ci WHERE ci.codprod=cadprod.codprod"
    u" ORDER BY ci.comboid, ci.vendeisolado LIMIT 1) venda_combo,"
    u" EXISTS (SELECT 1 FROM PrecoQtde pq WHERE pq.codprod=cadprod.codprod) venda_niveis"
    u" FROM cadprod LEFT JOIN estoquef ef ON ef.codprod=cadprod.codprod AND ef.codfilial=?"
    u" WHERE %2 LIMIT 1";
// The whole product row by its code; it is empty when there is none.
constexpr auto kPorCodigo = u"SELECT * FROM cadprod WHERE codprod=?";
constexpr auto kPorChassi = u"SELECT * FROM cadprod WHERE TWchassi=? LIMIT 1";
// Price tiers in ascending quantity, the order niveisDePreco returns them in.
constexpr auto kNiveis = u"SELECT qtde, preco FROM PrecoQtde WHERE codprod=? ORDER BY qtde";
// Components sold on their own come first. A component whose product row is missing still appears,
// priced 0 by the outer join.
constexpr auto kItensDoCombo =
    u"SELECT ci.codprod, ci.Qtde qtde, ifnull(p.punit,0) punit FROM cadprodcomboitem ci"
    u" LEFT JOIN cadprod p ON p.codprod=ci.codprod WHERE ci.comboid=? ORDER BY ci.vendeisolado DESC, ci.codprod";
// Takes a row limit. combos passes one more than it was asked for.
constexpr auto kCombos =
    u"SELECT ci.comboid, c.descricao combo, ci.codprod, p.descricao, ci.Qtde FROM cadprodcomboitem ci"
    u" LEFT JOIN cadprodcombo c ON c.codigoid=ci.comboid LEFT JOIN cadprod p ON p.codprod=ci.codprod"
    u" ORDER BY ci.comboid, ci.vendeisolado LIMIT ?";
// INSERT IGNORE leaves an existing branch row untouched, so it can run before every relative
// update.
constexpr auto kCriaEstoqueFilial = u"INSERT IGNORE INTO estoquef (codfilial, codprod, qt) VALUES (?, ?, 0)";
constexpr auto kItemLancado = u"SELECT coditem FROM pedidoitens WHERE codprod=? AND numped=? LIMIT 1";
// Open transfers (no dtbaixa) leaving this branch.
constexpr auto kReservas = u"SELECT count(*) FROM transfitens WHERE dtbaixa IS NULL AND codfilialorigem=?";
// The latest order whose counted item (Estatistica='S') is this product, with its customer when
// that row still exists.
constexpr auto kVendaDoVeiculo =
    u"SELECT p.numped, p.dtpedido, c.codcli, c.cliente FROM pedido p JOIN pedidoitens i ON i.numped=p.numped"
    u" LEFT JOIN cadcliente c ON c.codcli=p.codcli WHERE i.codprod=? AND i.Estatistica='S'"
    u" GROUP BY p.numped, p.dtpedido, c.codcli, c.cliente ORDER BY p.numped DESC LIMIT 1";
constexpr auto kRuptura =
    u"INSERT INTO ruptura (CodFilial, CodProd, CodCli, Qt, Data, Hora, CodUsur, Usuario, NumPed)"
    u" VALUES (?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?, ?)";

// Only touches rows flagged veiculo='S'. insereItens runs it for every vehicle except the one that
// the totals update marks.
constexpr auto kVeiculoVendido = u"UPDATE cadprod SET situacao='VENDIDO' WHERE veiculo='S' AND codprod=?";
// 22 bound values. The date comes from the server; everything else comes from ItemPedido and its
// computed margins.
constexpr auto kInsereItem =
    u"INSERT INTO pedidoitens (numped, codcli, codprod, punit, qt, vldesc, vlliq, vlorigin, dtpedido, pcusto, ptabela,"
    u" vllucro, perlucro, VLLUCROREAL, perlucroreal, vlcomissao, vlcusto, codfunc, Estatistica, promocao, combo, xUND,"
    u" dtpreventrega) VALUES (?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// A 'PV' statement row for each item sold. The date is the server's, while the time is the
// client's, passed in.
constexpr auto kExtrato =
    u"INSERT INTO extratoitens (codprod, qt, numped, codusur, usuario, dtmov, hora, Tipo, codcli)"
    u" VALUES (?, ?, ?, ?, ?, CURRENT_DATE, ?, 'PV', ?)";
// A branch history row of type 'S'. insereItens binds the quantity negated, as stock leaving.
constexpr auto kHistoricoFilial =
    u"INSERT INTO estoquefilial (codprod, numped, pcusto, punit, vldesconto, qt, historico, dtestoque, hrestoque, codcli,"
    u" codusur, usuario, Tipo, codfilial) VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?, ?, 'S', ?)";
// Relative: two workstations selling the same product both count.
constexpr auto kBaixaFilial = u"UPDATE estoquef SET qt=IFNULL(qt,0)-? WHERE codprod=? AND codfilial=?";
// One round trip for an item: creates the branch row when missing, otherwise
// lowers it relative to what is there.
constexpr auto kBaixaFilialCriando =
    u"INSERT INTO estoquef (codfilial, codprod, qt) VALUES (?, ?, ?) ON DUPLICATE KEY UPDATE qt=IFNULL(qt,0)-?";

// Sums the items joined with their order, so an order that no longer exists sums nothing. The
// discount is max() of the order's single vldesconto, which repeats on every joined row. PERLUCRO
// divides by nullif(sum(vlliq),0), so a zero total gives null and then 0. Example: vlliq 100 and
// qt*punit-vllucro 60 give ((100-60)*100)/100 = 40.
constexpr auto kTotais =
    u"SELECT ifnull(sum(i.qt),0) volumes, ifnull(max(p.vldesconto),0) Desconto, ifnull(sum(i.vlliq),0) TotalReal,"
    u" ifnull(sum(i.vlliq),0)-ifnull(max(p.vldesconto),0) TotalLiquido, ifnull(sum(i.vlcusto),0) vlcusto,"
    u" ifnull(sum(i.vlcomissao),0) vlcomissao, ifnull(sum(i.qt*i.punit-ifnull(i.vllucro,0)),0) VLPCUSTOVENDA,"
    u" ifnull(round(((sum(i.vlliq)-sum(i.qt*i.punit-ifnull(i.vllucro,0)))*100)/nullif(sum(i.vlliq),0),3),0) PERLUCRO,"
    u" ifnull(sum(ifnull(i.pcusto,0)*i.qt),0) VLPCUSTOVENDAREAL, ifnull(sum(i.qt*ifnull(c.peso,0)),0) peso"
    u" FROM pedidoitens i JOIN pedido p ON p.numped=i.numped LEFT JOIN cadprod c ON c.codprod=i.codprod"
    u" WHERE i.numped=?";
// Ten totals, then the number. vltotal takes TotalReal, and both vlliquido and vlorigin take
// TotalLiquido.
constexpr auto kGravaTotais =
    u"UPDATE pedido SET vltotal=?, vlliquido=?, vlorigin=?, vldesconto=?, vlcusto=?, vlcomissao=?, PercComiss=?,"
    u" perlucro=?, VLPCUSTOVENDA=?, VLPCUSTOVENDAREAL=? WHERE numped=?";
// The insertion's totals: the real margin too, and a vehicle sold with its
// item marked in the same statement (the outer join leaves other products
// alone).
constexpr auto kGravaTotaisInsercao =
    u"UPDATE pedido p LEFT JOIN cadprod c ON c.codprod=? AND c.veiculo='S'"
    u" SET p.vltotal=?, p.vlliquido=?, p.vlorigin=?, p.vldesconto=?, p.vlcusto=?, p.vlcomissao=?, p.PercComiss=?,"
    u" p.perlucro=?, p.VLPCUSTOVENDA=?, p.VLPCUSTOVENDAREAL=?, p.perlucroreal=?, c.situacao='VENDIDO' WHERE p.numped=?";
// The value of the order's promotional items, 0 when there are none.
constexpr auto kPromocional = u"SELECT ifnull(sum(ifnull(vlliq,0)),0) FROM pedidoitens WHERE promocao='S' AND numped=?";
constexpr auto kGravaDesconto = u"UPDATE pedido SET vldesconto=?, percdesconto=? WHERE numped=?";
// qt and punit show the relative quantity, and the unit price implied by it, when qtRelativa is
// set, and the stored ones otherwise. qtreal and punitreal always carry the stored values. The
// inner join drops items whose product is gone. Newest item first.
constexpr auto kItens =
    u"SELECT i.numped, i.promocao, i.pontostroca, i.codprod,"
    u" concat(c.descricao, if(ifnull(i.dimensao,'')='', '', concat(' ', i.dimensao)),"
    u" if(ifnull(c.TWchassi,'')='', '', concat(' ', c.TWchassi))) descricao,"
    u" if(i.qtRelativa>0, i.qtRelativa, i.qt) qt, if(c.Veiculo='S', c.TWchassi, c.Referencia) referencia,"
    u" if(ifnull(i.qtRelativa,0)=0, i.punit, i.vlliq/i.qtRelativa) punit, c.und, i.vldesc, i.coditem, i.vlliq,"
    u" i.ptabela, i.qt qtreal, i.punit punitreal, i.dtpreventrega"
    u" FROM pedidoitens i JOIN cadprod c ON c.codprod=i.codprod WHERE i.numped=? ORDER BY i.coditem DESC";
// The grid's columns and what kTotais sums, in one read: every item, with
// whether its product still exists (the grid leaves it out otherwise) and
// the order (read once: its key is a constant), so that nothing is summed
// for items of an order that is gone, as kTotais's join sums nothing. What
// the totals read travels as one text column (empty for null): a column
// each would cost a lookup by name per item for a thousand items.
constexpr auto kItensComTotais =
    u"SELECT i.numped, i.promocao, i.pontostroca, i.codprod,"
    u" concat(c.descricao, if(ifnull(i.dimensao,'')='', '', concat(' ', i.dimensao)),"
    u" if(ifnull(c.TWchassi,'')='', '', concat(' ', c.TWchassi))) descricao,"
    u" if(i.qtRelativa>0, i.qtRelativa, i.qt) qt, if(c.Veiculo='S', c.TWchassi, c.Referencia) referencia,"
    u" if(ifnull(i.qtRelativa,0)=0, i.punit, i.vlliq/i.qtRelativa) punit, c.und, i.vldesc, i.coditem, i.vlliq,"
    u" i.ptabela, i.qt qtreal, i.punit punitreal, i.dtpreventrega,"
    u" concat_ws(';', c.codprod IS NOT NULL, p.numped IS NOT NULL, ifnull(i.qt,''), ifnull(i.punit,''),"
    u" ifnull(i.vlliq,''), ifnull(i.vlcusto,''), ifnull(i.vlcomissao,''), ifnull(i.vllucro,''), ifnull(i.pcusto,''),"
    u" ifnull(c.peso,''), ifnull(p.vldesconto,'')) totais_item"
    u" FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod=i.codprod LEFT JOIN pedido p ON p.numped=?"
    u" WHERE i.numped=? ORDER BY i.coditem DESC";

// Maps each Campo to its pedido column. The empty fallback is reached only for a value outside the
// enumerators.
QString colunaDe(SalesOrderStore::Campo c)
{
    using C = SalesOrderStore::Campo;
    switch (c) {
    case C::TipoPedido: return QStringLiteral("tipopedido");
    case C::CodFunc: return QStringLiteral("codfunc");
    case C::CodForma: return QStringLiteral("CodForma");
    case C::CodMoeda: return QStringLiteral("codmoeda");
    case C::ModFrete: return QStringLiteral("ModFrete");
    case C::DtPrevisao: return QStringLiteral("dtprevisao");
    case C::DtPedido: return QStringLiteral("dtpedido");
    case C::Comanda: return QStringLiteral("comanda");
    case C::Obs2: return QStringLiteral("obs2");
    case C::Cliente: return QStringLiteral("cliente");
    case C::NumRevisaoOrc: return QStringLiteral("NumRevisaoOrc");
    case C::DtRevisaoOrc: return QStringLiteral("DtRevisaoOrc");
    }
    return {};
}

}  // namespace

void SalesOrderStore::normalizaVendaQtRelativa() { db_.exec(kNormalizaQtRelativa); }
// Empty when the branch has no parameter row.
Row SalesOrderStore::parametros(int codfilial) { return db_.first(kParametros, {codfilial}); }
Row SalesOrderStore::paramGerais() { return db_.first(kParamGerais); }
// With somenteAtivos, only active sellers are listed.
Rows SalesOrderStore::vendedores(bool somenteAtivos) { return db_.query(somenteAtivos ? kVendedoresAtivos : kVendedores); }
Rows SalesOrderStore::formasPagamento() { return db_.query(kFormas); }
Rows SalesOrderStore::moedas() { return db_.query(kMoedas); }

qint64 SalesOrderStore::novoPedido(const NovoPedido& p)
{
    // Nine values in the order of the ? marks, with liberado turned into 'S' or 'N'. lastInsertId
    // then gives the number generated by this insert on this connection.
    db_.exec(kNovoPedido, {p.ipMaquina, QString(p.liberado ? "S" : "N"), p.codusur, p.usuario, p.codcli, p.indice,
                           p.codfilial, p.codfunc, p.dtprevisao});
    return db_.lastInsertId();
}

qint64 SalesOrderStore::novoPedidoReservado(const NovoPedido& p)
{
    // Reserved before the commit makes it visible: a workstation looking for
    // orders left open at this station must not take it in between.
    return db_.transact([&] {
        const qint64 numped = novoPedido(p);
        reservaPedido(numped);
        return numped;
    });
}

Row SalesOrderStore::pedido(qint64 numped) { return db_.first(kPedido, {numped}); }

void SalesOrderStore::gravaCampo(qint64 numped, Campo campo, const Param& valor)
{
    // The column name comes from colunaDe only, never from what was typed.
    const QString sql = QStringLiteral("UPDATE pedido SET `%1`=? WHERE numped=?").arg(colunaDe(campo));
    // The value binds first and the number second. The backquotes take the column name exactly as
    // colunaDe writes it.
    db_.exec(sql, {valor, numped});
}

void SalesOrderStore::trocaCliente(qint64 numped, int codcli, const QString& modFrete, bool consumidor)
{
    // All four updates share one unit, so the order, its items and its receivables change customer
    // together or not at all.
    db_.transact([&] {
        db_.exec(kClienteDoPedido, {codcli, modFrete.isEmpty() ? Param(nullptr) : Param(modFrete), numped});
        if (!consumidor)
            db_.exec(kClienteNomeZero, {numped});
        db_.exec(kClienteDosItens, {codcli, numped});
        db_.exec(kClienteDasContas, {codcli, numped});
    });
}

void SalesOrderStore::vendedorNosItens(qint64 numped, int codfunc) { db_.exec(kVendedorDosItens, {codfunc, numped}); }

Row SalesOrderStore::cliente(int codcli) { return db_.first(kCliente, {codcli}); }
Row SalesOrderStore::funcionario(int codfunc) { return db_.first(kFuncionario, {codfunc}); }

// Reads kContas's single aggregate row. qtAtraso is a sum of true comparisons, that is, a count.
ContasCliente SalesOrderStore::contas(int codcli)
{
    const Row r = db_.first(kContas, {codcli});
    ContasCliente c;
    c.emAberto = r.decimal(u"emaberto");
    c.qtAtraso = r.integer(u"qtatraso");
    c.emAtraso = r.decimal(u"ematraso");
    c.compras = r.decimal(u"compras");
    return c;
}

void SalesOrderStore::garanteColunaAprov()
{
    // Adds ruptura.Aprov with default 'N' when the column is missing. kRupturas filters on it.
    db_.addColumnIfMissing(u"ruptura", u"Aprov", u"char(1) DEFAULT 'N'");
}

Rows SalesOrderStore::rupturas(int codcli, int consumidor, bool verEstoque)
{
    // consumidor is the consumer customer's code, which is left out of the list. 'S' in the third
    // value also lists products without stock.
    return db_.query(kRupturas, {codcli, consumidor, QString(verEstoque ? "S" : "N")});
}

// Builds the lookup's key condition from the search type: the internal code as an integer, the
// reference as text, or the barcode. The branch code is always the first bound value. One query
// brings the product, its branch stock, its promotion, its combo and whether it has tiers. A
// second query then reads the combo's items or the price tiers, and the combo takes precedence.
ProdutoVenda SalesOrderStore::produtoVenda(TipoPesquisa tipo, const QString& chave, bool varejo, int codfilial,
                                          const QString& semDigito)
{
    Params params{codfilial};
    QString chaveSql;
    if (tipo == TipoPesquisa::Interno) {
        chaveSql = QStringLiteral("cadprod.codprod=?");
        params.push_back(chave.toLongLong());
    } else if (tipo == TipoPesquisa::Referencia) {
        chaveSql = QStringLiteral("cadprod.Referencia=?");
        params.push_back(chave);
    } else if (semDigito.isEmpty()) {
        chaveSql = QStringLiteral("cadprod.ean13=?");
        params.push_back(chave);
    } else {
        // The whole barcode first, the one without its check digit after.
        chaveSql = QStringLiteral("cadprod.ean13 IN (?, ?) ORDER BY cadprod.ean13=? DESC");
        // Binds (chave, semDigito, chave): both codes satisfy IN, and ORDER BY ean13=chave DESC
        // puts the full code first, so the LIMIT 1 that follows %2 keeps it. Example: chave 'ABC1'
        // and semDigito 'ABC' with both present return 'ABC1'.
        params.insert(params.end(), {chave, semDigito, chave});
    }
    // %1 gets the retail columns, where the branch price wins when above zero, or the wholesale
    // ones; %2 gets the condition.
    const QString sql = QString::fromUtf16(kProdutoVenda)
                            .arg(QStringView(varejo ? kVendaVarejo : kPrecoAtacado).toString(), chaveSql);
    ProdutoVenda v;
    v.produto = db_.first(sql, params);
    // With no product, the result keeps its empty row and no stock, promotion, combo or tiers.
    if (v.produto.isEmpty())
        return v;
    v.estoqueFilial = v.produto.decimal(u"venda_qtfilial");
    // A null promotion means none is running, and promocao stays unset.
    if (!v.produto.isNull(u"venda_promocao"))
        v.promocao = v.produto.decimal(u"venda_promocao");
    // A product in a combo loads the combo's items and never reads its price tiers.
    if (!v.produto.isNull(u"venda_combo"))
        v.combo = db_.query(kItensDoCombo, {v.produto.integer(u"venda_combo")});
    else if (v.produto.integer(u"venda_niveis") != 0)
        v.niveis = niveisDePreco(int(v.produto.integer(u"codprod")));
    return v;
}

Row SalesOrderStore::produtoPorCodigo(int codprod) { return db_.first(kPorCodigo, {codprod}); }
Row SalesOrderStore::produtoPorChassi(const QString& chassi) { return db_.first(kPorChassi, {chassi}); }

std::vector<pricing::Nivel> SalesOrderStore::niveisDePreco(int codprod)
{
    std::vector<pricing::Nivel> n;
    // One tier per row, as (quantity, price).
    for (const Row& r : db_.query(kNiveis, {codprod}))
        n.push_back({r.decimal(u"qtde"), r.decimal(u"preco")});
    return n;
}

// One row beyond limite is fetched: a result of limite+1 rows means there were more.
Rows SalesOrderStore::combos(int limite) { return db_.query(kCombos, {limite + 1}); }

// True when any item of the order already uses this product.
bool SalesOrderStore::itemLancado(qint64 numped, int codprod) { return !db_.first(kItemLancado, {codprod, numped}).isEmpty(); }
// The count of open transfers leaving the branch.
qint64 SalesOrderStore::reservasDeTransferencia(int codfilial) { return db_.scalar(kReservas, {codfilial}).toLongLong(); }
Row SalesOrderStore::vendaDoVeiculo(int codprod) { return db_.first(kVendaDoVeiculo, {codprod}); }

void SalesOrderStore::registraRuptura(const Movimento& m, int codprod, int codcli, Decimal qt, qint64 numped)
{
    // The stock-out is stamped with the branch and user of the move and with the server's date and
    // time.
    db_.exec(kRuptura, {m.codfilial, codprod, codcli, qt, m.codusur, m.usuario, numped});
}

// Writes a batch of items in one unit of work. For each item it writes the item row, its statement
// row, its branch history and the branch stock decrease, and then it rewrites the order totals. It
// returns the new item codes in the list's order and, when asked, the totals written.
std::vector<qint64> SalesOrderStore::insereItens(const std::vector<ItemPedido>& itens, const Movimento& m,
                                                 TotaisPedido* totaisGravados)
{
    // An empty user name is recorded as 'USUARIO' in the statement and history rows.
    const QString usuario = m.usuario.isEmpty() ? QStringLiteral("USUARIO") : m.usuario;
    // The client's time, one value for every statement row of the batch.
    const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // Product rows are taken in code order, as every other unit of work
    // takes them, so that two workstations never wait for each other in a
    // circle; the codes come back in the order of the list.
    std::vector<size_t> ordem(itens.size());
    for (size_t k = 0; k < ordem.size(); ++k)
        ordem[k] = k;
    // Stable, so items with the same product keep their list order. Example: codprod [30,10,30]
    // gives ordem [1,0,2].
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return itens[a].codprod < itens[b].codprod; });
    // One vehicle is marked with the totals; any other gets its own update.
    int veiculo = 0;
    for (const ItemPedido& i : itens)
        if (i.veiculo && veiculo == 0)
            veiculo = i.codprod;
    return db_.transact([&] {
        std::vector<qint64> codigos(itens.size());
        // Ends as the number of the last item processed. Only that order's totals are rewritten.
        qint64 numped = 0;
        for (const size_t k : ordem) {
            const ItemPedido& i = itens[k];
            numped = i.numped;
            if (i.veiculo && i.codprod != veiculo)
                db_.exec(kVeiculoVendido, {i.codprod});
            // vlliq and vlorigin both take the item total. Margins are rounded to 2 places, and
            // commission and cost (qt × pcusto) to 4. Estatistica is 'N' for a quotation. promocao
            // is 'S' or NULL, never 'N'.
            db_.exec(kInsereItem,
                     {i.numped, i.codcli, i.codprod, i.punit, i.qt, i.vldesc, i.total, i.total, i.pcusto, i.ptabela,
                      i.margem.vllucro.rounded(2), i.margem.perlucro.rounded(2), i.margem.vllucroreal.rounded(2),
                      i.margem.perlucroreal.rounded(2), i.vlcomissao.rounded(4), (i.qt * i.pcusto).rounded(4), i.codfunc,
                      QString(i.orcamento ? "N" : "S"), i.promocao ? Param(QStringLiteral("S")) : Param(nullptr),
                      QString(i.combo ? "S" : "N"), i.und, i.dtpreventrega});
            // Stored at the item's list position, not its sorted one, so codigos[k] belongs to
            // itens[k].
            codigos[k] = db_.lastInsertId();
            db_.exec(kExtrato, {i.codprod, i.qt, i.numped, m.codusur, usuario, hora, i.codcli});
            db_.exec(kHistoricoFilial, {i.codprod, i.numped, i.pcusto, i.punit, i.vldesc, -i.qt,
                                        QStringLiteral("REFERENTE AO PEDIDO: %1").arg(i.numped), i.codcli, m.codusur,
                                        usuario, m.codfilial});
            // Binds codfilial, codprod and -qt for a new row, and qt to subtract from an existing
            // one. Either way the stock ends qt lower than it was, or qt below zero.
            db_.exec(kBaixaFilialCriando, {m.codfilial, i.codprod, -i.qt, i.qt});
        }
        // An empty list leaves numped at 0 and skips the totals.
        if (numped) {
            const TotaisPedido t = totais(numped);
            // The totals are read inside the same unit after the inserts, so they include this
            // batch. The commission percentage is over the net total, and the real margin comes
            // from the net total and the real cost.
            db_.exec(kGravaTotaisInsercao,
                     {veiculo, t.totalReal, t.totalLiquido, t.totalLiquido, t.desconto, t.vlcusto, t.vlcomissao,
                      pricing::PercentualDoLiquido(t.vlcomissao, t.totalLiquido), t.perlucro, t.vlpcustovenda.rounded(4),
                      t.vlpcustovendareal.rounded(4), pricing::PerLucroReal(t.totalLiquido, t.vlpcustovendareal), numped});
            // Filled only when the caller passed somewhere to put the totals.
            if (totaisGravados)
                *totaisGravados = t;
        }
        return codigos;
    });
}

TotaisPedido SalesOrderStore::totais(qint64 numped)
{
    // kTotais's single row; each column is read by its alias.
    const Row r = db_.first(kTotais, {numped});
    TotaisPedido t;
    t.volumes = r.decimal(u"volumes");
    t.desconto = r.decimal(u"Desconto");
    t.totalReal = r.decimal(u"TotalReal");
    t.totalLiquido = r.decimal(u"TotalLiquido");
    t.vlcusto = r.decimal(u"vlcusto");
    t.vlcomissao = r.decimal(u"vlcomissao");
    t.vlpcustovenda = r.decimal(u"VLPCUSTOVENDA");
    t.perlucro = r.decimal(u"PERLUCRO");
    t.vlpcustovendareal = r.decimal(u"VLPCUSTOVENDAREAL");
    t.peso = r.decimal(u"peso");
    return t;
}

// Recomputes the totals on the server and writes them to the order in one unit, returning what was
// written. With comPerLucroReal, the insertion's update is used with 0 as the product code, which
// also writes perlucroreal.
TotaisPedido SalesOrderStore::gravaTotais(qint64 numped, bool comPerLucroReal)
{
    return db_.transact([&] {
        const TotaisPedido t = totais(numped);
        if (comPerLucroReal)
            db_.exec(kGravaTotaisInsercao,
                     {0, t.totalReal, t.totalLiquido, t.totalLiquido, t.desconto, t.vlcusto, t.vlcomissao,
                      pricing::PercentualDoLiquido(t.vlcomissao, t.totalLiquido), t.perlucro, t.vlpcustovenda.rounded(4),
                      t.vlpcustovendareal.rounded(4), pricing::PerLucroReal(t.totalLiquido, t.vlpcustovendareal), numped});
        else
            db_.exec(kGravaTotais, {t.totalReal, t.totalLiquido, t.totalLiquido, t.desconto, t.vlcusto, t.vlcomissao,
                                    pricing::PercentualDoLiquido(t.vlcomissao, t.totalLiquido), t.perlucro,
                                    t.vlpcustovenda.rounded(4), t.vlpcustovendareal.rounded(4), numped});
        return t;
    });
}

// The scalar is read as text and parsed with Decimal::fromSql.
Decimal SalesOrderStore::promocional(qint64 numped) { return Decimal::fromSql(db_.scalar(kPromocional, {numped}).toString()); }

void SalesOrderStore::gravaDesconto(qint64 numped, Decimal vldesconto, std::optional<Decimal> percdesconto)
{
    db_.exec(kGravaDesconto, {vldesconto, percdesconto, numped});
}

// Writes the discount first and then the totals, in one unit, so TotalLiquido reflects the new
// vldesconto that kTotais reads from the order.
TotaisPedido SalesOrderStore::aplicaDesconto(qint64 numped, Decimal vldesconto, std::optional<Decimal> percdesconto)
{
    return db_.transact([&] {
        gravaDesconto(numped, vldesconto, percdesconto);
        return gravaTotais(numped);
    });
}

// Same columns as the grid, with no totals.
Rows SalesOrderStore::itens(qint64 numped) { return db_.query(kItens, {numped}); }

namespace {

// kTotais's arithmetic on the client. The server multiplies DECIMALs
// exactly (4 places times 4 or 6 give 8 or 10), sums exactly, rounds a
// division half away from zero at the dividend's places plus 4, and the
// result reaches a Decimal rounded half away from zero at 6 places. Here
// the columns are integers of 10^-6 units (none has more places), their
// products and every sum integers of 10^-12 units, which hold them
// exactly, and the roundings are the same.
using Exato = __int128;
constexpr Exato kMilionesimo = Decimal::kScale;                   // 10^-6 in 10^-12 units
constexpr Exato kUm = Exato(Decimal::kScale) * Decimal::kScale;  // 1 in 10^-12 units

Exato arredonda(Exato num, Exato den)  // num/den, half away from zero
{
    // The sign is taken before the absolute values are, so the rounding below works on magnitudes.
    const bool neg = (num < 0) != (den < 0);
    if (num < 0)
        num = -num;
    if (den < 0)
        den = -den;
    Exato q = num / den;
    // Rounds up when the remainder is at least half the divisor. Example: 25/10 gives q 2 with
    // remainder 5, and 10 ≥ 10 makes it 3; -25/10 gives -3.
    if ((num % den) * 2 >= den)
        ++q;
    return neg ? -q : q;
}

// Converts from 10^-12 units to a Decimal's raw 10^-6 units, rounding half away from zero. A
// result beyond int64 throws DecimalOverflow.
Decimal paraDecimal(Exato v)
{
    const Exato raw = arredonda(v, kMilionesimo);
    if (raw > Exato(INT64_MAX) || raw < Exato(INT64_MIN))
        throw DecimalOverflow();
    return Decimal::fromRaw(std::int64_t(raw));
}

// A DECIMAL as the server writes it, in 10^-6 units (rounded as
// Decimal::fromSql rounds); empty is null.
std::optional<Exato> lerMilionesimos(QStringView t)
{
    // Empty text is SQL null, which kItensComTotais writes as ''.
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    if (t.front() == u'-' || t.front() == u'+') {
        neg = t.front() == u'-';
        t = t.mid(1);
    }
    Exato v = 0;
    int casas = -1;  // places read after the point; -1 before it
    bool arredondaAcima = false;
    for (QChar c : t) {
        if (c == u'.') {
            casas = 0;
            continue;
        }
        // Any character other than a digit or '.' makes the field unreadable (nullopt), which is
        // treated like null.
        const int d = c.unicode() - u'0';
        if (d < 0 || d > 9)
            return std::nullopt;
        if (casas < 0) {
            v = v * 10 + d;
        } else if (casas < Decimal::kPlaces) {
            v = v * 10 + d;
            ++casas;
        } else if (casas == Decimal::kPlaces) {
            arredondaAcima = d >= 5;
            ++casas;
        }
    }
    // Scales short fractions and integers up to kPlaces. Example with kPlaces 6: '12.5' reads as
    // 125 with casas 1 and becomes 12500000; '0.0000005' rounds up to 1.
    for (int i = std::max(casas, 0); i < Decimal::kPlaces; ++i)
        v *= 10;
    // Rounds the magnitude before the sign is applied, so it is half away from zero.
    if (arredondaAcima)
        ++v;
    return neg ? -v : v;
}

// SUM: null until a value is summed; values in 10^-12 units.
struct Soma {
    Exato v = 0;
    // Tells a sum of nothing, which is null on the server, from a sum that came to zero.
    bool tem = false;
    void mais(Exato x)
    {
        v += x;
        tem = true;
    }
    Exato ouZero() const { return tem ? v : 0; }
};

}  // namespace

// Reads every item of the order once. From the packed totais_item column it builds both the grid
// rows and the totals kTotais would give.
SalesOrderStore::ItensETotais SalesOrderStore::itensComTotais(qint64 numped)
{
    // numped binds twice: once for the order join and once for the items.
    Rows rows = db_.query(kItensComTotais, {numped, numped});
    ItensETotais out;
    out.itens.reserve(rows.size());
    Soma volumes, vlliq, vlcusto, vlcomissao, custoVenda, custoReal, peso;
    std::optional<Exato> desconto;
    // The field order of kItensComTotais's concat_ws list, 11 fields. Every field is wrapped in
    // ifnull, so concat_ws, which skips nulls, always writes all 11.
    enum { Produto, Pedido, Qt, Punit, Vlliq, Vlcusto, Vlcomissao, Vllucro, Pcusto, Peso, Desconto, NCampos };
    for (Row& r : rows) {
        const QString texto = r.text(u"totais_item");
        std::optional<Exato> c[NCampos];
        int n = 0;
        // Fields past NCampos are counted but not parsed, so a text with too many or too few
        // fields is caught below.
        for (QStringView campo : QStringView(texto).split(u';')) {
            if (n < NCampos)
                c[n] = lerMilionesimos(campo);
            ++n;
        }
        // A wrong field count throws DbError quoting the text, and nothing misaligned is summed.
        if (n != NCampos)
            throw DbError(-1, QStringLiteral("totais do item ilegíveis: %1").arg(texto), QString(), QString());
        // A nonzero Pedido field means the order row exists. Items of an order that is gone add
        // nothing, matching kTotais's inner join.
        if (c[Pedido].value_or(0) != 0) {
            // Lifts a 10^-6 value to 10^-12 units. It is called only on fields known to be
            // present.
            const auto um = [](const std::optional<Exato>& v) { return *v * kMilionesimo; };
            const auto ouZero = [](const std::optional<Exato>& v) { return v.value_or(0); };
            if (c[Vlliq])
                vlliq.mais(um(c[Vlliq]));
            if (c[Vlcusto])
                vlcusto.mais(um(c[Vlcusto]));
            if (c[Vlcomissao])
                vlcomissao.mais(um(c[Vlcomissao]));
            // A null qt adds to none of the quantity sums: in SQL null times anything is null, and
            // SUM skips it.
            if (const auto& qt = c[Qt]) {
                volumes.mais(*qt * kMilionesimo);
                // sum(i.qt*i.punit-ifnull(i.vllucro,0)), sum(ifnull(i.pcusto,0)*i.qt), sum(i.qt*ifnull(c.peso,0))
                if (c[Punit])
                    custoVenda.mais(*qt * *c[Punit] - ouZero(c[Vllucro]) * kMilionesimo);
                // A null pcusto or peso counts as zero, as ifnull does in kTotais.
                custoReal.mais(ouZero(c[Pcusto]) * *qt);
                peso.mais(*qt * ouZero(c[Peso]));
            }
            if (c[Desconto])
                desconto = c[Desconto];  // max() of the order's one value
        }
        // Only items whose product row exists go to the grid, while the totals above include the
        // others as well, as kTotais's outer join does.
        if (c[Produto].value_or(0) != 0)
            out.itens.push_back(std::move(r));
    }
    TotaisPedido& t = out.totais;
    t.volumes = paraDecimal(volumes.ouZero());
    // When no row supplied a discount, it is 0, as ifnull(max(...),0) gives.
    t.desconto = paraDecimal(desconto.value_or(0) * kMilionesimo);
    t.totalReal = paraDecimal(vlliq.ouZero());
    // Sum minus discount, as TotalLiquido in kTotais.
    t.totalLiquido = t.totalReal - t.desconto;
    t.vlcusto = paraDecimal(vlcusto.ouZero());
    t.vlcomissao = paraDecimal(vlcomissao.ouZero());
    t.vlpcustovenda = paraDecimal(custoVenda.ouZero());
    // round(((sum(vlliq)-sum(custo))*100)/nullif(sum(vlliq),0),3): the
    // dividend has 8 places, so the quotient is rounded at 12 first.
    if (vlliq.tem && custoVenda.tem && vlliq.v != 0) {
        // (vlliq − cost)·100 in 10^-12 units is multiplied by kUm and divided by vlliq in the same
        // units. The quotient comes out in 10^-12 units, that is, rounded at 12 places.
        const Exato q12 = arredonda((vlliq.v - custoVenda.v) * 100 * kUm, vlliq.v);
        // Then it is rounded to 3 places (dividing by 10^9) and brought back to 10^-12 units for
        // paraDecimal. Example: 40/3 gives 13.333333333333, then 13.333.
        const Exato q3 = arredonda(q12, Exato(1'000'000'000));
        t.perlucro = paraDecimal(q3 * 1'000'000'000);
    }
    t.vlpcustovendareal = paraDecimal(custoReal.ouZero());
    t.peso = paraDecimal(peso.ouZero());
    return out;
}

// ---------------------------------------------------------------- saving

namespace {

// Rebuilds each item's value and original value as qt × punit, overwriting what vlliq held.
constexpr auto kRecalculaItens = u"UPDATE pedidoitens SET vlliq=qt*punit, vlorigin=qt*punit WHERE numped=?";
constexpr auto kFilialDoPedido = u"UPDATE pedido SET codfilial=? WHERE numped=?";
// A join, not "codprod IN (subquery)": the subquery form scans and locks
// every product row for seconds on a large catalogue.
constexpr auto kProdutosDoPedido = u"SELECT DISTINCT codprod FROM pedidoitens WHERE numped=? ORDER BY codprod";
// Stamps the customer's last visit with the server's date.
constexpr auto kUltimaVisita = u"UPDATE cadcliente SET dtultvisita=CURRENT_DATE WHERE codcli=?";
// Marks for picking the items that have not been picked (no HrSeparacao) and whose product
// requires it.
constexpr auto kSeparacao =
    u"UPDATE pedidoitens i JOIN cadprod c ON c.codprod=i.codprod SET i.Separacao='S'"
    u" WHERE i.HrSeparacao IS NULL AND c.Separacao='S' AND i.numped=?";
// Counts matrix cells only for an order that still exists.
constexpr auto kTemGrade =
    u"SELECT count(*) FROM itensfabricacao f JOIN pedido p ON p.numped=f.numped WHERE p.numped=?";
// Every item of the order gets every size/colour/print combination that any
// item of the order uses; the cells it already has stay as they are.
constexpr auto kCompletaGrade =
    u"INSERT INTO itensfabricacao (coditem, codprod, numped, Qtde, cor, tamanho, serigrafia, Data, hora, usuario, codusuario)"
    u" SELECT i.coditem, i.codprod, i.numped, 0, c.cor, t.tamanho, s.serigrafia, CURRENT_DATE, CURRENT_TIME, ?, ?"
    u" FROM pedidoitens i"
    u" CROSS JOIN (SELECT DISTINCT f.tamanho FROM itensfabricacao f JOIN pedidoitens p ON p.coditem=f.coditem WHERE p.numped=?) t"
    u" CROSS JOIN (SELECT DISTINCT f.cor FROM itensfabricacao f JOIN pedidoitens p ON p.coditem=f.coditem WHERE p.numped=?) c"
    u" CROSS JOIN (SELECT DISTINCT f.serigrafia FROM itensfabricacao f JOIN pedidoitens p ON p.coditem=f.coditem WHERE p.numped=?) s"
    u" WHERE i.numped=? AND NOT EXISTS (SELECT 1 FROM itensfabricacao x WHERE x.coditem=i.coditem"
    u" AND x.tamanho<=>t.tamanho AND x.cor<=>c.cor AND x.serigrafia<=>s.serigrafia)"
    u" ORDER BY i.coditem, t.tamanho, c.cor, s.serigrafia";
// The item count of the order.
constexpr auto kQtItens = u"SELECT count(*) FROM pedidoitens WHERE numped=?";
constexpr auto kExcluiPedidoVazio = u"DELETE FROM pedido WHERE numped=?";
constexpr auto kExcluiHistoricoVazio = u"DELETE FROM estoquefilial WHERE numped=?";
constexpr auto kExcluiExtratoVazio = u"DELETE FROM extratoitens WHERE numped=?";
// A log row of the order stamped with the server's date and time.
constexpr auto kLog = u"INSERT INTO log_sistema (numped, log, data, hora) VALUES (?, ?, CURRENT_DATE, CURRENT_TIME)";
// The same updates as kClienteDasContas and kClienteDosItens, run at closing when religaCliente is
// set.
constexpr auto kReligaContas = u"UPDATE contasreceber SET codcli=? WHERE numped=?";
constexpr auto kReligaItens = u"UPDATE pedidoitens SET codcli=? WHERE numped=?";
// One 'PN' statement row per item, copied from the item rows in item order, with the client's
// time.
constexpr auto kExtratoPN =
    u"INSERT INTO extratoitens (codprod, qt, numped, codusur, usuario, dtmov, hora, Tipo, codcli)"
    u" SELECT codprod, qt, numped, ?, ?, CURRENT_DATE, ?, 'PN', ? FROM pedidoitens WHERE numped=? ORDER BY coditem";
constexpr auto kDtFatura = u"SELECT dtfatura FROM pedido WHERE numped=?";
constexpr auto kTemConta = u"SELECT count(*) FROM contasreceber WHERE numped=?";
// A single receivable, installment '0', for the order's net total, not settled, dated on the
// server.
constexpr auto kInsereConta =
    u"INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, codvendedor)"
    u" VALUES (?, ?, '0', ?, CURRENT_DATE, 'N', ?)";
constexpr auto kFatura = u"UPDATE pedido SET dtfatura=CURRENT_DATE WHERE numped=?";
// Only installment '0' with no currency, or currency 0, follows the total. That is the shape
// kInsereConta writes, since it gives no moeda.
constexpr auto kAtualizaConta =
    u"UPDATE contasreceber SET vlliq=? WHERE numped=? AND parcela='0' AND (moeda IS NULL OR moeda=0)";
// The columns of a table in the current schema, in table order.
constexpr auto kColunas =
    u"SELECT column_name, column_type FROM information_schema.columns"
    u" WHERE table_schema=DATABASE() AND table_name=? ORDER BY ordinal_position";
// Production keys: the number (or item) joined to the workstation code.
constexpr auto kChavePedido = u"UPDATE pedido SET pktemp=concat(numped,'-',?) WHERE numped=? AND pktemp IS NULL";
// An item enters production when its product's profile has a route of
// known departments; an item already started keeps its first stamp.
constexpr auto kIniciaRoteiro =
    u"INSERT INTO situacao (coditem, DataHoraInicio) SELECT i.coditem, NOW() FROM pedidoitens i"
    u" JOIN cadprod c ON c.codprod=i.codprod WHERE i.numped=? AND i.qt>0"
    u" AND EXISTS (SELECT 1 FROM roteiroreparticao r JOIN cadreparticao d ON d.codreparticao=r.codreparticao"
    u" WHERE r.codRotPro=c.perfilprod)"
    u" AND NOT EXISTS (SELECT 1 FROM situacao s WHERE s.coditem=i.coditem) ORDER BY i.coditem";
// The same key for each item, built from its coditem. Rows that already have a key keep it.
constexpr auto kChaveItens = u"UPDATE pedidoitens SET pktemp=concat(coditem,'-',?) WHERE numped=? AND pktemp IS NULL";

struct Coluna {
    QString nome, tipo;
};

// Name and type of every column of the table, as the server's catalogue lists them.
std::vector<Coluna> colunasDe(Db& db, const QString& tabela)
{
    std::vector<Coluna> c;
    for (const Row& r : db.query(kColunas, {tabela}))
        c.push_back({r.text(u"column_name"), r.text(u"column_type")});
    return c;
}

bool contem(const std::vector<Coluna>& cs, const QString& nome)
{
    // Names are matched without regard to case.
    return std::any_of(cs.begin(), cs.end(), [&](const Coluna& c) { return c.nome.compare(nome, Qt::CaseInsensitive) == 0; });
}

QString citado(const QString& nome)
{
    QString n = nome;
    // Backquotes an identifier, doubling any backquote inside it. Example: a`b becomes `a``b`.
    return QLatin1Char('`') + n.replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

// The products' last sale, their rows taken in code order (a join would
// take them in the order of the items and cross another workstation).
void ultimaVenda(Db& db, qint64 numped)
{
    Params codigos;
    for (const Row& r : db.query(kProdutosDoPedido, {numped}))
        codigos.push_back(r.integer(u"codprod"));
    // With no items, no update is sent, since an empty IN list would not parse.
    if (codigos.empty())
        return;
    // One placeholder per distinct code, from Marcadores, with rows updated in ascending code
    // order.
    db.exec(QStringLiteral("UPDATE cadprod SET dtultvenda=CURRENT_DATE WHERE codprod IN (%1) ORDER BY codprod")
                .arg(Marcadores(qsizetype(codigos.size()))),
            codigos);
}

// The pairs kept in step: original and snapshot.
const std::pair<const char*, const char*> kSnapshots[] = {{"pedido", "confpedido"}, {"pedidoitens", "confpedidoitens"}};

}  // namespace

// Resets item values to qt × punit; the order totals are not rewritten here.
void SalesOrderStore::recalculaItens(qint64 numped) { db_.exec(kRecalculaItens, {numped}); }

// The save steps that come before closing, in one unit: the branch of the order, the totals, the
// products' last sale date, the customer's last visit and the picking flags. Returns the totals
// just written.
TotaisPedido SalesOrderStore::preparaFechamento(qint64 numped, int codfilial, int codcli)
{
    return db_.transact([&] {
        db_.exec(kFilialDoPedido, {codfilial, numped});
        const TotaisPedido t = gravaTotais(numped);
        ultimaVenda(db_, numped);
        db_.exec(kUltimaVisita, {codcli});
        db_.exec(kSeparacao, {numped});
        return t;
    });
}

// Returns the number of items put into production, that is, the rows inserted.
int SalesOrderStore::iniciaRoteiroProducao(qint64 numped) { return int(db_.exec(kIniciaRoteiro, {numped})); }

// True when the order exists and has at least one matrix cell.
bool SalesOrderStore::temGradeProducao(qint64 numped) { return db_.scalar(kTemGrade, {numped}).toLongLong() > 0; }

int SalesOrderStore::completaGradeProducao(qint64 numped, const Movimento& m)
{
    // The user name and code stamp each new cell. numped binds the three distinct lists and then
    // the items.
    return int(db_.exec(kCompletaGrade, {m.usuario, m.codusur, numped, numped, numped, numped}));
}

int SalesOrderStore::quantidadeItens(qint64 numped) { return db_.scalar(kQtItens, {numped}).toInt(); }

namespace {
// Thrown inside a unit of work when the order is no longer there: the unit
// is rolled back (no log row, no stock moved) and the caller is told.
struct PedidoInexistente {};
}  // namespace

// Orders are deleted by their number alone: an order whose customer is NULL
// is deleted too, and a deletion that removed nothing is never reported as done.
bool SalesOrderStore::excluiPedidoVazio(qint64 numped, int, const QString& log)
{
    // Only the PedidoInexistente case turns into false. Any other error from the unit passes to
    // the caller.
    try {
        excluiPedidoVazioNaUnidade(numped, log);
    } catch (const PedidoInexistente&) {
        return false;
    }
    return true;
}

void SalesOrderStore::excluiPedidoVazioNaUnidade(qint64 numped, const QString& log)
{
    db_.transact([&] {
        // The order is deleted first, so a missing order stops the unit before history, statement
        // or log rows are touched.
        if (db_.exec(kExcluiPedidoVazio, {numped}) == 0)
            throw PedidoInexistente{};
        // Items removed one by one leave their branch history and statement
        // rows behind; they go with the order.
        db_.exec(kExcluiHistoricoVazio, {numped});
        db_.exec(kExcluiExtratoVazio, {numped});
        // Written inside the same unit, so the log row exists only for a deletion that happened.
        db_.exec(kLog, {numped, log});
    });
}

// Adds to each snapshot table any column of its original that it lacks, with the original's type.
// Columns found only in the copy are left alone.
void SalesOrderStore::acertaColunasSnapshot()
{
    for (const auto& [origem, copia] : kSnapshots) {
        const auto orig = colunasDe(db_, QString::fromLatin1(origem));
        const auto conf = colunasDe(db_, QString::fromLatin1(copia));
        for (const Coluna& c : orig) {
            if (contem(conf, c.nome))
                continue;
            // Name and type come from the server's own catalogue.
            db_.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(citado(QString::fromLatin1(copia)), citado(c.nome), c.tipo));
        }
    }
}

// Replaces the order's rows in confpedido and confpedidoitens with its current ones, copying only
// the columns both tables have, matched by name.
void SalesOrderStore::snapshot(qint64 numped)
{
    for (const auto& [origem, copia] : kSnapshots) {
        const auto orig = colunasDe(db_, QString::fromLatin1(origem));
        const auto conf = colunasDe(db_, QString::fromLatin1(copia));
        QStringList lista;
        for (const Coluna& c : orig)
            if (contem(conf, c.nome))
                lista << citado(c.nome);
        // One column list serves both INSERT and SELECT, so each value lands in the column of the
        // same name.
        const QString cols = lista.join(QLatin1Char(','));
        // Deleting a copy that is not there would lock the gap where every
        // new order's copy goes, and two saves would then cross: delete only
        // what a plain read finds.
        if (db_.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE numped=?").arg(citado(QString::fromLatin1(copia))), {numped})
                .toLongLong()
            > 0)
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE numped=?").arg(citado(QString::fromLatin1(copia))), {numped});
        // The copy holds the same rows as the original at this moment; an order with no items
        // copies only its header.
        db_.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE numped=?")
                     .arg(citado(QString::fromLatin1(copia)), cols, citado(QString::fromLatin1(origem))),
                 {numped});
    }
}

// The closing steps that Fechamento's flags choose, all in one unit. It ends with the snapshot
// and, for type 'R', the production keys.
void SalesOrderStore::fechaPedido(const Fechamento& f, const Movimento& m)
{
    // An empty user name is recorded as 'USUARIO' in the 'PN' statement rows.
    const QString usuario = m.usuario.isEmpty() ? QStringLiteral("USUARIO") : m.usuario;
    const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    db_.transact([&] {
        if (f.gradeProducao)
            completaGradeProducao(f.numped, m);
        if (f.religaCliente) {
            db_.exec(kReligaContas, {f.codcli, f.numped});
            db_.exec(kReligaItens, {f.codcli, f.numped});
        }
        if (f.linhaPN)
            db_.exec(kExtratoPN, {m.codusur, usuario, hora, f.codcli, f.numped});
        if (f.contaReceber) {
            // Read before the receivable check. An order with no receivable gets one and its
            // invoice date. One that already has a receivable is updated only if it was already
            // invoiced, and otherwise it is left as it is.
            const bool jaFaturado = !db_.first(kDtFatura, {f.numped}).isNull(u"dtfatura");
            if (db_.scalar(kTemConta, {f.numped}).toLongLong() == 0) {
                db_.exec(kInsereConta, {f.numped, f.codcli, f.totalLiquido, f.codvendedor});
                db_.exec(kFatura, {f.numped});
            } else if (jaFaturado) {
                db_.exec(kAtualizaConta, {f.totalLiquido, f.numped});
            }
        }
        // Runs after the matrix and receivable steps, in the same unit.
        if (f.roteiroProducao)
            iniciaRoteiroProducao(f.numped);
        // Always runs, after every other change, so the copy holds the closed state. pedidoFechado
        // and both open-order lists look for this copy.
        snapshot(f.numped);
        // Only type "R" gets production keys, on the order and on its items.
        if (f.tipo == u"R") {
            db_.exec(kChavePedido, {f.estacao, f.numped});
            db_.exec(kChaveItens, {f.estacao, f.numped});
        }
    });
}

// ---------------------------------------------------------------- item operations

namespace {

// The whole item row by its code; it is empty when the item is gone.
constexpr auto kItem = u"SELECT * FROM pedidoitens WHERE coditem=?";
// An 'EN' statement row. removeItem binds the item's quantity negated.
constexpr auto kExtratoEN =
    u"INSERT INTO extratoitens (codprod, qt, numped, codusur, usuario, dtmov, hora, Tipo, codcli)"
    u" VALUES (?, ?, ?, ?, ?, CURRENT_DATE, ?, 'EN', ?)";
// A stock-out row that also records the item's unit price.
constexpr auto kRupturaItem =
    u"INSERT INTO ruptura (CodFilial, CodProd, CodCli, Qt, Data, Hora, CodUsur, Usuario, NumPed, vlunit)"
    u" VALUES (?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?)";
// The number and the item must both match.
constexpr auto kExcluiItem = u"DELETE FROM pedidoitens WHERE numped=? AND coditem=?";
constexpr auto kVeiculoDisponivel = u"UPDATE cadprod SET situacao='DISPONIVEL' WHERE veiculo='S' AND codprod=?";
// Read by removeItem to decide whether the product returns to 'DISPONIVEL'.
constexpr auto kEhVeiculo = u"SELECT veiculo FROM cadprod WHERE codprod=?";
// The removed item's matrix cells.
constexpr auto kExcluiGradeItem = u"DELETE FROM itensfabricacao WHERE coditem=?";
// Sets every total column to 0, used when an order's net total is no longer positive.
constexpr auto kZeraTotais =
    u"UPDATE pedido SET vltotal=0, vlliquido=0, vlorigin=0, vldesconto=0, vlcusto=0, vlcomissao=0, PercComiss=0,"
    u" perlucro=0, perlucroreal=0, VLPCUSTOVENDA=0, VLPCUSTOVENDAREAL=0 WHERE numped=?";
// Relative: what another workstation sold meanwhile still counts.
constexpr auto kDevolveFilial = u"UPDATE estoquef SET qt=IFNULL(qt,0)+? WHERE codprod=? AND codfilial=?";
// Every move of the branch stock leaves its row in the branch history, so
// that the history of a product adds up to its branch stock.
constexpr auto kMovimentoFilial =
    u"INSERT INTO estoquefilial (codprod, numped, pcusto, punit, qt, historico, dtestoque, hrestoque, codcli, codusur,"
    u" usuario, Tipo, codfilial) VALUES (?, ?, ?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?, ?)";
// Adds twice the bound quantity to the product's general stock. lancaTroca binds the item's
// positive quantity.
constexpr auto kTrocaEstoque = u"UPDATE cadprod SET qtestoque=IFNULL(qtestoque,0)+(?*2) WHERE codprod=?";
// The unit price stays positive: qt*punit (RecalculaItens at saving) then
// keeps the exchange negative.
// The item's cost follows its quantity (qt × pcusto), as at insertion.
constexpr auto kTroca = u"UPDATE pedidoitens SET qt=-qt, vlliq=-vlliq, vlorigin=-vlorigin, vlcusto=-vlcusto WHERE coditem=?";
// The order's commission is rewritten by the gravaTotais that follows in itemSemComissao.
constexpr auto kSemComissao = u"UPDATE pedidoitens SET vlcomissao=0 WHERE coditem=?";
// Binds qt, total, total, qt and coditem. The cost is recomputed from the item's own pcusto and
// rounded to 4 places.
constexpr auto kAlteraQt =
    u"UPDATE pedidoitens SET qt=?, vlliq=?, vlorigin=?, vlcusto=ROUND(?*IFNULL(pcusto,0),4) WHERE coditem=?";
// A two-table update that matches only when the new product row exists, in which case it changes
// nothing. The item takes the new product's pcusto and the cost derived from it.
constexpr auto kAlteraProduto =
    u"UPDATE pedidoitens i, cadprod p SET i.codprod=p.codprod, i.qt=?, i.punit=?, i.vlliq=?, i.vlorigin=?,"
    u" i.pcusto=IFNULL(p.pcusto,0), i.vlcusto=ROUND(?*IFNULL(p.pcusto,0),4) WHERE i.coditem=? AND p.codprod=?";

// Every matrix cell of every item of the order.
constexpr auto kExcluiGradePedido =
    u"DELETE FROM itensfabricacao WHERE coditem IN (SELECT coditem FROM pedidoitens WHERE numped=?)";
constexpr auto kPedidoExcluido =
    u"INSERT INTO pedidoexcluido (numped, dtexclusao, hrexclusao) VALUES (?, CURRENT_DATE, CURRENT_TIME)";
// For each product, the order's summed quantity goes back to this branch's stock. Products with no
// branch row are not created.
constexpr auto kDevolvePedido =
    u"UPDATE estoquef e JOIN (SELECT codprod, sum(qt) q FROM pedidoitens WHERE numped=? GROUP BY codprod) i"
    u" ON i.codprod=e.codprod SET e.qt=IFNULL(e.qt,0)+i.q WHERE e.codfilial=?";
constexpr auto kExcluiPedido = u"DELETE FROM pedido WHERE numped=?";
constexpr auto kExcluiItens = u"DELETE FROM pedidoitens WHERE numped=?";
// Only this branch's history rows of the order are deleted.
constexpr auto kExcluiHistorico = u"DELETE FROM estoquefilial WHERE numped=? AND codfilial=?";
constexpr auto kExcluiExtrato = u"DELETE FROM extratoitens WHERE numped=?";

// An inner join: an order whose customer row is missing returns nothing.
constexpr auto kCabecalhoConsulta =
    u"SELECT p.numped, p.dtpedido, p.dtfatura, c.cliente, p.vlliquido FROM pedido p"
    u" JOIN cadcliente c ON c.codcli=p.codcli WHERE p.numped=?";
// The order's items in item order; items whose product is gone are left out by the join.
constexpr auto kItensConsulta =
    u"SELECT i.codprod, c.descricao, i.punit, i.qt, i.vlliq FROM pedidoitens i JOIN cadprod c ON c.codprod=i.codprod"
    u" WHERE i.numped=? ORDER BY i.coditem";

// Creates the branch stock row at 0 if it is missing, so the relative updates that follow always
// find one.
void garanteFilial(Db& db, int codfilial, int codprod)
{
    db.exec(kCriaEstoqueFilial, {codfilial, codprod});
}

// The history row of a branch stock move of qt (positive in, negative out).
void movimentoFilial(Db& db, const Row& item, int codprod, Decimal qt, const QString& historico, const Movimento& m)
{
    // A zero move writes no history row.
    if (qt.isZero())
        return;
    const QString usuario = m.usuario.isEmpty() ? QStringLiteral("USUARIO") : m.usuario;
    // historico is a pattern with %1, filled with the item's order number. Tipo is 'S' for stock
    // out and 'E' for stock in, taken from the sign of qt.
    db.exec(kMovimentoFilial, {codprod, item.integer(u"numped"), item.decimal(u"pcusto"), item.decimal(u"punit"), qt,
                               historico.arg(item.integer(u"numped")), item.integer(u"codcli"), m.codusur, usuario,
                               QString(qt.isNegative() ? "S" : "E"), m.codfilial});
}

}  // namespace

Row SalesOrderStore::item(qint64 coditem) { return db_.first(kItem, {coditem}); }

// Removes one item in one unit. In order: the optional statement and stock-out rows, the item, the
// vehicle status, its matrix cells, the totals, and finally the stock returned to the branch with
// its history row.
TotaisPedido SalesOrderStore::removeItem(const Remocao& r, const Movimento& m)
{
    const QString usuario = m.usuario.isEmpty() ? QStringLiteral("USUARIO") : m.usuario;
    const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    return db_.transact([&] {
        const Row i = item(r.coditem);
        // An item that is not found, or that belongs to another order, changes nothing; the
        // current totals are returned.
        if (i.isEmpty() || i.integer(u"numped") != r.numped)
            return totais(r.numped);
        const int codprod = int(i.integer(u"codprod"));
        const Decimal qt = i.decimal(u"qt");
        // The statement row is written only when requested, with the quantity negated.
        if (r.extrato)
            db_.exec(kExtratoEN, {codprod, -qt, r.numped, m.codusur, usuario, hora, r.codcli});
        if (r.ruptura)
            db_.exec(kRupturaItem, {m.codfilial, codprod, r.codcli, qt, m.codusur, usuario, r.numped, i.decimal(u"punit")});
        db_.exec(kExcluiItem, {r.numped, r.coditem});
        // A vehicle goes back to 'DISPONIVEL'.
        if (db_.first(kEhVeiculo, {codprod}).isS(u"veiculo"))
            db_.exec(kVeiculoDisponivel, {codprod});
        db_.exec(kExcluiGradeItem, {r.coditem});
        TotaisPedido t = totais(r.numped);
        // A positive net total is rewritten from the items. Zero or a negative total sets every
        // total column to 0, and the totals read before that are returned.
        if (t.totalLiquido > Decimal(0)) {
            t = gravaTotais(r.numped);
        } else {
            db_.exec(kZeraTotais, {r.numped});
        }
        garanteFilial(db_, m.codfilial, codprod);
        // The item's quantity goes back relative to what the branch holds now.
        db_.exec(kDevolveFilial, {qt, codprod, m.codfilial});
        movimentoFilial(db_, i, codprod, qt, QStringLiteral("ITEM RETIRADO DO PEDIDO: %1"), m);
        return t;
    });
}

// Turns an item into an exchange: its quantity, value and cost become negative, the general and
// branch stocks each rise by twice the quantity, and the totals are rewritten. Example: qt 3
// becomes qt -3, and 6 units go back.
void SalesOrderStore::lancaTroca(qint64 coditem, const Movimento& m)
{
    db_.transact([&] {
        const Row i = item(coditem);
        if (i.isEmpty() || i.decimal(u"qt").isNegative())
            return;  // already an exchange (another workstation may have been quicker)
        const int codprod = int(i.integer(u"codprod"));
        // Bound before kTroca, while the item's quantity is still positive.
        db_.exec(kTrocaEstoque, {i.decimal(u"qt"), codprod});
        db_.exec(kTroca, {coditem});
        // The branch gets back what the item took and the piece returned.
        const Decimal volta = i.decimal(u"qt") * Decimal(2);
        garanteFilial(db_, m.codfilial, codprod);
        db_.exec(kDevolveFilial, {volta, codprod, m.codfilial});
        movimentoFilial(db_, i, codprod, volta, QStringLiteral("TROCA NO PEDIDO: %1"), m);
        gravaTotais(i.integer(u"numped"));
    });
}

void SalesOrderStore::gravaAtributo(qint64 coditem, Atributo a, const QString& valor)
{
    // The column is picked from the enum only; the value is stored upper-cased by the server.
    const QString coluna = a == Atributo::CorAcessorio   ? QStringLiteral("CorAcessorio")
                           : a == Atributo::CorImpressao ? QStringLiteral("CorImpressao")
                                                         : QStringLiteral("TextoImpressao");
    db_.exec(QStringLiteral("UPDATE pedidoitens SET `%1`=ucase(?) WHERE coditem=?").arg(coluna), {valor, coditem});
}

TotaisPedido SalesOrderStore::itemSemComissao(qint64 numped, qint64 coditem)
{
    // Zeroes the item's commission and rewrites the order totals in the same unit.
    return db_.transact([&] {
        db_.exec(kSemComissao, {coditem});
        return gravaTotais(numped);
    });
}

TotaisPedido SalesOrderStore::alteraQuantidade(qint64 numped, qint64 coditem, Decimal qt, const Movimento& m)
{
    const int codfilial = m.codfilial;
    return db_.transact([&] {
        const Row i = item(coditem);
        // Example: qt 3 and punit 2.5 give a total of 7.5, at 4 places.
        const Decimal total = (qt * i.decimal(u"punit")).rounded(4);
        // A total its column cannot hold is refused like one that overflows.
        if (!CabeNaColuna(total) || !CabeNaColuna((qt * i.decimal(u"pcusto")).rounded(4)))
            throw DecimalOverflow();
        // The same total goes to vlliq and vlorigin.
        db_.exec(kAlteraQt, {qt, total, total, qt, coditem});
        // The branch stock follows the difference, so that removing the
        // item later gives back what it really took.
        const int codprod = int(i.integer(u"codprod"));
        garanteFilial(db_, codfilial, codprod);
        // Subtracts new minus old. Raising 2 to 5 takes 3 more; lowering 2 to 1 gives 1 back. The
        // history row records old minus new, so its sign follows the stock.
        db_.exec(kBaixaFilial, {qt - i.decimal(u"qt"), codprod, codfilial});
        movimentoFilial(db_, i, codprod, i.decimal(u"qt") - qt, QStringLiteral("QUANTIDADE ALTERADA NO PEDIDO: %1"), m);
        return gravaTotais(numped);
    });
}

TotaisPedido SalesOrderStore::alteraProduto(qint64 numped, qint64 coditem, int codprod, Decimal qt, Decimal punit,
                                            Decimal subtotal, const Movimento& m)
{
    const int codfilial = m.codfilial;
    // The old product's quantity returns to the branch and the new one's leaves it, each with its
    // own history row, and then the totals are rewritten.
    return db_.transact([&] {
        const Row i = item(coditem);
        db_.exec(kAlteraProduto, {qt, punit, subtotal, subtotal, qt, coditem, codprod});
        const int antigo = int(i.integer(u"codprod"));
        garanteFilial(db_, codfilial, antigo);
        db_.exec(kDevolveFilial, {i.decimal(u"qt"), antigo, codfilial});
        garanteFilial(db_, codfilial, codprod);
        db_.exec(kBaixaFilial, {qt, codprod, codfilial});
        movimentoFilial(db_, i, antigo, i.decimal(u"qt"), QStringLiteral("PRODUTO TROCADO NO PEDIDO: %1"), m);
        movimentoFilial(db_, i, codprod, -qt, QStringLiteral("PRODUTO TROCADO NO PEDIDO: %1"), m);
        return gravaTotais(numped);
    });
}

// Returns false when no order row was deleted. Any other error from the unit passes to the caller.
bool SalesOrderStore::excluiPedido(qint64 numped, int, int codfilial, const QString& log)
{
    try {
        excluiPedidoNaUnidade(numped, codfilial, log);
    } catch (const PedidoInexistente&) {
        return false;
    }
    return true;
}

void SalesOrderStore::excluiPedidoNaUnidade(qint64 numped, int codfilial, const QString& log)
{
    db_.transact([&] {
        // The matrix cells go first, while the items that identify them still exist.
        db_.exec(kExcluiGradePedido, {numped});
        db_.exec(kPedidoExcluido, {numped});
        // Stock is returned from the items before they are deleted.
        db_.exec(kDevolvePedido, {numped, codfilial});
        // A missing order throws after the first three statements, and the rollback undoes them.
        if (db_.exec(kExcluiPedido, {numped}) == 0)
            throw PedidoInexistente{};
        db_.exec(kExcluiItens, {numped});
        db_.exec(kExcluiHistorico, {numped, codfilial});
        // The log and the statement cleanup run only after the order itself was deleted.
        db_.exec(kLog, {numped, log});
        db_.exec(kExcluiExtrato, {numped});
    });
}

// ---------------------------------------------------------------- orders left open

namespace {

// Lock names are server-wide: the database's name keeps two databases apart.
QString prefixoTrava(Db& db) { return QStringLiteral("tressolas.%1.pedido.").arg(db.params().database); }

constexpr auto kPedidoFechado = u"SELECT count(*) FROM confpedido WHERE numped=?";
// Orders of this workstation and branch that are not invoiced, have no closing copy, and whose
// lock no session holds. The lock prefix binds third.
constexpr auto kAbandonados =
    u"SELECT p.numped, p.dtpedido, p.hrpedido, p.codcli, c.cliente, p.usuariodig, p.vlliquido,"
    u" (SELECT count(*) FROM pedidoitens i WHERE i.numped=p.numped) itens"
    u" FROM pedido p LEFT JOIN cadcliente c ON c.codcli=p.codcli"
    u" WHERE p.IpMaquina=? AND p.codfilial=? AND p.faturado='N'"
    u" AND NOT EXISTS (SELECT 1 FROM confpedido k WHERE k.numped=p.numped)"
    u" AND IS_FREE_LOCK(CONCAT(?, p.numped))=1 ORDER BY p.numped LIMIT ?";
// Every order that is not invoiced and has no closing copy. For each, its age in minutes from its
// date and time (midnight when there is no time) and whether a session holds its lock.
constexpr auto kAbertos =
    u"SELECT p.numped, p.dtpedido, p.hrpedido, p.codfilial, p.IpMaquina, p.usuariodig, p.codcli, c.cliente, p.vlliquido,"
    u" (SELECT count(*) FROM pedidoitens i WHERE i.numped=p.numped) itens,"
    u" TIMESTAMPDIFF(MINUTE, TIMESTAMP(p.dtpedido, ifnull(p.hrpedido, '00:00:00')), NOW()) idade,"
    u" IS_FREE_LOCK(CONCAT(?, p.numped))=0 emuso"
    u" FROM pedido p LEFT JOIN cadcliente c ON c.codcli=p.codcli"
    u" WHERE p.faturado='N' AND NOT EXISTS (SELECT 1 FROM confpedido k WHERE k.numped=p.numped)"
    u" ORDER BY p.numped LIMIT ?";

}  // namespace

// The lock name is the prefix followed by the number; the bool tells whether the lock was
// obtained.
bool SalesOrderStore::reservaPedido(qint64 numped) { return db_.takeLock(prefixoTrava(db_) + QString::number(numped)); }
void SalesOrderStore::liberaPedido(qint64 numped) { db_.releaseLock(prefixoTrava(db_) + QString::number(numped)); }
void SalesOrderStore::esquecePedido(qint64 numped) { db_.forgetLock(prefixoTrava(db_) + QString::number(numped)); }
// A DbError other than a lost connection still counts as the server responding. Exceptions of
// other types propagate.
bool SalesOrderStore::servidorResponde()
{
    try {
        db_.scalar(u"SELECT 1");
        return true;
    } catch (const DbError& e) {
        return !e.isConnectionLost();
    }
}

// True once the order has its closing copy in confpedido.
bool SalesOrderStore::pedidoFechado(qint64 numped) { return db_.scalar(kPedidoFechado, {numped}).toLongLong() > 0; }

Rows SalesOrderStore::pedidosAbandonados(const QString& ipMaquina, int codfilial, int limite)
{
    // One row beyond limite is fetched, so limite+1 rows mean there were more.
    return db_.query(kAbandonados, {ipMaquina, codfilial, prefixoTrava(db_), limite + 1});
}

// Fetches limite+1 rows, like pedidosAbandonados.
Rows SalesOrderStore::pedidosAbertos(int limite) { return db_.query(kAbertos, {prefixoTrava(db_), limite + 1}); }

// An empty row for an unknown order or a missing customer.
Row SalesOrderStore::cabecalhoConsulta(qint64 numped) { return db_.first(kCabecalhoConsulta, {numped}); }
Rows SalesOrderStore::itensConsulta(qint64 numped) { return db_.query(kItensConsulta, {numped}); }
