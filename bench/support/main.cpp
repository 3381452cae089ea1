// Entry point of every benchmark program: Qt's core (the SQL driver needs
// it), then Google Benchmark with the database named in the context line.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        bench::db();
        benchmark::AddCustomContext("database", bench::databaseName().toStdString());
        benchmark::AddCustomContext("scale", bench::meta(QStringLiteral("scale")).toStdString());
    } catch (const DbError& e) {
        bench::closeDb();
        std::fprintf(stderr, "bench: sem banco de benchmark %s: %s\n(gere-o com bench/generate.py ou rode scripts/bench)\n",
                     qPrintable(bench::databaseName()), e.what());
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::closeDb();
    if (bench::failures() > 0) {
        std::fprintf(stderr, "bench: %d benchmark(s) com erro\n", bench::failures());
        return 1;
    }
    return 0;
}
