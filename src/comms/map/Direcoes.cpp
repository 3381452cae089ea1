/*
 * Keeps the route the map page reports as waypoints that hold numbered steps, and turns it into
 * the lines of the directions list and back into map positions. Steps are numbered in arrival
 * order across the whole route, so a list line can point at a step by its number alone;
 * LinhasDaLista and posicaoDaLinha both rely on that number. Positions travel as "lat, lng" text,
 * written by TextoPosicao and read back by LerPosicao.
 */
#include "Direcoes.h"

#include <QStringList>

void TSimpleDirections::adicionarWaypoint(TSimpleWaypoint w)
{
    // Steps arrive only through adicionarPasso, so any steps the caller attached are dropped and
    // the running numbering stays intact.
    w.passos.clear();
    waypoints_.push_back(std::move(w));
}

void TSimpleDirections::adicionarPasso(const QString& posicao, const QString& descricao, const QString& distancia)
{
    if (waypoints_.empty())
        return;
    // The pre-increment makes the first step 1, which leaves 0 free to mean the last waypoint.
    waypoints_.back().passos.push_back({posicao, descricao, distancia, ++ultimoNumero_});
}

std::optional<QString> TSimpleDirections::posicaoDaLinha(int numero) const
{
    if (numero <= 0) {
        if (waypoints_.empty())
            return std::nullopt;
        return waypoints_.back().posicao;
    }
    for (const TSimpleWaypoint& w : waypoints_)
        for (const TSimpleStep& p : w.passos)
            if (p.numero == numero)
                return p.posicao;
    return std::nullopt;
}

QString RemoverMarcacao(const QString& s)
{
    QString r;
    r.reserve(s.size());
    bool dentro = false;
    for (QChar c : s) {
        // An unclosed "<" swallows the rest of the text, and a ">" outside a tag is kept. Example:
        // "Vire <b>à direita</b>&nbsp;já" gives "Vire à direita já".
        if (c == u'<')
            dentro = true;
        else if (c == u'>' && dentro)
            dentro = false;
        else if (!dentro)
            r += c;
    }
    r.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return r;
}

std::vector<LinhaDirecao> LinhasDaLista(const TSimpleDirections& d, const QString& atribuicao)
{
    std::vector<LinhaDirecao> linhas;
    int letra = 0;
    for (const TSimpleWaypoint& w : d.waypoints()) {
        // Past "Z" the letters go on as AA, AB... rather than into punctuation.
        QString rotulo;
        // This is bijective base 26: 0 gives A, 25 gives Z, 26 gives AA, 27 gives AB and 52 gives
        // BA. The page letters its markers the same way.
        for (int n = letra++; ; n = n / 26 - 1) {
            rotulo.prepend(QChar(u'A' + n % 26));
            if (n < 26)
                break;
        }
        QString t = rotulo + QStringLiteral(": ") + w.endereco;
        if (!w.distancia.isEmpty())
            t += QStringLiteral(" [") + w.distancia + u']';
        // A waypoint line leads to its first step. One without steps, such as the final waypoint,
        // gets 0 and so leads to the last waypoint.
        linhas.push_back({RemoverMarcacao(t), w.passos.empty() ? 0 : w.passos.front().numero, false});
        for (const TSimpleStep& p : w.passos)
            linhas.push_back({QStringLiteral("  %1: %2").arg(p.numero).arg(RemoverMarcacao(p.descricao)), p.numero, false});
    }
    QString a = atribuicao;
    a.replace(QStringLiteral("&#169;"), QString(QChar(169)));
    linhas.push_back({QStringLiteral(" ** ") + a + QStringLiteral(" ** "), 0, true});
    return linhas;
}

std::optional<Coordenada> LerPosicao(const QString& posicao)
{
    const QStringList p = posicao.split(u',');
    if (p.size() != 2)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    const double lat = p[0].trimmed().toDouble(&ok1), lng = p[1].trimmed().toDouble(&ok2);
    if (!ok1 || !ok2 || lat < -90 || lat > 90 || lng < -180 || lng > 180)
        return std::nullopt;
    return Coordenada{lat, lng};
}

QString TextoPosicao(Coordenada c)
{
    return QStringLiteral("%1, %2").arg(c.lat, 0, 'f', 6).arg(c.lng, 0, 'f', 6);
}
