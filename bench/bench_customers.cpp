// The customer register's list (one page and the count beside it) with every
// search field and filter, and the customer search that the sales screen
// opens, through the customers' own code and the workstation's search
// index, as the program runs them; the index's load time and memory.

#include "BenchSupport.h"
#include "ClienteBusca.h"
#include "CustomerStore.h"
#include "IndiceClientes.h"

#include <functional>
#include <string>
#include <vector>

using bench::runCounted;

namespace {

// Page size of the register: the list benchmarks read offset 0 with this limit, so their "rows"
// counter never exceeds 200.
constexpr int kPagina = 200;  // the register's page

// The customers' index, created and loaded on the first call only; every later call returns the
// same loaded result for the rest of the process, so the load cost falls on whichever benchmark
// calls this first.
const bench::LoadedIndex& clientes()
{
    static std::shared_ptr<IndiceTabela> indice = IndiceClientes::criar();
    static const bench::LoadedIndex carregado = bench::loadIndex(*indice);
    return carregado;
}
// The pointer belongs to the static shared_ptr above and stays valid until the program ends.
IndiceTabela* indice() { return clientes().index; }

// Since only the first call to clientes() loads, its one iteration times the load only if nothing
// earlier in the run has called clientes() or indice().
void BM_IndiceClientes_Carga(benchmark::State& state)
{
    bench::guard(state, [&] {
        for (auto _ : state)
            benchmark::DoNotOptimize(clientes());
        // Reports the figures kept from that single load, whichever benchmark triggered it.
        bench::reportIndex(state, clientes());
    });
}
BENCHMARK(BM_IndiceClientes_Carga)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One list or count case: name becomes the benchmark's suffix; the filter is built inside guard
// before runCounted starts timing.
struct Caso {
    const char* name;
    std::function<FiltroClientes()> filtro;  // may read sample values: run before timing
};

// Sets only the search field and text; every other filter keeps its default.
FiltroClientes por(int item, const QString& texto)
{
    FiltroClientes f;
    f.item = item;
    f.texto = texto;
    return f;
}

// Takes part of a sampled cadcliente value as search text, e.g. inicio 5 and tamanho 4 give the
// four characters from index 5 of a phone; a shorter value yields fewer characters or an empty
// text.
QString amostra(const char* coluna, int inicio, int tamanho)
{
    return bench::sampleValue(QStringLiteral("cadcliente"), QString::fromLatin1(coluna), 700).mid(inicio, tamanho);
}

// Built once on first call; the registration lambda reads it at startup.
const std::vector<Caso>& casos()
{
    using F = FiltroClientes;
    static const std::vector<Caso> list = {
        {"cliente_vazio", [] { return FiltroClientes{}; }},
        {"cliente_MARIA", [] { return por(F::Cliente, QStringLiteral("MARIA")); }},
        {"cliente_SILVA", [] { return por(F::Cliente, QStringLiteral("SILVA")); }},
        {"cliente_MARIA_APARECIDA_S", [] { return por(F::Cliente, QStringLiteral("MARIA APARECIDA S")); }},
        {"cliente_sem_resultado", [] { return por(F::Cliente, QStringLiteral("XYZ")); }},
        {"cpf", [] { return por(F::Cpf, amostra("cpf", 0, 7)); }},
        {"rg", [] { return por(F::Rg, amostra("rg", 0, 6)); }},
        {"cnpj", [] { return por(F::Cnpj, amostra("cnpj", 0, 10)); }},
        {"ie", [] { return por(F::Ie, amostra("ie", 0, 6)); }},
        {"fantasia", [] { return por(F::Fantasia, QStringLiteral("BRILHO")); }},
        {"telefone", [] { return por(F::Telefone, amostra("tel1", 5, 4)); }},
        {"telefone_completo", [] { return por(F::Telefone, amostra("tel1", 0, 14)); }},
        {"endereco", [] { return por(F::Endereco, QStringLiteral("AUGUSTA")); }},
        {"codigo", [] { return por(F::Codigo, bench::meta(QStringLiteral("sample_wholesale_customer"))); }},
        {"cidade", [] {
             // A city filter with no search text.
             FiltroClientes f;
             f.cidade = QStringLiteral("LIMEIRA");
             return f;
         }},
        {"vendedor", [] {
             FiltroClientes f;
             f.codfunc = 3;
             return f;
         }},
        {"filial", [] {
             FiltroClientes f;
             f.codfilial = 2;
             return f;
         }},
        {"regiao_e_ANA", [] {
             // Combines a name search with a region filter, so both conditions apply together.
             FiltroClientes f = por(F::Cliente, QStringLiteral("ANA"));
             f.codregiao = 2;
             return f;
         }},
    };
    return list;
}

// First page only: listar from offset 0 with kPagina; "rows" is the size of the last page read.
void BM_ListaClientes(benchmark::State& state, const Caso& c)
{
    bench::guard(state, [&] {
        const FiltroClientes f = c.filtro();
        CustomerStore store(bench::db());
        store.usarIndice(indice());
        qint64 n = 0;
        runCounted(state, [&](Db&) { n = qint64(store.listar(f, 0, kPagina).size()); });
        state.counters["rows"] = double(n);
    });
}

// The full count of matches, with no page limit, as the register shows beside its list.
void BM_ContaClientes(benchmark::State& state, const Caso& c)
{
    bench::guard(state, [&] {
        const FiltroClientes f = c.filtro();
        CustomerStore store(bench::db());
        store.usarIndice(indice());
        qint64 n = 0;
        runCounted(state, [&](Db&) { n = store.contar(f); });
        state.counters["rows"] = double(n);
    });
}

// The sales screen's customer search: values that begin with the text.
struct Busca {
    // Benchmark suffix after "BM_ProcuraCliente/".
    const char* name;
    ClienteBusca::FiltroCliente filtro;
    std::function<QString()> texto;
};

// The text is computed once before timing, so sample lookups stay out of the measured statements.
void BM_ProcuraCliente(benchmark::State& state, const Busca& b)
{
    bench::guard(state, [&] {
        const QString texto = b.texto();
        qint64 n = 0;
        runCounted(state, [&](Db& db) { n = qint64(ClienteBusca::clientes(db, indice(), b.filtro, texto).size()); });
        state.counters["rows"] = double(n);
    });
}

// Search texts for one cadcliente column together with the fixed texts given.
std::vector<QString> textosDe(const char* coluna, const std::vector<const char*>& fixos)
{
    return bench::searchTexts(QStringLiteral("cadcliente"), QString::fromLatin1(coluna), fixos);
}

// item is an int so the same struct holds either a FiltroClientes field or a
// ClienteBusca::FiltroCliente cast to int; coluna names the cadcliente column the texts come from.
struct Campo {
    const char* name;
    int item;
    const char* coluna;
    std::vector<const char*> fixos;
};

// The register's search for each field, as the screen runs it: the count,
// then the first page.
void BM_PesquisaClientes(benchmark::State& state, const Campo& c)
{
    // Per text, the count then the first page, in the order the screen sends them; percentiles
    // spreads the timings over the texts.
    bench::guard(state, [&] {
        const std::vector<QString> textos = textosDe(c.coluna, c.fixos);
        CustomerStore store(bench::db());
        store.usarIndice(indice());
        bench::percentiles(state, textos, [&](const QString& t) {
            FiltroClientes f = por(c.item, t);
            benchmark::DoNotOptimize(store.contar(f));
            benchmark::DoNotOptimize(store.listar(f, 0, kPagina));
        });
    });
}

// The sales screen's customer search: the list and, when cut, its count.
void BM_PesquisaCliente(benchmark::State& state, const Campo& c)
{
    bench::guard(state, [&] {
        const std::vector<QString> textos = textosDe(c.coluna, c.fixos);
        // Turns the int stored in dialogo back into the dialog's filter.
        const auto filtro = ClienteBusca::FiltroCliente(c.item);
        bench::percentiles(state, textos, [&](const QString& t) {
            // Only a list longer than kLimiteLista is followed by its count; shorter lists cost
            // one search.
            if (ClienteBusca::clientes(bench::db(), indice(), filtro, t).size() > size_t(ClienteBusca::kLimiteLista))
                benchmark::DoNotOptimize(ClienteBusca::contarClientes(bench::db(), indice(), filtro, t));
        });
    });
}

// Runs during static initialisation to register the table-driven benchmarks; the bool only exists
// to run the lambda.
const bool registered = [] {
    using F = FiltroClientes;
    // Register fields, each with the column its sampled texts come from and extra fixed texts,
    // including an accented lowercase name.
    static const std::vector<Campo> campos = {
        {"cliente", F::Cliente, "cliente", {"MARIA", "SILVA", "MARIA APARECIDA S", "joão"}},
        {"cpf", F::Cpf, "cpf", {"123"}},
        {"rg", F::Rg, "rg", {}},
        {"cnpj", F::Cnpj, "cnpj", {"0001"}},
        {"ie", F::Ie, "ie", {}},
        {"fantasia", F::Fantasia, "fantasia", {"BRILHO"}},
        {"telefone", F::Telefone, "tel1", {"(11)"}},
        {"endereco", F::Endereco, "endereco", {"AUGUSTA"}},
        {"codigo", F::Codigo, "codcli", {"1"}},
    };
    for (const Campo& c : campos)
        benchmark::RegisterBenchmark((std::string("BM_PesquisaClientes/") + c.name).c_str(), BM_PesquisaClientes, c)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    using B = ClienteBusca::FiltroCliente;
    // The sales screen dialog's four fields, stored as ints for Campo.
    static const std::vector<Campo> dialogo = {
        {"cliente", int(B::Cliente), "cliente", {"MARIA"}},
        {"fantasia", int(B::Fantasia), "fantasia", {"BRILHO"}},
        {"cpf", int(B::CPF), "cpf", {"123"}},
        {"cnpj", int(B::CNPJ), "cnpj", {"12"}},
    };
    for (const Campo& c : dialogo)
        benchmark::RegisterBenchmark((std::string("BM_PesquisaCliente/") + c.name).c_str(), BM_PesquisaCliente, c)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    // Each case gets a list and a count benchmark under the same suffix.
    for (const Caso& c : casos()) {
        benchmark::RegisterBenchmark((std::string("BM_ListaClientes/") + c.name).c_str(), BM_ListaClientes, c)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_ContaClientes/") + c.name).c_str(), BM_ContaClientes, c)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
    using C = ClienteBusca::FiltroCliente;
    // cliente_vazio passes a null QString, the dialog opened with nothing typed.
    static const std::vector<Busca> buscas = {
        {"cliente_vazio", C::Cliente, [] { return QString(); }},
        {"cliente_MARIA", C::Cliente, [] { return QStringLiteral("MARIA"); }},
        {"fantasia_BRILHO", C::Fantasia, [] { return QStringLiteral("BRILHO"); }},
        {"cpf", C::CPF, [] { return amostra("cpf", 0, 7); }},
        {"cnpj", C::CNPJ, [] { return amostra("cnpj", 0, 10); }},
    };
    for (const Busca& b : buscas)
        benchmark::RegisterBenchmark((std::string("BM_ProcuraCliente/") + b.name).c_str(), BM_ProcuraCliente, b)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
