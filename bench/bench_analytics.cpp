// The dashboard's figures as the screen reads them, each for a month and for
// a year ending on the generator's day, with the statements each sends (one
// per figure). The workshop figures read estoqueterceiro, which the generator
// does not fill: they measure an empty flow.

#include "BenchSupport.h"
#include "CargaPainel.h"
#include "PainelStore.h"

#include <string>

namespace {

const char* const kNomes[] = {"vendas_por_dia", "vendas_por_mes", "produtos", "clientes", "revendedoras", "receber",
                              "estoque", "oficinas", "oficinas_por_mes"};

FiltroPainel periodo(bool ano)
{
    const QDate hoje = QDate::fromString(bench::meta(QStringLiteral("today")), Qt::ISODate);
    FiltroPainel f;
    f.ate = hoje;
    f.de = ano ? hoje.addYears(-1).addDays(1) : hoje.addMonths(-1).addDays(1);
    f.hoje = hoje;
    return f;
}

void BM_Painel(benchmark::State& state, int figura, bool ano)
{
    bench::guard(state, [&] {
        const FiltroPainel f = periodo(ano);
        PainelStore store(bench::db());
        size_t linhas = 0;
        bench::runCounted(state, [&](Db&) { linhas = painel::calcula(store, figura, f, Decimal(2)).linhas.size(); });
        state.counters["rows"] = double(linhas);
    });
}

const bool registered = [] {
    for (int i = 0; i < painel::kFiguras; ++i)
        for (bool ano : {false, true})
            benchmark::RegisterBenchmark((std::string("BM_Painel/") + kNomes[i] + (ano ? "/ano" : "/mes")).c_str(),
                                         BM_Painel, i, ano)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
