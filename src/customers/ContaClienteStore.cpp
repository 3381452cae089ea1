/*
 * Read-only statements behind a customer's credit analysis and printouts, run through a Db
 * reference the caller owns and must keep alive. Each method binds the customer key and its
 * options in the same order as the placeholders of a fixed statement, sometimes extended with
 * condition fragments that begin with " and" and so must follow a where clause. List methods ask
 * for limite + 1 rows so the caller can tell a cut list; totals and summaries read one row and
 * fall back to zero when none comes.
 */
#include "ContaClienteStore.h"
#include "Marcadores.h"

#include "Texto.h"

namespace {
// Post-dated cheques are left out of the credit analysis when the user asks.
constexpr auto kSemPreDatado = u" and (r.StatusCH in ('CD1','CD2') or r.StatusCH is null)";

// Each count sums a condition that is 1 or 0 per row; open receivables count their delay up to
// today, so one due ten days ago and unpaid makes maxatraso at least 10.
constexpr auto kResumo =
    u"select count(*) qtcompras, ifnull(sum(r.vlliq),0) totcompras,"
    u" ifnull(sum(r.dtquitacao is null),0) qtaberto,"
    u" ifnull(sum(case when r.dtquitacao is null then r.vlliq end),0) totaberto,"
    u" ifnull(sum(r.dtquitacao is null and r.dtvencimento<current_date),0) qtatraso,"
    u" ifnull(sum(case when r.dtquitacao is null and r.dtvencimento<current_date then r.vlliq end),0) totatraso,"
    u" ifnull(sum(r.dtquitacao is not null),0) qtquitado,"
    u" ifnull(sum(case when r.dtquitacao is not null then r.vlliq end),0) totquitado,"
    u" ifnull(max(datediff(ifnull(r.dtquitacao,current_date),r.dtvencimento)),0) maxatraso"
    u" from contasreceber r where r.codcli=?";

// Only orders marked Estatistica='S' count, and the highest order number is taken as the last, not
// the latest date.
constexpr auto kUltimaCompra =
    u"select dtpedido, vlliquido from pedido where codcli=? and Estatistica='S' order by numped desc limit 1";

// The branch's own parameter row sets the window; one row, so nothing counts twice.
constexpr auto kPontos =
    u"select ifnull((select sum(p.pontos) from pedido p where p.codcli=?"
    u"   and p.dtpedido>=adddate(current_date,-ifnull(par.validadePontos,0))),0)"
    u" - ifnull((select sum(a.Pontos) from aprcred a where a.codcli=?"
    u"   and a.Data>=adddate(current_date,-ifnull(par.validadePontos,0))),0) pontos"
    u" from cadparametos par where par.codempresa=?";

// Each piece row rounded as the bag's total is; what came back of a bag is
// only written when it is settled, so an open bag's rows are all still out.
constexpr auto kEmMaletas =
    u"select count(distinct m.codmaleta) maletas, ifnull(sum(i.qt-ifnull(i.qtdevolvida,0)-ifnull(i.qtbaixada,0)),0) pecas,"
    u" ifnull(sum(round((i.qt-ifnull(i.qtdevolvida,0)-ifnull(i.qtbaixada,0))*i.punit,2)),0) valor"
    u" from maleta m join maletaitens i on i.codmaleta=m.codmaleta where m.codcli=? and m.status='A'";

// atraso is negative while a receivable is not yet due, so those sort after the late ones.
constexpr auto kAbertos =
    u"select r.codrec, r.numped, m.moeda, r.dtfaturamento, r.dtvencimento,"
    u" datediff(current_date,r.dtvencimento) atraso, r.vlliq, r.nossonumero, r.avulso"
    u" from contasreceber r left join cadmoeda m on m.codmoeda=r.moeda"
    u" where r.codcli=? and r.dtquitacao is null and r.vlliq>0";
// Settled receivables take the currency of moedaorig, and their delay stops at the settlement
// date.
constexpr auto kQuitados =
    u"select r.codrec, r.numped, m.moeda, r.dtfaturamento, r.dtvencimento, r.dtquitacao,"
    u" datediff(r.dtquitacao,r.dtvencimento) atraso, r.vlliq, r.nossonumero, r.avulso"
    u" from contasreceber r left join cadmoeda m on m.codmoeda=r.moedaorig"
    u" where r.codcli=? and r.dtquitacao is not null and r.vlliq>0";
// Most days late first; receivables without a due date last.
constexpr auto kOrdemAtraso = u" order by atraso is null, atraso desc, r.codrec limit ?";

// Falls back to the order's own customer name when the customer row has no fantasia or does not
// exist.
constexpr auto kPedidos =
    u"select p.dtpedido, p.dtfatura, p.numped, p.codcli, ifnull(c.fantasia,p.cliente) nome, p.vlliquido"
    u" from pedido p left join cadcliente c on c.codcli=p.codcli"
    u" where p.codcli=? and p.Estatistica='S' order by p.numped desc limit ?";

// A flag that is not "S" counts as not settled, an empty one included.
constexpr auto kPendencias =
    u"select r.codrec, r.numped, r.codcli, c.cliente, r.vlliq total"
    u" from contasreceber r join pedido p on p.numped=r.numped left join cadcliente c on c.codcli=r.codcli"
    u" where r.codcli=? and ifnull(r.acertado,'')<>'S' and r.dtfaturamento is not null and r.parcela='0'"
    u" and p.Estatistica='S' order by r.numped desc, r.codrec limit ?";

// itensComprados appends its period and description conditions after this where clause, before its
// order by.
constexpr auto kItensComprados =
    u"select i.dtpedido, i.numped, p.descricao, i.qt, i.vlliq from pedidoitens i"
    u" join cadprod p on p.codprod=i.codprod where i.codcli=?";
}  // namespace

