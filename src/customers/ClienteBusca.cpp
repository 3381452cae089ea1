/*
 * Builds the customer search of the sales order dialog, answering from the workstation's index
 * when it can be refreshed and from a LIKE statement on the server otherwise. Both paths map the
 * filter to a column through fixed tables, search by prefix and read one row more than the list
 * shows. The count is meant to follow the list: it uses the index only when it is already ready
 * and does not refresh it.
 */
#include "ClienteBusca.h"

#include "IndiceClientes.h"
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
    // Reached only for a value outside the four enumerators; it falls back to the customer name
    // column.
    return QStringLiteral("cliente");
}

int colunaDoIndice(FiltroCliente f)
{
    switch (f) {
    case FiltroCliente::Cliente: return IndiceClientes::Cliente;
    case FiltroCliente::Fantasia: return IndiceClientes::Fantasia;
    case FiltroCliente::CPF: return IndiceClientes::Cpf;
    case FiltroCliente::CNPJ: return IndiceClientes::Cnpj;
    }
    return IndiceClientes::Cliente;
}

ConsultaIndice consulta(FiltroCliente filtro, const QString& texto)
{
    ConsultaIndice c;
    const int col = colunaDoIndice(filtro);
    c.colunas = {col};
    c.texto = texto;
    c.prefixo = true;
    c.ordem = col == IndiceClientes::Cliente ? -1 : col;
    return c;
}

// Ends in WHERE so that each caller appends its own condition.
constexpr auto kColunas = u"SELECT codcli, cliente, fantasia, endereco, cidade, uf, cnpj, cpf FROM cadcliente WHERE ";
}  // namespace

Rows clientes(Db& db, IndiceTabela* indice, FiltroCliente filtro, const QString& texto)
{
    if (indice && indice->atualizar(db)) {
        ConsultaIndice c = consulta(filtro, texto);
        c.limite = kLimiteLista + 1;  // one more, so that a cut list can be told
        c.contar = false;
        return LinhasPorChave(db, QString::fromUtf16(kColunas), QStringLiteral("codcli"), QStringLiteral("codcli"),
                              indice->buscar(c).chaves);
    }
    const QString col = colunaCliente(filtro);
    const QString sql = QString::fromUtf16(kColunas) + QStringLiteral("`%1` LIKE ? ORDER BY `%1`, codcli LIMIT %2")
                                                           .arg(col)
                                                           .arg(kLimiteLista + 1);  // one more, so that a cut list can be told
    // The typed text is escaped and given a trailing %, so "A_B" finds only values starting with
    // that literal text, not with any character in place of the underscore.
    return db.query(db.comLimiteDeTempo(sql, IndiceClientes::kLimiteServidorMs), {EscaparLike(texto) + QStringLiteral("%")});
}

qint64 contarClientes(Db& db, IndiceTabela* indice, FiltroCliente filtro, const QString& texto)
{
    // Asked right after the list: the index was just brought up to date.
    if (indice && indice->pronto()) {
        ConsultaIndice c = consulta(filtro, texto);
        c.limite = 0;
        return indice->buscar(c).total;
    }
    const QString sql = QStringLiteral("SELECT count(*) FROM cadcliente WHERE `%1` LIKE ?").arg(colunaCliente(filtro));
    return db.scalar(db.comLimiteDeTempo(sql, IndiceClientes::kLimiteServidorMs), {EscaparLike(texto) + QStringLiteral("%")})
        .toLongLong();
}

}  // namespace ClienteBusca
