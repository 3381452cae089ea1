/*
 * Runs every repricing statement against Db: quotations, filter lookups, previews and summaries of
 * what a rule picks, and batches applied and undone a chunk at a time. pagina and resumo build one
 * select from colunasSelecionadas and condicoes and reckon each row with calcular. aplicarBloco
 * reads a chunk without locks, then in one transaction checks the batch's progress row, writes the
 * history, locks the rows by key, reckons again those that changed and writes every price with one
 * statement. desfazerBloco walks the batch's 'R' history in key order and restores only prices
 * still holding the batch's value, recording 'D' rows. The progress keys UltimaChave and
 * ChaveDesfeita in reajustelote are where each next call starts.
 */
#include "RepricingStore.h"
#include "Marcadores.h"

#include "Texto.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <map>

namespace {

// The offset is how many newer rows to skip: 0 gives the latest value of the component, 1 the one
// before it.
constexpr QStringView kCotacao =
    u"select valor from cotacoes where componente = ? order by CodCotacao desc limit 1 offset ?";
constexpr QStringView kHistoricoCotacoes =
    u"select CodCotacao, componente, valor, DataHora, Usuario from cotacoes order by CodCotacao desc limit ?";
constexpr QStringView kInserirCotacao =
    u"insert into cotacoes (componente, valor, DataHora, CodUsuario, Usuario) values (?, ?, now(), ?, ?)";
constexpr QStringView kDepartamentos = u"select coddepto, departamento from caddepartamento order by departamento";
constexpr QStringView kSecoes = u"select codsecao, secao from cadsecao order by secao";
constexpr QStringView kSecoesDoDepto = u"select codsecao, secao from cadsecao where coddepto = ? order by secao";
constexpr QStringView kMarcas = u"select codmarca, marca from cadmarcas order by marca";
constexpr QStringView kFornecedor = u"select codfornec, fornecedor, fantasia from cadfornec where codfornec = ?";
constexpr QStringView kCriarLote =
    u"insert into reajustelote (DataHora, CodUsuario, Usuario, Situacao, coddepto, codsecao, CodMarca, codfornec, texto, "
    u"SoComEstoque, VarOuro, VarBanho, VarMaoDeObra, colunas, arredondamento) "
    u"values (now(), ?, ?, 'ANDAMENTO', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr QStringView kLote = u"select * from reajustelote where CodLote = ?";
// The for update lock on the batch row makes concurrent runs of the same batch wait on each other
// inside their transactions.
constexpr QStringView kLoteTravado =
    u"select UltimaChave, ChaveDesfeita, Situacao from reajustelote where CodLote = ? for update";
constexpr QStringView kLotes = u"select * from reajustelote order by CodLote desc limit ?";
// The new state is bound twice: once to set Situacao and once to decide whether ConcluidoEm gets
// now(); Alterados adds this chunk's count to the total.
constexpr QStringView kAvancoAplicacao =
    u"update reajustelote set UltimaChave = ?, Alterados = Alterados + ?, Situacao = ?, "
    u"ConcluidoEm = if(? = 'CONCLUIDO', now(), null) where CodLote = ?";
// The next chunk of the undo: distinct products with 'R' history after the last undone key, in key
// order, at most the chunk size.
constexpr QStringView kChavesDesfazer =
    u"select distinct codprod from historicopreco where CodLote = ? and Tipo = 'R' and codprod > ? "
    u"order by codprod limit ?";
// Read by the range from the chunk's first to its last key: since the keys above are the first
// ones in order, every product in that range with 'R' history is one of them.
constexpr QStringView kHistoricoDesfazer =
    u"select codprod, coluna, PrecoAnterior, PrecoNovo from historicopreco "
    u"where CodLote = ? and Tipo = 'R' and codprod >= ? and codprod <= ? order by codprod";
constexpr QStringView kAvancoDesfazer =
    u"update reajustelote set ChaveDesfeita = ?, Restaurados = Restaurados + ?, Situacao = ?, "
    u"DesfeitoEm = if(? = 'DESFEITO', now(), null) where CodLote = ?";
constexpr QStringView kInterromper =
    u"update reajustelote set Situacao = 'INTERROMPIDO' where CodLote = ? and Situacao = 'ANDAMENTO'";
// 'R' rows up to the undone key with no 'D' row for the same product and column, that is prices
// the undo left alone; the left join keeps deleted products, with existe null. Both parameters are
// the batch code.
constexpr QStringView kAlteradosDepois =
    u"select h.codprod, p.codprod existe, p.descricao, h.coluna, h.PrecoNovo, "
    u"p.punit, p.PrAtacado, p.punitp, p.punitm, p.punitgg "
    u"from historicopreco h left join cadprod p on p.codprod = h.codprod "
    u"where h.CodLote = ? and h.Tipo = 'R' "
    u"and h.codprod <= (select ChaveDesfeita from reajustelote where CodLote = ?) "
    u"and not exists (select 1 from historicopreco d where d.CodLote = h.CodLote and d.Tipo = 'D' "
    u"and d.codprod = h.codprod and d.coluna = h.coluna) "
    u"order by h.codprod, h.coluna";
constexpr QStringView kHistoricoDoProduto =
    u"select id, DataHora, coluna, PrecoAnterior, PrecoNovo, CodLote, Tipo, Usuario from historicopreco "
    u"where codprod = ? order by id desc";

// The name of the server lock that tomarVez, liberarVez and alguemReajustando share across
// stations.
const QString kVez = QStringLiteral("tressolas.reajuste");
// Rows per read in resumo; a read shorter than this is the last.
constexpr int kBlocoResumo = 5000;

// Column names go into the statement text between backquotes, not as bound parameters.
QString ident(const QString& coluna) { return u'`' + coluna + u'`'; }

// A null price gives nullopt, so a missing price stays apart from a zero one.
std::optional<Decimal> decimalOuNada(const Row& r, const QString& coluna)
{
    if (r.isNull(coluna))
        return std::nullopt;
    return r.decimal(coluna);
}

// The fixed columns calcular and mesmaBase read come first, then each chosen price column in the
// rule's order; e.g. {"punit", "PrAtacado"} adds ", p.`punit`, p.`PrAtacado`".
QString colunasSelecionadas(const QStringList& colunas)
{
    QString s = QStringLiteral("p.codprod, p.descricao, p.indouro, p.indbanho, p.indmaodeobra");
    for (const QString& c : colunas)
        s += QStringLiteral(", p.") + ident(c);
    return s;
}

// antigos and calculos get one entry per rule column in the same order, and muda and mudancas
// index them by that position.
LinhaPrevia calcular(const Row& r, const RegraReajuste& regra)
{
    LinhaPrevia l;
    l.codprod = int(r.integer(u"codprod"));
    l.descricao = r.text(u"descricao");
    l.indices = {r.decimal(u"indouro"), r.decimal(u"indbanho"), r.decimal(u"indmaodeobra")};
    for (const QString& c : regra.colunas) {
        l.antigos.push_back(decimalOuNada(r, c));
        l.calculos.push_back(reajuste::novoPreco(l.antigos.back(), l.indices, regra.variacao, regra.arredondamento));
    }
    return l;
}

// A price changes only when it was reckoned Reajustado, an old price exists and the new one
// differs; e.g. 10.00 reckoned to 10.00 is no change and writes no history.
bool muda(const LinhaPrevia& l, size_t i)
{
    return l.calculos[i].situacao == reajuste::Situacao::Reajustado && l.antigos[i] && *l.antigos[i] != l.calculos[i].novo;
}

// One statement that writes each product's new prices: a derived table of
// (codprod, one value per column; null keeps the column) joined by key.
void gravarPrecos(Db& db, const QStringList& colunas, const std::map<int, std::vector<std::optional<Decimal>>>& novos)
{
    // Nothing to write; the join below would have no derived table to select from.
    if (novos.empty())
        return;
    QString derivada;
    Params ps;
    bool primeira = true;
    for (const auto& [codprod, valores] : novos) {
        // Only the first select names its columns (codprod, c0, c1, ...), as union all takes them
        // from it; e.g. two products of two columns give "select ? codprod, ? c0, ? c1 union all
        // select ?, ?, ?", bound in the same order.
        derivada += primeira ? QStringLiteral("select ? codprod") : QStringLiteral(" union all select ?");
        ps.push_back(codprod);
        for (int i = 0; i < colunas.size(); ++i) {
            derivada += primeira ? QStringLiteral(", ? c%1").arg(i) : QStringLiteral(", ?");
            // valores needs one entry per column; a nullopt binds null.
            ps.push_back(valores[size_t(i)]);
        }
        primeira = false;
    }
    QString sets;
    for (int i = 0; i < colunas.size(); ++i) {
        if (i)
            sets += u',';
        // coalesce keeps the current price where the derived value is null, e.g. "p.`punit` =
        // coalesce(n.c0, p.`punit`)".
        sets += QStringLiteral("p.%1 = coalesce(n.c%2, p.%1)").arg(ident(colunas[i])).arg(i);
    }
    // The whole chunk is written by one statement; the map gives the derived rows in key order.
    db.exec(QStringLiteral("update cadprod p join (") + derivada + QStringLiteral(") n on n.codprod = p.codprod set ") + sets,
            ps);
}

struct Mudanca {
    int codprod;
    QString coluna;
    Decimal antes, depois;
};

// One multi-row insert, eight bound values per row and the server's now() for the time; tipo is
// 'R' for an applied price and 'D' for an undone one.
void gravarHistorico(Db& db, int codlote, QChar tipo, const std::vector<Mudanca>& ms, int codusuario, const QString& usuario)
{
    if (ms.empty())
        return;
    QString sql = QStringLiteral(
        "insert into historicopreco (codprod, coluna, PrecoAnterior, PrecoNovo, CodLote, Tipo, CodUsuario, Usuario, DataHora) values ");
    Params ps;
    for (size_t i = 0; i < ms.size(); ++i) {
        sql += i ? QStringLiteral(",(?,?,?,?,?,?,?,?,now())") : QStringLiteral("(?,?,?,?,?,?,?,?,now())");
        ps.insert(ps.end(), {ms[i].codprod, ms[i].coluna, ms[i].antes, ms[i].depois, codlote, QString(tipo), codusuario, usuario});
    }
    db.exec(sql, ps);
}

// The prices of a product the rule changes: its values by column (none
// keeps the column) and their history rows, added to historico. False when
// none changes.
bool mudancas(const LinhaPrevia& lp, const QStringList& colunas, std::vector<std::optional<Decimal>>& valores,
              std::vector<Mudanca>& historico)
{
    // valores is reset to all null on each call, so nothing of the previous product stays;
    // historico is only appended to.
    valores.assign(size_t(colunas.size()), std::nullopt);
    bool algum = false;
    for (size_t i = 0; i < valores.size(); ++i)
        if (muda(lp, i)) {
            valores[i] = lp.calculos[i].novo;
            historico.push_back({lp.codprod, colunas[qsizetype(i)], *lp.antigos[i], lp.calculos[i].novo});
            algum = true;
        }
    return algum;
}

}  // namespace

