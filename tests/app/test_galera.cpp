// Two workstations typing orders on the same products against different nodes
// of a Galera cluster (scripts/galera): stock, history and totals agree on every
// node, and a workstation whose node stops carries on through the next server
// of its sys.txt line.
//
// Runs when TRESSOLAS_TEST_GALERA_PORT names the client port of node 1 (nodes 2
// and 3 use the next two; replication uses port+1000, +1100, +1200): those
// ports must be free loopback ports of this machine. Skipped, with the reason,
// when galera-4 is not installed or the cluster does not start.
#include "Aplicacao.h"
#include "TestDb.h"
#include "Upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr int kPedidosPorEstacao = 30;
const QString kBanco = QStringLiteral("galera_pedidos");

int portaBase() { return qEnvironmentVariableIntValue("TRESSOLAS_TEST_GALERA_PORT"); }
QString servidor(int no) { return QStringLiteral("127.0.0.1:%1").arg(portaBase() + no - 1); }

QProcessEnvironment ambiente(const QString& pasta)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TRESSOLAS_GALERA_DIR"), pasta);
    env.insert(QStringLiteral("TRESSOLAS_GALERA_PORT"), QString::number(portaBase()));
    env.insert(QStringLiteral("TRESSOLAS_DB_PORT"), QString::number(portaBase()));
    env.insert(QStringLiteral("TRESSOLAS_DB_PASSWORD"), TestDb::serverParams().password);
    env.insert(QStringLiteral("TRESSOLAS_DB_FAST"), QStringLiteral("1"));
    return env;
}

// Runs a script of the project; its output for the failure message.
bool roda(const QString& pasta, const QString& script, const QStringList& args, QString* saida, int segundos = 300)
{
    QProcess p;
    p.setProcessEnvironment(ambiente(pasta));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SOURCE_DIR "/scripts/") + script, args);
    const bool terminou = p.waitForFinished(segundos * 1000);
    if (!terminou)
        p.kill(), p.waitForFinished(5000);
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

ConnectionParams no(int n)
{
    ConnectionParams p = TestDb::serverParams();
    p.host = QStringLiteral("127.0.0.1");
    p.port = portaBase() + n - 1;
    p.database = kBanco;
    return p;
}

// What each node says about the orders of the test.
struct Retrato {
    QString estoque, pedidos, itens, historico, total;
    bool operator==(const Retrato&) const = default;
};

Retrato retrato(int n, const QList<int>& produtos)
{
    Db db(QStringLiteral("galera-retrato-%1").arg(n));
    db.open(no(n));
    db.exec(u"SET SESSION wsrep_sync_wait = 1");  // reads see every commit of the cluster
    Retrato r;
    r.estoque = db.scalar(u"SELECT GROUP_CONCAT(qtestoque ORDER BY codprod) FROM cadprod WHERE codprod IN (?, ?)",
                          {produtos[0], produtos[1]}).toString();
    r.pedidos = db.scalar(u"SELECT count(*) FROM pedido WHERE numped >= 900000").toString();
    r.itens = db.scalar(u"SELECT CONCAT(count(*), '/', SUM(qt)) FROM pedidoitens WHERE numped >= 900000").toString();
    r.historico = db.scalar(u"SELECT CONCAT(count(*), '/', SUM(qt)) FROM extratoitens WHERE numped >= 900000").toString();
    r.total = db.scalar(u"SELECT SUM(vltotal) FROM pedido WHERE numped >= 900000").toString();
    return r;
}

}  // namespace

