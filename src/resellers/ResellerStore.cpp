/*
 * Stores reseller bags: the reseller's profile and commission tiers, the issue of a bag that takes
 * pieces out of branch stock, and the settlement that puts returned pieces back and records what
 * was sold as a closed order with receivables. It also reads the lists for the control and ranking
 * printouts. Every multi-step write runs inside one db_.transact unit. A Recusa thrown inside that
 * unit rolls it back, and the public method turns it into a text in its result. A bag is created
 * open ('A') by emiteMaleta and closed ('F') once by acertaMaleta.
 */
#include "ResellerStore.h"
#include "Marcadores.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace {

constexpr auto kParametros = u"SELECT ciclodias, perdacomovenda FROM revendaparametros WHERE codfilial=?";
constexpr auto kCliente = u"SELECT codcli, cliente, fantasia, cpf, cnpj, tel1 FROM cadcliente WHERE codcli=?";
constexpr auto kPerfil =
    u"SELECT r.*, c.cliente FROM revendedora r JOIN cadcliente c ON c.codcli=r.codcli WHERE r.codcli=?";
// Inserts the profile or, when a row with the same unique key already exists, overwrites every
// field with the new values. alteradoem takes NOW() in both cases.
constexpr auto kGravaPerfil =
    u"INSERT INTO revendedora (codcli, revendedora, ciclodias, vlmaximo, bloqueada, motivobloqueio, usuario, alteradoem)"
    u" VALUES (?, ?, ?, ?, ?, ?, ?, NOW()) ON DUPLICATE KEY UPDATE revendedora=VALUES(revendedora),"
    u" ciclodias=VALUES(ciclodias), vlmaximo=VALUES(vlmaximo), bloqueada=VALUES(bloqueada),"
    u" motivobloqueio=VALUES(motivobloqueio), usuario=VALUES(usuario), alteradoem=VALUES(alteradoem)";
constexpr auto kApagaFaixas = u"DELETE FROM revendacomissao WHERE codcli=?";
// "limite IS NULL" sorts first, so open-ended tiers come after the ascending limits; for limits
// 1000, NULL and 500 the order is 500, 1000, NULL.
constexpr auto kFaixasProprias =
    u"SELECT limite, percentual FROM revendacomissao WHERE codcli=? ORDER BY limite IS NULL, limite";
// Branch-wide tiers are the rows with no codcli, in the same order as a reseller's own tiers.
constexpr auto kFaixasFilial =
    u"SELECT limite, percentual FROM revendacomissao WHERE codfilial=? AND codcli IS NULL ORDER BY limite IS NULL, limite";
// vencidas counts open bags whose due date is before today. emaberto sums vltotal over every open
// bag and is 0 when there are none.
constexpr auto kSituacao =
    u"SELECT r.revendedora, r.bloqueada, r.motivobloqueio, r.vlmaximo,"
    u" (SELECT count(*) FROM maleta m WHERE m.codcli=r.codcli AND m.status='A' AND m.dtvencimento<CURRENT_DATE) vencidas,"
    u" (SELECT ifnull(sum(m.vltotal),0) FROM maleta m WHERE m.codcli=r.codcli AND m.status='A') emaberto"
    u" FROM revendedora r WHERE r.codcli=?";
// Holds the profile row until the unit of work ends, so a second issuing unit for the same
// reseller waits here.
constexpr auto kTravaPerfil = u"SELECT codcli FROM revendedora WHERE codcli=? FOR UPDATE";
constexpr auto kFormas = u"SELECT CodForma, descricao FROM cadformapagamento ORDER BY CodForma";
constexpr auto kMoedas = u"SELECT codmoeda, moeda FROM cadmoeda ORDER BY codmoeda";