// Built once; its order is the screen order and the column order of the undo.
const std::vector<std::pair<QString, QString>>& RepricingStore::colunasDePreco()
{
    static const std::vector<std::pair<QString, QString>> c{
        {QStringLiteral("punit"), QStringLiteral("Varejo")},
        {QStringLiteral("PrAtacado"), QStringLiteral("Atacado")},
        {QStringLiteral("punitp"), QStringLiteral("Tamanho P")},
        {QStringLiteral("punitm"), QStringLiteral("Tamanho M")},
        {QStringLiteral("punitgg"), QStringLiteral("Tamanho GG")},
    };
    return c;
}

bool RepricingStore::colunaDePreco(const QString& coluna)
{
    for (const auto& [c, rotulo] : colunasDePreco())
        if (c == coluna)
            return true;
    return false;
}

std::optional<Decimal> RepricingStore::cotacao(const QString& comp, int anteriores)
{
    // An empty row, that is no such quotation, gives nullopt.
    const Row r = db_.first(kCotacao, {comp, anteriores});
    if (r.isEmpty())
        return std::nullopt;
    return r.decimal(u"valor");
}

Row RepricingStore::ultimaCotacao(const QString& comp)
{
    return db_.first(u"select valor, DataHora, Usuario from cotacoes where componente = ? order by CodCotacao desc limit 1",
                     {comp});
}

