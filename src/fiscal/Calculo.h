#pragma once
// The rules that turn the order's data into the NF-e's values: shares of the
// order discount, CFOP inside/outside the state, ICMS by CST/CSOSN, IPI,
// PIS/COFINS, totals, the access key. Amounts are exact decimals rounded to
// cents half up, item by item; the totals are the sums of the rounded items.

#include "Documento.h"

#include <QStringList>

namespace nfe {

// Shares `total` among the weights in proportion, in cents, so that the shares
// add up to exactly `total` (the cents left by rounding go to the largest
// remainders, ties to the first).
std::vector<Decimal> Rateia(Decimal total, const std::vector<Decimal>& pesos);

// The CFOP of the operation: the product's sale CFOP, its first digit made 5
// inside the state and 6 outside. Empty when the product's CFOP is not a sale
// CFOP of four digits.
QString CfopDaOperacao(const QString& cfopProduto, int idDest);

// Interstate ICMS rate: 4% for imported goods (origin 1, 2, 3, 8); 7% from the
// South and Southeast (but ES) to the North, Northeast, Centre-West and ES;
// 12% otherwise.
Decimal AliquotaInterestadual(const QString& ufOrigem, const QString& ufDestino, const QString& orig);

// Splits the register's "cst" into origin and CST (regime normal, two digits)
// or CSOSN (Simples, three digits). False when it does not fit the regime.
bool SeparaCst(const QString& cstProduto, int crt, QString& orig, QString& codigo);

// Fills every calculated field of the document and its access key.
void Calcula(Documento& d);

// The rules the schema cannot say, in Portuguese, naming what to correct on
// the order, the customer, the product or the fiscal settings. Run after
// Calcula; empty when the document may be signed and sent.
QStringList Regras(const Documento& d);

// The time as the layout writes it: "2026-12-13T18:30:00-03:00".
QString DataHoraNFe(const QDateTime& dt);

} // namespace nfe