// Three lookups by unique keys, the barcode first: each one an index probe.
constexpr auto kProduto =
    u"(SELECT 1 o, p.codprod, p.descricao, p.Referencia, p.ean13,"
    u" if(ifnull(ef.prunit,0)>0, ef.prunit, ifnull(p.punit,0)) preco FROM cadprod p"
    u" LEFT JOIN estoquef ef ON ef.codprod=p.codprod AND ef.codfilial=? WHERE p.ean13=? AND ifnull(p.Excluido,'N')<>'S')"
    u" UNION ALL (SELECT 2 o, p.codprod, p.descricao, p.Referencia, p.ean13,"
    u" if(ifnull(ef.prunit,0)>0, ef.prunit, ifnull(p.punit,0)) preco FROM cadprod p"
    u" LEFT JOIN estoquef ef ON ef.codprod=p.codprod AND ef.codfilial=? WHERE p.Referencia=? AND ifnull(p.Excluido,'N')<>'S')"
    u" UNION ALL (SELECT 3 o, p.codprod, p.descricao, p.Referencia, p.ean13,"
    u" if(ifnull(ef.prunit,0)>0, ef.prunit, ifnull(p.punit,0)) preco FROM cadprod p"
    u" LEFT JOIN estoquef ef ON ef.codprod=p.codprod AND ef.codfilial=? WHERE p.codprod=? AND ifnull(p.Excluido,'N')<>'S')"
    u" ORDER BY o LIMIT 1";

// A new bag starts open, issued at the server's current date and time.
constexpr auto kNovaMaleta =
    u"INSERT INTO maleta (codcli, codfilial, status, dtemissao, hremissao, dtvencimento, codusur, usuario, qtpecas, vltotal)"
    u" VALUES (?, ?, 'A', CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?, ?)";
constexpr auto kLog =
    u"INSERT INTO maletalog (codmaleta, codcli, codusur, usuario, data, hora, texto)"
    u" VALUES (?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?)";
// Relative in both directions, and NULL-safe: a sale at another workstation
// meanwhile still counts. The sign travels with the value.
constexpr auto kMoveFilial =
    u"INSERT INTO estoquef (codfilial, codprod, qt) VALUES %1 ON DUPLICATE KEY UPDATE qt=IFNULL(qt,0)+VALUES(qt)";
constexpr auto kHistorico =
    u"INSERT INTO estoquefilial (codfilial, codprod, codcli, qt, punit, Tipo, historico, usuario, codusur, dtestoque,"
    u" hrestoque) VALUES %1";
// Nine placeholders plus the two server clock values fill the eleven history columns.
constexpr auto kGrupoHistorico = u"(?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME)";

constexpr auto kMaleta =
    u"SELECT m.*, c.cliente, c.fantasia FROM maleta m LEFT JOIN cadcliente c ON c.codcli=m.codcli WHERE m.codmaleta=?";
// Locks the bag row and reads the fields the "already settled" refusal message needs.
constexpr auto kTravaMaleta =
    u"SELECT codmaleta, codcli, codfilial, status, dtacerto, hracerto, usuarioacerto FROM maleta WHERE codmaleta=? FOR UPDATE";
// The LEFT JOIN keeps items whose product row is gone, with null description and cost.
constexpr auto kItens =
    u"SELECT i.codprod, i.qt, i.punit, i.qtdevolvida, i.qtbaixada, p.descricao, p.Referencia, p.ean13, p.pcusto, p.und"
    u" FROM maletaitens i LEFT JOIN cadprod p ON p.codprod=i.codprod WHERE i.codmaleta=? ORDER BY p.descricao, i.codprod";
constexpr auto kAbertas =
    u"SELECT codmaleta, dtemissao, dtvencimento, qtpecas, vltotal FROM maleta WHERE codcli=? AND status='A'"
    u" ORDER BY codmaleta";

// Items already in the bag get qtdevolvida and qtbaixada overwritten rather than added to.
constexpr auto kDevolucoes =
    u"INSERT INTO maletaitens (codmaleta, codprod, qtdevolvida, qtbaixada) VALUES %1"
    u" ON DUPLICATE KEY UPDATE qtdevolvida=VALUES(qtdevolvida), qtbaixada=VALUES(qtbaixada)";
// Fifteen placeholders in the order the settlement passes them. Commission fields and lote are
// written as zero, and the order is typed 'C', dated today, released and not invoiced.
constexpr auto kPedido =
    u"INSERT INTO pedido (codcli, codusur, usuariodig, codfilial, tipopedido, dtpedido, hrpedido, dtprevisao, dtfatura,"
    u" faturado, liberado, Estatistica, CodForma, codmoeda, vltotal, vldesconto, vlliquido, vlorigin, vlcusto, vlcomissao,"
    u" PercComiss, percdesconto, VLPCUSTOVENDA, VLPCUSTOVENDAREAL, lote, obs1)"
    u" VALUES (?, ?, ?, ?, 'C', CURRENT_DATE, CURRENT_TIME, CURRENT_DATE, CURRENT_DATE, 'N', 'S', 'S', ?, ?, ?, ?, ?, ?, ?,"
    u" 0, 0, ?, ?, ?, 0, ?)";
