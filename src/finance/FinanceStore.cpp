/*
 * Reads and writes receivables (contasreceber), settlements (finbaixa) and the daily cash book
 * (fincaixa) through db_, as fixed SQL with bound parameters. baixa locks the chosen titles and
 * checks them against what the screen was shown. It then plans the split with Liquidacao::planeja
 * and records the settlement, one item per title holding that title's prior values, any remainder
 * title and any credit, and marks the titles settled, all in one transaction. estorna restores the
 * titles from those saved values and deletes what the settlement created. Every change first
 * refuses a day whose cash is already closed, and each change writes a log_sistema line.
 */
#include "FinanceStore.h"
#include "Marcadores.h"

#include "Caixa.h"
#include "Formato.h"

#include <map>

namespace {
// Dates come from the server, not from the workstation's clock.
constexpr auto kHoje = u"select current_date";
constexpr auto kParametros = u"select * from finparametros where codempresa=?";
// One row per company: a second save for the same codempresa overwrites its rates and its Pix
// fields.
constexpr auto kGravaParametros =
    u"insert into finparametros (codempresa, jurosdia, multa, pixchave, pixnome, pixcidade) values (?, ?, ?, ?, ?, ?)"
    u" on duplicate key update jurosdia=values(jurosdia), multa=values(multa), pixchave=values(pixchave),"
    u" pixnome=values(pixnome), pixcidade=values(pixcidade)";
constexpr auto kMoedas = u"select codmoeda, moeda, Tipo from cadmoeda order by codmoeda";

// atraso counts days late up to the settlement, or up to today while the title is open. It is
// negative before the due date.
constexpr auto kColunasLista =
    u"select r.codrec, r.numped, r.codcli, c.cliente, r.parcela, r.dtfaturamento, r.dtvencimento, r.dtquitacao,"
    u" datediff(ifnull(r.dtquitacao,current_date), r.dtvencimento) atraso, r.vlliq, r.vlorigin, r.vlpago,"
    u" r.vljuros, r.vlmulta, m.moeda, r.codbaixa, r.codrecorigem"
    u" from contasreceber r left join cadcliente c on c.codcli=r.codcli left join cadmoeda m on m.codmoeda=r.moeda";
// ifnull turns the sums of an empty selection into 0. vencido counts only open titles already past
// due.
constexpr auto kTotais =
    u"select count(*) qt, ifnull(sum(r.vlliq),0) valor,"
    u" ifnull(sum(case when r.dtquitacao is null and r.dtvencimento<current_date then r.vlliq end),0) vencido"
    u" from contasreceber r";
constexpr auto kCliente = u"select codcli, cliente, fantasia, cpf, cnpj, cidade, uf from cadcliente where codcli=?";

// Settlement.
constexpr auto kTravaTitulos =
    u"select codrec, codcli, vlliq, dtvencimento, dtquitacao, hrquitacao, usuarioquit, codbaixa"
    u" from contasreceber where codrec in (%1) order by codrec for update";
// The shared lock makes a close of the day, which locks this row for update, wait for the running
// change, and the change wait for a running close.
constexpr auto kCaixaFechado = u"select fechado, usuario from fincaixa where codfilial=? and data=? lock in share mode";
constexpr auto kNovoCredito = u"insert into credcli (codcli, valor, dtlancamento) values (?, ?, ?)";
// Every settlement is inserted with estornado 'N'. estorna is what sets it to 'S'.
constexpr auto kNovaBaixa =
    u"insert into finbaixa (codcli, codfilial, dtbaixa, hrbaixa, codmoeda, vlrecebido, vlprincipal, vljuros, vlmulta,"
    u" vlcredito, codcredito, txid, codusur, usuario, estornado) values (?, ?, ?, current_time, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')";
// The rest keeps everything of its title but the amount, the due date and the link.
constexpr auto kResto =
    u"insert into contasreceber (numped, codcli, codclipk, codfunc, codvendedor, parcela, vlliq, vlorigin, dtfaturamento,"
    u" dtvencimento, acertado, moeda, moedaorig, avulso, comanda, nossonumero, StatusCH, codrecorigem)"
    u" select numped, codcli, codclipk, codfunc, codvendedor, parcela, ?, ifnull(vlorigin,vlliq), dtfaturamento,"
    u" ?, 'N', moeda, moedaorig, avulso, comanda, nossonumero, StatusCH, codrec from contasreceber where codrec=?";
// Copies the title's current values into the ant_ columns. It must run before kQuita overwrites
// them, because kRestaura reads them back on a reversal.
constexpr auto kItemBaixa =
    u"insert into finbaixaitem (codbaixa, codrec, codrecresto, vlprincipal, vljuros, vlmulta, ant_vlliq, ant_dtquitacao,"
    u" ant_acertado, ant_moeda, ant_moedaorig, ant_vlpago, ant_vljuros, ant_vlmulta, ant_hrquitacao, ant_codusurquit,"
    u" ant_usuarioquit, ant_codfilialquit, ant_codbaixa)"
    u" select ?, codrec, ?, ?, ?, ?, vlliq, dtquitacao, acertado, moeda, moedaorig, vlpago, vljuros, vlmulta, hrquitacao,"
    u" codusurquit, usuarioquit, codfilialquit, codbaixa from contasreceber where codrec=?";
// moedaorig keeps the means the title was issued in (set before moeda changes).
constexpr auto kQuita =
    u"update contasreceber set vlliq=?, dtquitacao=?, hrquitacao=current_time, acertado='S',"
    u" moedaorig=ifnull(moedaorig,moeda), moeda=?, vlpago=?, vljuros=?, vlmulta=?, codusurquit=?, usuarioquit=?,"
    u" codfilialquit=?, codbaixa=? where codrec=?";
// A null numped marks a log line that belongs to no order.
constexpr auto kLog = u"insert into log_sistema (numped, log, data, hora) values (null, ?, current_date, current_time)";

// Reversal.
constexpr auto kTravaBaixa = u"select * from finbaixa where codbaixa=? for update";
// Items are read in insertion order, which is the order of the plan's parts.
constexpr auto kItens = u"select * from finbaixaitem where codbaixa=? order by id";
// Locks the settled titles and their remainders together, in codrec order.
constexpr auto kTravaContas =
    u"select codrec, dtquitacao, codbaixa, usuarioquit from contasreceber where codrec in (%1) order by codrec for update";
constexpr auto kTravaCredito = u"select codcredito, dtbaixacredito from credcli where codcredito=? for update";
constexpr auto kApagaCredito = u"delete from credcli where codcredito=?";
constexpr auto kApagaRestos = u"delete from contasreceber where codrec in (%1)";
// Restores every title of the settlement in one statement, by joining each title to its item.
constexpr auto kRestaura =
    u"update contasreceber r join finbaixaitem i on i.codrec=r.codrec set r.vlliq=i.ant_vlliq,"
    u" r.dtquitacao=i.ant_dtquitacao, r.acertado=i.ant_acertado, r.moeda=i.ant_moeda, r.moedaorig=i.ant_moedaorig,"
    u" r.vlpago=i.ant_vlpago, r.vljuros=i.ant_vljuros, r.vlmulta=i.ant_vlmulta, r.hrquitacao=i.ant_hrquitacao,"
    u" r.codusurquit=i.ant_codusurquit, r.usuarioquit=i.ant_usuarioquit, r.codfilialquit=i.ant_codfilialquit,"
    u" r.codbaixa=i.ant_codbaixa where i.codbaixa=?";
constexpr auto kMarcaEstorno =
    u"update finbaixa set estornado='S', dtestorno=now(), codusurestorno=?, usuarioestorno=?, motivoestorno=?"
    u" where codbaixa=?";

// Cash.
constexpr auto kDia = u"select * from fincaixa where codfilial=? and data=?";
// Takes the latest closed day strictly before data. Its counted amount is the opening balance of
// the day asked for.
constexpr auto kSaldoAnterior =
    u"select vlcontado from fincaixa where codfilial=? and data<? and fechado='S' order by data desc limit 1";
// Joins three sources: settlements not reversed, down payments of orders counted in statistics,
// and the supplies and withdrawals of the cash book, with withdrawals negated. The 'BD' type marks
// cash, and cash-book rows always carry it. A down payment's type is looked up by the means' name
// and takes the lowest codmoeda that matches.
constexpr auto kMovimentos =
    u"select 'Recebimento' origem, b.hrbaixa hora, concat('Baixa ', b.codbaixa, ' - ', ifnull(c.cliente,'')) historico,"
    u" ifnull(m.moeda,'') meio, ifnull(m.Tipo,'') tipo, b.vlrecebido valor, b.codbaixa chave"
    u" from finbaixa b left join cadcliente c on c.codcli=b.codcli left join cadmoeda m on m.codmoeda=b.codmoeda"
    u" where b.codfilial=? and b.dtbaixa=? and b.estornado='N'"
    u" union all"
    u" select 'Entrada de pedido', p.hrpedido, concat('Pedido ', p.numped), ifnull(f.forma,''),"
    u" ifnull((select m.Tipo from cadmoeda m where m.moeda=f.forma order by m.codmoeda limit 1),''), f.valor, f.id"
    u" from cadformapag f join pedido p on p.numped=f.numped"
    u" where f.entrada='S' and p.codfilial=? and p.dtpedido=? and p.Estatistica='S'"
    u" union all"
    u" select if(x.tipo='S','Sangria','Suprimento'), x.hora, x.motivo, 'DINHEIRO', 'BD',"
    u" if(x.tipo='S',-x.valor,x.valor), x.id from fincaixamov x where x.codfilial=? and x.data=?"
    u" order by hora, origem, chave";
// insert ignore leaves an existing day row untouched. It only makes sure a row exists for
// kTravaDia to lock.
constexpr auto kAbreDia = u"insert ignore into fincaixa (codfilial, data, saldoinicial, fechado) values (?, ?, ?, 'N')";
constexpr auto kTravaDia = u"select * from fincaixa where codfilial=? and data=? for update";
constexpr auto kFechaDia =
    u"update fincaixa set saldoinicial=?, vlcalculado=?, vlcontado=?, diferenca=?, fechado='S', dtfechamento=now(),"
    u" codusur=?, usuario=? where codfilial=? and data=?";
constexpr auto kLancamento =
    u"insert into fincaixamov (codfilial, data, hora, tipo, valor, motivo, codusur, usuario)"
    u" values (?, ?, current_time, ?, ?, ?, ?, ?)";

QString valorTexto(Decimal v) { return FormatMoeda(v); }

// An invalid time, as from a null hrquitacao, gives an empty text.
QString hora(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }
}  // namespace

