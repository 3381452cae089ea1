// Repricing over the generated catalogue: the preview's first page (whole
// catalogue and one department; the generated products have no indices, which
// costs a page the same), the preview's count and totals, and a batch
// applied to every product (fixed chunks of 2,000 and of 500, and chunks
// sized to hold their rows locked 25 ms with at most 2,000, without and with
// a rest as long as each chunk, as the screen writes) with the time of each chunk and per 1,000 products, while another
// connection keeps typing item-like stock updates on random products and
// records how long each waited. Before the run the same sales are timed
// alone for 15 s: the server's and the machine's own stalls, which the
// repricing cannot remove. After it, on stderr, where the chunks' time went
// and the slowest sales, each told as waiting on a chunk's locks or not. The
// batch is undone and the indices the benchmark gave the products are taken
// away again, so the data is left as generated.

#include "BenchSupport.h"
#include "RepricingStore.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <cstdio>
#include <thread>

namespace {

Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// The generator leaves the indices empty; the products get typical ones for
// the run (and lose them afterwards), in key ranges so that no statement
// holds the whole table.
void indices(Db& db, bool por)
{
    const qint64 max = db.scalar(u"select ifnull(max(codprod), 0) from cadprod").toLongLong();
    for (qint64 de = 0; de <= max; de += 20000) {
        if (por)
            db.exec(u"update cadprod set indouro = 0.55, indbanho = 0.25, indmaodeobra = 0.2 "
                    u"where codprod > ? and codprod <= ? and indouro is null",
                    {de, de + 20000});
        else
            db.exec(u"update cadprod set indouro = null, indbanho = null, indmaodeobra = null "
                    u"where codprod > ? and codprod <= ? and indouro = 0.55 and indbanho = 0.25 and indmaodeobra = 0.2",
                    {de, de + 20000});
    }
}

// Held for the run that writes: only the products that got the indices lose them.
struct Indices {
    Indices() { indices(bench::db(), true); }
    ~Indices()
    {
        try {
            indices(bench::db(), false);
        } catch (const DbError&) {
        }
    }
};

RegraReajuste regra()
{
    RegraReajuste r;
    r.variacao = {d("0.05"), d("0.02"), d("0.01")};
    r.colunas = {QStringLiteral("punit"), QStringLiteral("PrAtacado")};
    r.arredondamento = reajuste::Arredondamento::Final90;
    return r;
}

void BM_Reajuste_PrimeiraPagina(benchmark::State& state)
{
    bench::guard(state, [&] {
        RepricingStore s(bench::db());
        RegraReajuste r = regra();
        if (state.range(0) == 1)
            r.filtro.departamento = int(bench::db().scalar(u"select min(coddepto) from caddepartamento").toInt());
        size_t linhas = 0;
        bench::runCounted(state, [&](Db&) { linhas = s.pagina(r, 0, 100).size(); });
        state.counters["rows"] = double(linhas);
    });
}
BENCHMARK(BM_Reajuste_PrimeiraPagina)->Arg(0)->Arg(1)->ArgName("depto")->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Reajuste_ContagemETotais(benchmark::State& state)
{
    bench::guard(state, [&] {
        RepricingStore s(bench::db());
        qint64 produtos = 0;
        bench::runCounted(state, [&](Db&) { produtos = s.resumo(regra())->produtos; });
        state.counters["rows"] = double(produtos);
    });
}
BENCHMARK(BM_Reajuste_ContagemETotais)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Another workstation: item-like stock updates (down and up again, one
// transaction each) on products spread over the catalogue, until told to stop.
double agoraMs()
{
    using namespace std::chrono;
    return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1000.0;
}

struct Vendas {
    std::atomic<bool> parar{false};
    std::vector<double> esperas;  // ms of each
    struct Venda {
        double inicio, espera;
        qint64 codprod;
        double commit;  // of espera, the commit's
    };
    std::vector<Venda> todas;
    QString erro;

    void rodar(ConnectionParams p, qint64 max)
    {
        try {
            Db db(QStringLiteral("bench-venda"));
            db.open(p);
            bench::Spread codigos(max, 777);
            while (!parar) {
                const qint64 codprod = codigos.next();
                const double inicio = agoraMs();
                QElapsedTimer t;
                t.start();
                double antesDoCommit = 0;
                db.transact([&] {
                    db.exec(u"update cadprod set qtestoque = IFNULL(qtestoque,0) - 1 where codprod = ?", {codprod});
                    db.exec(u"update cadprod set qtestoque = IFNULL(qtestoque,0) + 1 where codprod = ?", {codprod});
                    antesDoCommit = double(t.nsecsElapsed()) / 1e6;
                });
                esperas.push_back(double(t.nsecsElapsed()) / 1e6);
                todas.push_back({inicio, esperas.back(), codprod, esperas.back() - antesDoCommit});
                QThread::msleep(2);
            }
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
};

// The server's counters that tell a stall's cause: reads that missed the
// buffer pool, waits for a free page or for the log, fsyncs, pages flushed.
std::map<QString, qint64> contadores(Db& db)
{
    std::map<QString, qint64> m;
    for (const Row& r : db.query(u"show global status where variable_name in ('Innodb_buffer_pool_reads', "
                                 u"'Innodb_buffer_pool_wait_free', 'Innodb_log_waits', 'Innodb_data_fsyncs', "
                                 u"'Innodb_buffer_pool_pages_flushed', 'Innodb_lsn_current', 'Innodb_buffer_pool_pages_dirty', "
                                 u"'Innodb_history_list_length', 'Innodb_checkpoint_age', 'Innodb_data_pending_fsyncs', "
                                 u"'Innodb_row_lock_waits', 'Innodb_row_lock_time_max')"))
        m[r.text(u"Variable_name")] = r.text(u"Value").toLongLong();
    return m;
}

void mostrarDiferenca(const char* titulo, const std::map<QString, qint64>& antes, const std::map<QString, qint64>& depois)
{
    std::fprintf(stderr, "%s:", titulo);
    for (const auto& [k, v] : depois)
        std::fprintf(stderr, " %s=%lld", qPrintable(k.mid(7)), (long long)(v - antes.at(k)));
    std::fprintf(stderr, "\n");
}

// Waits until the server has written the dirty pages and purged the old row
// versions the set-up left, so that the run measures itself.
void assentar(Db& db)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const auto c = contadores(db);
        if ((c.at(QStringLiteral("Innodb_buffer_pool_pages_dirty")) < 1000 && c.at(QStringLiteral("Innodb_history_list_length")) < 1000)
            || t.elapsed() > 180000) {
            std::fprintf(stderr, "assentado em %.1f s (sujas %lld, historico %lld)\n", double(t.elapsed()) / 1000.0,
                         (long long)c.at(QStringLiteral("Innodb_buffer_pool_pages_dirty")),
                         (long long)c.at(QStringLiteral("Innodb_history_list_length")));
            return;
        }
        QThread::msleep(500);
    }
}

// Where the time went: each phase of the chunks (p50, p95, max), and the
// slowest sales with the chunk that held their product, if any. Answers the
// longest wait of a sale whose product lay in a chunk running meanwhile
// (the only ones a chunk's locks can have kept waiting) and how many such.
template <class B, class V>
std::pair<double, int> diagnostico(const std::vector<B>& blocos, std::vector<V> vendas)
{
    auto q = [](std::vector<double> v, double f) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(f * double(v.size())))];
    };
    const std::pair<const char*, qint64 TemposBloco::*> fases[] = {
        {"leitura", &TemposBloco::leitura}, {"trava", &TemposBloco::trava},     {"precos", &TemposBloco::precos},
        {"historico", &TemposBloco::historico}, {"commit", &TemposBloco::commit}, {"travado", &TemposBloco::travado}};
    for (const auto& [nome, campo] : fases) {
        std::vector<double> v;
        for (const B& b : blocos)
            v.push_back(double(b.tempos.*campo) / 1000.0);
        std::fprintf(stderr, "  %-10s p50 %7.2f  p95 %7.2f  p99 %7.2f  max %7.2f ms\n", nome, q(v, 0.5), q(v, 0.95), q(v, 0.99),
                     q(v, 1.0));
    }
    std::sort(vendas.begin(), vendas.end(), [](const V& a, const V& b) { return a.espera > b.espera; });
    std::pair<double, int> noBloco{0.0, 0};
    {
        // Both in time order: a window of the chunks that may overlap.
        std::vector<const V*> porInicio;
        for (const V& v : vendas)
            porInicio.push_back(&v);
        std::sort(porInicio.begin(), porInicio.end(), [](const V* a, const V* b) { return a->inicio < b->inicio; });
        size_t b0 = 0;
        for (const V* v : porInicio) {
            while (b0 < blocos.size() && blocos[b0].fim <= v->inicio)
                ++b0;
            for (size_t k = b0; k < blocos.size() && blocos[k].inicio < v->inicio + v->espera; ++k)
                if (v->codprod > blocos[k].de && v->codprod <= blocos[k].ate) {
                    noBloco.first = std::max(noBloco.first, v->espera);
                    ++noBloco.second;
                    break;
                }
        }
    }
    for (size_t i = 0; i < std::min<size_t>(15, vendas.size()); ++i) {
        const V& v = vendas[i];
        const B* dono = nullptr;
        int sobrepostos = 0;
        for (const B& b : blocos)
            if (b.fim > v.inicio && b.inicio < v.inicio + v.espera) {
                ++sobrepostos;
                if (v.codprod > b.de && v.codprod <= b.ate)
                    dono = &b;
            }
        if (dono)
            std::fprintf(stderr, "  venda %7lld %7.1f ms (commit %.1f): no bloco (%d..%d, %.1f ms; travado %.1f)\n",
                         (long long)v.codprod, v.espera, v.commit, dono->de, dono->ate, dono->fim - dono->inicio, double(dono->tempos.travado) / 1000.0);
        else
            std::fprintf(stderr, "  venda %7lld %7.1f ms (commit %.1f): fora dos blocos (%d sobrepostos)\n", (long long)v.codprod,
                         v.espera, v.commit, sobrepostos);
    }
    return noBloco;
}

