/*
 * Builds the small widgets and texts the screens share; each widget is parented to the widget
 * passed in, so Qt deletes it with its screen, captions go into a grid beside their fields, and
 * numbers become text through FormatFloat patterns.
 */
#include "Campos.h"

#include "Formato.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit* campo(QWidget* parent, const QString& name, int maxLen, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLen > 0)
        e->setMaxLength(maxLen);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

QLabel* valor(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel* valorDestacado(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(60);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    return l;
}

QLabel* rotulado(QGridLayout* g, int row, int col, const QString& rotulo, QWidget* field, int span)
{
    // The caption takes the field's parent rather than the grid's, so caption and field belong to
    // the same widget.
    auto* l = new QLabel(rotulo, field->parentWidget());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(field);
    g->addWidget(l, row, col);
    g->addWidget(field, row, col + 1, 1, span);
    return l;
}

QString moeda(Decimal d) { return FormatFloat(QStringLiteral("##,##0.00"), d); }

QString qtTexto(Decimal d) { return FormatFloat(QStringLiteral("0.####"), d); }