Rows RepricingStore::historicoCotacoes(int limite) { return db_.query(kHistoricoCotacoes, {limite}); }

void RepricingStore::gravarCotacoes(const std::vector<std::pair<QString, Decimal>>& valores, int codusuario,
                                    const QString& usuario)
{
    // All components in one transaction: if one insert fails, none of them stays.
    db_.transact([&] {
        for (const auto& [comp, valor] : valores)
            db_.exec(kInserirCotacao, {comp, valor, codusuario, usuario});
    });
}

Rows RepricingStore::departamentos() { return db_.query(kDepartamentos); }

Rows RepricingStore::secoes(std::optional<int> departamento)
{
    return departamento ? db_.query(kSecoesDoDepto, {*departamento}) : db_.query(kSecoes);
}

Rows RepricingStore::marcas() { return db_.query(kMarcas); }

Row RepricingStore::fornecedor(int codfornec) { return db_.first(kFornecedor, {codfornec}); }

QString RepricingStore::condicoes(const FiltroReajuste& f, Params& params)
{
    // Products marked excluded are never picked, whatever the filter.
    QString w = QStringLiteral("p.Excluido = 'N'");
    const QString texto = f.texto.trimmed();
    if (!texto.isEmpty()) {
        w += QStringLiteral(" and p.descricao like ?");
        // The text goes through EscaparLike and then between % signs, so it matches anywhere in
        // the description.
        params.push_back(u'%' + EscaparLike(texto) + u'%');
    }
    // A section makes the department ignored.
    if (f.secao) {
        w += QStringLiteral(" and p.codsecao = ?");
        params.push_back(*f.secao);
    } else if (f.departamento) {
        // The department's few sections first, as the product list does.
        const Rows ss = db_.query(kSecoesDoDepto, {*f.departamento});
        if (ss.empty()) {
            // A department without sections picks nothing; this avoids an empty in () list.
            w += QStringLiteral(" and 1 = 0");
        } else {
            // Marcadores gets the section count and the section keys are bound below in the same
            // order.
            w += QStringLiteral(" and p.codsecao in (") + Marcadores(qsizetype(ss.size())) + u')';
            for (const Row& r : ss)
                params.push_back(r.integer(u"codsecao"));
        }
    }
    if (f.marca) {
        w += QStringLiteral(" and p.CodMarca = ?");
        params.push_back(*f.marca);
    }
    if (f.fornecedor) {
        w += QStringLiteral(" and p.codfornec = ?");
        params.push_back(*f.fornecedor);
    }
    // No bound value, so params stays aligned with the placeholders.
    if (f.soComEstoque)
        w += QStringLiteral(" and p.qtestoque > 0");
    return w;
}

