// Batches against the real server: applied and undone chunk by chunk, a run
// cut and continued, another workstation writing between the chunks.
#include "RepricingStore.h"
#include "TestDb.h"

#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The dereference assumes the string always parses.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// Equality compares the two prices only, so snapshots can be compared while the AlteradoEm stamp
// is checked on its own.
struct Precos {
    std::optional<Decimal> punit, atacado;
    QString alteradoEm;
    bool operator==(const Precos& o) const { return punit == o.punit && atacado == o.atacado; }
};
using Foto = std::map<int, Precos>;

// A NULL column becomes nullopt, so a missing price stays distinct from a zero price.
std::optional<Decimal> opt(const Row& r, const char* c)
{
    return r.isNull(QString::fromLatin1(c)) ? std::nullopt : std::optional(r.decimal(QString::fromLatin1(c)));
}

// `n` products of a section of their own (codes from base + 1), with prices
// and indices that vary: every seventh without indices, every eleventh
// without a wholesale price, a few in another brand or without stock.
void criarProdutos(Db& db, int secao, int base, int n)
{
    // "replace into" lets the section and the department of the same number be created again
    // without a duplicate-key error.
    db.exec(u"replace into cadsecao (codsecao, secao, coddepto) values (?, ?, ?)",
            {secao, QStringLiteral("SEÇÃO %1").arg(secao), secao});
    db.exec(u"replace into caddepartamento (coddepto, departamento) values (?, ?)",
            {secao, QStringLiteral("DEPTO %1").arg(secao)});
    // Product i gets brand 2 when i % 5 == 0, supplier 2 when i % 4 == 0, and zero stock when i %
    // 6 == 0. Retail is 10.9 + i. Wholesale is NULL when i % 11 == 0 and 5 + i otherwise. All
    // three indices are zero when i % 7 == 0.
    for (int i = 1; i <= n; ++i) {
        const bool semIndices = i % 7 == 0;
        db.exec(u"insert into cadprod (codprod, descricao, codsecao, coddepto, CodMarca, codfornec, Excluido, qtestoque, "
                u"punit, PrAtacado, indouro, indbanho, indmaodeobra) values (?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?)",
                {base + i, QStringLiteral("PEÇA %1 DE 50").arg(i) + QStringLiteral("% OURO"),
                 secao, secao, i % 5 == 0 ? 2 : 1, i % 4 == 0 ? 2 : 1, i % 6 == 0 ? 0 : 10 + i,
                 Decimal(10 + i) + d("0.9"), i % 11 == 0 ? Param(nullptr) : Param(Decimal(5 + i)),
                 semIndices ? d("0") : d("0.55"), semIndices ? d("0") : d("0.25"), semIndices ? d("0") : d("0.2")});
    }
}

// Takes a snapshot of one section's prices and stamps, keyed by product code.
Foto foto(Db& db, int secao)
{
    Foto f;
    for (const Row& r : db.query(u"select codprod, punit, PrAtacado, AlteradoEm from cadprod where codsecao = ?", {secao}))
        f[int(r.integer(u"codprod"))] = {opt(r, "punit"), opt(r, "PrAtacado"), r.text(u"AlteradoEm")};
    return f;
}

// Builds the rule used by every batch here: one section, three variations, both price columns and
// Final90 rounding.
RegraReajuste regra(int secao)
{
    RegraReajuste r;
    r.filtro.secao = secao;
    r.variacao = {d("0.10"), d("0.04"), d("-0.02")};
    r.colunas = {QStringLiteral("punit"), QStringLiteral("PrAtacado")};
    r.arredondamento = reajuste::Arredondamento::Final90;
    return r;
}

// The prices the rule gives a product of the picture.
Precos esperado(const RegraReajuste& r, const Precos& p, bool semIndices)
{
    // A product without indices is given zeroed Indices, matching the zeros criarProdutos stores.
    const reajuste::Indices ind = semIndices ? reajuste::Indices{} : reajuste::Indices{d("0.55"), d("0.25"), d("0.2")};
    auto um = [&](std::optional<Decimal> v) -> std::optional<Decimal> {
        const reajuste::Calculo c = reajuste::novoPreco(v, ind, r.variacao, r.arredondamento);
        // When the calculation does not reprice, the old value is kept, just as a batch leaves
        // such a column untouched.
        return c.situacao == reajuste::Situacao::Reajustado ? std::optional(c.novo) : v;
    };
    return {um(p.punit), um(p.atacado), {}};
}

