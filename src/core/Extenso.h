#pragma once
// Amounts written out in Portuguese words, as receipts print them:
// 1234,50 -> "mil duzentos e trinta e quatro Reais e cinquenta Centavos".

#include "Decimal.h"

#include <QString>

// The amount rounded to centavos; a negative amount starts with "menos ".
// Up to hundreds of trillions of reais.
QString ValorPorExtenso(Decimal valor);
