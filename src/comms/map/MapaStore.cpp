/*
 * Reads the branch or a customer by code and shapes the row into a name, the comma-joined address
 * for the geocoder, and the city with its state.
 */
#include "MapaStore.h"

#include <QStringList>

namespace {
constexpr auto kEmpresa =
    u"select fantasia as nome, endereco, numero, bairro, cidade, uf from cadempresa where codempresa = ?";
constexpr auto kCliente =
    u"select cliente as nome, endereco, numero, bairro, cidade, uf from cadcliente where codcli = ?";

EnderecoMapa montar(const Row& r)
{
    // City and state have inner blanks squeezed and are skipped when empty, so "Campinas" and "SP"
    // give "Campinas, SP".
    QStringList cu;
    for (const char* c : {"cidade", "uf"})
        if (const QString t = r.text(QString::fromLatin1(c)).simplified(); !t.isEmpty())
            cu << t;
    return {r.text(u"nome").simplified(), JuntarEndereco(r), cu.join(QStringLiteral(", "))};
}
}  // namespace

QString JuntarEndereco(const Row& r)
{
    QStringList partes;
    for (const char* c : {"endereco", "numero", "bairro", "cidade", "uf"})
        if (const QString t = r.text(QString::fromLatin1(c)).trimmed(); !t.isEmpty())
            partes << t;
    return partes.join(QStringLiteral(", "));
}

std::optional<EnderecoMapa> MapaStore::empresa(qint64 codempresa)
{
    const Row r = db_.first(kEmpresa, {codempresa});
    // An empty row stands for no record with that code.
    if (r.isEmpty())
        return std::nullopt;
    return montar(r);
}

std::optional<EnderecoMapa> MapaStore::cliente(qint64 codcli)
{
    const Row r = db_.first(kCliente, {codcli});
    if (r.isEmpty())
        return std::nullopt;
    return montar(r);
}
