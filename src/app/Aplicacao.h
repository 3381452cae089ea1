#pragma once
// Start-up: the one shared connection and the company header that the main
// window shows before the login narrows it to the user's branch.

#include "AppContext.h"

namespace Aplicacao {

inline const QString kMsgErroConexao = QStringLiteral(
    "Erro ao conectar ao banco de dados! Entre em contato com o administrador do sistema!");

// Opens the connection with the installation's settings: the normal password
// twice (the first failure is often a server still waking up), then the
// fallback password once. When everything fails the user gets exactly one
// message and the caller ends the program.
bool ConectarBanco(Db& db, const Settings& settings, Prompter& prompter);

// The company header and the parameter row as the server returns them first;
// the login narrows both to the user's branch.
void CarregarEmpresa(AppContext& ctx);

}  // namespace Aplicacao