constexpr auto kItensPedido =
    u"INSERT INTO pedidoitens (numped, codcli, codprod, punit, qt, vldesc, vlliq, vlorigin, dtpedido, pcusto, ptabela,"
    u" vllucro, perlucro, vlcomissao, vlcusto, Estatistica, combo, xUND) VALUES %1";
// Thirteen placeholders per item with numped first, which the settlement relies on when it fills
// numped afterwards by index.
constexpr auto kGrupoItem = u"(?, ?, ?, ?, ?, 0, ?, ?, CURRENT_DATE, ?, ?, ?, ?, 0, ?, 'S', 'N', ?)";
// Copies each item of the new order as a 'PV' stock movement, in item order.
constexpr auto kExtrato =
    u"INSERT INTO extratoitens (codprod, qt, numped, codusur, usuario, dtmov, hora, Tipo, codcli)"
    u" SELECT codprod, qt, numped, ?, ?, CURRENT_DATE, CURRENT_TIME, 'PV', codcli FROM pedidoitens WHERE numped=? ORDER BY coditem";
// The snapshot a saved order has; the columns are the ones written above.
constexpr auto kSnapshotPedido =
    u"INSERT INTO confpedido (numped, codcli, codusur, usuariodig, codfilial, tipopedido, dtpedido, hrpedido, dtprevisao,"
    u" dtfatura, faturado, liberado, Estatistica, CodForma, codmoeda, vltotal, vldesconto, vlliquido, vlorigin, vlcusto,"
    u" vlcomissao, PercComiss, percdesconto, VLPCUSTOVENDA, VLPCUSTOVENDAREAL, lote, obs1)"
    u" SELECT numped, codcli, codusur, usuariodig, codfilial, tipopedido, dtpedido, hrpedido, dtprevisao,"
    u" dtfatura, faturado, liberado, Estatistica, CodForma, codmoeda, vltotal, vldesconto, vlliquido, vlorigin, vlcusto,"
    u" vlcomissao, PercComiss, percdesconto, VLPCUSTOVENDA, VLPCUSTOVENDAREAL, lote, obs1 FROM pedido WHERE numped=?";
constexpr auto kSnapshotItens =
    u"INSERT INTO confpedidoitens (coditem, numped, codcli, codprod, punit, qt, vldesc, vlliq, vlorigin, dtpedido, pcusto,"
    u" ptabela, vllucro, perlucro, vlcomissao, vlcusto, Estatistica, combo, xUND)"
    u" SELECT coditem, numped, codcli, codprod, punit, qt, vldesc, vlliq, vlorigin, dtpedido, pcusto,"
    u" ptabela, vllucro, perlucro, vlcomissao, vlcusto, Estatistica, combo, xUND FROM pedidoitens WHERE numped=? ORDER BY coditem";
constexpr auto kContas =
    u"INSERT INTO contasreceber (numped, codcli, parcela, vlliq, vlorigin, dtfaturamento, dtvencimento, acertado, moeda,"
    u" moedaorig) VALUES %1";
constexpr auto kGrupoConta = u"(?, ?, ?, ?, ?, CURRENT_DATE, ?, 'N', ?, ?)";
constexpr auto kFormaPag = u"INSERT INTO cadformapag (numped, tipo, entrada, forma, valor, dtvencimento) VALUES %1";
constexpr auto kNomeMoeda = u"SELECT moeda FROM cadmoeda WHERE codmoeda=?";
// The status='A' guard makes a second close of the same bag change nothing.
constexpr auto kFechaMaleta =
    u"UPDATE maleta SET status='F', dtacerto=CURRENT_DATE, hracerto=CURRENT_TIME, codusuracerto=?, usuarioacerto=?,"
    u" numped=?, qtdevolvida=?, qtbaixada=?, qtvendida=?, vlvendido=?, percomissao=?, vlcomissao=?, vlliquido=?"
    u" WHERE codmaleta=? AND status='A'";