class Galera : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (portaBase() <= 0) {
            motivo_ = "TRESSOLAS_TEST_GALERA_PORT is not set (client port of node 1; see scripts/galera)";
            return;
        }
        if (!QFile::exists(QStringLiteral("/usr/lib/galera/libgalera_smm.so"))
            && !QFile::exists(QStringLiteral("/usr/lib/libgalera_smm.so"))) {
            motivo_ = "galera-4 is not installed (scripts/install-deps installs it)";
            return;
        }
        pasta_ = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tressolas-galera-XXXXXX"));
        // Under root the nodes run as an unprivileged user, who must reach their folders.
        QFile::setPermissions(pasta_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QString saida;
        if (!roda(pasta_->path(), QStringLiteral("galera"), {QStringLiteral("start")}, &saida)) {
            motivo_ = "the cluster did not start: " + saida.right(800).toStdString();
            roda(pasta_->path(), QStringLiteral("galera"), {QStringLiteral("stop")}, nullptr);
            return;
        }
        if (!roda(pasta_->path(), QStringLiteral("db"), {QStringLiteral("create"), kBanco, QStringLiteral("--demo")},
                  &saida))
            motivo_ = "the database was not created: " + saida.toStdString();
    }
    static void TearDownTestSuite()
    {
        if (pasta_) {
            roda(pasta_->path(), QStringLiteral("galera"), {QStringLiteral("stop")}, nullptr);
            delete pasta_;
            pasta_ = nullptr;
        }
    }
    void SetUp() override
    {
        if (!motivo_.empty())
            GTEST_SKIP() << motivo_;
    }

    // A workstation: this test binary again, in the worker role below.
    // pausaMs: time between orders, so a node can stop while the station types.
    static std::unique_ptr<QProcess> estacao(int id, const QString& linha1, const QList<int>& produtos, int pausaMs = 0)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TRESSOLAS_GALERA_PAUSA"), QString::number(pausaMs));
        env.insert(QStringLiteral("TRESSOLAS_GALERA_ESTACAO"), QString::number(id));
        env.insert(QStringLiteral("TRESSOLAS_GALERA_SERVIDORES"), linha1);
        env.insert(QStringLiteral("TRESSOLAS_GALERA_PRODUTOS"),
                   QStringLiteral("%1,%2").arg(produtos[0]).arg(produtos[1]));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EstacaoGalera.*")});
        return p;
    }
    // Waits for a workstation; answers what it printed.
    static QString espera(QProcess& p)
    {
        const bool terminou = p.waitForFinished(240 * 1000);
        if (!terminou)
            p.kill(), p.waitForFinished(5000);
        const QString saida = QString::fromUtf8(p.readAll());
        EXPECT_TRUE(terminou && p.exitCode() == 0) << saida.right(2000).toStdString();
        return saida;
    }

    static inline std::string motivo_;
    static inline QTemporaryDir* pasta_ = nullptr;
};

TEST_F(Galera, TwoWorkstationsOnTwoNodesAgreeEverywhereAndOneCarriesOnWhenItsNodeStops)
{
    QList<int> produtos;
    Db db(QStringLiteral("galera-prep"));
    db.open(no(1));
    for (const Row& r : db.query(u"SELECT codprod FROM cadprod ORDER BY codprod LIMIT 2"))
        produtos << int(r.integer(u"codprod"));
    ASSERT_EQ(produtos.size(), 2);
    db.exec(u"UPDATE cadprod SET qtestoque = 1000 WHERE codprod IN (?, ?)", {produtos[0], produtos[1]});
    db.close();

    // Round 1: node 2 and node 3 at the same time, on the same two products.
    {
        auto a = estacao(1, servidor(2) + u',' + servidor(1), produtos);
        auto b = estacao(2, servidor(3) + u',' + servidor(1), produtos);
        espera(*a);
        espera(*b);
    }
    const int n1 = 2 * kPedidosPorEstacao;
    Retrato r1 = retrato(1, produtos);
    EXPECT_EQ(r1.pedidos, QString::number(n1));
    EXPECT_TRUE(r1.estoque.startsWith(QStringLiteral("%1.").arg(1000 - n1))) << r1.estoque.toStdString();
    EXPECT_TRUE(r1.estoque.contains(QStringLiteral(",%1.").arg(1000 - 2 * n1))) << r1.estoque.toStdString();
    EXPECT_TRUE(r1.itens.startsWith(QStringLiteral("%1/").arg(2 * n1))) << r1.itens.toStdString();
    EXPECT_EQ(r1.itens, r1.historico) << "every item has its stock history line";
    EXPECT_TRUE(r1.total.startsWith(QStringLiteral("%1.").arg(21 * n1))) << r1.total.toStdString();
    for (int n : {2, 3})
        EXPECT_EQ(retrato(n, produtos), r1) << "node " << n;

    // Round 2: node 2 stops while both type; its workstation goes on through node 1.
    {
        auto a = estacao(3, servidor(2) + u',' + servidor(1), produtos, 200);
        auto b = estacao(4, servidor(3) + u',' + servidor(1), produtos, 200);
        Db olho(QStringLiteral("galera-olho"));
        olho.open(no(1));
        QElapsedTimer t;
        t.start();
        while (olho.scalar(u"SELECT count(*) FROM pedido WHERE numped >= 930000 AND numped < 940000").toInt() < 5
               && t.elapsed() < 60000 && a->state() == QProcess::Running)
            QThread::msleep(100);
        olho.close();
        QString saida;
        EXPECT_TRUE(roda(pasta_->path(), QStringLiteral("galera"), {QStringLiteral("stop-node"), QStringLiteral("2")},
                         &saida)) << saida.toStdString();
        const QString saidaA = espera(*a);
        EXPECT_TRUE(saidaA.contains(QStringLiteral("conectada a ") + servidor(2))
                    && saidaA.contains(QStringLiteral("conectada a ") + servidor(1)))
            << "the station of node 2 went on through node 1:\n" << saidaA.toStdString();
        espera(*b);
    }
    const int n2 = 4 * kPedidosPorEstacao;
    Retrato r2 = retrato(1, produtos);
    EXPECT_EQ(r2.pedidos, QString::number(n2));
    EXPECT_TRUE(r2.estoque.startsWith(QStringLiteral("%1.").arg(1000 - n2))) << r2.estoque.toStdString();
    EXPECT_TRUE(r2.itens.startsWith(QStringLiteral("%1/").arg(2 * n2))) << r2.itens.toStdString();
    EXPECT_EQ(r2.itens, r2.historico);
    EXPECT_TRUE(r2.total.startsWith(QStringLiteral("%1.").arg(21 * n2))) << r2.total.toStdString();
    EXPECT_EQ(retrato(3, produtos), r2) << "node 3";
    // Back in the cluster, node 2 catches up.
    QString saida;
    ASSERT_TRUE(roda(pasta_->path(), QStringLiteral("galera"), {QStringLiteral("start-node"), QStringLiteral("2")},
                     &saida)) << saida.toStdString();
    EXPECT_EQ(retrato(2, produtos), r2) << "node 2";
}

