/*
 * Checks that ValorPorExtenso spells Decimal amounts as Portuguese words. The cases cover the
 * singular "Real" and "Centavo", where "e" joins hundreds and thousands, "de Reais" after round
 * millions and billions, zero, negative amounts, and rounding below one centavo (half up, so 0.005
 * gives one centavo).
 */
#include "Extenso.h"

#include <gtest/gtest.h>

TEST(Extenso, ValoresPorExtenso)
{
    const struct {
        const char* valor;
        const char* texto;
    } casos[] = {
        {"1234.50", "mil duzentos e trinta e quatro Reais e cinquenta Centavos"},
        {"1", "um Real"},
        {"0.01", "um Centavo"},
        {"0.99", "noventa e nove Centavos"},
        {"1.01", "um Real e um Centavo"},
        {"2", "dois Reais"},
        {"15", "quinze Reais"},
        {"21", "vinte e um Reais"},
        {"100", "cem Reais"},
        {"101", "cento e um Reais"},
        {"110", "cento e dez Reais"},
        {"999", "novecentos e noventa e nove Reais"},
        {"1000", "mil Reais"},
        {"1001", "mil e um Reais"},
        {"1100", "mil e cem Reais"},
        {"1120", "mil cento e vinte Reais"},
        {"2000", "dois mil Reais"},
        {"12345.67", "doze mil trezentos e quarenta e cinco Reais e sessenta e sete Centavos"},
        {"100000", "cem mil Reais"},
        {"1000000", "um milhão de Reais"},
        {"2000000", "dois milhões de Reais"},
        {"1000100", "um milhão e cem Reais"},
        {"1500000", "um milhão e quinhentos mil Reais"},
        {"1000000000", "um bilhão de Reais"},
        {"0", "zero Reais"},
        {"0.005", "um Centavo"},  // rounded half up to centavos
        {"-3.50", "menos três Reais e cinquenta Centavos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorPorExtenso(*Decimal::parse(QString::fromLatin1(c.valor))), QString::fromUtf8(c.texto)) << c.valor;
}