// Keyset paging: keys greater than aposChave in key order, so the next page passes the last
// codprod shown. condicoes binds its values first, matching the placeholders that come before the
// key and the limit.
std::vector<LinhaPrevia> RepricingStore::pagina(const RegraReajuste& r, int aposChave, int limite)
{
    Params ps;
    const QString sql = QStringLiteral("select ") + colunasSelecionadas(r.colunas) + QStringLiteral(" from cadprod p where ")
                        + condicoes(r.filtro, ps) + QStringLiteral(" and p.codprod > ? order by p.codprod limit ?");
    ps.push_back(aposChave);
    ps.push_back(limite);
    std::vector<LinhaPrevia> out;
    // comLimiteDeTempo is given kLimitePreviaMs, the server-side limit on the preview statement.
    for (const Row& row : db_.query(db_.comLimiteDeTempo(sql, kLimitePreviaMs), ps))
        out.push_back(calcular(row, r));
    return out;
}

std::optional<ResumoReajuste> RepricingStore::resumo(const RegraReajuste& r, const std::function<bool(qint64)>& continuar)
{
    ResumoReajuste s;
    // One zero total per rule column, indexed like LinhaPrevia's vectors.
    s.totalAntigo.assign(size_t(r.colunas.size()), Decimal());
    s.totalNovo.assign(size_t(r.colunas.size()), Decimal());
    int apos = 0;
    for (;;) {
        const std::vector<LinhaPrevia> bloco = pagina(r, apos, kBlocoResumo);
        for (const LinhaPrevia& l : bloco) {
            ++s.produtos;
            // Products whose indices are all zero are counted as picked and in semIndices only.
            if (l.indices.zerados()) {
                ++s.semIndices;
                continue;
            }
            // The flags are per product: two columns both Negativo add 1 to negativos, not 2.
            bool mudou = false, semPreco = false, negativo = false, excessivo = false;
            for (size_t i = 0; i < l.calculos.size(); ++i) {
                semPreco |= l.calculos[i].situacao == reajuste::Situacao::SemPreco;
                negativo |= l.calculos[i].situacao == reajuste::Situacao::Negativo;
                excessivo |= l.calculos[i].situacao == reajuste::Situacao::Excessivo;
                if (muda(l, i)) {
                    mudou = true;
                    s.totalAntigo[i] += *l.antigos[i];
                    s.totalNovo[i] += l.calculos[i].novo;
                }
            }
            // A bool adds 0 or 1.
            s.reajustados += mudou;
            s.semPreco += semPreco;
            s.negativos += negativo;
            s.excessivos += excessivo;
        }
        // E.g. 10,000 products are read as 5,000, 5,000 and then an empty read, which ends the
        // loop.
        if (int(bloco.size()) < kBlocoResumo)
            return s;
        apos = bloco.back().codprod;
        // continuar is asked only between full blocks; false discards the partial totals.
        if (continuar && !continuar(s.produtos))
            return std::nullopt;
    }
}

