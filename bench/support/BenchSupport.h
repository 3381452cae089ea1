#pragma once
// What every benchmark program shares: the connection to the generated
// database, the values the generator recorded about it, and the count of
// statements sent per iteration.
//
// A benchmark that writes leaves the database as it found it (undo outside
// the timed loop), so that every run measures the same data;
// `bench/generate.py --check` tells when one did not.
//
// Environment: TRESSOLAS_BENCH_DB (database; default bench_tiny),
// TRESSOLAS_DB_PORT (default 3407), TRESSOLAS_DB_PASSWORD (default
// "tressolas"); host 127.0.0.1, user root, as scripts/db.

#include "Db.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <functional>
#include <vector>

class IndiceTabela;

namespace bench {

// The shared connection, opened on first use. Throws DbError when the server
// or the database is not there.
Db& db();
void closeDb();
QString databaseName();

// A value that bench/generate.py recorded in bench_meta ("big_orders",
// "busy_product", "sample_ean13", ...). Throws DbError when it is missing.
QString meta(const QString& name);
qint64 metaInt(const QString& name);
std::vector<qint64> metaInts(const QString& name);  // comma-separated list, never empty

// Counts the statements sent between its construction and report(), and
// reports them per iteration as the counter "stmts".
class StatementCounter {
public:
    explicit StatementCounter(Db& db) : db_(db), start_(db.statementCount()) {}
    void report(benchmark::State& state) const;

private:
    Db& db_;
    quint64 start_;
};

// A fixed, evenly spread sequence of values in [1, max]: the same codes every
// run, without walking the table in key order.
class Spread {
public:
    explicit Spread(qint64 max, quint64 seed = 12345) : max_(max), x_(seed) {}
    qint64 next();

private:
    qint64 max_;
    quint64 x_;
};

// The text of a LIKE that matches values starting with `typed`: the
// wildcards a user may type are escaped, then "%" is added.
QString startsWith(const QString& typed);
QString contains(const QString& typed);

// Ends the benchmark with an error; the program then exits non-zero, so a
// benchmark that no longer runs fails the CI (its time is never judged).
void fail(benchmark::State& state, const QString& message);
int failures();

// Runs fn (a benchmark's set-up and loop); a DbError ends the benchmark with
// the server's message instead of ending the program.
template <class F>
void guard(benchmark::State& state, F&& fn)
{
    try {
        fn();
    } catch (const DbError& e) {
        fail(state, e.message());
    }
}

// Runs body for each iteration with the statement counter around it; a
// DbError ends the benchmark with the server's message instead of a crash.
template <class F>
void runCounted(benchmark::State& state, F&& body)
{
    try {
        Db& d = db();
        StatementCounter counter(d);
        for (auto _ : state)
            body(d);
        counter.report(state);
    } catch (const DbError& e) {
        fail(state, e.message());
    }
}

// For benchmarks that undo their writes between iterations: the statements
// of the timed part only. Wrap the measured call in measure(); pause the
// timer around the undo.
class TimedStatements {
public:
    explicit TimedStatements(Db& db) : db_(db) {}
    template <class F>
    decltype(auto) measure(F&& fn)
    {
        const quint64 before = db_.statementCount();
        struct Add {
            TimedStatements& t;
            quint64 before;
            ~Add() { t.sent_ += t.db_.statementCount() - before; }
        } add{*this, before};
        return fn();
    }
    void report(benchmark::State& state) const
    {
        state.counters["stmts"] = benchmark::Counter(double(sent_), benchmark::Counter::kAvgIterations);
    }

private:
    Db& db_;
    quint64 sent_ = 0;
};

// A value of some row in the middle of a table (read once, before timing),
// so that a search by it finds rows. Table and column come from the caller's
// code, never from data.
QString sampleValue(const QString& table, const QString& column, int offset = 37);

// Typical and worst-case texts for a searched column: empty, one letter, no
// match, the given ones, and three values found in some row with a piece of
// each (read before timing; no column gives only the fixed texts).
std::vector<QString> searchTexts(const QString& table, const QString& column, const std::vector<const char*>& fixed);

// A search measured as users meet it: over a table of typical and
// worst-case texts, each timed on its own; reports the median and the 95th
// percentile of the single searches ("p50_ms", "p95_ms", "max_ms") and the
// statements per search ("stmts").
void percentiles(benchmark::State& state, const std::vector<QString>& texts,
                 const std::function<void(const QString&)>& search);

// A table's search index loaded once per program (the loader's connection
// is the benchmarks' own server), with what loading it took.
struct LoadedIndex {
    IndiceTabela* index = nullptr;
    double loadMs = 0;
};
LoadedIndex loadIndex(IndiceTabela& index);
void reportIndex(benchmark::State& state, const LoadedIndex& loaded);

}  // namespace bench
