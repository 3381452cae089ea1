/*
 * Stops, at the dispatch of each event, the exceptions a handler lets escape, turns each into a
 * sentence for the user plus its technical detail, and hands both to the falha callback that main
 * installs; the warning log takes the report when there is no callback or the callback throws.
 */
#include "Aplicativo.h"

#include "Db.h"
#include "Decimal.h"

#include <QDebug>

bool Aplicativo::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        relata(QStringLiteral("Ocorreu um erro no banco de dados e a operação não foi concluída."), e.detail());
    } catch (const DecimalOverflow& e) {
        relata(QStringLiteral("O resultado da conta passa do maior valor que o sistema aceita; a operação não foi "
                              "concluída. Confira as quantidades e os valores informados."),
               QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        relata(QStringLiteral("Ocorreu um erro interno e a operação não foi concluída."), QString::fromUtf8(e.what()));
    }
    return false;
}

void Aplicativo::relata(const QString& texto, const QString& detalhe)
{
    if (falha) {
        try {
            falha(texto, detalhe);
            // Returning here keeps a report the user has already seen out of the log.
            return;
        } catch (...) {
        }
    }
    qWarning().noquote() << texto << detalhe;
}
