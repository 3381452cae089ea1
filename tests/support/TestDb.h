#pragma once
// A fresh database on the private test server for each test suite: created
// from the schema files (and the demo company when asked), dropped at the end.

#include "Db.h"

#include <gtest/gtest.h>

#include <QString>
#include <memory>

class TestDb {
public:
    enum Content { SchemaOnly, WithDemo };

    explicit TestDb(Content content = SchemaOnly);
    ~TestDb();

    Db& db() { return *db_; }
    const QString& name() const { return name_; }
    // Connection to this database (another Db can open it: concurrency tests).
    ConnectionParams params() const;
    // Connection to the server without a database, as the administrator.
    static ConnectionParams serverParams();
    std::unique_ptr<Db> connect(const QString& connectionName);
    // Runs a file of statements through the mariadb client.
    void loadFile(const QString& path);
    // Runs a script of statements (the client's syntax, ";" separated).
    void runScript(const QString& sql);
    static QString sqlDir();

private:
    QString name_;
    std::unique_ptr<Db> db_;
};

// Base fixture: one database for the whole suite.
template <TestDb::Content C = TestDb::SchemaOnly>
class DbSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tdb_ = new TestDb(C); }
    static void TearDownTestSuite()
    {
        delete tdb_;
        tdb_ = nullptr;
    }
    static Db& db() { return tdb_->db(); }
    static TestDb& testDb() { return *tdb_; }

private:
    static inline TestDb* tdb_ = nullptr;
};

// gtest printing for Qt texts, so failures show the values.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
