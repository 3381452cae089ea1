#include "materiais.h"

#include "Formato.h"
#include "Texto.h"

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
    // The places are counted as typed: "1,99999999" must not become 2 by
    // rounding before the four-place rule looks at it.
    if (const qsizetype virgula = t.lastIndexOf(u','); virgula >= 0) {
        qsizetype fim = t.size();
        while (fim > virgula + 1 && t.at(fim - 1) == u'0')
            --fim;  // "2,50000" has one place
        if (fim - virgula - 1 > 4)
            return std::nullopt;
    }
    const std::optional<Decimal> q = LerNumero(t);
    if (!q || *q <= Decimal(0) || q->rounded(4) != *q || !CabeNaColuna(*q, 15, 4))
        return std::nullopt;
    return q;
}

QString MensagemQuantidadeInvalida(const QString& campo, const QString& typed)
{
    const QString t = typed.trimmed();
    const auto n = LerNumero(t);
    if ((n && !CabeNaColuna(*n, 15, 4)) || (!n && PareceNumero(t)))
        return MensagemNumeroGrande(campo);
    return MensagemQuantidade(campo);
}

QString MensagemQuantidade(const QString& campo)
{
    return QStringLiteral("%1: informe um número maior que zero, com vírgula nos decimais (até 4 casas).").arg(campo);
}

Decimal Pendente(Decimal qtEnvio, Decimal retornada, Decimal perda)
{
    return -qtEnvio - retornada - perda;
}
