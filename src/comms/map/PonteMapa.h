#pragma once
// The object the map page reaches as `external` through the web channel: the
// page reports the route it drew with NewDirections, AddWaypoint, AddStep and
// CopyRight; the program hands the page its route and the place to show as
// signals, so that addresses travel as values and never as script text.

#include "Direcoes.h"

#include <QObject>
#include <QVariantMap>

class PonteMapa : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap config READ config CONSTANT)
public:
    explicit PonteMapa(QVariantMap config, QObject* parent = nullptr) : QObject(parent), config_(std::move(config)) {}
    QVariantMap config() const { return config_; }
    const TSimpleDirections& direcoes() const { return direcoes_; }
    const QString& atribuicao() const { return atribuicao_; }

    // Called by the page.
    Q_INVOKABLE void NewDirections();
    Q_INVOKABLE void AddWaypoint(const QString& posicao, const QString& endereco, const QString& distancia,
                                 const QString& duracao);
    Q_INVOKABLE void AddStep(const QString& posicao, const QString& descricao, const QString& distancia);
    Q_INVOKABLE void CopyRight(const QString& texto);
    Q_INVOKABLE void Pronto();     // the page and its channel are up
    Q_INVOKABLE void Concluido();  // the route is drawn and inputTotal set
    Q_INVOKABLE void CalcRoute(const QString& origem, const QString& destino) { emit rotaPedida(origem, destino); }

signals:
    // To the page.
    void desenharRota(const QVariantMap& rota);
    void mostrarPosicao(double lat, double lng);
    void limparRota();
    // To the screens.
    void direcoesLimpas();
    void listaPronta();
    void paginaPronta();
    void rotaConcluida();
    void rotaPedida(const QString& origem, const QString& destino);

private:
    QVariantMap config_;
    TSimpleDirections direcoes_;
    QString atribuicao_;
};