QDate FinanceStore::hoje() { return db_.scalar(kHoje).toDate(); }

Row FinanceStore::parametros(int codempresa) { return db_.first(kParametros, {codempresa}); }

// With no parameters row for the company, the charges are the default-built Encargos.
Liquidacao::Encargos FinanceStore::encargos(int codempresa)
{
    const Row r = parametros(codempresa);
    if (r.isEmpty())
        return {};
    return {r.decimal(u"jurosdia"), r.decimal(u"multa")};
}

void FinanceStore::gravaParametros(int codempresa, const Liquidacao::Encargos& e, const QString& chave, const QString& nome,
                                   const QString& cidade)
{
    db_.exec(kGravaParametros, {codempresa, e.jurosDia, e.multa, chave, nome, cidade});
}

Rows FinanceStore::moedas() { return db_.query(kMoedas); }

// Appends each condition and its parameter in matching order. The caller adds its own later
// placeholders (limit, offset) only after this call. "1=1" lets every condition begin with "and".
QString FinanceStore::where(const FiltroTitulos& f, Params& p) const
{
    QString w = QStringLiteral(" where 1=1");
    if (f.codcli > 0) {
        w += QStringLiteral(" and r.codcli=?");
        p.emplace_back(f.codcli);
    }
    switch (f.situacao) {
    // Open titles must also have vlliq>0, so titles with a zero amount are never listed as open.
    case FiltroTitulos::Abertos: w += QStringLiteral(" and r.dtquitacao is null and r.vlliq>0"); break;
    case FiltroTitulos::Vencidos:
        w += QStringLiteral(" and r.dtquitacao is null and r.vlliq>0 and r.dtvencimento<current_date");
        break;
    case FiltroTitulos::Quitados: w += QStringLiteral(" and r.dtquitacao is not null"); break;
    default: break;
    }
    if (f.de) {
        w += QStringLiteral(" and r.dtvencimento>=?");
        p.emplace_back(*f.de);
    }
    if (f.ate) {
        w += QStringLiteral(" and r.dtvencimento<=?");
        p.emplace_back(*f.ate);
    }
    if (f.codmoeda > 0) {
        w += QStringLiteral(" and r.moeda=?");
        p.emplace_back(f.codmoeda);
    }
    if (f.codfilial > 0) {
        // The branch is matched through the title's order, so a title whose numped has no pedido
        // row never matches a branch filter.
        w += QStringLiteral(" and exists (select 1 from pedido p where p.numped=r.numped and p.codfilial=?)");
        p.emplace_back(f.codfilial);
    }
    return w;
}

