#pragma once
// Loads the dashboard's figures in the background, one after the other, on a
// connection of its own (the program's connection belongs to the screens'
// thread and is not shared). Each figure reaches the screen's thread as soon
// as it is ready; a new load or the end of the screen stops the old one
// between two figures.

#include "Db.h"
#include "painel.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

class PainelStore;

namespace painel {
// The figures in the order of the screen's tabs.
enum Indice { VendasDia, VendasMes, Produtos, Clientes, Revendedoras, Receber, Estoque, Oficinas, OficinasMes, kFiguras };
// One figure through the store (the loader, the tests and the benchmarks).
Figura calcula(PainelStore& store, int indice, const FiltroPainel& f, Decimal toleranciaPadrao);
}  // namespace painel

class CargaPainel : public QObject {
    Q_OBJECT
public:
    explicit CargaPainel(QObject* parent = nullptr) : QObject(parent) {}
    ~CargaPainel() override;

    // Stops a load in progress and starts a new one.
    void iniciar(const ConnectionParams& p, const FiltroPainel& f, Decimal toleranciaPadrao);
    // Asks the load to stop and waits for the figure being read.
    void parar();
    bool carregando() const { return ativo_.load(); }

signals:
    void figuraPronta(int indice, const Figura& figura);
    // A figure that could not be read; detail is the technical text.
    void figuraFalhou(int indice, const QString& detalhe);
    void terminou();

private:
    void executar(ConnectionParams p, FiltroPainel f, Decimal tolerancia, std::shared_ptr<std::atomic<bool>> parar, int geracao);
    std::thread trabalho_;
    std::shared_ptr<std::atomic<bool>> parar_;
    std::atomic<bool> ativo_{false};
    // Which load is current; read and written in the screen's thread only,
    // so that results an old load had already posted are dropped.
    int geracao_ = 0;
};