// Returns how many chunk calls were made, counting the last one, which reports fim. The callback
// runs only between chunks, never after the last.
int aplicarTudo(RepricingStore& s, int lote, const std::function<void()>& entreBlocos = {})
{
    int blocos = 0;
    for (;;) {
        ++blocos;
        if (s.aplicarBloco(lote, 1, QStringLiteral("ADMIN")).fim)
            return blocos;
        if (entreBlocos)
            entreBlocos();
    }
}

void desfazerTudo(RepricingStore& s, int lote)
{
    while (!s.desfazerBloco(lote, 1, QStringLiteral("ADMIN")).fim) {
    }
}

}  // namespace

class Lotes : public DbSuite<TestDb::WithDemo> {};

TEST_F(Lotes, AppliedThenUndoneLeavesEveryProductAsBeforeButOneChangedElsewhere)
{
    criarProdutos(db(), 9101, 910100, 23);
    const Foto antes = foto(db(), 9101);
    RepricingStore s(db());
    s.tamanhoDoBloco = 5;
    const RegraReajuste r = regra(9101);
    const int lote = s.criarLote(r, 1, QStringLiteral("ADMIN"));
    // The stamp is set to an old date after the batch is created, so a new stamp shows that the
    // batch touched the row.
    db().exec(u"update cadprod set AlteradoEm = '2020-01-01' where codsecao = 9101");
    // 23 products in chunks of 5 take five calls.
    EXPECT_EQ(aplicarTudo(s, lote), 5);

    const Foto depois = foto(db(), 9101);
    int precos = 0;
    for (const auto& [codprod, p] : antes) {
        // codprod − 910100 is i, so every seventh product has no indices.
        const Precos e = esperado(r, p, (codprod - 910100) % 7 == 0);
        EXPECT_EQ(depois.at(codprod), e) << codprod;
        const bool mudou = !(e == p);
        // Counts every price that changed; the batch's 'R' history rows and its Alterados must
        // match this count.
        precos += (e.punit != p.punit) + (e.atacado != p.atacado);
        // A changed row gets a new stamp, so the search indexes see it.
        EXPECT_EQ(depois.at(codprod).alteradoEm.startsWith(u"2020"), !mudou) << codprod;
    }
    EXPECT_EQ(db().scalar(u"select count(*) from historicopreco where CodLote = ? and Tipo = 'R'", {lote}).toInt(), precos);
    const Row l = s.lote(lote);
    EXPECT_EQ(l.text(u"Situacao"), "CONCLUIDO");
    EXPECT_EQ(l.integer(u"Alterados"), precos);
    // One history row as the register shows it.
    const Rows h = s.historicoDoProduto(910101);
    // Product 910101 has two history rows, and the first belongs to this batch.
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].integer(u"CodLote"), lote);

    // Another workstation changes one retail price after the batch.
    auto outra = testDb().connect(QStringLiteral("outra-estacao"));
    // Only the retail price of 910103 is changed after the batch, so the undo must skip that one
    // column.
    outra->exec(u"update cadprod set punit = 77.77 where codprod = 910103");

    desfazerTudo(s, lote);
    const Foto desfeito = foto(db(), 9101);
    for (const auto& [codprod, p] : antes) {
        if (codprod == 910103) {
            EXPECT_EQ(desfeito.at(codprod).punit, d("77.77"));
            // The wholesale price of 910103 still held the batch's value, so it is restored.
            EXPECT_EQ(desfeito.at(codprod).atacado, p.atacado) << "the wholesale price was still the batch's";
        } else {
            EXPECT_EQ(desfeito.at(codprod), p) << codprod;
        }
    }
    // alteradosDepois reports the single column changed after the batch, with both the batch's
    // price and the current price.
    const std::vector<AlteradoDepois> outros = s.alteradosDepois(lote);
    ASSERT_EQ(outros.size(), 1u);
    EXPECT_EQ(outros[0].codprod, 910103);
    EXPECT_EQ(outros[0].coluna, "punit");
    EXPECT_EQ(outros[0].precoDoLote, depois.at(910103).punit);
    EXPECT_EQ(outros[0].precoAtual, d("77.77"));
    EXPECT_EQ(s.lote(lote).text(u"Situacao"), "DESFEITO");
    // Every changed price is restored except the one written elsewhere.
    EXPECT_EQ(s.lote(lote).integer(u"Restaurados"), precos - 1);
    // Undoing again finds nothing more to do.
    EXPECT_TRUE(s.desfazerBloco(lote, 1, QStringLiteral("ADMIN")).fim);
    EXPECT_EQ(foto(db(), 9101).at(910103).punit, d("77.77"));
}

