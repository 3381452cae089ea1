// The customers' search index against the server: the register's list and
// the search dialog must give exactly the rows the server's LIKE gives, in
// the same order, with the filters, and see a change made elsewhere at the
// next search.

#include "ClienteBusca.h"
#include "CustomerStore.h"
#include "IndiceClientes.h"
#include "ColunaInteira.h"
#include "TestDb.h"

#include <gtest/gtest.h>

namespace {

// Reads the codcli column of each row in order, so two result sets are compared as ordered lists
// of customer codes and not merely by size.
std::vector<qint64> codigos(const Rows& rows) { return ColunaInteira(rows, u"codcli"); }

class IndiceClientesTeste : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // The names cover accented and unaccented forms of one name, an apostrophe, the LIKE
        // wildcards % and _, a backslash, a trailing space, an emoji, an empty name and a single
        // letter, so the index must treat each of these exactly as the server does.
        const QStringList nomes = {QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("jose davila"), QStringLiteral("Zé 100%"),
                                   QStringLiteral("MARIA_ROSA"), QStringLiteral("maria rosa "), QStringLiteral("ÑANDÚ \\ LTDA"),
                                   QStringLiteral("😀 FELIZ"), QStringLiteral(""), QStringLiteral("a")};
        for (int i = 0; i < nomes.size(); ++i) {
            const QString& n = nomes[i];
            // Gives NULL when i % 4 == 1 and the value otherwise; of the nine rows, only rows 1
            // and 5 get NULL in fantasia, cnpj, ie and tel2, so searches must also skip null
            // columns as the server does.
            auto talvez = [&](const QString& v) -> Param { return i % 4 == 1 ? Param(nullptr) : Param(v); };
            // The city alternates between "SÃO PAULO" for odd rows and "são paulo " with a
            // trailing space for even rows, CodFunc is 1 or 2, and codregiao cycles 0, 1, 2; row 4
            // ("maria rosa "), for example, gets "são paulo ", CodFunc 1 and region 1.
            db().exec(u"insert into cadcliente (cliente, fantasia, cpf, cnpj, rg, ie, tel1, tel2, endereco, cidade, CodFunc, "
                      u"codregiao) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {n, talvez(n.toLower()), QStringLiteral("123.456.78%1-0%1").arg(i), talvez(QStringLiteral("12.%1/0001")),
                       QStringLiteral("RG %1").arg(n.left(3)), talvez(QStringLiteral("IE_%1").arg(i)),
                       QStringLiteral("(11) 9876-54%1").arg(i), talvez(QStringLiteral("(21) 5%1")), QStringLiteral("RUA %1").arg(n),
                       i % 2 ? QStringLiteral("SÃO PAULO") : QStringLiteral("são paulo "), 1 + i % 2, i % 3});
        }
    }
    static void TearDownTestSuite()
    {
        // Releases the shared index before the base teardown removes the database it was started
        // against.
        indice_.reset();
        DbSuite::TearDownTestSuite();
    }
    // On the first call this creates the index, starts its load from the test database's
    // parameters and waits up to 60000 ms; a load that fails or runs late is recorded as a
    // non-fatal failure showing the index's failure text, and the index is returned either way.
    static IndiceTabela& indice()
    {
        if (!indice_) {
            indice_ = IndiceClientes::criar();
            indice_->iniciar(testDb().params());
            EXPECT_TRUE(indice_->esperar(60000)) << indice_->falha().toStdString();
        }
        return *indice_;
    }
    static inline std::shared_ptr<IndiceTabela> indice_;
};

// The texts include the empty text, case and accent variants, a quote, the characters LIKE treats
// specially, an emoji, a digit, a phone fragment, a text with no match and one with a trailing
// space.
const QStringList kTextos = {QStringLiteral(""),  QStringLiteral("jose"), QStringLiteral("JOSÉ"), QStringLiteral("'"),
                             QStringLiteral("%"), QStringLiteral("_"),    QStringLiteral("\\"),   QStringLiteral("😀"),
                             QStringLiteral("1"), QStringLiteral("(11)"), QStringLiteral("nada disso"), QStringLiteral("a ")};

}  // namespace

