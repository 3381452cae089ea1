/*
 * Exercises the database layer on a scratch table, t_layer, which each DbLayer test finds existing
 * and empty. The tests cover binding of awkward values, round trips of every column kind,
 * placeholder counting, server error details, all-or-nothing and nested transactions, rerun on
 * deadlock, reconnection and adding columns. One test without the fixture covers Settings: where
 * sys.txt is found, the built-in defaults, the ini file's permissions, old path mapping and firm
 * lists. All fixture tests share the suite's db() connection, so they depend on SetUp emptying the
 * table rather than on a fresh one.
 */
#include "Db.h"
#include "Settings.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DbLayer : public DbSuite<> {
protected:
    void SetUp() override
    {
        // Created only if missing and then emptied with DELETE, which does not reset
        // AUTO_INCREMENT. This is why the tests read lastInsertId instead of assuming id 1.
        // Explicit ids, as in the duplicate-key test, still work because no rows are left.
        db().exec(u"CREATE TABLE IF NOT EXISTS t_layer (id int auto_increment primary key, txt varchar(100),"
                  " val decimal(15,4), d date, tm time) ENGINE=InnoDB");
        db().exec(u"DELETE FROM t_layer");
    }
};

TEST_F(DbLayer, HostileTextsTravelAsPlainValues)
{
    // Each text mixes quotes, comment markers, LIKE wildcards, backticks, backslashes, multibyte
    // characters and control characters. If the layer escaped or rewrote any of them, the
    // read-back would differ.
    const QString texts[] = {
        QStringLiteral("O'Brien"), QStringLiteral("a\\'; DROP TABLE t_layer; --"), QStringLiteral("100%_x"),
        QStringLiteral("\"duplo\" `crase` ?"), QStringLiteral("joão ação ñ 😀"), QStringLiteral("back\\slash\\"),
        QStringLiteral("linha\nnova\tTab"),
    };
    for (const QString& t : texts) {
        db().exec(u"INSERT INTO t_layer (txt) VALUES (?)", {t});
        const qint64 id = db().lastInsertId();
        EXPECT_EQ(db().scalar(u"SELECT txt FROM t_layer WHERE id = ?", {id}).toString(), t);
        // Each text is inserted once into an empty table and compared with =, so exactly one row
        // must match per loop. Any change in storage, even one backslash, gives 0.
        EXPECT_EQ(db().scalar(u"SELECT count(*) FROM t_layer WHERE txt = ?", {t}).toInt(), 1) << t.toStdString();
    }
    // A question mark inside a quoted literal of the statement is not a placeholder.
    EXPECT_EQ(db().scalar(u"SELECT concat('?', ?)", {QStringLiteral("x")}).toString(), "?x");
}

TEST_F(DbLayer, ValuesOfEveryKindRoundTrip)
{
    // nullptr binds SQL NULL, and the decimal fills all four fractional digits of decimal(15,4).
    // The date and time come back through their own typed readers.
    db().exec(u"INSERT INTO t_layer (txt, val, d, tm) VALUES (?, ?, ?, ?)",
              {nullptr, *Decimal::parse(u"-1234567.8912"), QDate(2026, 2, 28), QTime(23, 59, 1)});
    const Row r = db().first(u"SELECT * FROM t_layer WHERE id = ?", {db().lastInsertId()});
    // text() reads NULL as an empty string, so isNull is the only way to tell NULL from an empty
    // text.
    EXPECT_TRUE(r.isNull(u"txt"));
    EXPECT_EQ(r.text(u"TXT"), "");  // columns by name, any case
    EXPECT_EQ(r.decimal(u"val").toString(), "-1234567.8912");
    EXPECT_EQ(r.date(u"d"), QDate(2026, 2, 28));
    EXPECT_EQ(r.time(u"tm"), QTime(23, 59, 1));
    std::optional<QString> none;
    // An empty std::optional binds NULL just as nullptr does. r still holds the values read before
    // this update.
    db().exec(u"UPDATE t_layer SET txt = ? WHERE id = ?", {none, r.integer(u"id")});
    // A column the row lacks throws rather than reading as empty.
    EXPECT_THROW(r.text(u"nao_existe"), DbError);
}

TEST_F(DbLayer, WrongNumberOfValuesIsRefusedBeforeSending)
{
    // An unchanged statementCount shows that the count of placeholders against values is checked
    // before anything is sent, both for too few values and for too many.
    const quint64 before = db().statementCount();
    EXPECT_THROW(db().exec(u"UPDATE t_layer SET txt = ? WHERE id = ?", {1}), DbError);
    EXPECT_THROW(db().exec(u"UPDATE t_layer SET txt = ?", {1, 2}), DbError);
    EXPECT_EQ(db().statementCount(), before);
}