int RepricingStore::criarLote(const RegraReajuste& r, int codusuario, const QString& usuario)
{
    const FiltroReajuste& f = r.filtro;
    const QString texto = f.texto.trimmed();
    // The rule is stored so that regraDe can rebuild it: an empty text as null, the columns joined
    // by commas, the rounding as its code, the state ANDAMENTO.
    db_.exec(kCriarLote, {codusuario, usuario, f.departamento, f.secao, f.marca, f.fornecedor,
                          texto.isEmpty() ? Param(nullptr) : Param(texto), f.soComEstoque ? "S" : "N", r.variacao.ouro,
                          r.variacao.banho, r.variacao.maoDeObra, r.colunas.join(u','),
                          reajuste::codigo(r.arredondamento)});
    // The new batch's key, as the server generated it for this insert.
    return int(db_.lastInsertId());
}

Row RepricingStore::lote(int codlote) { return db_.first(kLote, {codlote}); }

Rows RepricingStore::lotes(int limite) { return db_.query(kLotes, {limite}); }

RegraReajuste RepricingStore::regraDoLote(int codlote)
{
    const Row l = lote(codlote);
    // Thrown with code -1 when no batch has this key.
    if (l.isEmpty())
        throw DbError(-1, QStringLiteral("lote de reajuste %1 não encontrado").arg(codlote), QString(), QString());
    return regraDe(l);
}

RegraReajuste RepricingStore::regraDe(const Row& l)
{
    // A null column leaves that filter unset.
    auto opcional = [&](QStringView c) { return l.isNull(c) ? std::nullopt : std::optional<int>(int(l.integer(c))); };
    RegraReajuste r;
    r.filtro.departamento = opcional(u"coddepto");
    r.filtro.secao = opcional(u"codsecao");
    r.filtro.marca = opcional(u"CodMarca");
    r.filtro.fornecedor = opcional(u"codfornec");
    r.filtro.texto = l.text(u"texto");
    r.filtro.soComEstoque = l.isS(u"SoComEstoque");
    r.variacao = {l.decimal(u"VarOuro"), l.decimal(u"VarBanho"), l.decimal(u"VarMaoDeObra")};
    // Only names this code knows reach a statement, whatever the row holds.
    for (const QString& c : l.text(u"colunas").split(u',', Qt::SkipEmptyParts))
        if (colunaDePreco(c))
            r.colunas << c;
    // A rounding code deCodigo does not know falls back to Centavo.
    r.arredondamento = reajuste::deCodigo(l.text(u"arredondamento")).value_or(reajuste::Arredondamento::Centavo);
    return r;
}

int RepricingStore::bloco() const
{
    // With no time target every chunk has tamanhoDoBloco products.
    if (alvoBlocoMs <= 0)
        return tamanhoDoBloco;
    // Before the first measured chunk kPrimeiroBloco is used, always capped by tamanhoDoBloco and
    // at least 1; e.g. tamanhoDoBloco 500 gives 100 first, tamanhoDoBloco 50 gives 50.
    return std::max(1, std::min(blocoAtual_ > 0 ? blocoAtual_ : kPrimeiroBloco, tamanhoDoBloco));
}

void RepricingStore::medirBloco(int tamanho, qint64 decorridoMs, int fator)
{
    // The target is multiplied by fator, and kMenorBloco and tamanhoDoBloco are passed as bounds;
    // with no target nothing is measured.
    if (alvoBlocoMs > 0)
        blocoAtual_ = reajuste::proximoBloco(tamanho, decorridoMs, fator * alvoBlocoMs, kMenorBloco, tamanhoDoBloco);
}

namespace {

bool encerrado(const QString& situacao)
{
    // States in which aplicarBloco writes nothing more; ANDAMENTO and INTERROMPIDO carry on.
    return situacao == u"CONCLUIDO" || situacao == u"DESFAZENDO" || situacao == u"DESFEITO";
}

// Whether the row still holds what the calculation was made from.
bool mesmaBase(const LinhaPrevia& l, const Row& r, const QStringList& colunas)
{
    // The indices enter the reckoning too, so a change in them also makes the read stale.
    if (r.decimal(u"indouro") != l.indices.ouro || r.decimal(u"indbanho") != l.indices.banho
        || r.decimal(u"indmaodeobra") != l.indices.maoDeObra)
        return false;
    // Compared as optionals: null against a price also counts as changed.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (decimalOuNada(r, colunas[i]) != l.antigos[size_t(i)])
            return false;
    return true;
}

}  // namespace