TEST_F(IndiceClientesTeste, ListAndSearchFindWhatTheServerFinds)
{
    // Both stores share one connection, and only the second one consults the index, so any
    // difference in count or order comes from the index.
    CustomerStore servidor(db());
    CustomerStore comIndice(db());
    comIndice.usarIndice(&indice());
    for (const QString& texto : kTextos) {
        // Every item from Cliente to Codigo is run with no filter, with a city written without
        // accent and in other case than the stored "SÃO PAULO", and with an employee and region
        // filter.
        for (int item = FiltroClientes::Cliente; item <= FiltroClientes::Codigo; ++item)
            for (int filtro = 0; filtro < 3; ++filtro) {
                FiltroClientes f;
                f.item = item;
                f.texto = texto;
                if (filtro == 1)
                    f.cidade = QStringLiteral("Sao Paulo");
                if (filtro == 2) {
                    f.codfunc = 2;
                    f.codregiao = 1;
                }
                SCOPED_TRACE(QStringLiteral("item %1, texto \"%2\", filtro %3").arg(item).arg(texto).arg(filtro).toStdString());
                ASSERT_EQ(comIndice.contar(f), servidor.contar(f));
                ASSERT_EQ(codigos(comIndice.listar(f, 0, 500)), codigos(servidor.listar(f, 0, 500)));
                // A page of two rows starting at offset 1 checks that paging lands on the same
                // rows as the server.
                ASSERT_EQ(codigos(comIndice.listar(f, 1, 2)), codigos(servidor.listar(f, 1, 2)));
            }
        // For each of the search dialog's four filters, a null index means the server path, and
        // the indexed path must match its codes and its count.
        for (int filtro = 0; filtro <= 3; ++filtro) {
            const auto f = ClienteBusca::FiltroCliente(filtro);
            SCOPED_TRACE(QStringLiteral("pesquisa %1, texto \"%2\"").arg(filtro).arg(texto).toStdString());
            ASSERT_EQ(codigos(ClienteBusca::clientes(db(), &indice(), f, texto)),
                      codigos(ClienteBusca::clientes(db(), nullptr, f, texto)));
            ASSERT_EQ(ClienteBusca::contarClientes(db(), &indice(), f, texto),
                      ClienteBusca::contarClientes(db(), nullptr, f, texto));
        }
    }
}

TEST_F(IndiceClientesTeste, NextSearchSeesWhatAnotherWorkstationChanged)
{
    CustomerStore loja(db());
    loja.usarIndice(&indice());
    FiltroClientes f;
    f.texto = QStringLiteral("girassol");
    ASSERT_EQ(loja.contar(f), 0);
    // A second connection inserts the row and later deletes it, so the index can learn of both
    // changes only through the database, and the very next search must already reflect each of
    // them.
    auto outra = testDb().connect(QStringLiteral("outra-estacao"));
    CustomerStore deLa(*outra);
    outra->exec(u"insert into cadcliente (cliente) values ('FLORICULTURA GIRASSOL')");
    const qint64 novo = outra->lastInsertId();
    EXPECT_EQ(codigos(loja.listar(f, 0, 200)), (std::vector<qint64>{novo}));
    deLa.excluir(int(novo));
    EXPECT_EQ(loja.contar(f), 0);
    EXPECT_TRUE(loja.listar(f, 0, 200).empty());
}

TEST_F(IndiceClientesTeste, AChangeTooBigForOneLookLoadsTheIndexAgain)
{
    CustomerStore loja(db());
    loja.usarIndice(&indice());
    FiltroClientes f;
    f.texto = QStringLiteral("cliente em massa");
    ASSERT_EQ(loja.contar(f), 0);
    // Keeps the row count from before the bulk insert so the reloaded index can be checked against
    // it.
    const int antes = indice().linhas();
    // A single statement adds 20001 rows, which the test expects to be more than the index takes
    // in during one look for changes.
    db().exec(u"insert into cadcliente (cliente) select concat('CLIENTE EM MASSA ', seq) from seq_1_to_20001");
    // The look finds too many rows: the server answers while the index loads again.
    EXPECT_EQ(loja.contar(f), 20001);
    // Right after that count the index must be reloading and not ready; the reload is given up to
    // 120000 ms.
    EXPECT_FALSE(indice().pronto());
    ASSERT_TRUE(indice().esperar(120000)) << indice().falha().toStdString();
    // Once reloaded, the index holds exactly the old rows plus the 20001 new ones, and the count
    // and a three-row page are then served from it.
    EXPECT_EQ(indice().linhas(), antes + 20001);
    EXPECT_EQ(loja.contar(f), 20001);
    EXPECT_EQ(loja.listar(f, 0, 3).size(), 3u);
}