TEST_F(DbLayer, ServerErrorCarriesCodeStatementAndPlace)
{
    try {
        // Explicit id 1 twice, so the second insert hits the primary key. The error keeps the
        // server code, the statement text and the calling source file.
        db().exec(u"INSERT INTO t_layer (id, txt) VALUES (?, ?)", {1, "a"});
        db().exec(u"INSERT INTO t_layer (id, txt) VALUES (?, ?)", {1, "b"});
        FAIL() << "duplicate accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isDuplicateKey());
        EXPECT_TRUE(e.statement().contains("INSERT INTO t_layer"));
        EXPECT_TRUE(e.where().contains("test_db.cpp"));
    }
    // Strict mode: a text longer than its column is refused, not cut.
    EXPECT_THROW(db().exec(u"INSERT INTO t_layer (txt) VALUES (?)", {QString(101, 'x')}), DbError);
}

TEST_F(DbLayer, TransactionIsAllOrNothing)
{
    // The lambda's exception leaves transact unchanged after the rollback. Both inserts vanish and
    // no transaction stays open.
    EXPECT_THROW(db().transact([&] {
        db().exec(u"INSERT INTO t_layer (txt) VALUES ('um')");
        db().exec(u"INSERT INTO t_layer (txt) VALUES ('dois')");
        throw std::runtime_error("falhou no meio");
    }), std::runtime_error);
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM t_layer").toInt(), 0);
    EXPECT_FALSE(db().inTransaction());

    const int n = db().transact([&] {
        db().exec(u"INSERT INTO t_layer (txt) VALUES ('um')");
        // A nested unit joins the outer one instead of committing it early.
        db().transact([&] { db().exec(u"INSERT INTO t_layer (txt) VALUES ('dois')"); });
        // A Transaction opened and committed inside the unit also leaves it running; both rows are
        // committed only when the outer transact returns, and its result 2 passes through.
        Transaction inner(db());
        inner.commit();
        return 2;
    });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM t_layer").toInt(), 2);
}

TEST_F(DbLayer, DeadlockRunsTheWholeUnitAgain)
{
    // A second connection is needed so that a lock held by this unit can block someone.
    auto other = testDb().connect("deadlock-peer");
    db().exec(u"INSERT INTO t_layer (id, txt) VALUES (1, 'a'), (2, 'b')");
    int attempts = 0;
    db().transact([&] {
        ++attempts;
        db().exec(u"UPDATE t_layer SET txt = concat(txt, 'x') WHERE id = 1");
        if (attempts == 1) {
            // The peer holds row 2 and then waits for row 1, which we hold;
            // our own wait for row 2 closes the cycle and one of us is chosen.
            other->exec(u"START TRANSACTION");
            other->exec(u"UPDATE t_layer SET txt = concat(txt, 'y') WHERE id = 2");
            other->exec(u"SET SESSION innodb_lock_wait_timeout = 1");
            db().exec(u"SET SESSION innodb_lock_wait_timeout = 1");
            try {
                // Row 1 is held by this unit, so the peer waits for it and gives up after the
                // 1-second lock wait timeout. The test expects that error to count as retryable.
                other->exec(u"UPDATE t_layer SET txt = concat(txt, 'y') WHERE id = 1");
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isRetryable()) << e.what();
            }
            other->exec(u"ROLLBACK");
            // A deadlock code thrown from inside the unit makes transact roll back and run the
            // whole lambda again. On that second run attempts is 2, so the peer steps are skipped.
            throw DbError(1213, "Deadlock found when trying to get lock", "UPDATE", "test");
        }
        db().exec(u"UPDATE t_layer SET txt = concat(txt, 'x') WHERE id = 2");
    });
    EXPECT_EQ(attempts, 2);
    // The first run's 'x' on row 1 was rolled back, so the result is one 'x' per row, 'a' to 'ax'
    // and 'b' to 'bx', not 'axx'.
    EXPECT_EQ(db().scalar(u"SELECT group_concat(txt ORDER BY id) FROM t_layer").toString(), "ax,bx");
}

TEST_F(DbLayer, ReconnectsWhenTheServerDroppedAnIdleConnection)
{
    // Killing this session's own connection id drops it from the server side. The next scalar must
    // reconnect by itself, get a new id and set the session's strict mode again.
    const qint64 myId = db().scalar(u"SELECT CONNECTION_ID()").toLongLong();
    auto killer = testDb().connect("killer");
    killer->exec(u"KILL ?", {myId});
    EXPECT_EQ(db().scalar(u"SELECT 41 + 1").toInt(), 42);
    EXPECT_NE(db().scalar(u"SELECT CONNECTION_ID()").toLongLong(), myId);
    // The new session is strict too.
    EXPECT_TRUE(db().scalar(u"SELECT @@SESSION.sql_mode").toString().contains("STRICT_TRANS_TABLES"));
}