PassoLote RepricingStore::aplicarBloco(int codlote, int codusuario, const QString& usuario)
{
    // Rests folgaPct % of the last chunk's time minus the time since it ended, at most one second;
    // e.g. 800 ms, 50 % and 100 ms elapsed sleep 300 ms.
    if (folgaPct > 0 && ultimoBlocoMs_ > 0) {
        const qint64 espera = ultimoBlocoMs_ * folgaPct / 100 - desdeUltimo_.elapsed();
        if (espera > 0)
            QThread::msleep(quint64(std::min<qint64>(espera, 1000)));
    }
    QElapsedTimer relogio;
    relogio.start();
    qint64 marca = 0;
    // fase adds the microseconds since the previous mark to campo and moves the mark, so the order
    // of the calls decides which phase gets which time.
    auto fase = [&](qint64& campo) {
        const qint64 agora = relogio.nsecsElapsed() / 1000;
        campo += agora - marca;
        marca = agora;
    };
    PassoLote passo;
    const Row l0 = lote(codlote);
    if (l0.isEmpty())
        throw DbError(-1, QStringLiteral("lote de reajuste %1 não encontrado").arg(codlote), QString(), QString());
    const RegraReajuste r = regraDe(l0);
    // A closed batch, or one whose stored columns are all unknown, only reports its end at the
    // stored key; not even progress is written.
    if (encerrado(l0.text(u"Situacao")) || r.colunas.isEmpty()) {
        passo.fim = true;
        passo.ultimaChave = int(l0.integer(u"UltimaChave"));
        return passo;
    }
    const int apos = int(l0.integer(u"UltimaChave"));
    // Taken once: the read's limit, fim and medirBloco all use this size.
    const int tamanho = bloco();

    // First, locking nothing, the chunk's rows and their new prices: the
    // reading and the reckoning (and the disk reads they cause) keep no
    // sale waiting.
    Params ps;
    const QString selecao = QStringLiteral("select ") + colunasSelecionadas(r.colunas) + QStringLiteral(" from cadprod p where ")
                            + condicoes(r.filtro, ps) + QStringLiteral(" and p.codprod > ? order by p.codprod limit ?");
    ps.push_back(apos);
    ps.push_back(tamanho);
    std::vector<LinhaPrevia> lidas;
    for (const Row& row : db_.query(selecao, ps))
        lidas.push_back(calcular(row, r));
    passo.produtos = int(lidas.size());
    // A short read is the last chunk; an empty one keeps the key where it was.
    passo.fim = int(lidas.size()) < tamanho;
    passo.ultimaChave = lidas.empty() ? apos : lidas.back().codprod;
    fase(passo.tempos.leitura);
    // The hook runs outside any transaction, after the rows were read.
    if (entreLeituraETrava)
        entreLeituraETrava();

    // Then one transaction: the history first, as reckoned from the read
    // (it locks nothing a sale needs), then the rows locked by key (a lock
    // taken through a secondary index would hold far more), each checked
    // against what was read, and the prices written with one statement. A
    // row another station changed in between is reckoned again from what it
    // holds now and its history written again. The rows stay locked only
    // for that check, the one update and the commit.
    int movido = -1;
    qint64 travouEm = 0;
    passo = db_.transact([&] {
        // The lambda works on a copy that keeps the read's counts and time, and its result
        // replaces passo.
        PassoLote p = passo;
        p.tempos.trava = p.tempos.precos = p.tempos.historico = 0;
        // The mark restarts here, so the time before the transaction is not counted in any phase
        // inside it.
        marca = relogio.nsecsElapsed() / 1000;
        const Row l = db_.first(kLoteTravado, {codlote});
        if (encerrado(l.text(u"Situacao"))) {
            p = PassoLote{};
            p.fim = true;
            p.ultimaChave = int(l.integer(u"UltimaChave"));
            return p;
        }
        // Compared with the key read before any lock was taken.
        if (int(l.integer(u"UltimaChave")) != apos) {
            // Another run moved the batch meanwhile: nothing is written here,
            // the next call starts from where that one left it.
            movido = int(l.integer(u"UltimaChave"));
            p = PassoLote{};
            p.ultimaChave = movido;
            return p;
        }
        // Where the locked time starts; moved again after the history write, which locks no
        // product row.
        travouEm = marca;
        if (!lidas.empty()) {
            std::vector<Mudanca> historico;
            std::vector<std::optional<Decimal>> valores;
            for (const LinhaPrevia& lp : lidas)
                mudancas(lp, r.colunas, valores, historico);
            gravarHistorico(db_, codlote, u'R', historico, codusuario, usuario);
            // One history row per price changed, corrected below for rows that turn out stale.
            p.precos = int(historico.size());
            fase(p.tempos.historico);
            travouEm = marca;

            Params ks;
            for (const LinhaPrevia& lp : lidas)
                ks.push_back(lp.codprod);
            // Locks only the keys that were read, by primary key, in key order.
            const Rows travadas =
                db_.query(QStringLiteral("select ") + colunasSelecionadas(r.colunas)
                              + QStringLiteral(" from cadprod p where p.codprod in (") + Marcadores(qsizetype(ks.size()))
                              + QStringLiteral(") order by p.codprod for update"),
                          ks);
            fase(p.tempos.trava);
            std::map<int, std::vector<std::optional<Decimal>>> novos;
            std::vector<Mudanca> corrigido;
            Params refazer;  // products whose history written above is wrong
            // The history written above of a row that is gone or changed.
            auto semHistoria = [&](const LinhaPrevia& lida) {
                std::vector<Mudanca> deles;
                if (mudancas(lida, r.colunas, valores, deles)) {
                    refazer.push_back(lida.codprod);
                    p.precos -= int(deles.size());
                }
            };
            // A merge of two ascending lists: a read key missing from the locked rows was deleted
            // since the read.
            size_t j = 0;  // both lists in key order
            for (const Row& row : travadas) {
                const int codprod = int(row.integer(u"codprod"));
                for (; j < lidas.size() && lidas[j].codprod < codprod; ++j)
                    semHistoria(lidas[j]);  // deleted since the read
                // lida is null only for a locked key that is not among those read; such a row is
                // reckoned from what it holds.
                const LinhaPrevia* lida = j < lidas.size() && lidas[j].codprod == codprod ? &lidas[j++] : nullptr;
                std::vector<Mudanca> ja;
                // Same base: the history written above holds and only the prices are queued.
                if (lida && mesmaBase(*lida, row, r.colunas)) {
                    if (mudancas(*lida, r.colunas, valores, ja))
                        novos.emplace(codprod, valores);
                    continue;
                }
                if (lida)
                    semHistoria(*lida);
                std::vector<Mudanca> agora;
                // Reckoned from the locked row's current values; its history goes in corrigido,
                // written after the stale rows are deleted.
                if (mudancas(calcular(row, r), r.colunas, valores, agora)) {
                    novos.emplace(codprod, valores);
                    corrigido.insert(corrigido.end(), agora.begin(), agora.end());
                    p.precos += int(agora.size());
                }
            }
            for (; j < lidas.size(); ++j)
                semHistoria(lidas[j]);
            if (!refazer.empty()) {
                // The delete runs before corrigido is inserted, or the corrected rows of these
                // same products would be deleted too.
                Params del{codlote};
                del.insert(del.end(), refazer.begin(), refazer.end());
                db_.exec(QStringLiteral("delete from historicopreco where CodLote = ? and Tipo = 'R' and codprod in (")
                             + Marcadores(qsizetype(refazer.size())) + u')',
                         del);
            }
            gravarHistorico(db_, codlote, u'R', corrigido, codusuario, usuario);
            gravarPrecos(db_, r.colunas, novos);
            fase(p.tempos.precos);
        }
        const QString nova = p.fim ? QStringLiteral("CONCLUIDO") : QStringLiteral("ANDAMENTO");
        // The progress goes in the same transaction as the prices, so a cut run continues from
        // exactly what was committed.
        db_.exec(kAvancoAplicacao, {p.ultimaChave, p.precos, nova, nova, codlote});
        return p;
    });
    // From the last mark inside the transaction to after it returns: the progress write and the
    // commit.
    fase(passo.tempos.commit);
    // Used only when the chunk was written; the early returns leave travouEm at zero and no
    // products.
    passo.tempos.travado = marca - travouEm;
    // Sized by the time the rows stayed locked: that is what a sale waits for.
    if (movido < 0 && passo.produtos > 0)
        medirBloco(tamanho, (passo.tempos.travado + 500) / 1000);
    // The rest before the chunk is not included, as the clock started after it.
    ultimoBlocoMs_ = relogio.elapsed();
    desdeUltimo_.start();
    return passo;
}

