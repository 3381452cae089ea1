#pragma once
// Fitting a printed field into its column: a text never runs into the next
// field nor off the page. The report's columns are in its default pitch; a
// field printed in a narrower pitch holds more of its own characters.
//
//     // the description from column 20 up to column 49, in 17 cpi
//     rep.print(l, 20, NaLargura(descricao, CabemEntre(rep, 20, 49, Font::Cpi17)), Font::Cpi17);

#include "TextReport.h"

#include <QString>
#include <QStringList>

// How many characters of the font's pitch fit from column de to column ate
// (both included, in the report's default pitch).
int CabemEntre(const TextReport& rep, int de, int ate, FontFlags font = Font::Normal);

// The text cut to at most largura characters (trailing blanks first).
QString NaLargura(const QString& texto, int largura);

// The text broken into lines of at most largura characters, at blanks where
// a word allows, inside a word longer than a line otherwise. An empty text
// is one empty line.
QStringList EmLinhas(const QString& texto, int largura);
