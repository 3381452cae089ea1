#pragma once
// The route as the map page reports it (waypoints and their steps) and the
// lines of the directions list built from it. Pure: no widgets, no network.

#include <QString>
#include <optional>
#include <vector>

struct TSimpleStep {
    QString posicao;    // "lat, lng" with 6 decimals
    QString descricao;  // may carry markup
    QString distancia;
    int numero = 0;     // running number over the whole route, from 1
};

struct TSimpleWaypoint {
    QString posicao;
    QString endereco;
    QString distancia;  // to the next waypoint; empty on the last one
    QString duracao;
    std::vector<TSimpleStep> passos;
};

class TSimpleDirections {
public:
    void limpar() { waypoints_.clear(); }
    void adicionarWaypoint(TSimpleWaypoint w);
    // Appended to the last waypoint; without a waypoint there is nowhere to
    // put it and the step is dropped.
    void adicionarPasso(const QString& posicao, const QString& descricao, const QString& distancia);
    const std::vector<TSimpleWaypoint>& waypoints() const { return waypoints_; }
    int totalPassos() const { return ultimoNumero_; }

    // Where a list line points: the step with that number, or the last
    // waypoint for number 0. Empty when there is no such place.
    std::optional<QString> posicaoDaLinha(int numero) const;

private:
    std::vector<TSimpleWaypoint> waypoints_;
    int ultimoNumero_ = 0;
};

struct LinhaDirecao {
    QString texto;
    int numero = 0;       // step number the line leads to; 0 for the last waypoint
    bool atribuicao = false;  // the copyright line leads nowhere
};

// Drops everything between "<" and ">" and turns "&nbsp;" into a blank.
QString RemoverMarcacao(const QString& s);

// The list: "A: address [distance]", then "  n: step" for each step of the
// waypoint, lettered from A; last the " ** attribution ** " line.
std::vector<LinhaDirecao> LinhasDaLista(const TSimpleDirections& d, const QString& atribuicao);

// "lat, lng" from the page or the services; nullopt when not two numbers.
struct Coordenada {
    double lat = 0, lng = 0;
};
std::optional<Coordenada> LerPosicao(const QString& posicao);
QString TextoPosicao(Coordenada c);