// idade is the number of days since issue and vencida is 1 when the due date has passed. The
// soonest due bags come first, capped by the limit.
constexpr auto kEmAberto =
    u"SELECT m.codmaleta, m.codcli, ifnull(c.fantasia, c.cliente) nome, c.cliente, m.dtemissao, m.dtvencimento,"
    u" datediff(CURRENT_DATE, m.dtemissao) idade, m.dtvencimento<CURRENT_DATE vencida, m.qtpecas, m.vltotal"
    u" FROM maleta m LEFT JOIN cadcliente c ON c.codcli=m.codcli WHERE m.status='A' AND m.codfilial=?"
    u" ORDER BY m.dtvencimento, m.codmaleta LIMIT ?";
// taxadevolucao is the percentage of sent pieces that came back, and 0 when no pieces were sent; 3
// returned of 40 gives 7.50. The best sellers come first, and ties are broken by client code.
constexpr auto kRanking =
    u"SELECT m.codcli, c.cliente, count(*) maletas, sum(m.qtpecas) enviadas, sum(m.qtdevolvida) devolvidas,"
    u" sum(m.vlvendido) vendido, sum(m.vlcomissao) comissao,"
    u" ifnull(round(sum(m.qtdevolvida)*100/nullif(sum(m.qtpecas),0),2),0) taxadevolucao"
    u" FROM maleta m LEFT JOIN cadcliente c ON c.codcli=m.codcli"
    u" WHERE m.status='F' AND m.codfilial=? AND m.dtacerto BETWEEN ? AND ?"
    u" GROUP BY m.codcli, c.cliente ORDER BY vendido DESC, m.codcli LIMIT ?";

// Fills %1 with n copies of the placeholder group as Marcadores builds them. The caller's Params
// must then hold n times the group's placeholders, group by group.
QString multi(QStringView sql, QStringView grupo, size_t n) { return sql.toString().arg(Marcadores(qsizetype(n), grupo)); }

// A NULL limite becomes an empty optional, the tier with no upper bound.
std::vector<revenda::Faixa> lerFaixas(const Rows& rows)
{
    std::vector<revenda::Faixa> f;
    for (const Row& r : rows)
        f.push_back({r.isNull(u"limite") ? std::nullopt : std::optional<Decimal>(r.decimal(u"limite")), r.decimal(u"percentual")});
    return f;
}

// Thrown inside a unit of work to roll it back and tell the caller why.
struct Recusa {
    // The message shown to the user when the unit of work is refused.
    QString texto;
};

}  // namespace

// With no row for the branch, the defaults of ParametrosRevenda stand. ciclodias overrides them
// only when positive, and perdaComoVenda is set whenever the column does not read as N.
ParametrosRevenda ResellerStore::parametros(int codfilial)
{
    ParametrosRevenda p;
    const Row r = db_.first(kParametros, {codfilial});
    if (!r.isEmpty()) {
        if (r.integer(u"ciclodias") > 0)
            p.ciclodias = int(r.integer(u"ciclodias"));
        p.perdaComoVenda = !r.isN(u"perdacomovenda");
    }
    return p;
}

Row ResellerStore::cliente(int codcli) { return db_.first(kCliente, {codcli}); }
Row ResellerStore::perfil(int codcli) { return db_.first(kPerfil, {codcli}); }

// Profile and tiers are saved together in one unit of work. The tiers are replaced wholesale: all
// rows are deleted, then the given ones inserted. An empty list therefore leaves the reseller with
// no tiers of their own, and faixas falls back to the branch's. An empty reason is stored as NULL.
void ResellerStore::gravaPerfil(const PerfilRevendedora& p, const QString& usuario)
{
    db_.transact([&] {
        db_.exec(kGravaPerfil, {p.codcli, QString(p.revendedora ? "S" : "N"), p.ciclodias, p.maximo,
                                QString(p.bloqueada ? "S" : "N"), p.motivo.isEmpty() ? Param(nullptr) : Param(p.motivo), usuario});
        db_.exec(kApagaFaixas, {p.codcli});
        if (!p.faixas.empty()) {
            Params v;
            for (const auto& f : p.faixas)
                v.insert(v.end(), {p.codcli, f.limite, f.percentual});
            db_.exec(multi(u"INSERT INTO revendacomissao (codcli, limite, percentual) VALUES %1", u"(?, ?, ?)", p.faixas.size()), v);
        }
    });
}

