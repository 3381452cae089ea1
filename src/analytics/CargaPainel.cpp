/*
 * Builds the dashboard's figures on a worker thread with its own connection and hands each result
 * back to this object's thread as a queued call. iniciar() stops any earlier worker, gives the new
 * one a fresh stop flag and a generation number, and a posted result runs only while that number
 * is still current. calcula() maps a tab index to the store query that builds that figure. Each
 * figure fails on its own; a failed connection marks all of them as failed. terminou is posted at
 * the end of every load that was not stopped.
 */
#include "CargaPainel.h"

#include "PainelStore.h"

#include <QMetaObject>

namespace painel {

Figura calcula(PainelStore& store, int indice, const FiltroPainel& f, Decimal toleranciaPadrao)
{
    switch (indice) {
    case VendasDia: return store.vendasPorDia(f);
    case VendasMes: return store.vendasPorMes(f);
    case Produtos: return store.topProdutos(f);
    case Clientes: return store.topClientes(f);
    case Revendedoras: return store.topRevendedoras(f);
    case Receber: return store.recebiveis(f);
    case Estoque: return store.valorEstoque(f);
    case Oficinas: return store.rendimentoOficinas(f, toleranciaPadrao);
    case OficinasMes: return store.tendenciaOficinas(f);
    }
    // An index outside the enum gives an empty figure.
    return Figura{};
}

}  // namespace painel

CargaPainel::~CargaPainel() { parar(); }

void CargaPainel::parar()
{
    if (parar_)
        parar_->store(true);
    // Joins only when a worker exists, so calling parar() twice or before iniciar() just returns.
    if (trabalho_.joinable())
        trabalho_.join();
}

void CargaPainel::iniciar(const ConnectionParams& p, const FiltroPainel& f, Decimal toleranciaPadrao)
{
    parar();
    // A new flag for each load: the old worker keeps its own copy, which is already set.
    parar_ = std::make_shared<std::atomic<bool>>(false);
    ativo_ = true;
    // Incremented in the caller's thread; results from earlier loads carry a lower number and are
    // dropped when they arrive.
    const int g = ++geracao_;
    trabalho_ = std::thread([this, p, f, toleranciaPadrao, flag = parar_, g] { executar(p, f, toleranciaPadrao, flag, g); });
}

void CargaPainel::executar(ConnectionParams p, FiltroPainel f, Decimal tolerancia, std::shared_ptr<std::atomic<bool>> parar,
                           int geracao)
{
    // Shared by all loaders, so each worker's connection gets a distinct name.
    static std::atomic<int> serie{0};
    // Results travel as queued calls: they run in the screen's thread, and
    // are dropped with this object if the screen has gone meanwhile.
    auto entrega = [this, parar, geracao](auto fn) {
        // A stopped load posts nothing more, not even terminou.
        if (parar->load())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, geracao, fn] {
                if (geracao == geracao_)
                    fn();
            },
            Qt::QueuedConnection);
    };
    try {
        Db db(QStringLiteral("painel-%1").arg(++serie));
        db.open(p);
        PainelStore store(db);
        for (int i = 0; i < painel::kFiguras && !parar->load(); ++i) {
            try {
                if (i == painel::Estoque)
                    store.dobraEstoque();
                Figura fig = painel::calcula(store, i, f, tolerancia);
                entrega([this, i, fig] { emit figuraPronta(i, fig); });
            } catch (const DbError& e) {
                const QString detalhe = e.detail();
                entrega([this, i, detalhe] { emit figuraFalhou(i, detalhe); });
            } catch (const DecimalOverflow&) {
                entrega([this, i] { emit figuraFalhou(i, QStringLiteral("Um total passou do limite dos valores.")); });
            } catch (const std::exception& e) {
                const QString detalhe = QString::fromUtf8(e.what());
                entrega([this, i, detalhe] { emit figuraFalhou(i, detalhe); });
            }
        }
    } catch (const std::exception& e) {
        // Nothing may escape a thread: the server did not answer.
        const auto* erro = dynamic_cast<const DbError*>(&e);
        const QString detalhe = erro ? erro->detail() : QString::fromUtf8(e.what());
        for (int i = 0; i < painel::kFiguras; ++i)
            entrega([this, i, detalhe] { emit figuraFalhou(i, detalhe); });
    }
    entrega([this] { emit terminou(); });
    // Cleared even when the load was stopped, so carregando() turns false once the worker ends.
    ativo_ = false;
}
