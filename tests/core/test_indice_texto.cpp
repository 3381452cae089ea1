// The in-memory search index against a plain scan of the same rows: random
// rows, random changes and deletions, random searches; every answer (page,
// order, count) must be what filtering and sorting the rows by hand gives.

#include "IndiceTexto.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <random>

namespace {

// Columns: 0 name (the order), 1 code, 2 phone; category 0 "S"/"N"; integer 0 section.
const FormaIndice kForma{3, 1, 1, 0, 0, 0b110};  // the code and the phone are orders too

struct Modelo {
    std::map<qint32, LinhaIndice> linhas;
};

QString textoAleatorio(std::mt19937& r)
{
    static const QStringList pedacos = {"ANEL", "anel", "Ânel", "brinco", "BRINCO ", "colar", "ç", "Ç", " ", "a",
                                        "%", "_", "\\", "'", "pulseira", "ouro", "", "12", "1", "x"};
    QString s;
    const int n = int(r() % 4);
    for (int i = 0; i < n; ++i)
        s += pedacos[int(r() % pedacos.size())];
    return s;
}

LinhaIndice linhaAleatoria(std::mt19937& r, qint32 chave, qint64 carimbo)
{
    LinhaIndice l;
    l.chave = chave;
    l.carimbo = carimbo;
    for (int c = 0; c < 3; ++c)
        l.textos.push_back(r() % 9 == 0 ? std::nullopt : std::optional<QString>(textoAleatorio(r)));
    l.categorias.push_back(r() % 7 == 0 ? std::nullopt : std::optional<QString>(r() % 2 ? "S" : "n "));
    l.inteiros.push_back(r() % 5 == 0 ? std::nullopt : std::optional<qint32>(int(r() % 3)));
    return l;
}

// The answer by hand: fold, test every row, sort as the server would.
RespostaIndice esperado(const Modelo& m, const Dobra& d, const ConsultaIndice& c, bool soS, std::optional<int> secao)
{
    const std::string agulha = d.dobrar(c.texto);
    struct Achado {
        std::string chaveOrdem;
        bool nulo;
        qint32 chave;
    };
    std::vector<Achado> achados;
    for (const auto& [k, l] : m.linhas) {
        bool bate = false;
        for (int col : c.colunas) {
            if (!l.textos[size_t(col)])
                continue;
            const std::string t = d.dobrar(*l.textos[size_t(col)]);
            if (c.prefixo ? t.compare(0, agulha.size(), agulha) == 0 && t.size() >= agulha.size()
                          : t.find(agulha) != std::string::npos)
                bate = true;
        }
        if (!bate)
            continue;
        if (soS && !(l.categorias[0] && d.dobrar(l.categorias[0]->trimmed()) == "S"))
            continue;
        if (secao && !(l.inteiros[0] && *l.inteiros[0] == *secao))
            continue;
        const int colOrdem = c.ordem == -1 ? 0 : c.ordem;
        std::string o;
        bool nulo = true;
        if (c.ordem != -2 && l.textos[size_t(colOrdem)]) {
            o = d.dobrar(*l.textos[size_t(colOrdem)]);
            while (!o.empty() && o.back() == ' ')
                o.pop_back();  // trailing blanks do not count in the order
            nulo = false;
        }
        achados.push_back({o, nulo, k});
    }
    std::sort(achados.begin(), achados.end(), [](const Achado& a, const Achado& b) {
        if (a.nulo != b.nulo)
            return a.nulo;
        if (a.chaveOrdem != b.chaveOrdem)
            return a.chaveOrdem < b.chaveOrdem;
        return a.chave < b.chave;
    });
    RespostaIndice r;
    r.total = qint64(achados.size());
    for (size_t i = size_t(c.inicio); i < achados.size() && i < size_t(c.inicio + c.limite); ++i)
        r.chaves.push_back(achados[i].chave);
    r.haMais = achados.size() > size_t(c.inicio + c.limite);
    return r;
}

}  // namespace

