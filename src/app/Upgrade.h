#pragma once
// Bringing an existing database up to this program's schema.
//
// The schema files (src/db/schema/*.sql, installed under
// share/tressolas/sql/schema) are the one description of the tables. The
// upgrade loads them into a scratch database on the same server, compares
// its tables, columns and indexes with the target's, and adds to the target
// exactly what is missing, with the definitions the server itself reports
// for the scratch copy. Rows are never touched; an index whose columns
// changed is rebuilt in one statement. Procedures and triggers missing or
// different from the scratch copy's are made again; when the dashboard's
// were (or its summary tables were just created), its summaries are rebuilt
// from the detail (painel_recalcula). Running it again finds nothing to do.
//
// The database records the schema version it is at (table versao_esquema);
// a program whose version is older than the database's refuses to upgrade
// it, and the program warns at start when the two differ.

#include "Db.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace Upgrade {

// Bump this (and the number in src/db/schema/00_versao.sql, which stamps
// new databases) whenever the schema files gain a table, column or index.
inline constexpr int kVersaoEsquema = 5;

// Where the SQL files are: $TRESSOLAS_SQL_DIR, else the installed copy
// (<prefix>/share/tressolas/sql beside <prefix>/bin). Empty when neither is
// there.
QString PastaSql(const QString& executableDir);

// The statements of a script in the mariadb client's syntax (";" ends a
// statement, or what a DELIMITER line sets; comments are dropped; quotes and
// backticks are respected).
QStringList Comandos(QStringView script);

// The version recorded in the database; 0 for a database older than the
// version table (or without its row).
int VersaoDoBanco(Db& db);

struct Resultado {
    int versaoAntes = 0;
    int versaoDepois = 0;
    QStringList feitos;   // what was added or rebuilt, one sentence each
    QStringList avisos;   // differences left alone on purpose
    QString erro;         // empty when everything went through
    bool recusado = false;  // the database is newer than this program
    bool ok() const { return erro.isEmpty() && !recusado; }
};

// Upgrades the database db is connected to. `relata` hears each step as it
// happens (the command line prints them). Never throws: failures come back
// in Resultado::erro, and what was done before the failure stays done (the
// next run carries on from there).
Resultado Atualizar(Db& db, const QString& pastaSql, const QString& versaoPrograma,
                    const std::function<void(const QString&)>& relata = {});

// The start-up check: a sentence for the administrator when the database is
// not at this program's version, empty when it is.
QString ConferirVersao(Db& db);

}  // namespace Upgrade