TEST_F(Lotes, ARunCutMidwayAndContinuedEndsLikeAnUninterruptedOne)
{
    criarProdutos(db(), 9102, 910200, 31);
    const Foto antes = foto(db(), 9102);
    RepricingStore s(db());
    s.tamanhoDoBloco = 4;
    const RegraReajuste r = regra(9102);

    // An uninterrupted run is kept as the reference result, then undone.
    const int inteiro = s.criarLote(r, 1, QStringLiteral("ADMIN"));
    aplicarTudo(s, inteiro);
    const Foto semCorte = foto(db(), 9102);
    const int precos = db().scalar(u"select count(*) from historicopreco where CodLote = ?", {inteiro}).toInt();
    desfazerTudo(s, inteiro);
    EXPECT_EQ(foto(db(), 9102), antes);

    // A workstation that dies after two chunks (its connection simply goes).
    int cortado = 0;
    {
        auto morta = testDb().connect(QStringLiteral("estacao-morta"));
        RepricingStore m(*morta);
        m.tamanhoDoBloco = 4;
        // Taking the turn marks this connection as the one repricing; the other store sees that
        // through alguemReajustando.
        ASSERT_TRUE(m.tomarVez());
        cortado = m.criarLote(r, 1, QStringLiteral("ADMIN"));
        m.aplicarBloco(cortado, 1, QStringLiteral("ADMIN"));
        m.aplicarBloco(cortado, 1, QStringLiteral("ADMIN"));
        EXPECT_TRUE(s.alguemReajustando());
    }
    // Waits up to 50 × 100 ms for the server to release the closed connection's turn.
    for (int i = 0; i < 50 && s.alguemReajustando(); ++i)
        QThread::msleep(100);  // the server notices the closed connection on its own time
    EXPECT_FALSE(s.alguemReajustando()) << "the dead workstation's turn went with its connection";
    EXPECT_EQ(s.lote(cortado).text(u"Situacao"), "ANDAMENTO");
    // Two chunks of 4 stopped at the eighth product, 910208.
    EXPECT_EQ(s.lote(cortado).integer(u"UltimaChave"), 910208);

    // Continued here: one chunk, then cancelled by its user, then to the end.
    ASSERT_TRUE(s.tomarVez());
    s.aplicarBloco(cortado, 1, QStringLiteral("ADMIN"));
    // After the cancel, aplicarTudo resumes the batch from its last key and brings it to CONCLUIDO
    // with the same prices and history count as the uninterrupted run.
    s.interromper(cortado);
    EXPECT_EQ(s.lote(cortado).text(u"Situacao"), "INTERROMPIDO");
    aplicarTudo(s, cortado);
    s.liberarVez();
    EXPECT_EQ(foto(db(), 9102), semCorte);
    EXPECT_EQ(db().scalar(u"select count(*) from historicopreco where CodLote = ?", {cortado}).toInt(), precos);
    EXPECT_EQ(s.lote(cortado).text(u"Situacao"), "CONCLUIDO");

    // A batch cut half way is undone all the same.
    const int metade = s.criarLote(regra(9102), 1, QStringLiteral("ADMIN"));
    s.aplicarBloco(metade, 1, QStringLiteral("ADMIN"));
    desfazerTudo(s, metade);
    desfazerTudo(s, cortado);
    EXPECT_EQ(foto(db(), 9102), antes);
}

TEST_F(Lotes, AnotherWorkstationWritesAnyProductBetweenChunks)
{
    criarProdutos(db(), 9103, 910300, 20);
    RepricingStore s(db());
    s.tamanhoDoBloco = 5;
    const int lote = s.criarLote(regra(9103), 1, QStringLiteral("ADMIN"));
    auto venda = testDb().connect(QStringLiteral("estacao-venda"));
    // A sale that found a row locked would fail after a second instead of waiting.
    venda->exec(u"set session innodb_lock_wait_timeout = 1");
    int vendas = 0;
    const int blocos = aplicarTudo(s, lote, [&] {
        const int feito = int(s.lote(lote).integer(u"UltimaChave"));
        // Between chunks, a sale touches the last repriced product, the next one (never past
        // 910320) and the section's last product. Four gaps with three sales each make 12.
        for (int codprod : {feito, std::min(feito + 1, 910320), 910320}) {
            venda->transact([&] {
                // Each update must find its row, so a product left locked or missing fails here.
                EXPECT_EQ(venda->exec(u"update cadprod set qtestoque = IFNULL(qtestoque,0) - 1 where codprod = ?", {codprod}), 1);
                // The second update puts the stock back, so the batch's prices are the only
                // lasting change.
                venda->exec(u"update cadprod set qtestoque = IFNULL(qtestoque,0) + 1 where codprod = ?", {codprod});
            });
            ++vendas;
        }
    });
    EXPECT_EQ(blocos, 5);
    EXPECT_EQ(vendas, 12);
    EXPECT_EQ(s.lote(lote).text(u"Situacao"), "CONCLUIDO");
}

