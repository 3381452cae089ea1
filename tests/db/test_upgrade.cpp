// Upgrading a database of the first release (tests/db/first_release, the
// schema and demo company as they were first shipped) to the current schema.
#include "TestDb.h"
#include "Upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Folder holding the first release's schema and demo SQL, given at build time.
const QString kPrimeiraVersao = QStringLiteral(FIRST_RELEASE_DIR);

// Columns and indexes with everything that defines them, one line each.
QStringList Estrutura(Db& db, const QString& banco)
{
    // Each column and index becomes one line with its type, nullability, default, extra,
    // uniqueness, index type, position and prefix length. A NULL default prints as (null) so it
    // differs from an empty one. Sorting removes the server's row order, so two databases compare
    // equal exactly when all these attributes match.
    QStringList out;
    for (const Row& r : db.query(u"SELECT lower(table_name) t, lower(column_name) c, column_type, is_nullable, "
                                 "column_default, extra FROM information_schema.columns WHERE table_schema = ?",
                                 {banco}))
        out << QStringLiteral("coluna %1.%2 %3 %4 default=%5 %6")
                   .arg(r.text(u"t"), r.text(u"c"), r.text(u"column_type"), r.text(u"is_nullable"),
                        r.isNull(u"column_default") ? QStringLiteral("(null)") : r.text(u"column_default"),
                        r.text(u"extra"));
    for (const Row& r : db.query(u"SELECT lower(table_name) t, lower(index_name) i, non_unique, index_type, "
                                 "seq_in_index, lower(column_name) c, sub_part FROM information_schema.statistics "
                                 "WHERE table_schema = ?",
                                 {banco}))
        out << QStringLiteral("indice %1.%2 %3 %4 #%5 %6(%7)")
                   .arg(r.text(u"t"), r.text(u"i"), r.text(u"non_unique"), r.text(u"index_type"),
                        r.text(u"seq_in_index"), r.text(u"c"), r.text(u"sub_part"));
    out.sort();
    return out;
}

// Every row of every table, reading only the columns the table has now.
QStringList Dados(Db& db, const QString& banco)
{
    QStringList out;
    QMap<QString, QStringList> colunas;
    // Columns are gathered per table in ordinal order, quoted with backticks. The row values
    // therefore follow each table's own column order.
    for (const Row& r : db.query(u"SELECT table_name t, column_name c FROM information_schema.columns "
                                 "WHERE table_schema = ? ORDER BY table_name, ordinal_position",
                                 {banco}))
        colunas[r.text(u"t")] << u'`' + r.text(u"c") + u'`';
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        // The version table is skipped because the upgrade writes to it.
        if (it.key().compare(u"versao_esquema", Qt::CaseInsensitive) == 0)
            continue;
        QStringList linhas;
        for (const Row& r : db.query(QStringLiteral("SELECT %1 FROM `%2`.`%3`")
                                         .arg(it.value().join(u','), banco, it.key()))) {
            QStringList v;
            for (const QString& c : r.columns())
                v << (r.isNull(c) ? QStringLiteral("\\N") : r.text(c));
            linhas << it.key() + u':' + v.join(u'|');
        }
        linhas.sort();
        out += linhas;
    }
    return out;
}

QStringList BancosDeReferencia(Db& db)
{
    QStringList out;
    // The underscores are escaped so they match only themselves, not any character. Any database
    // with this prefix found after an upgrade is a leftover scratch copy.
    for (const Row& r : db.query(u"SELECT schema_name n FROM information_schema.schemata WHERE schema_name LIKE ?",
                                 {"tressolas\\_ref\\_%"}))
        out << r.text(u"n");
    return out;
}