std::vector<revenda::Faixa> ResellerStore::faixasProprias(int codcli) { return lerFaixas(db_.query(kFaixasProprias, {codcli})); }

// The reseller's own tiers win, and the branch's are read only when there are none. When asked,
// *proprias reports which set was returned.
std::vector<revenda::Faixa> ResellerStore::faixas(int codfilial, int codcli, bool* proprias)
{
    auto f = faixasProprias(codcli);
    if (proprias)
        *proprias = !f.empty();
    if (f.empty())
        f = lerFaixas(db_.query(kFaixasFilial, {codfilial}));
    return f;
}

// A reseller with no profile row gets the default situation. maximo stays unset when vlmaximo is
// NULL, and emAberto is 0 when no bag is open.
revenda::SituacaoRevendedora ResellerStore::situacao(int codcli)
{
    revenda::SituacaoRevendedora s;
    const Row r = db_.first(kSituacao, {codcli});
    if (r.isEmpty())
        return s;
    s.cadastrada = r.isS(u"revendedora");
    s.bloqueada = r.isS(u"bloqueada");
    s.motivo = r.text(u"motivobloqueio");
    s.maletasVencidas = int(r.integer(u"vencidas"));
    if (!r.isNull(u"vlmaximo"))
        s.maximo = r.decimal(u"vlmaximo");
    s.emAberto = r.decimal(u"emaberto");
    return s;
}

Rows ResellerStore::formasPagamento() { return db_.query(kFormas); }
Rows ResellerStore::moedas() { return db_.query(kMoedas); }

// Looks the trimmed code up as barcode, then reference, then internal code, and takes the first
// match by that order. With "123", a product with barcode 123 wins over one with reference 123,
// which wins over product 123. A code that is not a number passes -1 as the internal code. The
// price is the branch price when positive, otherwise the product price, otherwise 0. An empty code
// or no match gives an empty ProdutoMaleta.
ProdutoMaleta ResellerStore::produto(const QString& codigo, int codfilial)
{
    const QString c = codigo.trimmed();
    ProdutoMaleta p;
    if (c.isEmpty())
        return p;
    bool numero = false;
    const qlonglong interno = c.toLongLong(&numero);
    const Row r = db_.first(kProduto, {codfilial, c, codfilial, c, codfilial, numero ? interno : -1LL});
    if (r.isEmpty())
        return p;
    p.codprod = int(r.integer(u"codprod"));
    p.descricao = r.text(u"descricao");
    p.referencia = r.text(u"Referencia");
    p.ean13 = r.text(u"ean13");
    p.preco = r.decimal(u"preco");
    return p;
}

