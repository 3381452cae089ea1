#pragma once
// Asks a user who may work in several branches which one this run is for.

#include "Db.h"

#include <QDialog>

class QListWidget;

class TfrmEscolheFilial : public QDialog {
    Q_OBJECT
public:
    // filiais: rows with codfilial and nome, in the order to offer them.
    TfrmEscolheFilial(const Rows& filiais, QWidget* parent = nullptr);
    QListWidget* lstFiliais;
    // Index into filiais of the chosen branch; -1 when none.
    int escolhida() const;
};