// A database of the first release with its demo company, on the test server.
class BancoAntigo {
public:
    explicit BancoAntigo(const QString& sufixo)
    {
        // The process id and the suffix give each test of each run its own database. It is dropped
        // first in case an earlier run left it behind.
        nome_ = QStringLiteral("upg_%1_%2").arg(QCoreApplication::applicationPid()).arg(sufixo);
        admin_.open(TestDb::serverParams());
        admin_.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nome_));
        admin_.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(nome_));
        ConnectionParams p = TestDb::serverParams();
        p.database = nome_;
        db_.open(p);
        // Schema before demo, files in name order. Each file is split with Upgrade::Comandos and
        // run statement by statement, the same splitter the upgrade itself uses.
        for (const char* pasta : {"schema", "demo"}) {
            QDir d(kPrimeiraVersao + u'/' + QString::fromLatin1(pasta));
            for (const QString& f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
                QFile file(d.filePath(f));
                EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
                for (const QString& c : Upgrade::Comandos(QString::fromUtf8(file.readAll())))
                    db_.exec(c);
            }
        }
    }
    ~BancoAntigo()
    {
        db_.close();
        // The drop's errors are swallowed so the destructor never throws.
        try {
            admin_.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nome_));
        } catch (...) {
        }
    }
    Db& db() { return db_; }
    const QString& nome() const { return nome_; }

private:
    QString nome_;
    // The object's address goes into the connection names so two BancoAntigo alive at once open
    // distinct connections.
    Db admin_{QStringLiteral("upg-admin-") + QString::number(qintptr(this))};
    Db db_{QStringLiteral("upg-") + QString::number(qintptr(this))};
};

}  // namespace

class Atualizacao : public DbSuite<TestDb::SchemaOnly> {};

TEST_F(Atualizacao, FirstReleaseUpgradedHasExactlyTheFreshSchemaAndKeepsEveryRow)
{
    BancoAntigo antigo(QStringLiteral("a"));
    const QStringList dadosAntes = Dados(antigo.db(), antigo.nome());
    // More than 100 row lines show that the demo company loaded.
    ASSERT_GT(dadosAntes.size(), 100) << "the demo company is there";
    const QStringList novo = Estrutura(db(), testDb().name());
    // The first release must differ from the fresh schema, or the comparison after the upgrade
    // would prove nothing.
    ASSERT_NE(Estrutura(antigo.db(), antigo.nome()), novo) << "the first release lacks something";
    EXPECT_EQ(Upgrade::VersaoDoBanco(antigo.db()), 0);
    EXPECT_FALSE(Upgrade::ConferirVersao(antigo.db()).isEmpty());

    QStringList relato;
    // The callback collects every printed line; each entry of feitos must also appear there.
    const auto r = Upgrade::Atualizar(antigo.db(), TestDb::sqlDir(), QStringLiteral("9.9"),
                                      [&](const QString& l) { relato << l; });
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.versaoAntes, 0);
    EXPECT_EQ(r.versaoDepois, Upgrade::kVersaoEsquema);
    EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(u'\n').toStdString();
    EXPECT_TRUE(r.feitos.contains(QStringLiteral("Tabela criada: versao_esquema")));
    EXPECT_TRUE(r.feitos.contains(QStringLiteral("Índice refeito com as colunas do esquema: cadprod.idx_cadprod_codsecao")))
        << r.feitos.join(u'\n').toStdString();
    for (const QString& f : r.feitos)
        EXPECT_TRUE(relato.contains(f)) << "printed: " << f.toStdString();

    // After the upgrade, every column and index attribute equals the fresh schema's, and the stamp
    // holds the current version and the program text passed in.
    EXPECT_EQ(Estrutura(antigo.db(), antigo.nome()), novo);
    EXPECT_EQ(Upgrade::VersaoDoBanco(antigo.db()), Upgrade::kVersaoEsquema);
    EXPECT_TRUE(Upgrade::ConferirVersao(antigo.db()).isEmpty());
    EXPECT_EQ(antigo.db().scalar(u"SELECT programa FROM versao_esquema WHERE id = 1").toString(), QStringLiteral("9.9"));
    EXPECT_TRUE(BancosDeReferencia(antigo.db()).isEmpty()) << "the scratch database is dropped";

    // The second run finds nothing to do and changes nothing.
    const QStringList dadosDepois = Dados(antigo.db(), antigo.nome());
    relato.clear();
    const auto r2 = Upgrade::Atualizar(antigo.db(), TestDb::sqlDir(), QStringLiteral("9.9"),
                                       [&](const QString& l) { relato << l; });
    ASSERT_TRUE(r2.ok()) << r2.erro.toStdString();
    EXPECT_TRUE(r2.feitos.isEmpty()) << r2.feitos.join(u'\n').toStdString();
    EXPECT_TRUE(relato.last().startsWith(QStringLiteral("Nada a atualizar"))) << relato.last().toStdString();
    EXPECT_EQ(Estrutura(antigo.db(), antigo.nome()), novo);
    EXPECT_EQ(Dados(antigo.db(), antigo.nome()), dadosDepois);
}