ResumoConta ContaClienteStore::resumo(int codcli, bool semPreDatado)
{
    QString sql = QString::fromUtf16(kResumo);
    // The fragment begins with " and" and uses the alias r, so it goes straight after the where
    // clause of a statement that names contasreceber r.
    if (semPreDatado)
        sql += QString::fromUtf16(kSemPreDatado);
    const Row r = db_.first(sql, {codcli});
    ResumoConta s;
    // An aggregate without grouping gives one row even for a customer with no receivables; an
    // empty result still leaves every field at zero.
    if (r.isEmpty())
        return s;
    s.qtCompras = r.integer(u"qtcompras");
    s.totalCompras = r.decimal(u"totcompras");
    s.qtAberto = r.integer(u"qtaberto");
    s.totalAberto = r.decimal(u"totaberto");
    s.qtAtraso = r.integer(u"qtatraso");
    s.totalAtraso = r.decimal(u"totatraso");
    s.qtQuitado = r.integer(u"qtquitado");
    s.totalQuitado = r.decimal(u"totquitado");
    s.maxAtraso = r.integer(u"maxatraso");
    return s;
}

Row ContaClienteStore::ultimaCompra(int codcli) { return db_.first(kUltimaCompra, {codcli}); }

Decimal ContaClienteStore::pontos(int codcli, int codempresa)
{
    // The customer key is bound twice, once per subquery, then the branch; with no parameter row
    // for that branch no row comes back and the points are zero. A null validadePontos shrinks the
    // window to today only.
    const Row r = db_.first(kPontos, {codcli, codcli, codempresa});
    return r.isEmpty() ? Decimal() : r.decimal(u"pontos");
}

EmMaletas ContaClienteStore::emMaletas(int codcli)
{
    // Remaining pieces are qt less returned and written-off quantities, with nulls as zero: qt 5,
    // qtdevolvida 1 and qtbaixada null give 4.
    const Row r = db_.first(kEmMaletas, {codcli});
    EmMaletas e;
    if (r.isEmpty())
        return e;
    e.maletas = r.integer(u"maletas");
    e.pecas = r.decimal(u"pecas");
    e.valor = r.decimal(u"valor");
    return e;
}

Rows ContaClienteStore::abertos(int codcli, bool semPreDatado, int limite)
{
    QString sql = QString::fromUtf16(kAbertos);
    if (semPreDatado)
        sql += QString::fromUtf16(kSemPreDatado);
    // The order and limit go after the optional post-dated filter because they must close the
    // statement; limite 200 reads up to 201 rows.
    return db_.query(sql + QString::fromUtf16(kOrdemAtraso), {codcli, limite + 1});
}

Rows ContaClienteStore::quitados(int codcli, bool semPreDatado, int limite)
{
    QString sql = QString::fromUtf16(kQuitados);
    if (semPreDatado)
        sql += QString::fromUtf16(kSemPreDatado);
    return db_.query(sql + QString::fromUtf16(kOrdemAtraso), {codcli, limite + 1});
}

Rows ContaClienteStore::pedidos(int codcli, int limite) { return db_.query(kPedidos, {codcli, limite + 1}); }

