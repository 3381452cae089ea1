#pragma once
// The small parts every screen is built from: a text box with its column's
// length, a read-only value label, a label placed beside its field, and the
// money and quantity texts of grids and labels. The list grid and its pick
// are in Grade.h.

#include "Decimal.h"

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// A text box named for tests; maxLen is the column's length (0: no limit),
// width a fixed width in pixels (0: the layout decides).
QLineEdit* campo(QWidget* parent, const QString& name, int maxLen, int width = 0);
// A label that shows a value the user reads but does not type (selectable).
QLabel* valor(QWidget* parent, const QString& name);
// The same, in the bold navy of the registers' looked-up names.
QLabel* valorDestacado(QWidget* parent, const QString& name);
// A right-aligned caption at (row, col) with the field beside it, spanning
// span columns; the caption's buddy is the field (its & key focuses it).
QLabel* rotulado(QGridLayout* g, int row, int col, const QString& rotulo, QWidget* field, int span = 1);

// "1.234,50": amounts with two places.
QString moeda(Decimal d);
// "12" or "2,5": quantities without trailing zeros (up to four places).
QString qtTexto(Decimal d);
