/*
 * Fits report text into columns. CabemEntre turns a column span into a count of characters in the
 * field's pitch, NaLargura cuts a text to that count, and EmLinhas wraps a text into lines.
 */
#include "Largura.h"

#include <algorithm>

namespace {
int pitchDe(const TextReport& rep, FontFlags font)
{
    // The first pitch flag found wins; with none set, the report's default pitch is used.
    if (font & Font::Cpi5) return 5;
    if (font & Font::Cpi10) return 10;
    if (font & Font::Cpi12) return 12;
    if (font & Font::Cpi17) return 17;
    if (font & Font::Cpi20) return 20;
    return int(rep.defaultPitch);
}
}  // namespace

int CabemEntre(const TextReport& rep, int de, int ate, FontFlags font)
{
    const int colunas = ate - de + 1;
    // With a default pitch of 10, columns 20..49 in 17 cpi give 30 * 17 / 10 = 51 characters,
    // rounded down.
    return colunas <= 0 ? 0 : colunas * pitchDe(rep, font) / int(rep.defaultPitch);
}

QString NaLargura(const QString& texto, int largura)
{
    QString t = texto;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t.left(std::max(0, largura));
}

QStringList EmLinhas(const QString& texto, int largura)
{
    QStringList linhas;
    QString resto = texto.simplified();
    if (largura <= 0)
        return {QString()};
    while (resto.size() > largura) {
        qsizetype corte = resto.lastIndexOf(u' ', largura);  // the blank may sit just past the line
        if (corte <= 0)
            corte = largura;
        linhas << resto.left(corte).trimmed();
        resto = resto.mid(corte).trimmed();
    }
    linhas << resto;
    return linhas;
}
