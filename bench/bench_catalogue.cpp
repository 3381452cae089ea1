// The product register's list (one page into the list model, and the count
// beside it) with every search field and filter, and the product searches
// that the sales screen opens, through the catalogue's own code and the
// workstation's search index, as the program runs them; the material
// screens' and the duplication's searches; the index's load time (from the
// server and from the workstation's cache file), its resident memory with
// the customers' index, and the cost of bringing it up to date.

#include "BenchSupport.h"
#include "DuplicacaoProduto.h"
#include "IndiceClientes.h"
#include "IndiceProdutos.h"
#include "MaterialStore.h"
#include "ProductStore.h"
#include "ProdutoBusca.h"
#include "ProdutoListaModel.h"
#include "frmConsultaCadastro.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

using bench::runCounted;

namespace {

// A figure of this process from /proc/self/status, in MB ("VmRSS", "VmHWM").
double statusMB(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray nome = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(nome))
            return linha.mid(nome.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The resident memory the two indexes of a workstation add (products and
// customers, loaded from the server at once as after a login), measured by
// the system, not by the structures' own count; and the peak while loading
// (the process's peak is reset first). First of the program, so that
// nothing else is loaded yet. Meaningful in a build without the address
// sanitizer only: its quarantine of freed memory and the red zones around
// each allocation are resident too.
void BM_Indices_Memoria(benchmark::State& state)
{
    bench::guard(state, [&] {
        for (auto _ : state) {
            {
                QFile zera(QStringLiteral("/proc/self/clear_refs"));
                if (zera.open(QIODevice::WriteOnly))
                    zera.write("5");
            }
            const double antes = statusMB("VmRSS");
            auto produtos = IndiceProdutos::criar();
            auto clientes = IndiceClientes::criar();
            QElapsedTimer t;
            t.start();
            produtos->iniciar(bench::db().params());
            clientes->iniciar(bench::db().params());
            if (!produtos->esperar(30 * 60 * 1000) || !clientes->esperar(30 * 60 * 1000))
                throw DbError(-1, QStringLiteral("os índices não carregaram"), QString(), QString());
            state.counters["load_ms"] = double(t.elapsed());
            state.counters["mem_MB"] = statusMB("VmRSS") - antes;
            state.counters["pico_MB"] = statusMB("VmHWM") - antes;
            state.counters["contagem_MB"] = double(produtos->memoria() + clientes->memoria()) / (1024.0 * 1024.0);
            state.counters["rows"] = produtos->linhas() + clientes->linhas();
        }
    });
}
BENCHMARK(BM_Indices_Memoria)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Loading at login with the workstation's cache file: the first time from
// the server (the file written), then from the file (what changed since
// read from the server: nothing here).
void BM_IndiceProdutos_CargaComArquivo(benchmark::State& state, bool doArquivo)
{
    bench::guard(state, [&] {
        QTemporaryDir pasta;
        auto carrega = [&] {
            auto ix = IndiceProdutos::criar();
            ix->usarCache(pasta.path());
            QElapsedTimer t;
            t.start();
            ix->iniciar(bench::db().params());
            if (!ix->esperar(30 * 60 * 1000))
                throw DbError(-1, QStringLiteral("o índice não carregou: %1").arg(ix->falha()), QString(), QString());
            return std::pair{double(t.elapsed()), ix->origem()};
        };
        for (auto _ : state) {
            auto [frio, origemFrio] = carrega();
            double ms = frio;
            if (doArquivo) {
                auto [arquivo, origem] = carrega();
                if (origem != IndiceTabela::Origem::Cache)
                    throw DbError(-1, QStringLiteral("o arquivo do índice não foi lido"), QString(), QString());
                ms = arquivo;
            }
            state.SetIterationTime(ms / 1000.0);
            state.counters["load_ms"] = ms;
        }
    });
}
BENCHMARK_CAPTURE(BM_IndiceProdutos_CargaComArquivo, servidor, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndiceProdutos_CargaComArquivo, arquivo, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The index, loaded once for the whole program.
const bench::LoadedIndex& produtos()
{
    static std::shared_ptr<IndiceTabela> indice = IndiceProdutos::criar();
    static const bench::LoadedIndex carregado = bench::loadIndex(*indice);
    return carregado;
}
IndiceTabela* indice() { return produtos().index; }

void BM_IndiceProdutos_Carga(benchmark::State& state)
{
    bench::guard(state, [&] {
        for (auto _ : state)
            benchmark::DoNotOptimize(produtos());
        bench::reportIndex(state, produtos());
    });
}
BENCHMARK(BM_IndiceProdutos_Carga)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Another workstation changed 1,000 products (here only their change stamp
// moves: the rows are read and applied all the same); the next search reads
// and applies them.
void BM_IndiceProdutos_Atualiza1000(benchmark::State& state)
{
    bench::guard(state, [&] {
        IndiceTabela* ix = indice();
        Db& db = bench::db();
        ix->atualizar(db);
        bench::TimedStatements sent(db);
        qint64 desde = 0;
        int aplicadas = 0;
        for (auto _ : state) {
            state.PauseTiming();
            desde += 997;
            db.exec(u"update cadprod set AlteradoEm = now(6) where codprod > ? order by codprod limit 1000", {desde});
            state.ResumeTiming();
            sent.measure([&] { ix->atualizar(db); });
            aplicadas = ix->ultimasAlteradas();
        }
        sent.report(state);
        state.counters["rows"] = aplicadas;
        state.counters["mem_MB"] = double(ix->memoria()) / (1024.0 * 1024.0);
    });
}

std::vector<QString> textosDe(const QString& coluna, const std::vector<const char*>& fixos)
{
    return bench::searchTexts(QStringLiteral("cadprod"), coluna, fixos);
}

struct CampoLista {
    const char* name;
    FiltroLista::Campo campo;
    const char* coluna;
    std::vector<const char*> fixos;
};

// "Atualizar" of the list for each search field, as the screen does it:
// the count, then the first page into the grid's model.
void BM_PesquisaLista(benchmark::State& state, const CampoLista& c)
{
    bench::guard(state, [&] {
        const std::vector<QString> textos = textosDe(QString::fromUtf8(c.coluna), c.fixos);
        ProductStore store(bench::db());
        store.usarIndice(indice());
        ProdutoListaModel model(store);
        bench::percentiles(state, textos, [&](const QString& t) {
            FiltroLista f;
            f.campo = c.campo;
            f.texto = t;
            benchmark::DoNotOptimize(store.contar(f));
            model.recarregar(f);
        });
    });
}

struct Caso {
    const char* name;
    std::function<FiltroLista()> filtro;  // may read sample values: run before timing
};

FiltroLista porTexto(FiltroLista::Campo campo, const QString& texto)
{
    FiltroLista f;
    f.campo = campo;
    f.texto = texto;
    return f;
}

FiltroLista com(std::function<void(FiltroLista&)> ajuste)
{
    FiltroLista f;
    ajuste(f);
    return f;
}

const std::vector<Caso>& casos()
{
    using F = FiltroLista;
    static const std::vector<Caso> list = {
        // What the list shows on opening: every product not deleted.
        {"descricao_vazia", [] { return FiltroLista{}; }},
        {"descricao_ANEL", [] { return porTexto(F::Descricao, QStringLiteral("ANEL")); }},
        {"descricao_BRINCO_INFANTIL", [] { return porTexto(F::Descricao, QStringLiteral("BRINCO INFANTIL")); }},
        // A text found anywhere in few descriptions, and in none.
        {"descricao_FILIGRANA_ROSE", [] { return porTexto(F::Descricao, QStringLiteral("FILIGRANA PEDRA FUSION FOLHEADO OURO ROSÊ")); }},
        {"descricao_sem_resultado", [] { return porTexto(F::Descricao, QStringLiteral("XYZ")); }},
        {"codigo_interno", [] { return porTexto(F::CodInterno, QStringLiteral("4711")); }},
        {"cod_fabricante",
         [] { return porTexto(F::CodFabricante, bench::sampleValue(QStringLiteral("cadprod"), QStringLiteral("codfabricante"), 5000)); }},
        {"codigo_barras", [] { return porTexto(F::CodBarras, bench::meta(QStringLiteral("sample_ean13"))); }},
        {"referencia", [] { return porTexto(F::Referencia, bench::meta(QStringLiteral("sample_referencia"))); }},
        {"aplicacao", [] { return porTexto(F::Aplicacao, QStringLiteral("XYZ")); }},
        {"secao", [] { return com([](F& f) { f.secao = 12; }); }},
        {"secao_e_ANEL", [] { return com([](F& f) { f.secao = 1; f.texto = QStringLiteral("ANEL"); }); }},
        {"departamento", [] { return com([](F& f) { f.departamento = 2; }); }},
        {"marca", [] { return com([](F& f) { f.marca = 7; }); }},
        {"sem_marca", [] { return com([](F& f) { f.semMarca = true; }); }},
        {"com_estoque", [] { return com([](F& f) { f.estoquePositivo = true; }); }},
        {"estoque_negativo", [] { return com([](F& f) { f.estoqueNegativo = true; }); }},
        {"materia_prima", [] { return com([](F& f) { f.materiaprima = QStringLiteral("S"); }); }},
        {"intermediario", [] { return com([](F& f) { f.materiaprima = QStringLiteral("I"); }); }},
        {"acabado_BRINCO_com_estoque", [] {
             return com([](F& f) {
                 f.materiaprima = QStringLiteral("N");
                 f.texto = QStringLiteral("BRINCO");
                 f.estoquePositivo = true;
             });
         }},
        {"revenda", [] { return com([](F& f) { f.revenda = QStringLiteral("S"); }); }},
        {"com_excluidos", [] { return com([](F& f) { f.naoExcluidos = false; }); }},
        {"sem_descricao", [] { return com([](F& f) { f.semDescricao = true; }); }},
        {"ocultar_veiculos_vendidos", [] { return com([](F& f) { f.ocultarVeiculosVendidos = true; }); }},
    };
    return list;
}

// The first page into the grid's model, as "Atualizar" and every filter
// change load it.
void BM_ListaProdutos(benchmark::State& state, const Caso& c)
{
    bench::guard(state, [&] {
        const FiltroLista f = c.filtro();
        ProductStore store(bench::db());
        store.usarIndice(indice());
        ProdutoListaModel model(store);
        runCounted(state, [&](Db&) { model.recarregar(f); });
        state.counters["rows"] = model.rowCount();
    });
}

// "Quantidade:" beside the list: every matching row counted.
void BM_ContaProdutos(benchmark::State& state, const Caso& c)
{
    bench::guard(state, [&] {
        const FiltroLista f = c.filtro();
        ProductStore store(bench::db());
        store.usarIndice(indice());
        qint64 n = 0;
        runCounted(state, [&](Db&) { n = store.contar(f); });
        state.counters["rows"] = double(n);
    });
}

// Scrolling to the end of the first page reads the next one.
void BM_ListaProdutos_SegundaPagina(benchmark::State& state)
{
    bench::guard(state, [&] {
        ProductStore store(bench::db());
        store.usarIndice(indice());
        ProdutoListaModel model(store);
        bench::TimedStatements sent(bench::db());
        for (auto _ : state) {
            state.PauseTiming();
            model.recarregar(FiltroLista{});
            state.ResumeTiming();
            sent.measure([&] { model.fetchMore({}); });
        }
        sent.report(state);
        state.counters["rows"] = model.rowCount() - ProdutoListaModel::kPagina;
    });
}
BENCHMARK(BM_ListaProdutos_SegundaPagina)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ sales screen searches

struct Busca {
    const char* name;
    ProdutoBusca::FiltroProduto filtro;
    std::function<QString()> texto;
};

void BM_ProcuraProdutoInterno(benchmark::State& state, const Busca& b)
{
    bench::guard(state, [&] {
        const QString texto = b.texto();
        const ProdutoBusca::OpcoesProduto o;
        qint64 n = 0;
        runCounted(state, [&](Db& db) {
            n = qint64(ProdutoBusca::produtosInterno(db, indice(), b.filtro, texto, o, QStringLiteral("V")).size());
        });
        state.counters["rows"] = double(n);
    });
}

void BM_ProcuraProdutoEAN13(benchmark::State& state, const char* texto)
{
    bench::guard(state, [&] {
        const ProdutoBusca::OpcoesProduto o;
        qint64 n = 0;
        runCounted(state, [&](Db& db) { n = qint64(ProdutoBusca::produtosEAN13(db, indice(), QString::fromUtf8(texto), o).size()); });
        state.counters["rows"] = double(n);
    });
}

struct CampoBusca {
    const char* name;
    ProdutoBusca::FiltroProduto filtro;
    const char* coluna;
    std::vector<const char*> fixos;
};

// The sales screen's product search, each filter over its table of texts.
void BM_PesquisaProduto(benchmark::State& state, const CampoBusca& c)
{
    bench::guard(state, [&] {
        const std::vector<QString> textos = textosDe(QString::fromUtf8(c.coluna), c.fixos);
        const ProdutoBusca::OpcoesProduto o;
        bench::percentiles(state, textos, [&](const QString& t) {
            benchmark::DoNotOptimize(ProdutoBusca::produtosInterno(bench::db(), indice(), c.filtro, t, o, QStringLiteral("V")));
        });
    });
}

// The barcode search (descriptions that begin with the text) and the
// fiscal-data grid (description or barcode): its handler, 500 rows into the
// grid's model, and the count of a cut list, which the screen runs once the
// page is on screen.
void BM_PesquisaEAN13(benchmark::State& state)
{
    bench::guard(state, [&] {
        const ProdutoBusca::OpcoesProduto o;
        bench::percentiles(state, textosDe(QStringLiteral("descricao"), {"ANEL", "BRINCO", "COLAR"}), [&](const QString& t) {
            benchmark::DoNotOptimize(ProdutoBusca::produtosEAN13(bench::db(), indice(), t, o));
        });
    });
}
BENCHMARK(BM_PesquisaEAN13)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PesquisaFiscal(benchmark::State& state)
{
    bench::guard(state, [&] {
        ProductStore store(bench::db());
        store.usarIndice(indice());
        ConsultaCadastroModel model;
        bench::percentiles(state, textosDe(QStringLiteral("ean13"), {"ANEL", "FOLHEADO"}), [&](const QString& t) {
            model.carregar(store.listarFiscal(t, ProductStore::kLimitePesquisa));
        });
    });
}
BENCHMARK(BM_PesquisaFiscal)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PesquisaFiscal_Contagem(benchmark::State& state)
{
    bench::guard(state, [&] {
        ProductStore store(bench::db());
        store.usarIndice(indice());
        std::vector<QString> cortadas;
        for (const QString& t : textosDe(QStringLiteral("ean13"), {"ANEL", "FOLHEADO"}))
            if (store.listarFiscal(t, ProductStore::kLimitePesquisa).size() >= size_t(ProductStore::kLimitePesquisa))
                cortadas.push_back(t);
        bench::percentiles(state, cortadas, [&](const QString& t) { benchmark::DoNotOptimize(store.contarFiscal(t)); });
    });
}
BENCHMARK(BM_PesquisaFiscal_Contagem)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The material screens' searches and the duplication's, as their screens
// run them: the first page (one row more, to tell a cut list) and, when cut,
// the count; over a table of typical and worst-case starts of a name.
struct BuscaInicio {
    const char* name;
    std::function<size_t(const QString&)> pagina;
    std::function<qint64(const QString&)> contar;
};

void BM_PesquisaInicio(benchmark::State& state, const BuscaInicio& b)
{
    bench::guard(state, [&] {
        indice();
        bench::percentiles(state, textosDe(QStringLiteral("descricao"), {"ANEL", "FIO", "CHAPA", "a"}), [&](const QString& t) {
            if (b.pagina(t) > 200)
                benchmark::DoNotOptimize(b.contar(t));
        });
    });
}

const bool registered = [] {
    static const std::vector<BuscaInicio> inicios = {
        {"materia_prima",
         [](const QString& t) { return MaterialStore(bench::db(), indice()).procurarMateriaPrima(t, 201).size(); },
         [](const QString& t) { return MaterialStore(bench::db(), indice()).contarMateriaPrima(t); }},
        {"produto_final",
         [](const QString& t) { return MaterialStore(bench::db(), indice()).procurarProdutoFinal(t, 201).size(); },
         [](const QString& t) { return MaterialStore(bench::db(), indice()).contarProdutoFinal(t); }},
        {"duplicacao", [](const QString& t) { return DuplicacaoProduto(bench::db(), indice()).pesquisar(t, 201).size(); },
         [](const QString& t) { return DuplicacaoProduto(bench::db(), indice()).contar(t); }},
        {"materia_prima_servidor",
         [](const QString& t) { return MaterialStore(bench::db()).procurarMateriaPrima(t, 201).size(); },
         [](const QString& t) { return MaterialStore(bench::db()).contarMateriaPrima(t); }},
        {"produto_final_servidor",
         [](const QString& t) { return MaterialStore(bench::db()).procurarProdutoFinal(t, 201).size(); },
         [](const QString& t) { return MaterialStore(bench::db()).contarProdutoFinal(t); }},
        {"duplicacao_servidor", [](const QString& t) { return DuplicacaoProduto(bench::db()).pesquisar(t, 201).size(); },
         [](const QString& t) { return DuplicacaoProduto(bench::db()).contar(t); }},
    };
    for (const BuscaInicio& b : inicios)
        benchmark::RegisterBenchmark((std::string("BM_PesquisaInicio/") + b.name).c_str(), BM_PesquisaInicio, b)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    for (const Caso& c : casos()) {
        benchmark::RegisterBenchmark((std::string("BM_ListaProdutos/") + c.name).c_str(), BM_ListaProdutos, c)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_ContaProdutos/") + c.name).c_str(), BM_ContaProdutos, c)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
    using P = ProdutoBusca::FiltroProduto;
    static const std::vector<Busca> buscas = {
        {"descricao_vazia", P::Descricao, [] { return QString(); }},
        {"descricao_ANEL", P::Descricao, [] { return QStringLiteral("ANEL"); }},
        {"descricao_sem_resultado", P::Descricao, [] { return QStringLiteral("XYZ"); }},
        {"codigo_interno", P::CodigoInterno, [] { return QStringLiteral("4711"); }},
        {"codigo_barras", P::CodigoBarras, [] { return bench::meta(QStringLiteral("sample_ean13")); }},
        {"referencia", P::Referencia, [] { return bench::meta(QStringLiteral("sample_referencia")); }},
    };
    for (const Busca& b : buscas)
        benchmark::RegisterBenchmark((std::string("BM_ProcuraProdutoInterno/") + b.name).c_str(), BM_ProcuraProdutoInterno, b)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    using F = FiltroLista;
    static const std::vector<CampoLista> campos = {
        {"descricao", F::Descricao, "descricao", {"ANEL", "BRINCO INFANTIL", "FOLHEADO OURO ROSÊ", "anél"}},
        {"codigo_interno", F::CodInterno, "", {"4711", "1", "999999"}},
        {"cod_fabricante", F::CodFabricante, "codfabricante", {}},
        {"codigo_barras", F::CodBarras, "ean13", {"789"}},
        {"referencia", F::Referencia, "Referencia", {}},
        {"aplicacao", F::Aplicacao, "", {"ANEL"}},
        {"chassi", F::Chassi, "", {"9BW"}},
        {"cor", F::CorVeiculo, "", {"PRATA"}},
    };
    for (const CampoLista& c : campos)
        benchmark::RegisterBenchmark((std::string("BM_PesquisaLista/") + c.name).c_str(), BM_PesquisaLista, c)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    static const std::vector<CampoBusca> filtros = {
        {"descricao", P::Descricao, "descricao", {"ANEL", "BRINCO INFANTIL"}},
        {"codigo_interno", P::CodigoInterno, "", {"4711", "1"}},
        {"codigo_barras", P::CodigoBarras, "ean13", {"789"}},
        {"referencia", P::Referencia, "Referencia", {}},
    };
    for (const CampoBusca& c : filtros)
        benchmark::RegisterBenchmark((std::string("BM_PesquisaProduto/") + c.name).c_str(), BM_PesquisaProduto, c)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    for (const char* t : {"", "ANEL", "XYZ"})
        benchmark::RegisterBenchmark((std::string("BM_ProcuraProdutoEAN13/") + (*t ? t : "vazio")).c_str(), BM_ProcuraProdutoEAN13, t)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    // Last: the rows it touches are read again by the looks of the next
    // few seconds.
    benchmark::RegisterBenchmark("BM_IndiceProdutos_Atualiza1000", BM_IndiceProdutos_Atualiza1000)
        ->Iterations(8)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