ResultadoEmissao ResellerStore::emiteMaleta(const NovaMaleta& m, const QuemMove& q)
{
    // One row per product, in code order: every unit of work takes the
    // branch stock rows in that order, so two never wait in a circle.
    std::map<int, PecaMaleta> porProduto;
    // Repeated lines of one product are summed into one, and the last line's unit price is the one
    // kept; lines of 1 and 2 pieces become 3.
    for (const PecaMaleta& p : m.pecas) {
        auto& x = porProduto[p.codprod];
        x.codprod = p.codprod;
        x.qt += p.qt;
        x.punit = p.punit;
    }
    // The value is the sum of each product's quantity times price, rounded to cents per product; 3
    // × 9.99 adds 29.97.
    Decimal pecas, valor;
    for (const auto& [cod, p] : porProduto) {
        pecas += p.qt;
        valor += (p.qt * p.punit).rounded(2);
    }
    try {
        const qint64 cod = db_.transact([&] {
            // A bag issued with a release text skips the limit check and is logged instead.
            if (m.liberacao.isEmpty()) {
                // Looked at again under the profile's lock: two stations
                // issuing at once cannot both pass the maximum.
                db_.exec(kTravaPerfil, {m.codcli});
                // When there are refusals, the definitive reason is reported alone. Only when
                // there is none are the liberable reasons reported, one per line.
                const auto recusas = revenda::RecusasDaEmissao(situacao(m.codcli), valor);
                if (!recusas.vazia())
                    throw Recusa{recusas.definitiva.isEmpty() ? recusas.liberaveis.join(u'\n') : recusas.definitiva};
            }
            db_.exec(kNovaMaleta, {m.codcli, q.codfilial, m.vencimento, q.codusur, q.usuario, pecas, valor});
            // The id of the bag just inserted in this unit, used for its items, its history text
            // and its log.
            const qint64 codmaleta = db_.lastInsertId();
            Params itens, estoque, hist;
            const QString historico = QStringLiteral("MALETA %1 - SAIDA PARA REVENDEDORA").arg(codmaleta);
            for (const auto& [cod, p] : porProduto) {
                itens.insert(itens.end(), {codmaleta, cod, p.qt, p.punit});
                // The negative quantity lowers branch stock through the relative upsert.
                estoque.insert(estoque.end(), {q.codfilial, cod, -p.qt});
                hist.insert(hist.end(), {q.codfilial, cod, m.codcli, -p.qt, p.punit, QStringLiteral("MS"), historico, q.usuario, q.codusur});
            }
            const size_t n = porProduto.size();
            db_.exec(multi(u"INSERT INTO maletaitens (codmaleta, codprod, qt, punit) VALUES %1", u"(?, ?, ?, ?)", n), itens);
            db_.exec(multi(kMoveFilial, u"(?, ?, ?)", n), estoque);
            db_.exec(multi(kHistorico, kGrupoHistorico, n), hist);
            if (!m.liberacao.isEmpty())
                db_.exec(kLog, {codmaleta, m.codcli, q.codusur, q.usuario,
                                QStringLiteral("LIBERADA POR %1: %2").arg(q.usuario, m.liberacao).left(500)});
            return codmaleta;
        });
        // A refusal comes back as code 0 with its reason, and nothing from the unit is kept.
        return {cod, {}};
    } catch (const Recusa& r) {
        return {0, r.texto};
    }
}

Row ResellerStore::maleta(qint64 codmaleta) { return db_.first(kMaleta, {codmaleta}); }
Rows ResellerStore::itensDaMaleta(qint64 codmaleta) { return db_.query(kItens, {codmaleta}); }
Rows ResellerStore::maletasAbertas(int codcli) { return db_.query(kAbertas, {codcli}); }