Rows FinanceStore::titulos(const FiltroTitulos& f, int limite, int deslocamento)
{
    Params p;
    QString sql = QString::fromUtf16(kColunasLista) + where(f, p);
    // The order the indexes give: due date among the open ones, the latest
    // settlements first among the settled ones.
    if (f.situacao == FiltroTitulos::Quitados)
        sql += QStringLiteral(" order by r.dtquitacao desc, r.codrec desc");
    else if (f.situacao == FiltroTitulos::Todos && f.codcli == 0)
        sql += QStringLiteral(" order by r.codrec desc");
    else
        sql += QStringLiteral(" order by r.dtvencimento, r.codrec");
    sql += QStringLiteral(" limit ? offset ?");
    // Reads one row more than limite, which lets a caller tell whether another page follows
    // without counting.
    p.emplace_back(limite + 1);
    p.emplace_back(deslocamento);
    return db_.query(sql, p);
}

TotaisTitulos FinanceStore::totais(const FiltroTitulos& f)
{
    Params p;
    // Uses the same conditions as titulos but no limit, so the totals cover the whole filtered
    // set.
    const Row r = db_.first(QString::fromUtf16(kTotais) + where(f, p), p);
    TotaisTitulos t;
    if (!r.isEmpty()) {
        t.quantidade = r.integer(u"qt");
        t.valor = r.decimal(u"valor");
        t.vencido = r.decimal(u"vencido");
    }
    return t;
}

