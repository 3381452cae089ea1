// The route as data: list lines, markup, distances, and the services' replies.
#include "Direcoes.h"
#include "ServicosMapa.h"

#include "TestDb.h"

#include <gtest/gtest.h>

namespace {
// Builds three waypoints and three steps. Steps 1 and 2 follow A, step 3 follows B, and C has
// none. Text fields carry tags and entities so the tests can check that markup is dropped.
TSimpleDirections duasParadas()
{
    TSimpleDirections d;
    d.adicionarWaypoint({"-19.900000, -43.900000", "Rua <b>A</b>,&nbsp;10", "12 km", "15 min", {}});
    d.adicionarPasso("-19.900000, -43.900000", "Saia pela <b>Rua&nbsp;A</b>", "5 km");
    d.adicionarPasso("-19.910000, -43.910000", "Vire à direita em <b>Av.</b>", "7 km");
    d.adicionarWaypoint({"-19.920000, -43.920000", "Rua B, 20", "3 km", "5 min", {}});
    d.adicionarPasso("-19.930000, -43.930000", "Continue", "3 km");
    d.adicionarWaypoint({"-19.940000, -43.940000", "Rua C", "", "", {}});
    return d;
}
}  // namespace

TEST(Direcoes, ListLinesLetterWaypointsNumberStepsAcrossTheRouteAndDropMarkup)
{
    // The expected lines show how numbers are assigned. Step numbers run on across waypoints (3
    // comes after B). A waypoint line takes the number of its first step (A 1, B 3), and a
    // waypoint without steps, like the attribution, takes 0. Only a non-empty distance is shown,
    // in brackets, and "&#169;" becomes ©.
    const auto linhas = LinhasDaLista(duasParadas(), "Dados &#169; OpenStreetMap");
    std::vector<std::pair<QString, int>> obtidas;
    for (const auto& l : linhas)
        obtidas.emplace_back(l.texto, l.numero);
    const std::vector<std::pair<QString, int>> esperadas = {
        {"A: Rua A, 10 [12 km]", 1},
        {"  1: Saia pela Rua A", 1},
        {"  2: Vire à direita em Av.", 2},
        {"B: Rua B, 20 [3 km]", 3},
        {"  3: Continue", 3},
        {"C: Rua C", 0},
        {QStringLiteral(" ** Dados \u00a9 OpenStreetMap ** "), 0},
    };
    EXPECT_EQ(obtidas, esperadas);
    EXPECT_TRUE(linhas.back().atribuicao);
    // Only the attribution line carries the flag; C, at index 5, does not.
    EXPECT_FALSE(linhas[5].atribuicao);
}

TEST(Direcoes, ALineLeadsToItsStepAndNumberZeroToTheLastWaypoint)
{
    const TSimpleDirections d = duasParadas();
    // A step number leads to that step's own position, not to its waypoint's.
    EXPECT_EQ(d.posicaoDaLinha(2), "-19.910000, -43.910000");
    EXPECT_EQ(d.posicaoDaLinha(3), "-19.930000, -43.930000");
    EXPECT_EQ(d.posicaoDaLinha(0), "-19.940000, -43.940000");
    // There are only 3 steps, so 4 leads nowhere. An empty route has no last waypoint, so 0 leads
    // nowhere either.
    EXPECT_FALSE(d.posicaoDaLinha(4));
    EXPECT_FALSE(TSimpleDirections().posicaoDaLinha(0));
    // A step before any waypoint has nowhere to go and takes no number.
    TSimpleDirections vazia;
    // With no waypoint before it, the step is dropped rather than numbered.
    vazia.adicionarPasso("1, 1", "x", "");
    EXPECT_EQ(vazia.totalPassos(), 0);
    EXPECT_TRUE(vazia.waypoints().empty());
}

TEST(Direcoes, MarkupRemoval)
{
    const std::vector<std::pair<QString, QString>> casos = {
        {"<b>Rua</b>&nbsp;A", "Rua A"},
        {"sem marcação", "sem marcação"},
        {"a <div class=\"x\">b</div> c", "a b c"},
        {"&nbsp;&nbsp;", "  "},
        {"1 > 0", "1 > 0"},          // a lone ">" is text
        {"aberto <b", "aberto "},     // an unclosed tag is dropped to the end
        {"", ""},
    };
    // The test name is printed on failure, so a broken case shows which input caused it.
    for (const auto& [entrada, saida] : casos)
        EXPECT_EQ(RemoverMarcacao(entrada), saida) << entrada.toStdString();
}

