#pragma once
// The printout of the day's cash: every movement, the totals per payment
// means, the opening balance, the cash expected and, once closed, what was
// counted and the difference.
#include "FinanceStore.h"
#include "TextReport.h"

#include <QDateTime>

void ImprimeCaixa(TextReport& rep, const DiaCaixa& dia, const QString& empresa, const QString& usuario, const QDateTime& agora);
