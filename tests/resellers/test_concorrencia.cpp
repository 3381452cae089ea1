// Two stations issuing, scanning and settling at once, in a seeded random
// order: every piece stays accounted for (branch stock + pieces in open bags
// + pieces gone with settled bags is the same per product), the branch
// history follows the stock, and no bag is settled twice.

#include "Apoio.h"
#include "TestDb.h"

#include <QRandomGenerator>
#include <atomic>
#include <thread>

using namespace apoio;

class MaletasConcorrencia : public DbSuite<TestDb::WithDemo> {};

TEST_F(MaletasConcorrencia, TwoStationsKeepEveryPieceAccountedFor)
{
    // Adds the three extra products with stock in both branches.
    criaProdutos(db());
    const std::vector<int> produtos = {1, 2, 3, 4, 5, 9001, 9002, 9003};
    const std::vector<int> revendedoras = {2, 3, 8};
    // Per product in branch 1: the stock, and the stock plus the pieces still out. Pieces in open
    // bags count in full, while settled bags count only what was not returned, so sold and lost
    // pieces stay counted as gone.
    auto totais = [&] {
        std::map<int, std::pair<Decimal, Decimal>> t;  // stock, stock + out
        for (int p : produtos) {
            const Row r = db().first(
                u"SELECT (SELECT ifnull(sum(qt),0) FROM estoquef WHERE codprod=? AND codfilial=1) est,"
                u" (SELECT ifnull(sum(i.qt - if(m.status='F', i.qtdevolvida, 0)),0) FROM maletaitens i"
                u" JOIN maleta m ON m.codmaleta=i.codmaleta WHERE i.codprod=? AND m.codfilial=1) fora",
                {p, p});
            t[p] = {r.decimal(u"est"), r.decimal(u"est") + r.decimal(u"fora")};
        }
        return t;
    };
    const auto inicio = totais();
    // Highest history row before the run. Only rows above it are summed later, so earlier history
    // is ignored.
    const qint64 hist0 = db().scalar(u"SELECT ifnull(max(codestoque),0) FROM estoquefilial").toLongLong();
    std::atomic<int> emitidas{0}, acertadas{0}, recusadas{0}, leituras{0};
    std::atomic<int> falhas{0};

    // Each station uses its own connection and a generator seeded by its number. Each station's
    // sequence of draws repeats, though how the two interleave does not.
    auto estacao = [&](int k) {
        try {
            std::unique_ptr<Db> c = testDb().connect(QStringLiteral("estacao_%1").arg(k));
            ResellerStore s(*c);
            QRandomGenerator rng(quint32(20260 + k));
            for (int op = 0; op < 100; ++op) {
                // Draws below 40 issue a bag, 40 to 64 scan a product, and the rest settle an open
                // bag: roughly 40, 25 and 35 per cent.
                const int sorteio = int(rng.bounded(100));
                if (sorteio < 40) {
                    NovaMaleta m;
                    m.codcli = revendedoras[rng.bounded(int(revendedoras.size()))];
                    m.vencimento = QDate::currentDate().addDays(20);
                    m.liberacao = QStringLiteral("TESTE");
                    // One to four lines, each of one to three pieces of a random product at branch
                    // 1's price. A product can repeat within one bag.
                    const int n = 1 + int(rng.bounded(4));
                    for (int j = 0; j < n; ++j) {
                        const int p = produtos[rng.bounded(int(produtos.size()))];
                        m.pecas.push_back({p, Decimal(1 + int(rng.bounded(3))), s.produto(QString::number(p), 1).preco});
                    }
                    // A refused issue returns no positive code and is not counted.
                    if (s.emiteMaleta(m, {1, QStringLiteral("EST%1").arg(k), 1}).codmaleta > 0)
                        ++emitidas;
                } else if (sorteio < 65) {
                    // A scan: the lookup the screen sends.
                    if (s.produto(QString::number(produtos[rng.bounded(int(produtos.size()))]), 1).achado())
                        ++leituras;
                } else {
                    // Both stations can read the same open bag here, and whichever settles second
                    // must be refused.
                    const Rows abertas = c->query(u"SELECT codmaleta FROM maleta WHERE status='A' ORDER BY codmaleta");
                    if (abertas.empty())
                        continue;
                    const qint64 cod = abertas[rng.bounded(int(abertas.size()))].integer(u"codmaleta");
                    std::vector<DevolucaoMaleta> devs;
                    for (const Row& i : s.itensDaMaleta(cod)) {
                        const int enviado = int(i.decimal(u"qt").toInt());
                        // Returns range from none to all sent. One piece is written off with one
                        // chance in four, only when some piece was not returned, so returned plus
                        // lost never exceed sent.
                        const int volta = int(rng.bounded(enviado + 1));
                        const int perde = volta < enviado && rng.bounded(4) == 0 ? 1 : 0;
                        devs.push_back({int(i.integer(u"codprod")), Decimal(volta), Decimal(perde)});
                    }
                    // A refusal as already settled is the expected loss of the race; any other
                    // refusal counts as a failure.
                    const ResultadoAcerto r = s.acertaMaleta(cod, devs, {1, 1, 1 + int(rng.bounded(3)), QDate::currentDate()},
                                                             {1, QStringLiteral("EST%1").arg(k), 1});
                    if (r.recusa.isEmpty())
                        ++acertadas;
                    else if (r.recusa.contains(QStringLiteral("já foi acertada")))
                        ++recusadas;
                    else
                        ++falhas;
                }
            }
        } catch (const DbError& e) {
            // A database error ends that station's run and is reported with the first 200
            // characters of the statement.
            ADD_FAILURE() << e.message().toStdString() << " " << e.statement().left(200).toStdString();
            ++falhas;
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    // Each station runs 100 operations, so about 80 issues and 70 settlement attempts are
    // expected. The lower bounds catch a run where most operations did nothing.
    EXPECT_GT(emitidas.load(), 40);
    EXPECT_GT(acertadas.load(), 20);
    EXPECT_GT(leituras.load(), 20);

    const auto fim = totais();
    for (int p : produtos) {
        // The total per product must not change, whatever was issued, returned, lost or sold.
        EXPECT_EQ(fim.at(p).second, inicio.at(p).second) << "pieces accounted for, product " << p;
        const Decimal hist = Decimal::fromSql(
            db().scalar(u"SELECT ifnull(sum(qt),0) FROM estoquefilial WHERE codestoque>? AND codprod=? AND codfilial=1", {hist0, p})
                .toString());
        // The stock's net change equals the sum of the history rows written during the run.
        EXPECT_EQ(fim.at(p).first - inicio.at(p).first, hist) << "history follows the stock, product " << p;
    }
    // Every settled bag once: one sale at most, receivables equal to its net.
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM maleta WHERE status='F' AND vlvendido>0 AND numped IS NULL").toInt(), 0);
    // No order number is shared by two bags.
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM (SELECT numped FROM maleta WHERE numped IS NOT NULL GROUP BY numped"
                          u" HAVING count(*)>1) x").toInt(), 0);
    // The receivables for each order add up to the bag's net value.
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM maleta m JOIN (SELECT numped, sum(vlliq) s FROM contasreceber GROUP BY numped) r"
                          u" ON r.numped=m.numped WHERE r.s<>m.vlliquido").toInt(), 0);
    // No item reports more pieces back or written off than were sent.
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM maletaitens WHERE qtdevolvida+qtbaixada>qt").toInt(), 0);
}
