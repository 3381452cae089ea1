#pragma once
// The three printouts of the production control sheet: raw materials (with
// the finished products as a second section), unfinished products and
// finished products. Each is a 66 × 96 page at 12 cpi with the same heading;
// rows 5 to 65 carry the details.

#include "Db.h"
#include "TextReport.h"

namespace FichaProducao {
constexpr int kPrimeiraLinha = 5;
constexpr int kUltimaLinha = 65;

// Page set-up, title and page heading of one of the three reports.
void prepara(TextReport& rep, const QString& titulo, const QString& cabecalho);
// The detail rows from row linha on (a new page when they pass row 65);
// answers the next free row.
int detalhes(TextReport& rep, const Rows& linhas, int linha);
// The reports, open and filled (not closed).
void materias(TextReport& rep, const Rows& materias, const Rows& produtos);
void inacabados(TextReport& rep, const Rows& inacabados);
void produtos(TextReport& rep, const Rows& produtos);
// The quantity as printed: decimal comma, no trailing zeros.
QString quantidade(Decimal q);
}  // namespace FichaProducao
