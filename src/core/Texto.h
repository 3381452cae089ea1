#pragma once
// Text and number helpers that every screen shares. Pure functions.

#include "Decimal.h"

#include <QChar>
#include <QString>

// Accented Latin-1 letters become bare letters; characters that printers and
// old statements choke on (#, &, ', <, >, |, §, ª, ², ³, ´, ¹, º) become a blank.
// The length never changes.
QString TirarAcentos(const QString& s);
QString TirarPontos(const QString& s);
// The digits of s in order; "00000000000" when there are none.
QString SoNumeros(const QString& s);
QString TrocarVirgula(const QString& s);
// Rounds to a whole number, but a fraction of exactly one half is left as it
// is ("2,5" stays "2,5"). Accepts comma or dot; answers with a decimal comma.
// A text that is not a number is returned unchanged.
QString Arredondar(const QString& s);

// A user's text taken literally inside a LIKE pattern: \, % and _ escaped.
// The result is still bound as a value, never put into the statement.
QString EscaparLike(const QString& texto);

// A value for a one-line field: line breaks and tabs become a blank, other
// control characters (NUL…) are dropped, and a text made only of invisible
// format characters (a lone right-to-left override, zero-width spaces) and
// blanks becomes empty: nobody could find the record by what the screen shows.
QString LimparLinha(const QString& texto);
// Whether a text holds a number as a user types it (digits with optional
// sign, thousands points and a decimal comma).
bool PareceNumero(const QString& texto);

// Key filters for number boxes. The result is the character to insert, or a
// null QChar when the key is refused; `beep` tells whether to beep.
struct FiltroTecla {
    QChar ch;
    bool beep = false;
};
FiltroTecla FiltrarDecimal(QChar typed, const QString& current);
FiltroTecla FiltrarInteiro(QChar typed);

// Separators of printed layouts.
const QString& LinhaSimples();  // 96 "-"
const QString& LinhaLonga();    // 136 "-"