// Settles an open bag in one unit of work. It locks the bag, checks the returns, computes the
// settlement, puts returned pieces back in stock, and records any sale as an order with
// receivables. Then it closes the bag. Any refusal undoes all of it and comes back in recusa.
ResultadoAcerto ResellerStore::acertaMaleta(qint64 codmaleta, const std::vector<DevolucaoMaleta>& devolucoes,
                                            const PagamentoAcerto& pg, const QuemMove& q)
{
    ResultadoAcerto res;
    try {
        db_.transact([&] {
            // Cleared so the result holds only what this unit of work fills.
            res = ResultadoAcerto{};
            const Row m = db_.first(kTravaMaleta, {codmaleta});
            if (m.isEmpty())
                throw Recusa{QStringLiteral("Maleta %1 não encontrada.").arg(codmaleta)};
            // A bag that is no longer open is refused, naming who settled it and when.
            if (m.text(u"status") != u"A")
                throw Recusa{QStringLiteral("Esta maleta já foi acertada por %1 em %2 às %3.")
                                 .arg(m.text(u"usuarioacerto"), m.date(u"dtacerto").toString(QStringLiteral("dd/MM/yyyy")),
                                      m.time(u"hracerto").toString(QStringLiteral("HH:mm")))};
            const int codcli = int(m.integer(u"codcli"));
            const int codfilial = int(m.integer(u"codfilial"));
            // Return lines of one product are summed, both returned and lost pieces.
            std::map<int, DevolucaoMaleta> dev;
            for (const auto& d : devolucoes) {
                auto& x = dev[d.codprod];
                x.codprod = d.codprod;
                x.devolvido += d.devolvido;
                x.perdido += d.perdido;
            }
            const Rows itens = itensDaMaleta(codmaleta);
            std::vector<revenda::ItemAcerto> conta;
            std::map<int, Row> linha;
            for (const Row& r : itens) {
                const int cod = int(r.integer(u"codprod"));
                linha[cod] = r;
                const auto d = dev.find(cod);
                revenda::ItemAcerto i{cod, r.decimal(u"qt"), d == dev.end() ? Decimal() : d->second.devolvido,
                                      d == dev.end() ? Decimal() : d->second.perdido, r.decimal(u"punit")};
                // Negative counts are refused, and so are returned plus lost above the pieces
                // sent; 5 sent with 3 returned and 3 lost is refused.
                if (i.devolvido.isNegative() || i.perdido.isNegative() || i.devolvido + i.perdido > i.enviado)
                    throw Recusa{QStringLiteral("O produto %1 tem mais peças devolvidas ou perdidas do que as enviadas na maleta.")
                                     .arg(r.text(u"descricao"))};
                conta.push_back(i);
            }
            // Stock rows in code order, as the issue and the sales screen take them.
            std::sort(conta.begin(), conta.end(), [](const auto& a, const auto& b) { return a.codprod < b.codprod; });
            // A return for a product the bag never had is refused.
            for (const auto& [cod, d] : dev)
                if (!linha.count(cod))
                    throw Recusa{QStringLiteral("O produto %1 não está na maleta.").arg(cod)};
            const ParametrosRevenda par = parametros(codfilial);
            // Tiers come from the reseller, or from the branch when the reseller has none. The
            // branch parameters decide whether lost pieces count as sold.
            const auto acerto = revenda::CalculaAcerto(conta, faixas(codfilial, codcli), par.perdaComoVenda);
            res.acerto = acerto;

            // What came back: the bag's rows, the branch stock and its history.
            Params devs, estoque, hist;
            size_t nDev = 0, nVolta = 0;
            const QString historico = QStringLiteral("MALETA %1 - DEVOLUCAO DA REVENDEDORA").arg(codmaleta);
            // Items with nothing returned or lost are skipped. Lost-only items update their bag
            // row but move no stock, since only returned pieces go back.
            for (const auto& i : conta) {
                if (i.devolvido.isZero() && i.perdido.isZero())
                    continue;
                devs.insert(devs.end(), {codmaleta, i.codprod, i.devolvido, i.perdido});
                ++nDev;
                if (i.devolvido.isZero())
                    continue;
                estoque.insert(estoque.end(), {codfilial, i.codprod, i.devolvido});
                hist.insert(hist.end(), {codfilial, i.codprod, codcli, i.devolvido, i.punit, QStringLiteral("MR"), historico,
                                         q.usuario, q.codusur});
                ++nVolta;
            }
            if (nDev)
                db_.exec(multi(kDevolucoes, u"(?, ?, ?, ?)", nDev), devs);
            if (nVolta) {
                db_.exec(multi(kMoveFilial, u"(?, ?, ?)", nVolta), estoque);
                db_.exec(multi(kHistorico, kGrupoHistorico, nVolta), hist);
            }

            // What was sold: a closed sale of the reseller, the commission
            // as its discount, receivables for the net amount.
            if (acerto.vendido > Decimal()) {
                Params itensPed;
                size_t nItens = 0;
                Decimal custo, custoVenda, custoReal;
                // Only items with a positive sold quantity become order items.
                for (const auto& i : conta) {
                    const Decimal vendido = revenda::VendidoDoItem(i, par.perdaComoVenda);
                    if (vendido <= Decimal())
                        continue;
                    const Row& r = linha[i.codprod];
                    const Decimal pcusto = r.decimal(u"pcusto");
                    // Total is rounded to cents and cost to four places. For 2 sold at 10.00 with
                    // cost 4.125, the total is 20.00, vlcusto 8.2500, profit 11.75 and margin
                    // 58.75.
                    const Decimal total = (vendido * i.punit).rounded(2);
                    const Decimal vlcusto = (vendido * pcusto).rounded(4);
                    const Decimal lucro = total - vlcusto;
                    const Decimal perlucro = total.isZero() ? Decimal() : (lucro * Decimal(100) / total).rounded(2);
                    custo += vlcusto;
                    // As the sales screen's totals read them back from the items.
                    custoVenda += vendido * i.punit - lucro.rounded(2);
                    // The real cost is left unrounded here and rounded once on the order.
                    custoReal += pcusto * vendido;
                    // numped is not known yet; the null is replaced after the order insert.
                    itensPed.insert(itensPed.end(), {Param(nullptr), codcli, i.codprod, i.punit, vendido, total, total, pcusto,
                                                     i.punit, lucro.rounded(2), perlucro, vlcusto,
                                                     r.text(u"und").isEmpty() ? Param(nullptr) : Param(r.text(u"und"))});
                    ++nItens;
                }
                // The commission as a discount percentage of the sold value, and 0 when nothing
                // was valued. A commission of 30 on 200 gives 15.0000.
                const Decimal percDesc = acerto.valorVendido.isZero()
                                             ? Decimal()
                                             : (acerto.comissao * Decimal(100) / acerto.valorVendido).rounded(4);
                db_.exec(kPedido, {codcli, q.codusur, q.usuario, codfilial, pg.codforma > 0 ? Param(pg.codforma) : Param(nullptr),
                                   pg.codmoeda > 0 ? Param(pg.codmoeda) : Param(nullptr), acerto.valorVendido, acerto.comissao,
                                   acerto.liquido, acerto.valorVendido, custo, percDesc, custoVenda.rounded(4), custoReal.rounded(4),
                                   QStringLiteral("ACERTO DA MALETA %1").arg(codmaleta)});
                res.numped = db_.lastInsertId();
                // Each item holds 13 parameters with numped first, so k*13 is item k's numped.
                for (size_t k = 0; k < nItens; ++k)
                    itensPed[k * 13] = Param(res.numped);
                db_.exec(multi(kItensPedido, kGrupoItem, nItens), itensPed);
                db_.exec(kExtrato, {q.codusur, q.usuario, res.numped});
                // The order and its items are copied into the snapshot tables, after the items
                // exist.
                db_.exec(kSnapshotPedido, {res.numped});
                db_.exec(kSnapshotItens, {res.numped});
                // The net amount is split into at least one instalment, the first due on the given
                // date or today.
                const auto parcelas = revenda::Parcelas(acerto.liquido, std::max(1, pg.parcelas),
                                                        pg.primeiroVencimento.isValid() ? pg.primeiroVencimento : QDate::currentDate());
                if (!parcelas.empty()) {
                    // The currency's name is written as the payment form of every instalment.
                    const QString forma = db_.scalar(kNomeMoeda, {pg.codmoeda}).toString();
                    Params contas, formas;
                    for (const auto& p : parcelas) {
                        const Param moeda = pg.codmoeda > 0 ? Param(pg.codmoeda) : Param(nullptr);
                        // The instalment number is written as text, and the currency code fills
                        // both currency columns or is NULL.
                        contas.insert(contas.end(), {res.numped, codcli, QString::number(p.numero), p.valor, p.valor, p.vencimento,
                                                     moeda, moeda});
                        formas.insert(formas.end(), {res.numped, 1, QStringLiteral("N"), forma, p.valor, p.vencimento});
                    }
                    db_.exec(multi(kContas, kGrupoConta, parcelas.size()), contas);
                    db_.exec(multi(kFormaPag, u"(?, ?, ?, ?, ?, ?)", parcelas.size()), formas);
                }
            }
            // numped stays NULL when nothing was sold. The totals come from the computed
            // settlement.
            db_.exec(kFechaMaleta, {q.codusur, q.usuario, res.numped ? Param(res.numped) : Param(nullptr), acerto.devolvido,
                                    acerto.baixado, acerto.vendido, acerto.valorVendido, acerto.percentual, acerto.comissao,
                                    acerto.liquido, codmaleta});
        });
    } catch (const Recusa& r) {
        // A refused settlement returns only the reason, with no order number or totals.
        res = ResultadoAcerto{};
        res.recusa = r.texto;
    }
    return res;
}

Rows ResellerStore::maletasEmAberto(int codfilial, int limite) { return db_.query(kEmAberto, {codfilial, limite}); }

Rows ResellerStore::ranking(int codfilial, QDate de, QDate ate, int limite)
{
    return db_.query(kRanking, {codfilial, de, ate, limite});
}
