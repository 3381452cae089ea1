// The connection survives a lost connection and a server restart: it opens
// again by itself, says so once, never with an empty text, and never runs a
// unit of work twice.
#include "Db.h"
#include "ServidorProprio.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs fn until it stops failing for a lost connection (at most ~20 s).
template <class F>
auto ateVoltar(F fn) -> decltype(fn())
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            return fn();
        } catch (const DbError& e) {
            if (!e.isConnectionLost() || t.elapsed() > 20000)
                throw;
            EXPECT_FALSE(e.message().trimmed().isEmpty());
            QThread::msleep(200);
        }
    }
}

}  // namespace

class Reconexao : public DbSuite<TestDb::SchemaOnly> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        db().exec(u"CREATE TABLE r_teste (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, v int)");
    }
    void SetUp() override { db().exec(u"DELETE FROM r_teste"); }
    // Cuts the connection from the server's side, as a restart or a network
    // failure does.
    static void derruba(Db& alvo)
    {
        const qint64 id = alvo.scalar(u"SELECT CONNECTION_ID()").toLongLong();
        auto admin = testDb().connect(QStringLiteral("reconexao-admin"));
        admin->exec(QStringLiteral("KILL CONNECTION %1").arg(id));
    }
    static qint64 linhas() { return db().scalar(u"SELECT count(*) FROM r_teste").toLongLong(); }
};

TEST_F(Reconexao, AReadAfterALostConnectionRunsOnANewOne)
{
    auto c = testDb().connect(QStringLiteral("reconexao-leitura"));
    const quint64 antes = c->reconnections();
    derruba(*c);
    EXPECT_EQ(c->scalar(u"SELECT 41 + 1").toInt(), 42);
    EXPECT_EQ(c->reconnections(), antes + 1);
    // The session settings come back with it.
    EXPECT_EQ(c->scalar(u"SELECT @@SESSION.character_set_client").toString(), "utf8mb4");
}

TEST_F(Reconexao, AClosedConnectionOpensAgainInsteadOfFailingWithoutText)
{
    auto c = testDb().connect(QStringLiteral("reconexao-fechada"));
    c->handle().close();
    EXPECT_EQ(c->scalar(u"SELECT 7").toInt(), 7);
    c->exec(u"INSERT INTO r_teste (v) VALUES (1)");
    EXPECT_EQ(linhas(), 1);
}

TEST_F(Reconexao, AUnitOfWorkCutByTheLossIsNotRunAgain)
{
    auto c = testDb().connect(QStringLiteral("reconexao-unidade"));
    int vezes = 0;
    try {
        c->transact([&] {
            ++vezes;
            c->exec(u"INSERT INTO r_teste (v) VALUES (1)");
            derruba(*c);
            c->exec(u"INSERT INTO r_teste (v) VALUES (2)");
        });
        FAIL() << "the unit of work should have failed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
        EXPECT_FALSE(e.message().trimmed().isEmpty());
        EXPECT_FALSE(e.detail().startsWith(QStringLiteral("Erro 0: \n")));
    }
    EXPECT_EQ(vezes, 1);
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(linhas(), 0);  // the server rolled the unit back
    // The next unit runs on a new connection.
    c->transact([&] { c->exec(u"INSERT INTO r_teste (v) VALUES (3)"); });
    EXPECT_EQ(linhas(), 1);
}

TEST_F(Reconexao, NamedLocksAreTakenAgainAfterAReconnection)
{
    auto c = testDb().connect(QStringLiteral("reconexao-trava"));
    auto outra = testDb().connect(QStringLiteral("reconexao-trava-2"));
    const QString nome = QStringLiteral("reconexao.%1").arg(testDb().name());
    ASSERT_TRUE(c->takeLock(nome));
    EXPECT_EQ(outra->scalar(u"SELECT IS_FREE_LOCK(?)", {nome}).toInt(), 0);
    derruba(*c);
    EXPECT_EQ(c->scalar(u"SELECT 1").toInt(), 1);
    EXPECT_EQ(outra->scalar(u"SELECT IS_FREE_LOCK(?)", {nome}).toInt(), 0);
    c->releaseLock(nome);
    EXPECT_EQ(outra->scalar(u"SELECT IS_FREE_LOCK(?)", {nome}).toInt(), 1);
}

