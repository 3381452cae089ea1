#pragma once
// A button of a screen's top bar (Panel1): named, bound to its hot key, out
// of the Tab order (the keys reach it) and as tall as the other screens'.

#include "frmModelo.h"

#include <QBoxLayout>
#include <QPushButton>

inline QPushButton* BotaoDoPainel(TfrmModelo& tela, QWidget* painel, QBoxLayout* layout, const char* nome,
                                  const QString& texto, int tecla)
{
    auto* b = new QPushButton(texto, painel);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(32);
    layout->addWidget(b);
    tela.bindKey(tecla, b);
    return b;
}
