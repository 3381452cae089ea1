#pragma once
// A radio group whose choices store a value each, like the data-aware radio
// groups of the register ("Tipo:" stores "S" for "Mercadoria").

#include "catalogo.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

class GrupoOpcoes : public QGroupBox {
public:
    GrupoOpcoes(const QString& caption, QVector<catalogo::Opcao> opcoes, int colunas, QWidget* parent)
        : QGroupBox(caption, parent), opcoes_(std::move(opcoes))
    {
        grupo = new QButtonGroup(this);
        auto* g = new QGridLayout(this);
        g->setContentsMargins(6, 2, 6, 2);
        g->setVerticalSpacing(0);
        for (int i = 0; i < opcoes_.size(); ++i) {
            auto* b = new QRadioButton(opcoes_[i].caption, this);
            grupo->addButton(b, i);
            g->addWidget(b, i / colunas, i % colunas);
        }
    }
    // The stored value of the ticked choice; empty when none is ticked.
    QString valor() const
    {
        const int i = grupo->checkedId();
        return i >= 0 ? opcoes_[i].valor : QString();
    }
    // A value that is not among the choices leaves none ticked.
    void setValor(const QString& v)
    {
        for (int i = 0; i < opcoes_.size(); ++i)
            if (opcoes_[i].valor == v) {
                grupo->button(i)->setChecked(true);
                return;
            }
        grupo->setExclusive(false);
        for (QAbstractButton* b : grupo->buttons())
            b->setChecked(false);
        grupo->setExclusive(true);
    }
    // Ticks a choice as the user would, running the group's click handlers.
    void escolher(const QString& v)
    {
        for (int i = 0; i < opcoes_.size(); ++i)
            if (opcoes_[i].valor == v)
                grupo->button(i)->click();
    }
    QButtonGroup* grupo;

private:
    QVector<catalogo::Opcao> opcoes_;
};
