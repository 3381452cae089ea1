#include "materiais.h"

#include "Formato.h"

#include <QRegularExpression>

std::optional<Decimal> LerQuantidade(const QString& typed)
{
    const QString t = typed.trimmed();
    // A point alone is read by LerNumero as a decimal point ("12.5"); the
    // material screens type decimals with a comma, so "1.5" is refused here
    // rather than guessed.
    static const QRegularExpression milhares(QStringLiteral("^\\d{1,3}(\\.\\d{3})+$"));
    if (t.contains(u'.') && !t.contains(u',') && !milhares.match(t).hasMatch())
        return std::nullopt;
    const std::optional<Decimal> q = LerNumero(t);
    if (!q || *q <= Decimal(0) || q->rounded(4) != *q)
        return std::nullopt;
    return q;
}

QString MensagemQuantidade(const QString& campo)
{
    return QStringLiteral("%1: informe um número maior que zero, com vírgula nos decimais (até 4 casas).").arg(campo);
}

Decimal Pendente(Decimal qtEnvio, Decimal retornada, Decimal perda)
{
    return -qtEnvio - retornada - perda;
}
