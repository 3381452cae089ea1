// Several servers on line 1 of sys.txt, and the schema version check at start.
#include "Aplicacao.h"
#include "ShellFixture.h"
#include "Upgrade.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Listens on port 0 so the system picks a free local port, reads that port and closes the
// listener, so the returned port has nothing accepting connections on it.
int portaMorta()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

void escreveLinha1(Shell& shell, const QString& linha)
{
    QFile sys(shell.settings->sysTxtPath());
    ASSERT_TRUE(sys.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sys.write(linha.toUtf8() + "\nlinha ignorada\n");
}

}  // namespace

class Servidores : public DbSuite<TestDb::SchemaOnly> {};

TEST_F(Servidores, LineOneNamesServersInOrderWithOptionalPorts)
{
    Db conexao(QStringLiteral("servidores-lista"));
    Shell shell(conexao, testDb().params());
    shell.settings->setValue(QStringLiteral("database/port"), QStringLiteral("3306"));
    struct Caso {
        const char* linha;
        std::vector<std::pair<QString, int>> esperado;
    } casos[] = {
        {"servidor", {{"servidor", 3306}}},
        {" 10.0.0.5 ", {{" 10.0.0.5 ", 3306}}},  // one name is kept as written
        {"db1,db2", {{"db1", 3306}, {"db2", 3306}}},
        {" db1 , db2:3307 ,127.0.0.1:3425", {{"db1", 3306}, {"db2", 3307}, {"127.0.0.1", 3425}}},
        {"db1,,db2,", {{"db1", 3306}, {"db2", 3306}}},
        {"db1:3310", {{"db1", 3310}}},
        {"[fe80::1]:3311,fe80::2", {{"fe80::1", 3311}, {"fe80::2", 3306}}},
    };
    for (const Caso& c : casos) {
        escreveLinha1(shell, QString::fromUtf8(c.linha));
        std::vector<std::pair<QString, int>> lidos;
        for (const ConnectionParams& p : Aplicacao::Servidores(*shell.settings)) {
            lidos.emplace_back(p.host, p.port);
            // Every listed server is expected to keep the database name from the test connection
            // parameters, not only the host and port.
            EXPECT_EQ(p.database, testDb().params().database) << "the rest of the settings travel along";
        }
        EXPECT_EQ(lidos, c.esperado) << c.linha;
    }
}

TEST_F(Servidores, ADeadFirstServerGivesWayToTheNextSilently)
{
    Db conexao(QStringLiteral("servidores-morto"));
    Shell shell(conexao, testDb().params());
    const ConnectionParams p = testDb().params();
    // Same host twice: first at a port nothing listens on, then at the real server's port.
    escreveLinha1(shell, QStringLiteral("%1:%2,%1:%3").arg(p.host).arg(portaMorta()).arg(p.port));
    EXPECT_TRUE(Aplicacao::ConectarBanco(conexao, *shell.settings, shell.prompter));
    EXPECT_TRUE(shell.prompter.records().empty());
    EXPECT_EQ(conexao.params().port, p.port);
    // The count on versao_esquema shows the connection reached the test schema, not only some
    // server.
    EXPECT_EQ(conexao.scalar(u"select count(*) from versao_esquema").toInt(), 1);

    // None answering: the one usual message, no connection.
    conexao.close();
    // Both ports are dead here, so the test expects exactly one message, the standard connection
    // error, and a closed connection.
    escreveLinha1(shell, QStringLiteral("%1:%2,%1:%3").arg(p.host).arg(portaMorta()).arg(portaMorta()));
    EXPECT_FALSE(Aplicacao::ConectarBanco(conexao, *shell.settings, shell.prompter));
    ASSERT_EQ(shell.prompter.records().size(), 1u);
    EXPECT_EQ(shell.prompter.last().text, Aplicacao::kMsgErroConexao);
    EXPECT_FALSE(conexao.isOpen());
}

TEST_F(Servidores, ADatabaseAtAnotherSchemaVersionIsReportedAtStartAndTheProgramGoesOn)
{
    Db conexao(QStringLiteral("servidores-versao"));
    Shell shell(conexao, testDb().params());
    struct Caso {
        int versao;
        const char* trecho;
    } casos[] = {
        {Upgrade::kVersaoEsquema - 1, "tressolas --upgrade-database"},
        {Upgrade::kVersaoEsquema + 1, "instalar a versão atual do programa"},
    };
    for (const Caso& c : casos) {
        // db() is the suite's own connection to the same database, so the version row changed here
        // is what ConectarBanco reads on its next call.
        db().exec(u"UPDATE versao_esquema SET versao = ? WHERE id = 1", {c.versao});
        // Cleared for each case so the single expected record belongs to this version only.
        shell.prompter.clear();
        EXPECT_TRUE(Aplicacao::ConectarBanco(conexao, *shell.settings, shell.prompter));
        ASSERT_EQ(shell.prompter.records().size(), 1u) << c.versao;
        EXPECT_EQ(shell.prompter.last().kind, QStringLiteral("warning"));
        EXPECT_TRUE(shell.prompter.last().text.contains(QString::fromUtf8(c.trecho)))
            << shell.prompter.last().text.toStdString();
        EXPECT_TRUE(conexao.isOpen());
    }
    // Restores the matching version and then expects no message at all, which proves the warnings
    // above came from the mismatch.
    db().exec(u"UPDATE versao_esquema SET versao = ? WHERE id = 1", {Upgrade::kVersaoEsquema});
    shell.prompter.clear();
    EXPECT_TRUE(Aplicacao::ConectarBanco(conexao, *shell.settings, shell.prompter));
    EXPECT_TRUE(shell.prompter.records().empty());
}