// The workstation role: types kPedidosPorEstacao orders of two items each on
// the two products, each order one unit of work with its stock moves and
// history. A lost server is replaced by the next one of the line; an order
// whose commit was lost with the server is recognised by its number.
TEST(EstacaoGalera, Digita)
{
    const int id = qEnvironmentVariableIntValue("TRESSOLAS_GALERA_ESTACAO");
    if (id <= 0)
        GTEST_SKIP() << "the workstation role of the Galera test (started by it)";
    const QStringList prods = qEnvironmentVariable("TRESSOLAS_GALERA_PRODUTOS").split(u',');
    ASSERT_EQ(prods.size(), 2);
    const int p1 = prods[0].toInt(), p2 = prods[1].toInt();

    QTemporaryDir pasta;
    QFile sys(pasta.filePath(QStringLiteral("sys.txt")));
    ASSERT_TRUE(sys.open(QIODevice::WriteOnly));
    sys.write(qEnvironmentVariable("TRESSOLAS_GALERA_SERVIDORES").toUtf8() + "\n");
    sys.close();
    Settings settings(sys.fileName(), pasta.filePath(QStringLiteral("tressolas.ini")));
    const ConnectionParams admin = TestDb::serverParams();
    settings.setValue(QStringLiteral("database/name"), kBanco);
    settings.setValue(QStringLiteral("database/user"), admin.user);
    settings.setValue(QStringLiteral("database/password"), admin.password);
    settings.setValue(QStringLiteral("database/connectTimeout"), QStringLiteral("5"));
    const auto servidores = Aplicacao::Servidores(settings);

    const int pausa = qEnvironmentVariableIntValue("TRESSOLAS_GALERA_PAUSA");
    Db db(QStringLiteral("estacao"));
    auto conecta = [&] {
        QStringList falhas;
        Aplicacao::AbrirConexao(db, servidores, settings.fallbackPassword(), &falhas);
        for (const QString& f : falhas)
            std::printf("estação %d: %s\n", id, qPrintable(f));
        std::printf("estação %d conectada a %s:%d\n", id, qPrintable(db.params().host), db.params().port);
        std::fflush(stdout);
    };
    conecta();
    for (int i = 0; i < kPedidosPorEstacao; ++i) {
        const int numped = 900000 + id * 10000 + i;
        if (pausa > 0)
            QThread::msleep(pausa);
        for (int tentativa = 1;; ++tentativa) {
            try {
                db.transact([&] {
                    db.exec(u"INSERT INTO pedido (numped, codcli, codfilial, dtpedido, vltotal) "
                            "VALUES (?, 1, 1, CURDATE(), ?)",
                            {numped, "21.00"});
                    db.exec(u"INSERT INTO pedidoitens (numped, codprod, qt, punit, dtpedido) "
                            "VALUES (?, ?, 1, 10.00, CURDATE()), (?, ?, 2, 5.50, CURDATE())",
                            {numped, p1, numped, p2});
                    db.exec(u"UPDATE cadprod SET qtestoque = IFNULL(qtestoque, 0) - "
                            "CASE codprod WHEN ? THEN 1 ELSE 2 END WHERE codprod IN (?, ?)",
                            {p1, p1, p2});
                    db.exec(u"INSERT INTO extratoitens (codprod, qt, numped, dtmov) "
                            "VALUES (?, 1, ?, CURDATE()), (?, 2, ?, CURDATE())",
                            {p1, numped, p2, numped});
                });
                break;
            } catch (const DbError& e) {
                if (e.isDuplicateKey() && tentativa > 1)
                    break;  // committed just before the server went away
                ASSERT_LT(tentativa, 60) << e.message().toStdString();
                if (!e.isRetryable()) {
                    // The node went away (or left the cluster): the next server of the line.
                    QThread::msleep(200);
                    try {
                        conecta();
                    } catch (const DbError&) {
                    }
                }
            }
        }
    }
}
