#pragma once
// What the reseller-bag tests share: products at prices that land exactly on
// the commission limits, issuing a bag through the store, and the counts that
// tell whether anything was written.

#include "ResellerStore.h"

#include <gtest/gtest.h>
#include <map>

namespace apoio {

inline Decimal D(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// 9001 at 500,00, 9002 at 0,01, 9003 at 59,90: 1.000 pieces in each branch.
inline void criaProdutos(Db& db)
{
    db.exec(u"INSERT IGNORE INTO cadprod (codprod, descricao, Referencia, ean13, punit, pcusto, und, Excluido, revenda,"
            u" materiaprima) VALUES (9001, 'COLAR RIVIERA ZIRCÔNIA OURO 18K', 'MT-9001', '7890000090011', 500, 180, 'UN', 'N',"
            u" 'S', 'N'), (9002, 'SAQUINHO ORGANZA', 'MT-9002', '7890000090028', 0.01, 0.005, 'UN', 'N', 'S', 'N'),"
            u" (9003, 'BRINCO GOTA CRISTAL FOLHEADO', 'MT-9003', '7890000090035', 59.9, 21.5, 'UN', 'N', 'S', 'N')");
    db.exec(u"INSERT IGNORE INTO estoquef (codprod, codfilial, qt) VALUES (9001, 1, 1000), (9002, 1, 1000),"
            u" (9003, 1, 1000), (9001, 2, 1000), (9002, 2, 1000), (9003, 2, 1000)");
}

inline QuemMove quem(int filial = 1) { return {1, QStringLiteral("ADMIN"), filial}; }

// A bag of pieces {codprod, qt} at the branch's price; liberacao bypasses the refusals.
inline qint64 emite(ResellerStore& s, int codcli, std::vector<std::pair<int, int>> pecas, int filial = 1,
                    const QString& liberacao = QStringLiteral("TESTE"))
{
    NovaMaleta m;
    m.codcli = codcli;
    m.vencimento = QDate::currentDate().addDays(30);
    m.liberacao = liberacao;
    for (const auto& [cod, qt] : pecas)
        m.pecas.push_back({cod, Decimal(qt), s.produto(QString::number(cod), filial).preco});
    const ResultadoEmissao r = s.emiteMaleta(m, quem(filial));
    EXPECT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    return r.codmaleta;
}

inline Decimal estoque(Db& db, int codprod, int filial = 1)
{
    return Decimal::fromSql(db.scalar(u"SELECT ifnull(qt,0) FROM estoquef WHERE codprod=? AND codfilial=?", {codprod, filial}).toString());
}

// Rows of every table a bag writes, and the branch stock's sum: equal before
// and after means nothing was written.
inline std::map<QString, QString> contagem(Db& db)
{
    std::map<QString, QString> c;
    for (const char* t : {"maleta", "maletaitens", "maletalog", "estoquefilial", "pedido", "pedidoitens", "confpedido",
                          "contasreceber", "extratoitens", "revendedora"})
        c[QString::fromLatin1(t)] = db.scalar(QStringLiteral("SELECT count(*) FROM `%1`").arg(QString::fromLatin1(t))).toString();
    c[QStringLiteral("estoquef")] = db.scalar(u"SELECT sum(qt) FROM estoquef").toString();
    c[QStringLiteral("abertas")] = db.scalar(u"SELECT count(*) FROM maleta WHERE status='A'").toString();
    c[QStringLiteral("devolvidas")] = db.scalar(u"SELECT ifnull(sum(qtdevolvida+qtbaixada),0) FROM maletaitens").toString();
    return c;
}

}  // namespace apoio
