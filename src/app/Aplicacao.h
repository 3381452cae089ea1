#pragma once
// Start-up: the one shared connection and the company header that the main
// window shows before the login narrows it to the user's branch.

#include "AppContext.h"

#include <vector>

namespace Aplicacao {

inline const QString kMsgErroConexao = QStringLiteral(
    "Erro ao conectar ao banco de dados! Entre em contato com o administrador do sistema!");

// The servers line 1 of sys.txt names, in the order they are tried: one
// server, or several separated by commas (the nodes of a cluster), each
// optionally with its port ("db1,db2:3307,[fe80::1]:3306"; without one, the
// configured port). Every entry carries the rest of the connection settings
// with the normal password. A single name is kept exactly as written.
std::vector<ConnectionParams> Servidores(const Settings& settings);

// Opens the first server of the list that answers: every server with the
// normal password, then every one again (the first failure is often a server
// still waking up), then every one with the fallback password. Throws the
// last failure when none answers. For the data layer too, when a lost
// connection must be reopened. `falhas`, when given, hears each refusal
// ("host:port: message") for the administrator's eyes.
void AbrirConexao(Db& db, const std::vector<ConnectionParams>& servidores, const QString& senhaReserva,
                  QStringList* falhas = nullptr);

// Opens the connection with the installation's settings (AbrirConexao over
// Servidores). When everything fails the user gets exactly one message and
// the caller ends the program. Once connected, a database that is not at
// this program's schema version is reported to the administrator (the
// program carries on).
bool ConectarBanco(Db& db, const Settings& settings, Prompter& prompter);

// The company header and the parameter row as the server returns them first;
// the login narrows both to the user's branch.
void CarregarEmpresa(AppContext& ctx);

}  // namespace Aplicacao
