#pragma once
// The printouts of reseller bags: the bag list signed on issue, the
// settlement receipt, the control list of open bags and the ranking; and the
// spreadsheets of the last two.

#include "Db.h"
#include "TextReport.h"

#include <QDate>
#include <QDateTime>

// The bag as it leaves: pieces, totals, due date, a signature line.
void ImprimeListaMaleta(TextReport& rep, const Row& empresa, const Row& maleta, const Rows& itens);
// The settlement: what came back, what was sold, the tier, the commission and
// the net amount in figures and in words. perdaComoVenda tells how the lost
// pieces were counted.
void ImprimeReciboAcerto(TextReport& rep, const Row& empresa, const Row& maleta, const Rows& itens, bool perdaComoVenda);
// Open bags with age, due date, pieces and value; overdue ones in red.
void ImprimeControle(TextReport& rep, const Row& empresa, const Rows& abertas, const QDateTime& agora);
void ImprimeRanking(TextReport& rep, const Row& empresa, const Rows& ranking, QDate de, QDate ate, const QDateTime& agora);
bool ExportaControle(const Rows& abertas, const QString& path, QString* erro);
bool ExportaRanking(const Rows& ranking, const QString& path, QString* erro);
// The words of an amount broken into lines of at most `largura` characters.
QStringList QuebraEmLinhas(const QString& texto, int largura);
