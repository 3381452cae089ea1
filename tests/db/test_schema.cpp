/*
 * Checks the demo-loaded test database against what the program relies on. Every table.column
 * named in the EXPECTED_COLUMNS list must exist. Every table must be InnoDB with a utf8mb4
 * collation. Loading the schema and demo SQL files again must neither add tables nor duplicate
 * products. The demo logins must match passwords stored with AES_ENCRYPT.
 */
#include "TestDb.h"

#include <QFile>
#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

class Schema : public DbSuite<TestDb::WithDemo> {};

TEST_F(Schema, HasEveryTableAndColumnTheProgramUses)
{
    // One table.column per line. Blank lines and lines starting with # are skipped, and both sides
    // are lowercased, so case never matters.
    QFile f(QStringLiteral(EXPECTED_COLUMNS));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> have;
    for (const Row& r : db().query(u"SELECT lower(table_name) t, lower(column_name) c FROM information_schema.columns "
                                   "WHERE table_schema = DATABASE()"))
        have.insert(r.text(u"t") + u'.' + r.text(u"c"));
    QStringList missing;
    int expected = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed().toLower();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        ++expected;
        if (!have.contains(line))
            missing << line;
    }
    // Keeps an empty or all-comment list from passing with nothing checked.
    EXPECT_GT(expected, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

TEST_F(Schema, EveryTableIsInnoDbUtf8mb4)
{
    const Rows bad = db().query(u"SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                                "AND (engine <> 'InnoDB' OR table_collation NOT LIKE 'utf8mb4%')");
    QStringList names;
    for (const Row& r : bad)
        names << r.text(u"table_name");
    EXPECT_TRUE(names.isEmpty()) << names.join(", ").toStdString();
}

TEST_F(Schema, LoadingSchemaAndDemoAgainIsSafe)
{
    const int tables = db().scalar(u"SELECT count(*) FROM information_schema.tables WHERE table_schema = DATABASE()").toInt();
    const int products = db().scalar(u"SELECT count(*) FROM cadprod").toInt();
    for (const QString& dir : {QStringLiteral("/schema"), QStringLiteral("/demo")}) {
        QDir d(TestDb::sqlDir() + dir);
        // Files load in name order, as a fresh load does. Unchanged table and product counts
        // require every statement to tolerate tables and rows that are already there.
        for (const QString& file : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            ASSERT_NO_THROW(testDb().loadFile(d.filePath(file))) << file.toStdString();
    }
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM information_schema.tables WHERE table_schema = DATABASE()").toInt(), tables);
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM cadprod").toInt(), products);
}

TEST_F(Schema, DemoUsersLogInWithTheirEncryptedPasswords)
{
    struct { const char* login; const char* senha; } users[] = {{"ADMIN", "admin"}, {"VENDEDOR", "venda"}};
    for (auto& u : users) {
        // Compares the stored value with AES_ENCRYPT of the plain password under the same key, so
        // each demo login must match exactly one row.
        EXPECT_EQ(db().scalar(u"SELECT count(*) FROM cadusuario WHERE login = ? AND senha = AES_ENCRYPT(?, ?)",
                              {u.login, u.senha, "4739"}).toInt(), 1) << u.login;
    }
}