Rows ContaClienteStore::pendencias(int codcli, int limite) { return db_.query(kPendencias, {codcli, limite + 1}); }

QString ContaClienteStore::whereCreditos(const FiltroCreditos& f, Params& p) const
{
    // The key comes first in the clause, so callers must already have put codcli in p; each
    // further value is pushed in placeholder order.
    QString w = QStringLiteral(" where codcli=?");
    if (f.mostrar == FiltroCreditos::Acertados)
        w += QStringLiteral(" and dtbaixacredito is not null");
    else if (f.mostrar == FiltroCreditos::Abertos)
        w += QStringLiteral(" and dtbaixacredito is null");
    // A period is applied only when both dates are set; a single date is ignored.
    if (f.de && f.ate) {
        w += QStringLiteral(" and dtlancamento between ? and ?");
        p.emplace_back(*f.de);
        p.emplace_back(*f.ate);
    }
    return w;
}

Rows ContaClienteStore::creditos(int codcli, const FiltroCreditos& f, int limite)
{
    Params p{codcli};
    const QString w = whereCreditos(f, p);
    // The limit is pushed last because its placeholder closes the statement, after whatever
    // whereCreditos added.
    p.emplace_back(limite + 1);
    return db_.query(QStringLiteral("select * from credcli") + w + QStringLiteral(" order by dtlancamento, codcredito limit ?"), p);
}

Decimal ContaClienteStore::totalCreditos(int codcli, const FiltroCreditos& f)
{
    Params p{codcli};
    const QString w = whereCreditos(f, p);
    const Row r = db_.first(QStringLiteral("select ifnull(sum(valor),0) total from credcli") + w, p);
    return r.isEmpty() ? Decimal() : r.decimal(u"total");
}

Row ContaClienteStore::empresa(int codempresa)
{
    return db_.first(u"select * from cadempresa where codempresa=?", {codempresa});
}

Row ContaClienteStore::cliente(int codcli) { return db_.first(u"select * from cadcliente where codcli=?", {codcli}); }

Rows ContaClienteStore::itensComprados(int codcli, std::optional<std::pair<QDate, QDate>> periodo, const QString& descricao,
                                       int limite)
{
    QString sql = QString::fromUtf16(kItensComprados);
    Params p{codcli};
    if (periodo) {
        sql += QStringLiteral(" and i.dtpedido between ? and ?");
        p.emplace_back(periodo->first);
        p.emplace_back(periodo->second);
    }
    // An empty description adds no filter; a given one is escaped and matched as a prefix.
    if (!descricao.isEmpty()) {
        sql += QStringLiteral(" and p.descricao like ?");
        p.emplace_back(EscaparLike(descricao) + u'%');
    }
    sql += QStringLiteral(" order by i.dtpedido, i.numped, i.coditem limit ?");
    p.emplace_back(limite + 1);
    return db_.query(sql, p);
}

QDate ContaClienteStore::ultimoPedido(int codcli)
{
    // A customer without orders gives a null max, read as an invalid QDate.
    return db_.scalar(u"select max(dtpedido) from pedido where codcli=?", {codcli}).toDate();
}

Rows ContaClienteStore::pedidosDaFicha(int codcli)
{
    return db_.query(u"select numped, dtpedido, pontos, vlliquido from pedido where codcli=? order by numped", {codcli});
}

Rows ContaClienteStore::itensDaFicha(int codcli)
{
    return db_.query(u"select i.numped, p.descricao, i.qt, i.vlliq from pedido o"
                     u" join pedidoitens i on i.numped=o.numped left join cadprod p on p.codprod=i.codprod"
                     u" where o.codcli=? order by i.numped, i.coditem",
                     {codcli});
}

Rows ContaClienteStore::detalhesClientes(const QList<int>& codclis)
{
    // An empty key list returns at once, since "in ()" is not valid SQL.
    if (codclis.isEmpty())
        return {};
    Params p;
    for (int c : codclis)
        p.emplace_back(c);
    // One marker per key, so every key is bound as a value and none is written into the statement.
    const QString marcas = Marcadores(qsizetype(p.size()));
    return db_.query(QStringLiteral("select codcli, cliente, fantasia, contato, cpf, cnpj, ie, email, endereco, numero,"
                                    " bairro, cidade, uf, cep, tel1, tel2, tel3, dtnascimento, obs"
                                    " from cadcliente where codcli in (") +
                         marcas + u')',
                     p);
}
