#pragma once
// What every screen receives: the connection, the login context, the current
// company, parameter and user rows, the settings, the prompter and the
// screens it may open. The running program creates one in main; tests build
// their own.

#include "Db.h"
#include "Prompter.h"
#include "Screens.h"
#include "Sessao.h"
#include "Settings.h"

#include <memory>

class IndiceTabela;

struct AppContext {
    Db& db;
    Settings& settings;
    Prompter& prompter;
    Screens& screens;
    Sessao sessao;
    Row empresa;     // cadempresa of the current branch
    Row parametros;  // cadparametos of the current branch
    Row usuario;     // the logged user with the columns of its profile
    // The customer a screen opened by name works on (the map screens of the
    // customer register); the opener sets it just before opening.
    qint64 codcli = 0;
    // This workstation's search indexes of products and customers, loading
    // in the background from login on; null (or still loading) means the
    // searches use the server's own statements.
    std::shared_ptr<IndiceTabela> indiceProdutos;
    std::shared_ptr<IndiceTabela> indiceClientes;

    // A parameter flag is "S"; missing columns or rows count as no.
    bool parametroS(QStringView column) const { return parametros.has(column) && parametros.isS(column); }
    QString parametro(QStringView column) const { return parametros.has(column) ? parametros.text(column) : QString(); }
};