TEST(IndiceTexto, AnswersAsAScanOfTheRowsThroughChangesAndDeletions)
{
    std::mt19937 r(7);
    Dobra d;
    IndiceVivo vivo(kForma, d);
    Modelo m;
    qint64 relogio = 1000;
    for (qint32 k = 1; k <= 3000; ++k) {
        LinhaIndice l = linhaAleatoria(r, k, relogio);
        vivo.base().acrescentar(l);
        m.linhas[k] = l;
    }
    vivo.base().ordenar();

    for (int rodada = 0; rodada < 40; ++rodada) {
        // A batch of changes as one look at the server brings them: every
        // deletion since the last look, and the rows as they are now (a key
        // deleted and then given to a new row comes as both).
        std::map<qint32, LinhaIndice> finais;
        std::vector<std::pair<qint32, qint64>> excluidas;
        const int n = rodada == 20 ? 6000 : int(r() % 60);  // once, enough to merge the two parts
        for (int i = 0; i < n; ++i) {
            ++relogio;
            const qint32 k = qint32(r() % 3600) + 1;
            if (r() % 5 == 0) {
                excluidas.emplace_back(k, relogio);
                finais.erase(k);
                m.linhas.erase(k);
            } else {
                LinhaIndice l = linhaAleatoria(r, k, relogio);
                finais[k] = l;
                m.linhas[k] = l;
            }
        }
        std::vector<LinhaIndice> alteradas;
        for (auto& [k, l] : finais)
            alteradas.push_back(l);
        // A row read again in the overlap window changes nothing.
        if (!alteradas.empty())
            alteradas.push_back(alteradas.front());
        vivo.aplicar(alteradas, excluidas);
        // Half of the rounds walk the other orders for any text with more
        // than a few matches, the others sort the matches.
        vivo.limiteDePoucas(rodada % 2 ? 10 : 100000);
        ASSERT_EQ(vivo.linhas(), int(m.linhas.size()));

        for (int q = 0; q < 25; ++q) {
            ConsultaIndice c;
            const int tipo = int(r() % 4);
            c.colunas = tipo == 0 ? std::vector<int>{0} : tipo == 1 ? std::vector<int>{1, 2} : std::vector<int>{int(r() % 3)};
            c.texto = q % 6 == 0 ? QString() : textoAleatorio(r).left(3);
            c.prefixo = r() % 4 == 0;
            c.ordem = std::vector<int>{-1, -1, 1, 2, -2}[r() % 5];
            c.inicio = r() % 3 == 0 ? int(r() % 300) : 0;
            c.limite = int(r() % 250);
            const bool soS = r() % 3 == 0;
            const std::optional<int> secao = r() % 4 == 0 ? std::optional<int>(int(r() % 3)) : std::nullopt;
            const quint16 s = vivo.codigoCategoria(0, u"s");
            if (soS || secao)
                c.aceita = [soS, secao, s](const IndiceTexto& x, int e) {
                    return (!soS || x.categoria(0, e) == s) && (!secao || x.inteiro(0, e) == *secao);
                };
            const RespostaIndice obtido = vivo.buscar(c);
            const RespostaIndice certo = esperado(m, d, c, soS, secao);
            SCOPED_TRACE(QStringLiteral("rodada %1, texto \"%2\", colunas %3, prefixo %4, ordem %5, início %6, limite %7")
                             .arg(rodada)
                             .arg(c.texto)
                             .arg(c.colunas.size())
                             .arg(c.prefixo)
                             .arg(c.ordem)
                             .arg(c.inicio)
                             .arg(c.limite)
                             .toStdString());
            ASSERT_EQ(obtido.chaves, certo.chaves);
            ASSERT_EQ(obtido.total, certo.total);
            ASSERT_EQ(obtido.haMais, certo.haMais);
        }
    }
}

TEST(IndiceTexto, OrdersAsTheServerPadsBlanksAndPutsNullFirst)
{
    Dobra d;
    IndiceVivo vivo({1, 0, 0, 0, 0}, d);
    auto linha = [](qint32 k, std::optional<QString> t) {
        LinhaIndice l;
        l.chave = k;
        l.textos.push_back(std::move(t));
        return l;
    };
    // "AB" and "ab " weigh the same (then the key decides); a control
    // character sorts before the padding blank, "!" after it.
    for (const LinhaIndice& l : {linha(1, "ab "), linha(2, "AB"), linha(3, "ab!"), linha(4, QStringLiteral("ab\x01")),
                                 linha(5, std::nullopt), linha(6, "Áb")})
        vivo.base().acrescentar(l);
    vivo.base().ordenar();
    ConsultaIndice todas;
    EXPECT_EQ(vivo.buscar(todas).chaves, (std::vector<qint32>{5, 4, 1, 2, 6, 3}));
    ConsultaIndice texto;
    texto.colunas = {0};
    EXPECT_EQ(vivo.buscar(texto).chaves, (std::vector<qint32>{4, 1, 2, 6, 3})) << "an empty text finds every row but null";
}