PassoLote RepricingStore::desfazerBloco(int codlote, int codusuario, const QString& usuario)
{
    const int tamanho = bloco();
    QElapsedTimer relogio;
    relogio.start();
    const PassoLote feito = db_.transact([&] {
        PassoLote passo;
        const Row l = db_.first(kLoteTravado, {codlote});
        // A missing batch or one already undone only reports its end.
        if (l.isEmpty() || l.text(u"Situacao") == u"DESFEITO") {
            passo.fim = true;
            return passo;
        }
        int ultima = int(l.integer(u"ChaveDesfeita"));
        const Rows chaves = db_.query(kChavesDesfazer, {codlote, ultima, tamanho});
        passo.produtos = int(chaves.size());
        // A short chunk is the last, and the batch then becomes DESFEITO.
        passo.fim = int(chaves.size()) < tamanho;
        if (!chaves.empty()) {
            const int primeira = int(chaves.front().integer(u"codprod"));
            ultima = int(chaves.back().integer(u"codprod"));
            const Rows hist = db_.query(kHistoricoDesfazer, {codlote, primeira, ultima});
            QStringList colunas;
            // All known price columns, not just the batch's, since each history row names its own
            // column.
            for (const auto& [c, rotulo] : colunasDePreco())
                colunas << c;
            Params ks;
            for (const Row& k : chaves)
                ks.push_back(k.integer(u"codprod"));
            QString sql = QStringLiteral("select p.codprod");
            for (const QString& c : colunas)
                sql += QStringLiteral(", p.") + ident(c);
            sql += QStringLiteral(" from cadprod p where p.codprod in (") + Marcadores(qsizetype(ks.size()))
                   + QStringLiteral(") order by p.codprod for update");
            QHash<int, Row> atuais;
            for (const Row& row : db_.query(sql, ks))
                atuais.insert(int(row.integer(u"codprod")), row);
            std::map<int, std::vector<std::optional<Decimal>>> antigos;
            std::vector<Mudanca> historico;
            for (const Row& h : hist) {
                const int codprod = int(h.integer(u"codprod"));
                const QString coluna = h.text(u"coluna");
                const qsizetype i = colunas.indexOf(coluna);
                const auto it = atuais.constFind(codprod);
                // An unknown column, a product gone or a price now null is skipped.
                if (i < 0 || it == atuais.constEnd() || it->isNull(coluna))
                    continue;
                const Decimal novo = h.decimal(u"PrecoNovo");
                if (it->decimal(coluna) != novo)
                    continue;  // changed by someone else since: theirs stays
                // Each product's entry has one slot per known column; only restored columns are
                // set, so gravarPrecos keeps the others.
                auto& v = antigos[codprod];
                v.resize(size_t(colunas.size()));
                v[size_t(i)] = h.decimal(u"PrecoAnterior");
                // The 'D' row is recorded for the same product and column that kAlteradosDepois
                // looks for.
                historico.push_back({codprod, coluna, novo, h.decimal(u"PrecoAnterior")});
            }
            gravarPrecos(db_, colunas, antigos);
            gravarHistorico(db_, codlote, u'D', historico, codusuario, usuario);
            passo.precos = int(historico.size());
        }
        const QString nova = passo.fim ? QStringLiteral("DESFEITO") : QStringLiteral("DESFAZENDO");
        // ultima is the chunk's last key, or the stored one when the chunk was empty.
        db_.exec(kAvancoDesfazer, {ultima, passo.precos, nova, nova, codlote});
        return passo;
    });
    // An undone chunk keeps its rows locked from its first read and pays a
    // fixed cost of its own (its reads, the history, the commit, the
    // summaries' triggers) that alone can pass the apply's target: sized
    // against that target it shrinks to the smallest chunk and the undo of a
    // whole catalogue takes twenty times longer (1,300 s instead of 90 s).
    medirBloco(tamanho, relogio.elapsed(), kFatorDesfazer);
    return feito;
}

