#include "ClienteBusca.h"

#include "Texto.h"

namespace ClienteBusca {

namespace {
// Columns come from this table only, never from what was typed.
QString colunaCliente(FiltroCliente f)
{
    switch (f) {
    case FiltroCliente::Cliente: return QStringLiteral("cliente");
    case FiltroCliente::Fantasia: return QStringLiteral("fantasia");
    case FiltroCliente::CPF: return QStringLiteral("cpf");
    case FiltroCliente::CNPJ: return QStringLiteral("cnpj");
    }
    return QStringLiteral("cliente");
}
}  // namespace

Rows clientes(Db& db, FiltroCliente filtro, const QString& texto)
{
    const QString col = colunaCliente(filtro);
    const QString sql = QStringLiteral("SELECT codcli, cliente, fantasia, endereco, cidade, uf, cnpj, cpf FROM cadcliente"
                                       " WHERE `%1` LIKE ? ORDER BY `%1` LIMIT %2")
                            .arg(col)
                            .arg(kLimiteLista + 1);  // one more, so that a cut list can be told
    return db.query(sql, {EscaparLike(texto) + QStringLiteral("%")});
}

qint64 contarClientes(Db& db, FiltroCliente filtro, const QString& texto)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM cadcliente WHERE `%1` LIKE ?").arg(colunaCliente(filtro));
    return db.scalar(sql, {EscaparLike(texto) + QStringLiteral("%")}).toLongLong();
}

}  // namespace ClienteBusca