TEST_F(Atualizacao, ChangesNoRowOfTheOldColumns)
{
    BancoAntigo antigo(QStringLiteral("b"));
    // What the old columns hold, read the same way before and after.
    QMap<QString, QStringList> colunas;
    for (const Row& r : antigo.db().query(u"SELECT table_name t, column_name c FROM information_schema.columns "
                                          "WHERE table_schema = DATABASE() ORDER BY table_name, ordinal_position"))
        colunas[r.text(u"t")] << u'`' + r.text(u"c") + u'`';
    // Reads only the columns the table had before the upgrade, in their old order, so columns
    // added by the upgrade do not change the comparison.
    auto ler = [&] {
        QStringList out;
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
            QStringList linhas;
            for (const Row& r : antigo.db().query(QStringLiteral("SELECT %1 FROM `%2`").arg(it.value().join(u','), it.key()))) {
                QStringList v;
                for (const QString& c : r.columns())
                    v << (r.isNull(c) ? QStringLiteral("\\N") : r.text(c));
                linhas << it.key() + u':' + v.join(u'|');
            }
            linhas.sort();
            out += linhas;
        }
        return out;
    };
    const QStringList antes = ler();
    ASSERT_TRUE(Upgrade::Atualizar(antigo.db(), TestDb::sqlDir(), QStringLiteral("9.9")).ok());
    EXPECT_EQ(ler(), antes);
}

TEST_F(Atualizacao, RefusesADatabaseNewerThanTheProgramAndTouchesNothing)
{
    BancoAntigo antigo(QStringLiteral("c"));
    antigo.db().exec(u"CREATE TABLE versao_esquema (id tinyint NOT NULL PRIMARY KEY, versao int NOT NULL, "
                     "programa varchar(20), atualizado_em datetime)");
    // A stamp one above the program's version makes the upgrade refuse. recusado is set, nothing
    // is done, and the structure and stamp stay as they were.
    antigo.db().exec(u"INSERT INTO versao_esquema (id, versao) VALUES (1, ?)", {Upgrade::kVersaoEsquema + 1});
    const QStringList antes = Estrutura(antigo.db(), antigo.nome());

    const auto r = Upgrade::Atualizar(antigo.db(), TestDb::sqlDir(), QStringLiteral("9.9"));
    EXPECT_TRUE(r.recusado);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.feitos.isEmpty());
    EXPECT_EQ(Estrutura(antigo.db(), antigo.nome()), antes);
    EXPECT_EQ(Upgrade::VersaoDoBanco(antigo.db()), Upgrade::kVersaoEsquema + 1);
    EXPECT_TRUE(Upgrade::ConferirVersao(antigo.db()).contains(QStringLiteral("mais nova")));
}