Rows FinanceStore::abertosDoCliente(qint64 codcli, int limite)
{
    FiltroTitulos f;
    // Only the client is set; every other filter field keeps its default.
    f.codcli = codcli;
    return titulos(f, limite);
}

Row FinanceStore::cliente(qint64 codcli) { return db_.first(kCliente, {codcli}); }

// A day with no fincaixa row counts as open.
void FinanceStore::exigeCaixaAberto(int codfilial, const QDate& data)
{
    const Row r = db_.first(kCaixaFechado, {codfilial, data});
    if (!r.isEmpty() && r.isS(u"fechado"))
        throw Recusa(QStringLiteral("O caixa de %1 já foi fechado por %2: nada desse dia pode ser alterado.")
                         .arg(FormatarData(data), r.text(u"usuario")));
}

// Cheap checks run before any transaction is opened. Any Recusa or DbError thrown inside transact
// abandons the whole settlement.
ResultadoBaixa FinanceStore::baixa(const PedidoBaixa& p, const OperadorFinanceiro& op)
{
    if (p.codmoeda <= 0)
        throw Recusa(QStringLiteral("Informe o meio de pagamento."));
    if (p.titulos.empty())
        throw Recusa(QStringLiteral("Escolha ao menos um título."));
    return db_.transact([&] {
        ResultadoBaixa res;
        // An invalid date in the request means the server's today.
        res.data = p.data.isValid() ? p.data : hoje();
        Params chaves;
        for (const Liquidacao::Titulo& t : p.titulos)
            chaves.emplace_back(t.codrec);
        const Rows travados = db_.query(QString::fromUtf16(kTravaTitulos).arg(Marcadores(qsizetype(chaves.size()))), chaves);
        std::map<qint64, Row> porChave;
        for (const Row& r : travados)
            porChave[r.integer(u"codrec")] = r;
        std::vector<Liquidacao::Titulo> titulos;
        // Each requested title must still exist, belong to this client, be open, and hold the same
        // vlliq the screen was shown (t.valor). Otherwise the settlement is refused and the user
        // has to look again.
        for (const Liquidacao::Titulo& t : p.titulos) {
            const auto it = porChave.find(t.codrec);
            if (it == porChave.end())
                throw Recusa(QStringLiteral("O título %1 não existe mais.").arg(t.codrec));
            const Row& r = it->second;
            if (r.integer(u"codcli") != p.codcli)
                throw Recusa(QStringLiteral("O título %1 não é deste cliente.").arg(t.codrec));
            if (!r.isNull(u"dtquitacao"))
                throw Recusa(QStringLiteral("O título %1 já foi baixado por %2 em %3 às %4.")
                                 .arg(t.codrec)
                                 .arg(r.text(u"usuarioquit").isEmpty() ? QStringLiteral("outro usuário") : r.text(u"usuarioquit"),
                                      FormatarData(r.date(u"dtquitacao")), hora(r.time(u"hrquitacao"))));
            if (r.decimal(u"vlliq") != t.valor)
                throw Recusa(QStringLiteral("O título %1 foi alterado em outra estação (em aberto agora: %2). Consulte-o de novo.")
                                 .arg(t.codrec)
                                 .arg(valorTexto(r.decimal(u"vlliq"))));
            // The plan is built from the locked server values (due date and vlliq), not from the
            // request's.
            titulos.push_back({t.codrec, r.date(u"dtvencimento"), r.decimal(u"vlliq")});
        }
        // Checked after the titles are locked and before anything is written.
        exigeCaixaAberto(op.codfilial, res.data);
        res.plano = Liquidacao::planeja(titulos, p.valorRecebido, res.data, p.encargos, p.juros, p.multas);
        if (!res.plano.erro.isEmpty())
            throw Recusa(res.plano.erro);
        const Decimal excedente = res.plano.excedente;
        // An excess is refused unless the operator chose to keep it. Kept, it becomes a credcli
        // row whose id is stored in the settlement.
        if (excedente > Decimal() && !p.excedenteComoCredito)
            throw Recusa(QStringLiteral("O valor recebido passa do devido em %1. Diminua o valor ou guarde a diferença como "
                                        "crédito do cliente.")
                             .arg(valorTexto(excedente)));
        if (excedente > Decimal()) {
            db_.exec(kNovoCredito, {p.codcli, excedente, res.data});
            res.codcredito = db_.lastInsertId();
        }
        // vlcredito holds the excess, zero when there is none. codcredito is null without a
        // credit, and an empty txid is stored as null.
        db_.exec(kNovaBaixa, {p.codcli, op.codfilial, res.data, p.codmoeda, p.valorRecebido, res.plano.principal,
                              res.plano.juros, res.plano.multa, excedente, res.codcredito ? Param(res.codcredito) : Param(nullptr),
                              p.txid.isEmpty() ? Param(nullptr) : Param(p.txid), op.codusur, op.usuario});
        res.codbaixa = db_.lastInsertId();
        QStringList resumo;
        for (const Liquidacao::Parte& parte : res.plano.partes) {
            qint64 resto = 0;
            // A part paid partly leaves a new title for the rest. It copies the original title,
            // with the rest as amount, a due date from vencimentoDoResto, and codrecorigem
            // pointing back to the original.
            if (parte.resto > Decimal()) {
                const Row orig = porChave[parte.codrec];
                db_.exec(kResto, {parte.resto, Liquidacao::vencimentoDoResto(orig.date(u"dtvencimento"), res.data), parte.codrec});
                resto = db_.lastInsertId();
                res.restos.push_back(resto);
            }
            // The item is written before kQuita, so its ant_ columns hold the values from before
            // this settlement.
            db_.exec(kItemBaixa, {res.codbaixa, resto ? Param(resto) : Param(nullptr), parte.principal, parte.juros, parte.multa,
                                  parte.codrec});
            // The title's vlliq becomes the principal actually paid, and codbaixa links the title
            // to this settlement, which estorna later checks.
            db_.exec(kQuita, {parte.principal, res.data, p.codmoeda, parte.pago(), parte.juros, parte.multa, op.codusur,
                              op.usuario, op.codfilial, res.codbaixa, parte.codrec});
            // Builds the log's list of titles, e.g. "101(resto 205) 102".
            resumo << (resto ? QStringLiteral("%1(resto %2)").arg(parte.codrec).arg(resto) : QString::number(parte.codrec));
        }
        // The log text is cut at 500 characters.
        db_.exec(kLog, {QStringLiteral("BAIXA %1 CLIENTE %2 TITULOS %3 VALOR %4 MOEDA %5 USUARIO %6")
                            .arg(res.codbaixa)
                            .arg(p.codcli)
                            .arg(resumo.join(u' '), p.valorRecebido.toString(2))
                            .arg(p.codmoeda)
                            .arg(op.usuario)
                            .left(500)});
        return res;
    });
}

