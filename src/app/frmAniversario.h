#pragma once
// The birthday greeting shown by the login on the employee's birthday.

#include "frmModelo.h"

class QPushButton;

class TfrmAniversario : public TfrmModelo {
    Q_OBJECT
public:
    TfrmAniversario(AppContext& ctx, const QString& nome, QWidget* parent = nullptr);
    const QString& nome() const { return nome_; }
    QPushButton* btnOK;

    static const QString kParabens;

private:
    QString nome_;
};