TEST(Direcoes, DistancesDurationsAndPositions)
{
    const std::vector<std::pair<double, QString>> distancias = {
        {0, "0 m"}, {850.4, "850 m"}, {999.6, "1 km"}, {12000, "12 km"}, {12340, "12,3 km"}, {154321, "154 km"}};
    for (const auto& [m, t] : distancias)
        EXPECT_EQ(TextoDistancia(m), t) << m;
    const std::vector<std::pair<double, QString>> duracoes = {
        {0, "1 min"}, {840, "14 min"}, {3599, "1 h 00 min"}, {3900, "1 h 05 min"}, {36000, "10 h 00 min"}};
    for (const auto& [s, t] : duracoes)
        EXPECT_EQ(TextoDuracao(s), t) << s;
    EXPECT_EQ(TextoPosicao({-19.9, -43.95}), "-19.900000, -43.950000");
    const auto p = LerPosicao(" -19.912345 ,-43.1 ");
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->lat, -19.912345);
    // Rejected: too few or too many parts, text that is not a number, latitude above 90 and
    // longitude above 180.
    for (const char* ruim : {"", "1", "a, b", "91, 0", "0, 181", "1, 2, 3"})
        EXPECT_FALSE(LerPosicao(ruim)) << ruim;
}

TEST(Servicos, GeocoderRepliesWithTextOrNumbersAndNothingFound)
{
    const auto a = LerGeocodificacao(R"([{"lat":"-19.5","lon":"-43.25"}])");
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->lat, -19.5);
    EXPECT_DOUBLE_EQ(a->lng, -43.25);
    // Coordinates sent as JSON numbers instead of strings are accepted too.
    EXPECT_TRUE(LerGeocodificacao(R"([{"lat":1.5,"lon":2}])"));
    // An empty array, an object, text that is not JSON, a latitude that is not a number and one
    // out of range all give nothing.
    for (const char* ruim : {"[]", "{}", "", "nada", R"([{"lat":"x","lon":"1"}])", R"([{"lat":"95","lon":"1"}])"})
        EXPECT_FALSE(LerGeocodificacao(ruim)) << ruim;
}

TEST(Servicos, RouterRepliesThatAreNotARouteGiveAMessage)
{
    const QStringList ends = {"a", "b"};
    const std::vector<std::pair<QByteArray, QString>> casos = {
        {"<html>", "O serviço de rotas respondeu algo que não é uma rota."},
        {R"({"code":"NoRoute","routes":[]})", "Não há rota de carro entre esses endereços."},
        {R"({"code":"Ok","routes":[]})", "Não há rota de carro entre esses endereços."},
        {R"({"code":"InvalidQuery"})", "O serviço de rotas não traçou a rota (InvalidQuery)."},
        // Two legs for two addresses: the reply is not for this question.
        {R"({"code":"Ok","routes":[{"legs":[{},{}]}]})", "O serviço de rotas respondeu algo que não é uma rota."},
    };
    for (const auto& [json, texto] : casos) {
        const ResultadoRota r = LerRota(json, ends);
        // Each case must come back as a FalhaMapa carrying its own message, never as a route.
        ASSERT_TRUE(std::holds_alternative<FalhaMapa>(r)) << json.toStdString();
        EXPECT_EQ(std::get<FalhaMapa>(r).texto, texto);
    }
}

TEST(Servicos, ManeuversInPortuguese)
{
    // The street is set in bold after a preposition that depends on the maneuver type. Without a
    // street the phrase ends at the direction, and an arrival adds its side only when a modifier
    // is given.
    const std::vector<std::tuple<QString, QString, QString, QString>> casos = {
        {"depart", "", "Rua X", "Saia pela <b>Rua X</b>"},
        {"turn", "right", "Rua Y", "Vire à direita em <b>Rua Y</b>"},
        {"turn", "slight left", "", "Vire levemente à esquerda"},
        {"turn", "uturn", "Rua Z", "Faça o retorno em <b>Rua Z</b>"},
        {"new name", "straight", "Av. W", "Continue pela <b>Av. W</b>"},
        {"roundabout", "right", "Rua K", "Na rotatória, saia pela <b>Rua K</b>"},
        {"arrive", "left", "", "Chegada ao destino, à esquerda"},
        {"arrive", "", "", "Chegada ao destino"},
    };
    for (const auto& [tipo, mod, rua, texto] : casos)
        EXPECT_EQ(DescreverManobra(tipo, mod, rua), texto) << tipo.toStdString() << " " << mod.toStdString();
}
