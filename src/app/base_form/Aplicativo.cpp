/*
 * Stops an exception thrown in any event handler from ending the program: notify catches it, and
 * relata passes message and detail to falha, or to qWarning when falha is empty or throws.
 */
#include "Aplicativo.h"

#include "Db.h"

#include <QDebug>

bool Aplicativo::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        relata(QStringLiteral("Ocorreu um erro no banco de dados e a operação não foi concluída."), e.detail());
    } catch (const std::exception& e) {
        relata(QStringLiteral("Ocorreu um erro interno e a operação não foi concluída."), QString::fromUtf8(e.what()));
    }
    // Reached only after a caught exception, so the event counts as not handled.
    return false;
}

void Aplicativo::relata(const QString& texto, const QString& detalhe)
{
    if (falha) {
        try {
            falha(texto, detalhe);
            return;
        } catch (...) {
        }
    }
    qWarning().noquote() << texto << detalhe;
}