TEST_F(Lotes, ARowChangedBetweenTheChunksReadAndItsLockIsRepricedFromWhatItHoldsThen)
{
    criarProdutos(db(), 9105, 910500, 12);
    RepricingStore s(db());
    // A chunk of 8 holds 910501 to 910508; 12 products take two chunks, so the hook runs twice.
    s.tamanhoDoBloco = 8;  // 910502, 910503 and 910507 in the first chunk
    const RegraReajuste r = regra(9105);
    const int lote = s.criarLote(r, 1, QStringLiteral("ADMIN"));
    // The read locks nothing: another station writes the chunk's rows at once.
    auto outra = testDb().connect(QStringLiteral("outra-estacao"));
    outra->exec(u"set session innodb_lock_wait_timeout = 1");
    int vez = 0;
    // The hook runs after a chunk's read and before its lock, and it writes only the first time.
    s.entreLeituraETrava = [&] {
        if (vez++ > 0)
            return;
        outra->transact([&] {
            outra->exec(u"update cadprod set punit = 50 where codprod = 910502");
            // Indices given to a product read without them.
            outra->exec(u"update cadprod set indouro = 0.55, indbanho = 0.25, indmaodeobra = 0.2 where codprod = 910507");
            outra->exec(u"update cadprod set PrAtacado = null where codprod = 910503");
            outra->exec(u"delete from cadprod where codprod = 910505");
        });
    };
    const Foto original = foto(db(), 9105);
    aplicarTudo(s, lote);
    EXPECT_EQ(vez, 2);
    // The expected starting point is the original snapshot with the other station's writes
    // applied.
    Foto antes = original;
    antes[910502].punit = d("50");
    antes[910503].atacado.reset();
    antes.erase(910505);
    const Foto depois = foto(db(), 9105);
    ASSERT_EQ(depois.size(), antes.size());
    for (const auto& [codprod, p] : antes) {
        // 910507 was read without indices but has them by lock time, so it is repriced with them.
        // 910505 is gone and is not expected at all.
        const bool semIndices = (codprod - 910500) % 7 == 0 && codprod != 910507;
        EXPECT_EQ(depois.at(codprod), esperado(r, p, semIndices)) << codprod;
    }
    EXPECT_NE(depois.at(910507), antes.at(910507));
    const Row h = db().first(u"select PrecoAnterior, PrecoNovo from historicopreco where CodLote = ? and codprod = 910502 "
                             u"and coluna = 'punit'",
                             {lote});
    // The history keeps the price the row held at lock time, not the one read earlier.
    EXPECT_EQ(h.decimal(u"PrecoAnterior"), d("50"));
    // A wholesale price that became NULL leaves no history row, nor does a deleted product.
    EXPECT_EQ(db().scalar(u"select count(*) from historicopreco where CodLote = ? and codprod = 910503 and coluna = 'PrAtacado'",
                          {lote})
                  .toInt(),
              0);
    EXPECT_EQ(db().scalar(u"select count(*) from historicopreco where CodLote = ? and codprod = 910505", {lote}).toInt(), 0);
    EXPECT_EQ(s.lote(lote).integer(u"Alterados"),
              db().scalar(u"select count(*) from historicopreco where CodLote = ?", {lote}).toInt());

    // The undo goes back to what the other station had written.
    desfazerTudo(s, lote);
    // The undo goes back to the values written by the other station. Since nothing changed after
    // the batch, alteradosDepois is empty.
    EXPECT_EQ(foto(db(), 9105), antes);
    EXPECT_TRUE(s.alteradosDepois(lote).empty());
}

