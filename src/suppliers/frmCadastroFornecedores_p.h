#pragma once
// What the source files of the supplier register share. Only the register's
// own .cpp files include it.

#include "frmCadastroFornecedores.h"

#include <QString>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// Property of a box with a field step changed since that step last ran.
constexpr char kPassoPendente[] = "passoPendente";
}  // namespace
