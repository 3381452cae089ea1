#pragma once
// Routines of the base screen that touch the machine: network state,
// downloads, starting programs, the units clean-up of the catalogue.

#include <QString>
#include <QStringList>

class Db;

// Whether some network interface other than loopback is up.
bool TemInternet();
// Downloads url into path (replacing it); false on any failure or after
// timeoutMs. Only http and https addresses are fetched.
bool BaixarArquivo(const QString& url, const QString& path, int timeoutMs = 60000);
// Starts a program directly (no shell), detached. False when it did not start.
bool ExecutarArquivo(const QString& program, const QStringList& arguments = {});
// SHA-256 of a file's contents in lower-case hex; empty when unreadable.
QString Sha256DoArquivo(const QString& path);
// The unit names of the catalogue and of both invoice item tables, each
// replacement its own statement, in the established order.
void NormalizarUnidades(Db& db);
// The computer's network name (at most 15 characters) and first IPv4
// address; computed once per run.
QString NomeComputador();
QString IpComputador();