TEST_F(Atualizacao, ABrokenSchemaFileStopsBeforeTouchingTheDatabaseAndLeavesNoScratchDatabase)
{
    BancoAntigo antigo(QStringLiteral("d"));
    const QStringList antes = Estrutura(antigo.db(), antigo.nome());
    QTemporaryDir pasta;
    QDir(pasta.path()).mkdir(QStringLiteral("schema"));
    QFile f(pasta.filePath(QStringLiteral("schema/01_x.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second statement has a trailing comma, so building the reference schema fails. The error
    // names the reference schema, the old database keeps its structure and version 0, and no
    // scratch database remains.
    f.write("CREATE TABLE ok_1 (id int PRIMARY KEY);\nCREATE TABLE quebrada (id int PRIMARY KEY,);\n");
    f.close();

    const auto r = Upgrade::Atualizar(antigo.db(), pasta.path(), QStringLiteral("9.9"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.erro.contains(QStringLiteral("esquema de referência"))) << r.erro.toStdString();
    EXPECT_EQ(Estrutura(antigo.db(), antigo.nome()), antes);
    EXPECT_EQ(Upgrade::VersaoDoBanco(antigo.db()), 0);
    EXPECT_TRUE(BancosDeReferencia(antigo.db()).isEmpty());

    // No schema files at all is a failure too, not "nothing to do".
    const auto vazio = Upgrade::Atualizar(antigo.db(), pasta.filePath(QStringLiteral("nada")), QStringLiteral("9.9"));
    EXPECT_FALSE(vazio.ok());
}

TEST_F(Atualizacao, NewDatabasesAreStampedButReapplyingTheSchemaToAnOldOneIsNot)
{
    // A database built from the current schema files already carries the program's version, so the
    // check reports nothing.
    EXPECT_EQ(Upgrade::VersaoDoBanco(db()), Upgrade::kVersaoEsquema)
        << "src/db/schema/00_versao.sql stamps the number in Upgrade::kVersaoEsquema";
    EXPECT_TRUE(Upgrade::ConferirVersao(db()).isEmpty());

    // Re-running the schema files over an old database (scripts/db create on
    // an existing one) creates missing tables but must not claim the columns
    // and indexes are there.
    BancoAntigo antigo(QStringLiteral("e"));
    // Only the current schema files, not the upgrade, are run over the first-release database. The
    // version stays 0 and the check names the upgrade command.
    QDir d(TestDb::sqlDir() + QStringLiteral("/schema"));
    for (const QString& f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(d.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QString& c : Upgrade::Comandos(QString::fromUtf8(file.readAll())))
            antigo.db().exec(c);
    }
    EXPECT_EQ(Upgrade::VersaoDoBanco(antigo.db()), 0);
    EXPECT_TRUE(Upgrade::ConferirVersao(antigo.db()).contains(QStringLiteral("tressolas --upgrade-database")));
}

TEST(ComandosSql, SplitsOnSemicolonsOutsideQuotesAndComments)
{
    // Each case pairs a script with the statements expected. Semicolons inside quotes, backticks
    // and comments do not split, and comments are dropped. The inline comment leaves a space,
    // hence the three spaces in SELECT   3. A -- with no blank after it stays as text. Empty
    // statements vanish. DELIMITER, in either case, sets the terminator until it is set back.
    struct Caso {
        const char* script;
        QStringList esperado;
    } casos[] = {
        {"SELECT 1; SELECT 2;", {"SELECT 1", "SELECT 2"}},
        {"SELECT 'a;b'; SELECT \"c;d\"", {"SELECT 'a;b'", "SELECT \"c;d\""}},
        {"SELECT 'it\\'s;' ; SELECT 'x''y;'", {"SELECT 'it\\'s;'", "SELECT 'x''y;'"}},
        {"-- a comment; with ? and 'quote\nSELECT 1;", {"SELECT 1"}},
        {"# hash comment;\nSELECT `a;b` FROM t", {"SELECT `a;b` FROM t"}},
        {"SELECT /* inline; 'x */ 3;", {"SELECT   3"}},
        {"SELECT 5--1;", {"SELECT 5--1"}},
        {"  ;; \n", {}},
        // Bodies of procedures and triggers, between DELIMITER lines.
        {"DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT ';'; SELECT 2; END $$\n-- c;\nDROP TRIGGER x$$\ndelimiter ;\nSELECT 3;",
         {"CREATE PROCEDURE p() BEGIN SELECT ';'; SELECT 2; END", "DROP TRIGGER x", "SELECT 3"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Upgrade::Comandos(QString::fromUtf8(c.script)), c.esperado) << c.script;
}
