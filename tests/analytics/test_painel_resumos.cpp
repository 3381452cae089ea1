// The dashboard's summaries (painel_produto_mes, painel_estoque) against the
// detail they summarise, after each kind of write the program makes: the
// sales store's own operations, a bag settlement, an invoice cancelled and
// issued again, stock moves, a product's cost, price, section and exclusion,
// two connections at once; then an old database brought up by the upgrade.
// The reference is the detail statement the screen used before the
// summaries (PainelStore::...Detalhe) and a plain regrouping of the rows.
#include "PainelStore.h"
#include "SalesOrderStore.h"
#include "TestDb.h"
#include "Upgrade.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

namespace {

Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// The summaries' rows with items or stock, and the same grouping computed
// from the detail, one line each.
constexpr auto kResumoProdutos =
    u"SELECT mes, codfilial, codprod, qt, valor, custo, itens FROM painel_produto_mes"
    " WHERE itens <> 0 OR qt <> 0 OR valor <> 0 OR custo <> 0 ORDER BY mes, codfilial, codprod";
constexpr auto kDetalheProdutos =
    u"SELECT YEAR(p.dtpedido) * 100 + MONTH(p.dtpedido) AS mes, IF(IFNULL(p.codfilial, 0) = 0, -1, p.codfilial) AS codfilial,"
    " IFNULL(i.codprod, 0) AS codprod, IFNULL(SUM(IF(p.tipopedido = 'D', -1, 1) * i.qt), 0) AS qt,"
    " IFNULL(SUM(IF(p.tipopedido = 'D', -1, 1) * i.vlliq), 0) AS valor,"
    " IFNULL(SUM(IF(p.tipopedido = 'D', -1, 1) * i.vlcusto), 0) AS custo, COUNT(*) AS itens"
    " FROM pedido p JOIN pedidoitens i ON i.numped = p.numped"
    " LEFT JOIN (SELECT n.numped FROM nfe_documento n WHERE n.numped IS NOT NULL GROUP BY n.numped"
    " HAVING SUM(n.situacao = 'cancelado') > 0 AND SUM(n.situacao = 'autorizado') = 0) nc ON nc.numped = p.numped"
    " WHERE p.dtpedido IS NOT NULL AND nc.numped IS NULL"
    " AND (IFNULL(NULLIF(p.tipopedido,''),'I') IN ('I','E','P','R','D')"
    " OR (p.tipopedido = 'C' AND EXISTS (SELECT 1 FROM maleta m WHERE m.numped = p.numped)))"
    " AND (p.faturado = 'S' OR EXISTS (SELECT 1 FROM confpedido k WHERE k.numped = p.numped))"
    " GROUP BY 1, 2, 3 ORDER BY 1, 2, 3";
constexpr auto kResumoAnos =
    u"SELECT ano, codfilial, codprod, qt, valor, custo, itens FROM painel_produto_ano"
    " WHERE itens <> 0 OR qt <> 0 OR valor <> 0 OR custo <> 0 ORDER BY ano, codfilial, codprod";
// Each branch's year and all branches' (branch 0).
constexpr auto kAnosDosMeses =
    u"SELECT ano, codfilial, codprod, SUM(qt) qt, SUM(valor) valor, SUM(custo) custo, SUM(itens) itens FROM ("
    " SELECT mes DIV 100 AS ano, codfilial, codprod, qt, valor, custo, itens FROM painel_produto_mes"
    " UNION ALL SELECT mes DIV 100, 0, codprod, qt, valor, custo, itens FROM painel_produto_mes) m GROUP BY 1, 2, 3"
    " HAVING SUM(itens) <> 0 OR SUM(qt) <> 0 OR SUM(valor) <> 0 OR SUM(custo) <> 0 ORDER BY 1, 2, 3";
constexpr auto kResumoEstoque =
    u"SELECT codfilial, coddepto, codsecao, SUM(qt) qt, SUM(custo) custo, SUM(venda) venda, SUM(linhas) linhas"
    " FROM painel_estoque GROUP BY 1, 2, 3"
    " HAVING SUM(linhas) <> 0 OR SUM(qt) <> 0 OR SUM(custo) <> 0 OR SUM(venda) <> 0 ORDER BY 1, 2, 3";
constexpr auto kDetalheEstoque =
    u"SELECT e.codfilial, IFNULL(c.coddepto, -1) coddepto, IFNULL(c.codsecao, -1) codsecao, SUM(e.qt) qt,"
    " SUM(e.qt * IFNULL(c.pcusto, 0)) custo, SUM(e.qt * COALESCE(e.prunit, c.punit, 0)) venda, COUNT(*) linhas"
    " FROM estoquef e JOIN cadprod c ON c.codprod = e.codprod WHERE e.qt > 0 AND IFNULL(c.Excluido, 'N') <> 'S'"
    " GROUP BY 1, 2, 3 ORDER BY 1, 2, 3";

QStringList linhas(Db& db, QStringView sql)
{
    QStringList out;
    for (const Row& r : db.query(sql)) {
        QStringList v;
        for (const QString& c : r.columns())
            v << (c == u"qt" || c == u"valor" || c == u"custo" || c == u"venda" ? r.decimal(c).toString() : r.text(c));
        out << v.join(u'|');
    }
    return out;
}

QStringList figura(const Figura& f)
{
    QStringList out;
    for (const LinhaFigura& l : f.linhas) {
        QStringList v{l.rotulo};
        for (const Decimal& x : l.valores)
            v << x.toString();
        out << v.join(u'|');
    }
    return out;
}

// Summaries equal to the detail, and the screen's figures equal to the
// detail statements, for whole months, periods with partial months at both
// edges, a year, each branch.
void confere(Db& db, const char* passo)
{
    SCOPED_TRACE(passo);
    EXPECT_EQ(linhas(db, kResumoProdutos), linhas(db, kDetalheProdutos));
    EXPECT_EQ(linhas(db, kResumoAnos), linhas(db, kAnosDosMeses));
    EXPECT_EQ(linhas(db, kResumoEstoque), linhas(db, kDetalheEstoque));
    PainelStore store(db);
    const QDate hoje = QDate::currentDate();
    const std::vector<std::pair<QDate, QDate>> periodos = {
        {QDate(2024, 3, 1), QDate(2024, 3, 31)},
        {QDate(2024, 2, 10), QDate(2024, 3, 20)},
        {QDate(2023, 3, 6), QDate(2024, 3, 5)},
        {QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {QDate(2024, 1, 15), QDate(2024, 11, 20)},
        {QDate(2024, 3, 10), QDate(2024, 12, 31)},
        {QDate(2024, 2, 20), QDate(2024, 12, 31)},
        {QDate(2023, 3, 10), QDate(2024, 3, 9)},
        {QDate(2022, 7, 1), QDate(2024, 6, 30)},
        {QDate(2022, 2, 1), QDate(2024, 11, 30)},
        {QDate(hoje.year(), 1, 1), hoje},
        {hoje.addYears(-2), hoje.addMonths(2)},
        {QDate(hoje.year(), hoje.month(), 1), hoje},
        {hoje.addYears(-1).addDays(1), hoje},
        {hoje.addMonths(-1).addDays(1), hoje},
        {hoje, hoje},
    };
    for (int filial : {0, 1, 2}) {
        for (const auto& [de, ate] : periodos) {
            const FiltroPainel f{de, ate, filial, hoje};
            EXPECT_EQ(figura(store.topProdutos(f)), figura(store.topProdutosDetalhe(f)))
                << filial << ' ' << de.toString(Qt::ISODate).toStdString() << ' ' << ate.toString(Qt::ISODate).toStdString();
        }
        const FiltroPainel f{hoje, hoje, filial, hoje};
        EXPECT_EQ(figura(store.valorEstoque(f)), figura(store.valorEstoqueDetalhe(f))) << filial;
    }
}

const Movimento kAdmin{1, QStringLiteral("ADMIN"), 1};

qint64 novoPedido(SalesOrderStore& s, int codfilial = 1)
{
    NovoPedido p;
    p.ipMaquina = QStringLiteral("127001");
    p.codcli = 2;
    p.codfilial = codfilial;
    p.usuario = QStringLiteral("ADMIN");
    p.codusur = 1;
    return s.novoPedido(p);
}

ItemPedido item(qint64 numped, int codprod, const char* qt, const char* punit, const char* pcusto)
{
    ItemPedido i;
    i.numped = numped;
    i.codcli = 2;
    i.codprod = codprod;
    i.qt = d(qt);
    i.punit = d(punit);
    i.total = i.punit * i.qt;
    i.ptabela = i.punit;
    i.pcusto = d(pcusto);
    return i;
}

void fecha(SalesOrderStore& s, qint64 numped, const char* tipo = "I")
{
    SalesOrderStore::Fechamento f;
    f.numped = numped;
    f.codcli = 2;
    f.tipo = QString::fromLatin1(tipo);
    s.fechaPedido(f, kAdmin);
}

}  // namespace

class PainelResumos : public DbSuite<TestDb::WithDemo> {};

TEST_F(PainelResumos, FollowEveryWriteOfTheProgram)
{
    confere(db(), "a base de demonstração");
    SalesOrderStore s(db());

    // A sale saved: items typed (the branch stock moves), then the snapshot.
    const qint64 a = novoPedido(s);
    s.insereItens({item(a, 2, "2", "50", "10"), item(a, 3, "1", "39.9", "7.2"), item(a, 2, "1", "50", "10")}, kAdmin);
    confere(db(), "pedido em digitação");
    fecha(s, a);
    confere(db(), "venda salva");

    // The saved order edited: a quantity changed, an item turned into an
    // exchange, an item removed, saved again.
    const Rows itens = s.itens(a);
    ASSERT_EQ(itens.size(), 3u);
    s.alteraQuantidade(a, itens[0].integer(u"coditem"), d("5"), kAdmin);
    confere(db(), "quantidade alterada");
    s.lancaTroca(itens[1].integer(u"coditem"), kAdmin);
    confere(db(), "troca");
    SalesOrderStore::Remocao r;
    r.numped = a;
    r.coditem = itens[2].integer(u"coditem");
    r.codcli = 2;
    s.removeItem(r, kAdmin);
    fecha(s, a);
    confere(db(), "item removido e salvo de novo");

    // A return ('D') on the other branch, and an order moved to another month.
    const qint64 dev = novoPedido(s, 2);
    s.insereItens({item(dev, 2, "1", "50", "10")}, Movimento{1, QStringLiteral("ADMIN"), 2});
    db().exec(u"UPDATE pedido SET tipopedido = 'D' WHERE numped = ?", {dev});
    fecha(s, dev, "D");
    confere(db(), "devolução");
    db().exec(u"UPDATE pedido SET dtpedido = '2024-03-15' WHERE numped = ?", {dev});
    confere(db(), "data mudada");
    // Without a branch, or branch 0: only the view of all branches shows it.
    db().exec(u"UPDATE pedido SET codfilial = 0 WHERE numped = ?", {dev});
    confere(db(), "filial 0");
    db().exec(u"UPDATE pedido SET codfilial = NULL WHERE numped = ?", {dev});
    confere(db(), "sem filial");
    db().exec(u"UPDATE pedido SET codfilial = 2 WHERE numped = ?", {dev});
    // Dated ahead (a pre-order): in its year's row, outside a period that
    // ends today.
    db().exec(u"UPDATE pedido SET dtpedido = CURRENT_DATE + INTERVAL 10 DAY WHERE numped = ?", {a});
    confere(db(), "pedido com data futura");

    // An order deleted.
    const qint64 b = novoPedido(s);
    s.insereItens({item(b, 5, "3", "69.9", "14")}, kAdmin);
    fecha(s, b);
    confere(db(), "segunda venda");
    ASSERT_TRUE(s.excluiPedido(b, 2, 1, QStringLiteral("teste")));
    confere(db(), "pedido apagado");

    // A bag settled: the consigned order counts once the bag points at it.
    const qint64 c = novoPedido(s);
    s.insereItens({item(c, 7, "2", "119.9", "26.5")}, kAdmin);
    db().transact([&] {
        db().exec(u"UPDATE pedido SET tipopedido = 'C', faturado = 'S' WHERE numped = ?", {c});
        db().exec(u"INSERT INTO maleta (codcli, codfilial, status, dtemissao, dtacerto, numped) VALUES (2, 1, 'F', CURRENT_DATE,"
                  " CURRENT_DATE, ?)",
                  {c});
    });
    confere(db(), "maleta acertada");
    db().exec(u"UPDATE maleta SET numped = NULL WHERE numped = ?", {c});
    confere(db(), "acerto desfeito");
    db().exec(u"UPDATE maleta SET numped = ? WHERE numped IS NULL AND dtacerto = CURRENT_DATE", {c});
    confere(db(), "acerto refeito");

    // An invoice authorised, cancelled, issued again; then deleted.
    db().exec(u"INSERT INTO nfe_documento (codfilial, serie, ambiente, numero, numped, situacao) VALUES (1, 951, 2, 1, ?, 'autorizado')",
              {a});
    confere(db(), "nota autorizada");
    db().exec(u"UPDATE nfe_documento SET situacao = 'cancelado' WHERE serie = 951 AND numero = 1");
    confere(db(), "nota cancelada");
    db().exec(u"INSERT INTO nfe_documento (codfilial, serie, ambiente, numero, numped, situacao) VALUES (1, 951, 2, 2, ?, 'autorizado')",
              {a});
    confere(db(), "nota emitida de novo");
    db().exec(u"DELETE FROM nfe_documento WHERE serie = 951 AND numero = 2");
    confere(db(), "nota nova apagada");

    // Stock moves: relative, to zero and below, a new row, a price of its own,
    // a row deleted.
    db().exec(u"UPDATE estoquef SET qt = IFNULL(qt, 0) - 3 WHERE codprod = 2 AND codfilial = 1");
    db().exec(u"UPDATE estoquef SET qt = 0 WHERE codprod = 3 AND codfilial = 1");
    db().exec(u"UPDATE estoquef SET qt = -2 WHERE codprod = 5 AND codfilial = 2");
    confere(db(), "estoque movido");
    db().exec(u"UPDATE estoquef SET prunit = 77.7 WHERE codprod = 4");
    db().exec(u"DELETE FROM estoquef WHERE codprod = 6 AND codfilial = 2");
    db().exec(u"INSERT INTO estoquef (codprod, codfilial, qt) VALUES (6, 2, 4)");
    confere(db(), "preço da filial e linha refeita");

    // A product's cost, price, section and department; one excluded and back.
    db().exec(u"UPDATE cadprod SET pcusto = IFNULL(pcusto, 0) + 1.2345, punit = 99.99 WHERE codprod IN (2, 4, 7)");
    confere(db(), "custo e preço");
    db().exec(u"UPDATE cadprod SET codsecao = NULL WHERE codprod = 2");
    db().exec(u"UPDATE cadprod SET coddepto = NULL, codsecao = 1 WHERE codprod = 4");
    confere(db(), "seção e departamento");
    db().exec(u"UPDATE cadprod SET Excluido = 'S' WHERE codprod = 7");
    confere(db(), "produto excluído");
    db().exec(u"UPDATE cadprod SET Excluido = 'N', pcusto = 1 WHERE codprod = 7");
    confere(db(), "produto de volta");

    // Two connections selling and moving stock at once.
    auto vende = [&](const QString& nome, int codprod) {
        std::unique_ptr<Db> cx = testDb().connect(nome);
        SalesOrderStore st(*cx);
        for (int k = 0; k < 5; ++k) {
            const qint64 n = novoPedido(st);
            st.insereItens({item(n, codprod, "1", "10", "2"), item(n, 2, "1", "50", "10")}, kAdmin);
            fecha(st, n);
            cx->exec(u"UPDATE cadprod SET pcusto = IFNULL(pcusto, 0) + 0.01 WHERE codprod = ?", {codprod});
        }
    };
    std::thread t1([&] { vende(QStringLiteral("painel_a"), 3); });
    std::thread t2([&] { vende(QStringLiteral("painel_b"), 5); });
    t1.join();
    t2.join();
    confere(db(), "duas conexões");

    // The connections' rows folded: nothing changes in the sums.
    EXPECT_GT(db().scalar(u"SELECT COUNT(*) FROM painel_estoque WHERE conexao <> 0").toLongLong(), 0);
    PainelStore store(db());
    EXPECT_GT(store.dobraEstoque(1), 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM painel_estoque WHERE conexao <> 0").toLongLong(), 0);
    confere(db(), "linhas dobradas");
}

// A repricing chunk holds its products for its whole transaction; a stock
// move of another product on another workstation must not wait for it, nor
// must the folding of the summary.
TEST_F(PainelResumos, RepricingAndStockMovesDoNotWaitForEachOther)
{
    std::unique_ptr<Db> reajuste = testDb().connect(QStringLiteral("painel_reajuste"));
    std::unique_ptr<Db> venda = testDb().connect(QStringLiteral("painel_venda"));
    venda->exec(u"SET SESSION innodb_lock_wait_timeout = 1");
    // Same section, so that a shared summary row would be the one both lock.
    db().exec(u"UPDATE cadprod SET coddepto = 1, codsecao = 1 WHERE codprod IN (2, 3, 4, 5)");
    db().exec(u"UPDATE estoquef SET qt = 10 WHERE codprod IN (2, 3, 4, 5)");
    reajuste->exec(u"START TRANSACTION");
    reajuste->exec(u"UPDATE cadprod SET pcusto = IFNULL(pcusto, 0) * 1.1, punit = IFNULL(punit, 0) * 1.1 WHERE codprod IN (2, 3)");
    EXPECT_NO_THROW(venda->transact([&] {
        venda->exec(u"UPDATE estoquef SET qt = IFNULL(qt, 0) - 1 WHERE codprod = 4 AND codfilial = 1");
        venda->exec(u"UPDATE cadprod SET pcusto = 3.33 WHERE codprod = 5");
    }));
    PainelStore dobra(*venda);
    EXPECT_NO_THROW(dobra.dobraEstoque(1));
    reajuste->exec(u"COMMIT");
    confere(db(), "reajuste e venda juntos");
}

// A database of schema 4 (no summaries, triggers or procedures, rows written
// meanwhile) brought up by the upgrade: summaries exact, a second run finds
// nothing to do.
TEST_F(PainelResumos, UpgradeOfAnOldDatabaseFillsTheSummaries)
{
    // A database made by scripts/db (the mariadb client) has exactly the
    // procedures and triggers the upgrade would make.
    {
        const auto r0 = Upgrade::Atualizar(db(), TestDb::sqlDir(), QStringLiteral("9.9"));
        ASSERT_TRUE(r0.ok()) << r0.erro.toStdString();
        EXPECT_TRUE(r0.feitos.isEmpty()) << r0.feitos.join(u'\n').toStdString();
    }

    TestDb antigo(TestDb::WithDemo);
    Db& a = antigo.db();
    for (const Row& r : a.query(u"SELECT trigger_name n FROM information_schema.triggers WHERE trigger_schema = DATABASE()"))
        a.exec(QStringLiteral("DROP TRIGGER `%1`").arg(r.text(u"n")));
    for (const Row& r : a.query(u"SELECT routine_name n FROM information_schema.routines WHERE routine_schema = DATABASE()"))
        a.exec(QStringLiteral("DROP PROCEDURE `%1`").arg(r.text(u"n")));
    a.exec(u"DROP TABLE painel_pedido, painel_produto_mes, painel_estoque");
    a.exec(u"UPDATE versao_esquema SET versao = 4");
    SalesOrderStore s(a);
    const qint64 n = novoPedido(s);
    s.insereItens({item(n, 2, "4", "50", "10")}, kAdmin);
    fecha(s, n);
    a.exec(u"UPDATE cadprod SET pcusto = 12.5 WHERE codprod = 3");

    const auto r = Upgrade::Atualizar(a, TestDb::sqlDir(), QStringLiteral("9.9"));
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.versaoDepois, Upgrade::kVersaoEsquema);
    EXPECT_TRUE(r.feitos.contains(QStringLiteral("Tabela criada: painel_estoque"))) << r.feitos.join(u'\n').toStdString();
    EXPECT_TRUE(r.feitos.contains(QStringLiteral("Gatilho criado: painel_itens_ai"))) << r.feitos.join(u'\n').toStdString();
    EXPECT_TRUE(r.feitos.contains(QStringLiteral("Resumos do painel recalculados a partir dos pedidos e do estoque")));
    EXPECT_GT(a.scalar(u"SELECT COUNT(*) FROM painel_produto_mes").toLongLong(), 0);
    confere(a, "atualizado");

    // The triggers follow from now on; a second run changes nothing.
    const qint64 m = novoPedido(s);
    s.insereItens({item(m, 3, "2", "39.9", "7.2")}, kAdmin);
    fecha(s, m);
    confere(a, "venda depois da atualização");
    const auto r2 = Upgrade::Atualizar(a, TestDb::sqlDir(), QStringLiteral("9.9"));
    ASSERT_TRUE(r2.ok()) << r2.erro.toStdString();
    EXPECT_TRUE(r2.feitos.isEmpty()) << r2.feitos.join(u'\n').toStdString();

    // A trigger that differs from the schema's is made again, and the
    // summaries rebuilt.
    a.exec(u"DROP TRIGGER painel_itens_ad");
    a.exec(u"CREATE TRIGGER painel_itens_ad AFTER DELETE ON pedidoitens FOR EACH ROW SET @x = 1");
    a.exec(u"DELETE FROM pedidoitens WHERE numped = ?", {m});
    const auto r3 = Upgrade::Atualizar(a, TestDb::sqlDir(), QStringLiteral("9.9"));
    ASSERT_TRUE(r3.ok()) << r3.erro.toStdString();
    EXPECT_TRUE(r3.feitos.contains(QStringLiteral("Gatilho refeito: painel_itens_ad"))) << r3.feitos.join(u'\n').toStdString();
    confere(a, "gatilho refeito");
}
