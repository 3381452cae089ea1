/*
 * Spells a money amount in Portuguese words. ValorPorExtenso rounds to centavos and splits the
 * amount into reais and centavos. inteiro breaks the reais into the non-zero groups of three
 * digits, each with its scale word, and joins them. ate999 spells each group from the three word
 * tables.
 */
#include "Extenso.h"

#include <QStringList>
#include <array>
#include <vector>

namespace {
// Indexed by a value 0..19; entry 0 is empty and never picked, since ate999 looks up only a
// non-zero remainder.
const std::array<const char*, 20> kUnidades = {"",       "um",       "dois",     "três",      "quatro",
                                               "cinco",  "seis",     "sete",     "oito",      "nove",
                                               "dez",    "onze",     "doze",     "treze",     "quatorze",
                                               "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// Indexed by the tens digit; entries 0 and 1 are unused because remainders below 20 come from
// kUnidades.
const std::array<const char*, 10> kDezenas = {"", "", "vinte", "trinta", "quarenta", "cinquenta",
                                              "sessenta", "setenta", "oitenta", "noventa"};
const std::array<const char*, 10> kCentenas = {"",           "cento",      "duzentos",   "trezentos",
                                               "quatrocentos", "quinhentos", "seiscentos", "setecentos",
                                               "oitocentos", "novecentos"};

// 1 .. 999
QString ate999(int n)
{
    // Only a bare hundred is "cem"; 101..199 take "cento" from the table, as in "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(kDezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(kUnidades[resto]);
    }
    // The parts are joined with " e ": 123 gives "cento e vinte e três", and 40 gives only
    // "quarenta".
    return partes.join(QStringLiteral(" e "));
}

// A whole number of units, > 0.
QString inteiro(std::int64_t n)
{
    struct Escala {
        std::int64_t valor;
        const char* um;
        const char* varios;
    };
    const Escala escalas[] = {{1'000'000'000'000LL, "trilhão", "trilhões"},
                              {1'000'000'000LL, "bilhão", "bilhões"},
                              {1'000'000LL, "milhão", "milhões"},
                              {1'000LL, "mil", "mil"},
                              {1LL, "", ""}};
    // The groups of three digits, highest first, that are not zero.
    struct Grupo {
        int valor;
        const Escala* escala;
    };
    std::vector<Grupo> grupos;
    for (const Escala& e : escalas) {
        // The group under scale e: for 1234567 and the mil scale, 1234567 / 1000 % 1000 = 234.
        const int g = int((n / e.valor) % 1000);
        if (g)
            grupos.push_back({g, &e});
    }
    QString texto;
    for (size_t i = 0; i < grupos.size(); ++i) {
        const Grupo& g = grupos[i];
        QString parte;
        if (g.escala->valor == 1)
            parte = ate999(g.valor);
        else if (g.escala->valor == 1000)
            parte = g.valor == 1 ? QStringLiteral("mil") : ate999(g.valor) + QStringLiteral(" mil");
        else
            parte = ate999(g.valor) + u' ' + QString::fromUtf8(g.valor == 1 ? g.escala->um : g.escala->varios);
        if (i > 0) {
            // "mil e cem", "mil e vinte", but "mil duzentos e trinta"
            const bool ultimo = i + 1 == grupos.size();
            // The last non-zero group need not be the units: for 1005000 it is "cinco mil", below
            // 100, so the result is "um milhão e cinco mil".
            texto += (ultimo && (g.valor < 100 || g.valor % 100 == 0)) ? QStringLiteral(" e ") : QStringLiteral(" ");
        }
        texto += parte;
    }
    return texto;
}
}  // namespace

QString ValorPorExtenso(Decimal valor)
{
    // Rounding before the sign test makes -0,004 zero, so it reads "zero Reais" with no "menos".
    const Decimal v = valor.rounded(2);
    const bool negativo = v.isNegative();
    // One centavo is kScale / 100 = 10000 raw units: 1234,50 has raw 1234500000, giving 123450
    // centavos, split into 1234 reais and 50 centavos.
    const std::int64_t centavosTotais = v.abs().raw() / (Decimal::kScale / 100);
    const std::int64_t reais = centavosTotais / 100;
    const int centavos = int(centavosTotais % 100);

    QString texto;
    if (reais > 0) {
        texto = inteiro(reais);
        // "um milhão de Reais", "dois bilhões de Reais"
        if (reais >= 1'000'000 && reais % 1'000'000 == 0)
            texto += QStringLiteral(" de");
        texto += reais == 1 ? QStringLiteral(" Real") : QStringLiteral(" Reais");
    }
    if (centavos > 0) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" e ");
        texto += ate999(centavos) + (centavos == 1 ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos"));
    }
    // Only an amount that rounds to zero centavos reaches this with an empty text.
    if (texto.isEmpty())
        texto = QStringLiteral("zero Reais");
    return negativo ? QStringLiteral("menos ") + texto : texto;
}
