#pragma once
// What the source files of the customer register share: its constants and
// small helpers. Only the register's own .cpp files include it.

#include "frmCadClientes.h"
#include "ListaClientesModel.h"

#include <QComboBox>
#include <QValidator>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// Property of a tax-id box changed since its exit step last ran.
constexpr char kPassoPendente[] = "passoPendente";

// Forces capitals or small letters as the user types.
class CaixaValidator : public QValidator {
public:
    CaixaValidator(bool alta, QObject* parent) : QValidator(parent), alta_(alta) {}
    State validate(QString& s, int&) const override
    {
        s = alta_ ? s.toUpper() : s.toLower();
        return Acceptable;
    }

private:
    bool alta_;
};

// A drop-down whose list is read again each time it opens.
class ComboRecarregavel : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> antesDeAbrir;
    void showPopup() override
    {
        if (antesDeAbrir)
            antesDeAbrir();
        QComboBox::showPopup();
    }
};

inline bool temConteudo(const QString& s)
{
    for (QChar c : s)
        if (c.isLetterOrNumber())
            return true;
    return false;
}
}  // namespace