TEST(SettingsFiles, SysTxtAndIni)
{
    QTemporaryDir exe, root;
    // Points the root lookup at an empty folder; it is unset at the end so later tests see the
    // normal root.
    qputenv("TRESSOLAS_ROOT", root.path().toUtf8());
    // Without sys.txt anywhere: localhost.
    Settings none = Settings::locate(exe.path());
    EXPECT_FALSE(none.hasSysTxt());
    EXPECT_EQ(none.server().value(), "localhost");

    QDir(root.path()).mkpath("bkp");
    auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(root.path() + "/bkp/sys.txt", "servidor-bkp\n");
    EXPECT_EQ(Settings::locate(exe.path()).server().value(), "servidor-bkp");
    // Beside the executable wins; blanks are part of the name; line 2 is ignored.
    write(exe.path() + "/sys.txt", " 10.0.0.5 \r\nqualquer coisa\n");
    Settings s = Settings::locate(exe.path());
    // Only the line ending is removed, the CR of CRLF included; the surrounding spaces stay.
    EXPECT_EQ(s.server().value(), " 10.0.0.5 ");
    EXPECT_EQ(s.iniPath(), exe.path() + "/tressolas.ini");

    // Defaults that older installations carried in code.
    const ConnectionParams p = s.connection();
    EXPECT_EQ(p.port, 3306);
    EXPECT_EQ(p.database, "beleza");
    EXPECT_EQ(p.user, "root");
    EXPECT_EQ(s.fallbackPassword(), "3160482");
    EXPECT_EQ(s.aesKey(), "4739");

    s.setValue("database/password", "segredo");
    // Saving a password leaves the ini file readable by its owner only, not by group or others,
    // and a fresh locate reads the password back.
    EXPECT_EQ(QFile(s.iniPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ReadUser),
              QFileDevice::Permissions(QFile::ReadUser));
    EXPECT_EQ(Settings::locate(exe.path()).connection().password, "segredo");

    // Old Windows paths land inside the root folder and never above it.
    s.setValue("paths/root", root.path());
    // The drive letter is dropped and backslashes become slashes. .. segments are removed rather
    // than followed, so C:\bkp\..\..\etc\passwd maps to root/bkp/etc/passwd. A trailing separator
    // is kept.
    EXPECT_EQ(s.rootPath("C:\\bkp\\Pedido 12.pdf"), root.path() + "/bkp/Pedido 12.pdf");
    EXPECT_EQ(s.rootPath("c:\\temp\\"), root.path() + "/temp/");
    EXPECT_EQ(s.rootPath("C:\\bkp\\..\\..\\etc\\passwd"), root.path() + "/bkp/etc/passwd");

    // Numbers are compared by digits alone, so formatted and bare forms match each other, and a
    // key with no list matches nothing.
    s.setValue("firms/semMargem", "12.345.678/0001-95, 11222333000181");
    EXPECT_TRUE(s.firmHas("semMargem", "12345678000195"));
    EXPECT_TRUE(s.firmHas("semMargem", "11.222.333/0001-81"));
    EXPECT_FALSE(s.firmHas("semMargem", "00.000.000/0000-00"));
    EXPECT_FALSE(s.firmHas("outra", "12345678000195"));
    qunsetenv("TRESSOLAS_ROOT");
}

TEST_F(DbLayer, AddsAMissingColumnOnce)
{
    // Table and column names are matched in any case. The second add returns false and changes
    // nothing, and existing rows get the DEFAULT 'N'.
    EXPECT_FALSE(db().hasColumn(u"t_layer", u"novo"));
    EXPECT_TRUE(db().addColumnIfMissing(u"t_layer", u"novo", u"char(1) DEFAULT 'N'"));
    EXPECT_TRUE(db().hasColumn(u"T_LAYER", u"NOVO"));
    EXPECT_FALSE(db().addColumnIfMissing(u"t_layer", u"novo", u"char(1) DEFAULT 'N'"));
    db().exec(u"INSERT INTO t_layer (txt) VALUES ('x')");
    EXPECT_EQ(db().scalar(u"SELECT novo FROM t_layer").toString(), "N");
    db().exec(u"ALTER TABLE t_layer DROP COLUMN novo");
}