TEST_F(Lotes, FiltersPreviewPagesAndTotals)
{
    criarProdutos(db(), 9104, 910400, 40);
    RepricingStore s(db());
    RegraReajuste r = regra(9104);
    auto contar = [&](const FiltroReajuste& f) {
        RegraReajuste x = r;
        x.filtro = f;
        return s.resumo(x)->produtos;
    };
    FiltroReajuste f;
    // Products 5, 10, …, 40 have brand 2 (8 of them). Within the section, 4, 8, …, 40 have
    // supplier 2 (10). Products 6, 12, …, 36 have no stock, leaving 34.
    f.departamento = 9104;  // through its sections
    EXPECT_EQ(contar(f), 40);
    f.marca = 2;
    EXPECT_EQ(contar(f), 8);
    f = {};
    f.secao = 9104;
    f.fornecedor = 2;
    EXPECT_EQ(contar(f), 10);
    f.fornecedor.reset();
    f.soComEstoque = true;
    EXPECT_EQ(contar(f), 34);
    f.soComEstoque = false;
    // Only "PEÇA 7 DE" matches: the match ignores case, and the leading blank does not stop it.
    f.texto = QStringLiteral(" peça 7 de");  // the list's "contains", blind to case
    EXPECT_EQ(contar(f), 1);
    f.texto = QStringLiteral("50%");  // typed wildcards are taken literally
    EXPECT_EQ(contar(f), 40);
    // "_" is also literal, so "5_%" matches no description.
    f.texto = QStringLiteral("5_%");
    EXPECT_EQ(contar(f), 0);
    f = {};
    f.departamento = 999999;  // a department without sections picks nothing
    EXPECT_EQ(contar(f), 0);

    // Pages by key cover the products once, and the totals are theirs.
    const std::optional<ResumoReajuste> res = s.resumo(r);
    ASSERT_TRUE(res);
    std::vector<int> vistos;
    std::vector<Decimal> antigo(2), novo(2);
    qint64 semIndices = 0, semPreco = 0;
    // Pages are read by key: each page starts after the last code of the previous one, and a page
    // shorter than 7 ends the loop. 40 products give five pages of 7 and one of 5.
    for (int apos = 0;;) {
        const std::vector<LinhaPrevia> p = s.pagina(r, apos, 7);
        for (const LinhaPrevia& l : p) {
            vistos.push_back(l.codprod);
            semIndices += l.indices.zerados();
            semPreco += !l.indices.zerados() && !l.antigos[1];
            for (size_t i = 0; i < 2; ++i)
                if (l.calculos[i].situacao == reajuste::Situacao::Reajustado && *l.antigos[i] != l.calculos[i].novo) {
                    antigo[i] += *l.antigos[i];
                    novo[i] += l.calculos[i].novo;
                }
        }
        if (p.size() < 7)
            break;
        apos = p.back().codprod;
    }
    ASSERT_EQ(vistos.size(), 40u);
    EXPECT_TRUE(std::is_sorted(vistos.begin(), vistos.end()));
    EXPECT_EQ(res->produtos, 40);
    EXPECT_EQ(res->semIndices, 5);
    EXPECT_EQ(semIndices, 5);
    EXPECT_EQ(res->semPreco, semPreco);
    // Products 7, 14, 21, 28 and 35 have no indices. The 35 others are repriced.
    EXPECT_EQ(res->semPreco, 3);  // 11, 22 and 33 have no wholesale price (none of them without indices)
    EXPECT_EQ(res->reajustados, 35);
    EXPECT_EQ(res->totalAntigo, antigo);
    EXPECT_EQ(res->totalNovo, novo);
}

TEST_F(Lotes, QuotationsAreRowsNeverOverwritten)
{
    RepricingStore s(db());
    const int antes = db().scalar(u"select count(*) from cotacoes").toInt();
    s.gravarCotacoes({{componente::Ouro, d("320.10")}, {componente::MaoDeObra, d("1.05")}}, 1, QStringLiteral("ADMIN"));
    s.gravarCotacoes({{componente::Ouro, d("336.105")}}, 1, QStringLiteral("ADMIN"));
    // Two calls write 2 + 1 rows; no earlier row is overwritten.
    EXPECT_EQ(db().scalar(u"select count(*) from cotacoes").toInt(), antes + 3);
    EXPECT_EQ(s.cotacao(componente::Ouro), d("336.105"));
    // The second argument goes back that many quotations: 320.10 precedes the latest 336.105, and
    // 336.105 / 320.10 is a 0.05 rise.
    EXPECT_EQ(s.cotacao(componente::Ouro, 1), d("320.10"));
    EXPECT_EQ(reajuste::variacaoEntre(*s.cotacao(componente::Ouro, 1), *s.cotacao(componente::Ouro)), d("0.05"));
    // The labour quotation written here is the latest, so one back is the demo's 1.
    EXPECT_EQ(s.cotacao(componente::MaoDeObra, 1), d("1"));  // the demo's
    EXPECT_EQ(s.cotacao(QStringLiteral("NADA")), std::nullopt);
    // The quotation history is asked for two rows; the first is the latest gold quotation by
    // ADMIN.
    const Rows h = s.historicoCotacoes(2);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].text(u"componente"), "OURO");
    EXPECT_EQ(h[0].text(u"Usuario"), "ADMIN");
}
