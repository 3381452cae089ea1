// The administrator's commands of the program: --version and --upgrade-database.
#include "TestDb.h"
#include "Upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Codigo stays -1 whenever the program did not exit normally, so a crash or a kill after the
// timeout can never pass as exit code 0.
struct Execucao {
    int codigo = -1;
    QString saida;
};

// The program as an administrator runs it, in a home folder without settings;
// the password only in the environment.
Execucao tressolas(const QStringList& args, const QString& senha = QString())
{
    // TRESSOLAS_ROOT points at this fresh, empty folder, which is removed on return, so no
    // settings file of the machine running the tests is read.
    QTemporaryDir casa;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TRESSOLAS_ROOT"), casa.path());
    // With DISPLAY and QT_QPA_PLATFORM removed, a command that tried to open a window would fail
    // instead of quietly finding a screen.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // no window may be needed
    // An empty password removes the variable, so the child cannot inherit one from the test
    // runner's environment.
    if (senha.isEmpty())
        env.remove(QStringLiteral("TRESSOLAS_DB_PASSWORD"));
    else
        env.insert(QStringLiteral("TRESSOLAS_DB_PASSWORD"), senha);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TRESSOLAS_BIN), args);
    // After 180 s the program is killed; exitStatus is then not NormalExit and the result's code
    // becomes -1.
    if (!p.waitForFinished(180 * 1000))
        p.kill(), p.waitForFinished(5000);
    // Standard output and standard error arrive together here because of MergedChannels.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The password is never among these arguments; it travels only in the environment, which the
// checks that the output never shows it depend on.
QStringList argsAtualizacao(const QString& banco)
{
    const ConnectionParams s = TestDb::serverParams();
    return {QStringLiteral("--upgrade-database"), QStringLiteral("--host"), s.host, QStringLiteral("--port"),
            QString::number(s.port), QStringLiteral("--user"), s.user, QStringLiteral("--database"), banco,
            QStringLiteral("--sql-dir"), TestDb::sqlDir()};
}

}  // namespace

TEST(LinhaDeComando, VersionNeedsNoDisplayNorDatabase)
{
    const Execucao e = tressolas({QStringLiteral("--version")});
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.startsWith(QStringLiteral("tressolas "))) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("versão %1").arg(Upgrade::kVersaoEsquema))) << e.saida.toStdString();
}

class AtualizacaoPelaLinhaDeComando : public DbSuite<TestDb::SchemaOnly> {};

TEST_F(AtualizacaoPelaLinhaDeComando, UpgradesOncePrintsWhatItDidAndRefusesANewerDatabase)
{
    // A first-release database: the current tables without the version table
    // and with an index as it was first shipped.
    db().exec(u"DROP TABLE versao_esquema");
    db().exec(u"ALTER TABLE cadprod DROP INDEX idx_cadprod_revenda");
    const QString senha = TestDb::serverParams().password;

    Execucao e = tressolas(argsAtualizacao(testDb().name()), senha);
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Índice adicionado: cadprod.idx_cadprod_revenda"))) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Tabela criada: versao_esquema")));
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Versão do banco: 0 -> %1").arg(Upgrade::kVersaoEsquema)));
    EXPECT_FALSE(e.saida.contains(senha)) << "the password is never printed";

    // The same run against the now current database has nothing left to do.
    e = tressolas(argsAtualizacao(testDb().name()), senha);
    EXPECT_EQ(e.codigo, 0);
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Nada a atualizar"))) << e.saida.toStdString();

    // A database one version newer than the program must end with code 3 and be left unchanged.
    db().exec(u"UPDATE versao_esquema SET versao = ? WHERE id = 1", {Upgrade::kVersaoEsquema + 1});
    e = tressolas(argsAtualizacao(testDb().name()), senha);
    EXPECT_EQ(e.codigo, 3) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Nada foi alterado")));

    // A wrong password is a clear failure, not a crash.
    e = tressolas(argsAtualizacao(testDb().name()), QStringLiteral("senha-errada"));
    EXPECT_EQ(e.codigo, 1) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("não foi possível conectar"))) << e.saida.toStdString();
}
