#pragma once
// Brazilian formatting: numbers through Delphi-style masks with a decimal
// comma and thousands points, typed numbers and dates, Portuguese date names.

#include "Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Formats v through a mask such as "0.00", "##,##0.00", "R$ ##,##0.00",
// "00000" or "pos;neg;zero". In the mask "." marks the decimal point and ","
// asks for thousands grouping; the result uses "," and "." the Brazilian way.
// Rounds half away from zero.
QString FormatFloat(const QString& mask, Decimal v);
// Common shortcut: two places with thousands points ("1.234,50").
QString FormatMoeda(Decimal v);

// Reads a number as a Brazilian user types it: "1.234,56", "1234,56",
// "-3", "0,5"; a text with only dots reads them as thousands points when
// they group three digits ("1.234") and as a decimal point otherwise
// ("12.5"). Empty or anything else gives nullopt.
std::optional<Decimal> LerNumero(const QString& typed);

// Whether a value fits a DECIMAL(precisao, escala) column: at most
// precisao - escala whole digits (99.999.999.999 for the usual (15,4)).
// A value beyond it is refused where it is typed, never sent to the server.
bool CabeNaColuna(Decimal v, int precisao = 15, int escala = 4);
// The refusal of such a value: "O valor informado em "Preço" é maior do que o campo aceita."
QString MensagemNumeroGrande(const QString& rotulo);

// Delphi-style date/time format: d dd ddd dddd m mm mmm mmmm yy yyyy
// h hh n nn s ss, text inside "..." or '...' copied as is, any other
// character copied. Portuguese weekday and month names in lower case.
QString FormatDateTime(const QString& format, const QDateTime& when);
QString FormatDateTime(const QString& format, const QDate& when);
// "dd/mm/yyyy"; an invalid date gives an empty text.
QString FormatarData(const QDate& d);
// Reads "dd/mm/yyyy" (also "d/m/yy" and without separators "ddmmyyyy");
// nullopt for a date that does not exist.
std::optional<QDate> LerData(const QString& typed);

QString NomeDiaSemana(int dayOfWeek);  // 1 = Monday … 7 = Sunday (Qt numbering)
QString NomeMes(int month);            // 1 … 12