void FinanceStore::estorna(qint64 codbaixa, const QString& motivo, const OperadorFinanceiro& op)
{
    const QString m = motivo.trimmed();
    if (m.isEmpty())
        throw Recusa(QStringLiteral("Informe o motivo do estorno."));
    // The motive is checked after trimming, so blanks alone count as empty.
    if (m.size() > 200)
        throw Recusa(QStringLiteral("O motivo do estorno tem no máximo 200 caracteres."));
    db_.transact([&] {
        // Locks the settlement row first, so two reversals of it run one after the other and the
        // second sees estornado 'S'.
        const Row b = db_.first(kTravaBaixa, {codbaixa});
        if (b.isEmpty())
            throw Recusa(QStringLiteral("A baixa %1 não existe.").arg(codbaixa));
        if (b.isS(u"estornado"))
            throw Recusa(QStringLiteral("A baixa %1 já foi estornada por %2 em %3.")
                             .arg(codbaixa)
                             .arg(b.text(u"usuarioestorno"), b.value(u"dtestorno").toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        // The day checked is the settlement's own cash day, not today.
        exigeCaixaAberto(int(b.integer(u"codfilial")), b.date(u"dtbaixa"));
        const Rows itens = db_.query(kItens, {codbaixa});
        Params todos, restos;
        // Gathers every title and remainder, so they are all locked in one statement.
        for (const Row& i : itens) {
            todos.emplace_back(i.integer(u"codrec"));
            if (!i.isNull(u"codrecresto")) {
                todos.emplace_back(i.integer(u"codrecresto"));
                restos.emplace_back(i.integer(u"codrecresto"));
            }
        }
        std::map<qint64, Row> contas;
        // With no items the lock query is skipped, since an empty IN list is not valid SQL.
        if (!todos.empty())
            for (const Row& r : db_.query(QString::fromUtf16(kTravaContas).arg(Marcadores(qsizetype(todos.size()))), todos))
                contas[r.integer(u"codrec")] = r;
        for (const Row& i : itens) {
            const qint64 codrec = i.integer(u"codrec");
            const auto it = contas.find(codrec);
            // The title must still point to this settlement. A later settlement of it, or a title
            // gone, blocks the reversal.
            if (it == contas.end() || it->second.integer(u"codbaixa") != codbaixa)
                throw Recusa(QStringLiteral("O título %1 mudou depois desta baixa: o estorno não pode ser feito.").arg(codrec));
            if (!i.isNull(u"codrecresto")) {
                const qint64 resto = i.integer(u"codrecresto");
                const auto r = contas.find(resto);
                if (r == contas.end())
                    throw Recusa(QStringLiteral("O restante do título %1 (título %2) não existe mais.").arg(codrec).arg(resto));
                // A remainder already settled blocks the reversal, so settlements have to be
                // reversed from the latest back.
                if (!r->second.isNull(u"dtquitacao"))
                    throw Recusa(QStringLiteral("O restante do título %1 (título %2) já foi baixado na baixa %3: estorne aquela "
                                                "baixa primeiro.")
                                     .arg(codrec)
                                     .arg(resto)
                                     .arg(r->second.integer(u"codbaixa")));
            }
        }
        // A credit already used blocks the reversal. A credit row that is missing lets the
        // reversal go on to the delete.
        if (!b.isNull(u"codcredito")) {
            const Row c = db_.first(kTravaCredito, {b.integer(u"codcredito")});
            if (!c.isEmpty() && !c.isNull(u"dtbaixacredito"))
                throw Recusa(QStringLiteral("O crédito que esta baixa deixou ao cliente já foi usado: o estorno não pode ser feito."));
            db_.exec(kApagaCredito, {b.integer(u"codcredito")});
        }
        // The remainders are deleted before the originals are restored, and kRestaura also puts
        // back each original's previous codbaixa.
        if (!restos.empty())
            db_.exec(QString::fromUtf16(kApagaRestos).arg(Marcadores(qsizetype(restos.size()))), restos);
        db_.exec(kRestaura, {codbaixa});
        // Marked last: the settlement row stays and only its state changes.
        db_.exec(kMarcaEstorno, {op.codusur, op.usuario, m, codbaixa});
        db_.exec(kLog, {QStringLiteral("ESTORNO DA BAIXA %1 USUARIO %2 MOTIVO %3").arg(codbaixa).arg(op.usuario, m).left(500)});
    });
}

Row FinanceStore::baixaRow(qint64 codbaixa)
{
    return db_.first(u"select b.*, m.moeda nomemoeda, c.cliente from finbaixa b left join cadmoeda m on m.codmoeda=b.codmoeda"
                     u" left join cadcliente c on c.codcli=b.codcli where b.codbaixa=?",
                     {codbaixa});
}

Rows FinanceStore::itensDaBaixa(qint64 codbaixa)
{
    return db_.query(u"select i.*, r.numped, r.parcela, r.dtvencimento from finbaixaitem i"
                     u" left join contasreceber r on r.codrec=i.codrec where i.codbaixa=? order by i.id",
                     {codbaixa});
}

// A closed day reports the figures stored when it was closed. An open day is computed from the
// last close before it.
DiaCaixa FinanceStore::caixa(int codfilial, const QDate& data)
{
    DiaCaixa d;
    d.data = data;
    const Row dia = db_.first(kDia, {codfilial, data});
    d.fechado = !dia.isEmpty() && dia.isS(u"fechado");
    if (d.fechado) {
        d.saldoInicial = dia.decimal(u"saldoinicial");
        d.calculado = dia.decimal(u"vlcalculado");
        d.contado = dia.decimal(u"vlcontado");
        d.diferenca = dia.decimal(u"diferenca");
        d.fechadoPor = dia.text(u"usuario");
    } else {
        // An open day starts from what was counted at the last close before it.
        const Row ant = db_.first(kSaldoAnterior, {codfilial, data});
        d.saldoInicial = ant.isEmpty() ? Decimal() : ant.decimal(u"vlcontado");
    }
    // The branch and the date are bound three times, once for each branch of the union.
    for (const Row& r : db_.query(kMovimentos, {codfilial, data, codfilial, data, codfilial, data})) {
        MovimentoCaixa m;
        m.origem = r.text(u"origem");
        m.hora = r.time(u"hora");
        m.historico = r.text(u"historico");
        m.meio = r.text(u"meio");
        m.dinheiro = r.text(u"tipo") == u"BD";
        m.valor = r.decimal(u"valor");
        d.movimentos.push_back(m);
    }
    // Only an open day is recomputed. A closed day keeps the calculado stored at its close.
    if (!d.fechado)
        d.calculado = Caixa::esperadoEmDinheiro(d.saldoInicial, d.movimentos);
    return d;
}

void FinanceStore::lancaCaixa(int codfilial, const QDate& data, QChar tipo, Decimal valor, const QString& motivo,
                              const OperadorFinanceiro& op)
{
    const QString m = motivo.trimmed();
    // 'S' is a withdrawal (Sangria), which kMovimentos negates. 'U' is a supply (Suprimento).
    if (tipo != u'S' && tipo != u'U')
        throw Recusa(QStringLiteral("Tipo de lançamento inválido."));
    // The value must be positive, have at most two decimals (e.g. 10.005 fails rounded(2)), and
    // fit its column.
    if (valor <= Decimal() || valor.rounded(2) != valor || !CabeNaColuna(valor))
        throw Recusa(QStringLiteral("Informe um valor positivo, com no máximo duas casas decimais."));
    if (m.isEmpty())
        throw Recusa(QStringLiteral("Informe o motivo do lançamento."));
    if (m.size() > 100)
        throw Recusa(QStringLiteral("O motivo tem no máximo 100 caracteres."));
    db_.transact([&] {
        // Checked inside the transaction, so the shared lock on the day row holds until the
        // movement is committed.
        exigeCaixaAberto(codfilial, data);
        db_.exec(kLancamento, {codfilial, data, QString(tipo), valor, m, op.codusur, op.usuario});
        db_.exec(kLog, {QStringLiteral("CAIXA %1 %2 %3 VALOR %4 USUARIO %5 MOTIVO %6")
                            .arg(tipo == u'S' ? QStringLiteral("SANGRIA") : QStringLiteral("SUPRIMENTO"))
                            .arg(codfilial)
                            .arg(data.toString(Qt::ISODate), valor.toString(2), op.usuario, m)
                            .left(500)});
    });
}

DiaCaixa FinanceStore::fechaCaixa(int codfilial, const QDate& data, Decimal contado, const OperadorFinanceiro& op)
{
    // Zero is accepted as the counted amount; a negative one is refused.
    if (contado.isNegative() || contado.rounded(2) != contado || !CabeNaColuna(contado))
        throw Recusa(QStringLiteral("Informe o valor contado, com no máximo duas casas decimais."));
    return db_.transact([&] {
        // The date is compared with the server's today.
        if (data > hoje())
            throw Recusa(QStringLiteral("Não é possível fechar um dia que ainda não chegou."));
        // The opening balance is taken again at closing time from the last close before this day,
        // whatever the day row held.
        const Row ant = db_.first(kSaldoAnterior, {codfilial, data});
        const Decimal saldo = ant.isEmpty() ? Decimal() : ant.decimal(u"vlcontado");
        // Makes sure a day row exists, so the lock below always finds one.
        db_.exec(kAbreDia, {codfilial, data, saldo});
        const Row dia = db_.first(kTravaDia, {codfilial, data});
        // Checked under the lock, so of two closes of the same day the second is refused.
        if (dia.isS(u"fechado"))
            throw Recusa(QStringLiteral("O caixa de %1 já foi fechado por %2.").arg(FormatarData(data), dia.text(u"usuario")));
        // The day is read again inside the transaction, then its balance and calculado are
        // replaced by the ones taken at closing. E.g. saldo 100, receipts in cash 50 and a
        // withdrawal of 30 give calculado 120; a count of 115 gives diferenca -5.
        DiaCaixa d = caixa(codfilial, data);
        d.saldoInicial = saldo;
        d.calculado = Caixa::esperadoEmDinheiro(saldo, d.movimentos);
        d.contado = contado;
        d.diferenca = contado - d.calculado;
        d.fechado = true;
        d.fechadoPor = op.usuario;
        // The day's figures are stored as they were computed at closing, and caixa reports them
        // from then on.
        db_.exec(kFechaDia, {saldo, d.calculado, contado, d.diferenca, op.codusur, op.usuario, codfilial, data});
        db_.exec(kLog, {QStringLiteral("FECHAMENTO DO CAIXA %1 %2 CALCULADO %3 CONTADO %4 USUARIO %5")
                            .arg(codfilial)
                            .arg(data.toString(Qt::ISODate), d.calculado.toString(2), contado.toString(2), op.usuario)
                            .left(500)});
        return d;
    });
}