// Only a batch in ANDAMENTO becomes INTERROMPIDO; other states stay.
void RepricingStore::interromper(int codlote) { db_.exec(kInterromper, {codlote}); }

std::vector<AlteradoDepois> RepricingStore::alteradosDepois(int codlote)
{
    std::vector<AlteradoDepois> out;
    for (const Row& r : db_.query(kAlteradosDepois, {codlote, codlote})) {
        AlteradoDepois a;
        a.codprod = int(r.integer(u"codprod"));
        a.descricao = r.text(u"descricao");
        a.coluna = r.text(u"coluna");
        a.precoDoLote = r.decimal(u"PrecoNovo");
        // existe is null when the product is gone, so precoAtual stays none; only a known column
        // name is among the selected columns of the row.
        if (!r.isNull(u"existe") && colunaDePreco(a.coluna))
            a.precoAtual = decimalOuNada(r, a.coluna);
        out.push_back(std::move(a));
    }
    return out;
}

Rows RepricingStore::historicoDoProduto(int codprod) { return db_.query(kHistoricoDoProduto, {codprod}); }

bool RepricingStore::tomarVez() { return db_.takeLock(kVez); }

void RepricingStore::liberarVez() { db_.releaseLock(kVez); }

bool RepricingStore::alguemReajustando()
{
    // IS_FREE_LOCK answers 0 while some session holds the named lock.
    return db_.scalar(u"select is_free_lock(?)", {kVez}).toInt() == 0;
}