TEST_F(Reconexao, DeadlocksAreRunAgainUntilTheyPass)
{
    // Two units that take the same two rows in opposite orders, many times:
    // the server kills one of each crossing pair; the retry with its random
    // wait lets both finish, and every increment counts once.
    db().exec(u"INSERT INTO r_teste (id, v) VALUES (1, 0), (2, 0)");
    constexpr int kVezes = 40;
    auto trabalha = [&](const QString& nome, int primeiro, int segundo) {
        auto c = testDb().connect(nome);
        for (int k = 0; k < kVezes; ++k)
            c->transact([&] {
                c->exec(u"UPDATE r_teste SET v=v+1 WHERE id=?", {primeiro});
                QThread::msleep(1);
                c->exec(u"UPDATE r_teste SET v=v+1 WHERE id=?", {segundo});
            });
    };
    std::exception_ptr falha;
    std::thread a([&] {
        try {
            trabalha(QStringLiteral("deadlock-a"), 1, 2);
        } catch (...) {
            falha = std::current_exception();
        }
    });
    std::thread b([&] {
        try {
            trabalha(QStringLiteral("deadlock-b"), 2, 1);
        } catch (...) {
            falha = std::current_exception();
        }
    });
    a.join();
    b.join();
    if (falha) {
        try {
            std::rethrow_exception(falha);
        } catch (const DbError& e) {
            FAIL() << e.what();
        }
    }
    EXPECT_EQ(db().scalar(u"SELECT sum(v) FROM r_teste").toInt(), 4 * kVezes);
}

// A server of the test's own is killed and started again.
TEST(ReconexaoServidor, CarriesOnAfterTheServerIsKilledAndStartedAgain)
{
    ServidorProprio s;
    ASSERT_TRUE(s.iniciar());
    ASSERT_TRUE(s.criar(QStringLiteral("reinicio"), false));
    Db c(QStringLiteral("reinicio"));
    c.open(s.params(QStringLiteral("reinicio")));
    c.exec(u"CREATE TABLE IF NOT EXISTS r_teste (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, v int)");
    c.exec(u"INSERT INTO r_teste (v) VALUES (1)");

    s.matar();
    // Each failure says what happened in words; the user hears of it once.
    int avisos = 0;
    for (int k = 0; k < 4; ++k) {
        try {
            c.scalar(u"SELECT count(*) FROM r_teste");
            FAIL() << "the server is down";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.what();
            EXPECT_FALSE(e.message().trimmed().isEmpty());
            EXPECT_NE(e.code(), 0);
            avisos += e.tellUser() ? 1 : 0;
        }
    }
    EXPECT_EQ(avisos, 1);
    try {
        c.transact([&] { c.exec(u"INSERT INTO r_teste (v) VALUES (2)"); });
        FAIL() << "the server is down";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
    }

    ASSERT_TRUE(s.iniciar());
    EXPECT_EQ(ateVoltar([&] { return c.scalar(u"SELECT count(*) FROM r_teste").toInt(); }), 1);
    EXPECT_GE(c.reconnections(), 1u);
    c.transact([&] { c.exec(u"INSERT INTO r_teste (v) VALUES (3)"); });
    EXPECT_EQ(c.scalar(u"SELECT count(*) FROM r_teste").toInt(), 2);

    // A later outage is told again.
    s.matar();
    bool avisou = false;
    try {
        c.scalar(u"SELECT 1");
    } catch (const DbError& e) {
        avisou = e.tellUser();
    }
    EXPECT_TRUE(avisou);
    ASSERT_TRUE(s.iniciar());
    EXPECT_EQ(ateVoltar([&] { return c.scalar(u"SELECT 1").toInt(); }), 1);
}

// Line 1 of sys.txt may name several servers: a lost connection opens again
// on the next one that answers.
TEST(ReconexaoServidor, ALostServerIsReplacedByTheNextOneOfTheList)
{
    ServidorProprio a, b;
    ASSERT_TRUE(a.iniciar());
    ASSERT_TRUE(b.iniciar());
    ASSERT_TRUE(a.criar(QStringLiteral("lista"), false));
    ASSERT_TRUE(b.criar(QStringLiteral("lista"), false));
    Db c(QStringLiteral("lista"));
    c.open(a.params(QStringLiteral("lista")));
    c.setServers({a.params(QStringLiteral("lista")), b.params(QStringLiteral("lista"))});
    EXPECT_EQ(c.scalar(u"SELECT @@port").toInt(), a.porta());

    a.matar();
    EXPECT_EQ(ateVoltar([&] { return c.scalar(u"SELECT @@port").toInt(); }), b.porta());
    EXPECT_EQ(c.params().port, b.porta());
}