void BM_Reajuste_AplicarCatalogo(benchmark::State& state)
{
    bench::guard(state, [&] {
        const Indices comIndices;
        Db& db = bench::db();
        RepricingStore s(db);
        s.tamanhoDoBloco = int(state.range(0));
        s.alvoBlocoMs = int(state.range(1));
        s.folgaPct = int(state.range(2));
        const qint64 max = db.scalar(u"select max(codprod) from cadprod").toLongLong();
        std::vector<double> blocos;
        struct Bloco {
            double inicio, fim;
            int de, ate;
            TemposBloco tempos;
        };
        std::vector<Bloco> detalhes;
        double desfazerMs = 0;
        qint64 precos = 0, produtos = 0;
        Vendas vendas;
        double sozinhasP50 = 0, sozinhasMax = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // On tiny (the test run's once-each pass, on a server that never
            // writes its pages out early) the settling and the floor measure
            // nothing worth the minutes they take.
            const bool medir = bench::meta(QStringLiteral("scale")) != u"tiny";
            if (medir) {
                assentar(db);
                Vendas sozinhas;  // the floor: the same sales, nothing else of ours running
                std::thread venda([&] { sozinhas.rodar(db.params(), max); });
                QThread::msleep(15000);
                sozinhas.parar = true;
                venda.join();
                std::sort(sozinhas.esperas.begin(), sozinhas.esperas.end());
                if (!sozinhas.esperas.empty()) {
                    sozinhasP50 = sozinhas.esperas[sozinhas.esperas.size() / 2];
                    sozinhasMax = sozinhas.esperas.back();
                }
                if (!sozinhas.esperas.empty())
                    std::fprintf(stderr, "vendas sozinhas: %zu, p50 %.2f p95 %.2f max %.2f ms\n", sozinhas.esperas.size(),
                                 sozinhas.esperas[sozinhas.esperas.size() / 2],
                                 sozinhas.esperas[sozinhas.esperas.size() * 95 / 100], sozinhas.esperas.back());
                std::sort(sozinhas.todas.begin(), sozinhas.todas.end(), [](const auto& a, const auto& b) { return a.espera > b.espera; });
                for (size_t i = 0; i < std::min<size_t>(3, sozinhas.todas.size()); ++i)
                    std::fprintf(stderr, "  sozinha %.1f ms (commit %.1f)\n", sozinhas.todas[i].espera, sozinhas.todas[i].commit);
            }
            const auto antes = contadores(db);
            state.ResumeTiming();
            const int lote = s.criarLote(regra(), 1, QStringLiteral("BENCH"));
            std::thread venda([&] { vendas.rodar(db.params(), max); });
            int apos = 0;
            for (bool fim = false; !fim;) {
                QElapsedTimer t;
                t.start();
                const double inicio = agoraMs();
                const PassoLote p = s.aplicarBloco(lote, 1, QStringLiteral("BENCH"));
                blocos.push_back(double(t.nsecsElapsed()) / 1e6);
                detalhes.push_back({inicio, agoraMs(), apos, p.ultimaChave, p.tempos});
                apos = p.ultimaChave;
                precos += p.precos;
                produtos += p.produtos;
                fim = p.fim;
            }
            vendas.parar = true;
            venda.join();
            state.PauseTiming();
            mostrarDiferenca("aplicar", antes, contadores(db));
            QElapsedTimer t;
            t.start();
            while (!s.desfazerBloco(lote, 1, QStringLiteral("BENCH")).fim) {
            }
            desfazerMs = double(t.nsecsElapsed()) / 1e6;
            db.exec(u"delete from historicopreco where CodLote = ?", {lote});
            db.exec(u"delete from reajustelote where CodLote = ?", {lote});
            state.ResumeTiming();
        }
        if (!vendas.erro.isEmpty())
            bench::fail(state, QStringLiteral("venda na outra conexão: ") + vendas.erro);
        double totalMs = 0;
        for (double b : blocos)
            totalMs += b;
        std::sort(blocos.begin(), blocos.end());
        std::sort(vendas.esperas.begin(), vendas.esperas.end());
        auto q = [](const std::vector<double>& v, double f) { return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(f * double(v.size())))]; };
        state.counters["chunks"] = double(blocos.size());
        state.counters["chunk_p50_ms"] = q(blocos, 0.5);
        state.counters["chunk_max_ms"] = blocos.empty() ? 0.0 : blocos.back();
        state.counters["rows"] = double(precos);
        state.counters["ms_per_1000"] = produtos > 0 ? totalMs * 1000.0 / double(produtos) : 0.0;
        state.counters["undo_ms"] = desfazerMs;
        state.counters["sales"] = double(vendas.esperas.size());
        state.counters["p50_ms"] = q(vendas.esperas, 0.5);
        state.counters["p95_ms"] = q(vendas.esperas, 0.95);
        state.counters["max_ms"] = vendas.esperas.empty() ? 0.0 : vendas.esperas.back();
        const auto [noBlocoMax, noBloco] = diagnostico(detalhes, vendas.todas);
        state.counters["in_chunk_sales"] = double(noBloco);
        state.counters["in_chunk_max_ms"] = noBlocoMax;
        state.counters["alone_p50_ms"] = sozinhasP50;
        state.counters["alone_max_ms"] = sozinhasMax;
    });
}
BENCHMARK(BM_Reajuste_AplicarCatalogo)
    ->Args({2000, 0, 0})
    ->Args({500, 0, 0})
    ->Args({2000, 25, 0})
    ->Args({2000, 25, 100})
    ->ArgNames({"bloco", "alvo_ms", "folga_pct"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
