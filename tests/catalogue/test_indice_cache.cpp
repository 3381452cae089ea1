// The workstation's cache file of the products' index: the next start reads
// the file and the server only for what changed since, and answers as the
// server does; a file of another database, of an older format, cut or
// damaged is never used: the index is read from the server and the file
// written again.

#include "IndiceProdutos.h"
#include "ProdutoBusca.h"
#include "ColunaInteira.h"
#include "TestDb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<qint64> codigos(const Rows& rows) { return ColunaInteira(rows, u"codprod"); }

class IndiceCache : public DbSuite<TestDb::WithDemo> {
protected:
    // An index of the database at `params` that keeps its file in the test's
    // folder, loaded.
    std::shared_ptr<IndiceTabela> carregado(const ConnectionParams& params)
    {
        auto ix = IndiceProdutos::criar();
        ix->usarCache(pasta.path());
        ix->iniciar(params);
        EXPECT_TRUE(ix->esperar(60000)) << ix->falha().toStdString();
        return ix;
    }
    // The index answers the sales screen's search as the server does.
    void respondeComoOServidor(Db& banco, IndiceTabela& ix, const QStringList& textos)
    {
        const ProdutoBusca::OpcoesProduto o;
        for (const QString& t : textos)
            for (auto f : {ProdutoBusca::FiltroProduto::Descricao, ProdutoBusca::FiltroProduto::CodigoInterno})
                EXPECT_EQ(codigos(ProdutoBusca::produtosInterno(banco, &ix, f, t, o, QString())),
                          codigos(ProdutoBusca::produtosInterno(banco, nullptr, f, t, o, QString())))
                    << "texto " << t.toStdString();
    }
    QTemporaryDir pasta;
};

}  // namespace

TEST_F(IndiceCache, NextStartReadsTheFileAndWhatChangedSince)
{
    ASSERT_TRUE(pasta.isValid());
    db().exec(u"INSERT INTO cadprod (codprod, descricao, materiaprima, Excluido) VALUES "
              u"(88000, 'PULSEIRA CACHE APAGADA', 'N', 'N'), (88002, 'PULSEIRA CACHE ANTIGA', 'N', 'N')");
    {
        auto primeira = carregado(testDb().params());
        EXPECT_EQ(primeira->origem(), IndiceTabela::Origem::Servidor);
        EXPECT_TRUE(QFile::exists(primeira->arquivoCache()));
    }
    // Changed while no workstation was running: a deleted product, a
    // renamed one, a new one.
    db().transact([&] {
        db().exec(u"DELETE FROM cadprod WHERE codprod = 88000");
        RegistrarExclusao(db(), QStringLiteral("cadprod"), 88000);
    });
    db().exec(u"UPDATE cadprod SET descricao = 'BROCHE RENOMEADO' WHERE codprod = 88002");
    db().exec(u"INSERT INTO cadprod (codprod, descricao, materiaprima, Excluido) VALUES (88001, 'PULSEIRA CACHE NOVA', 'N', 'N')");

    auto segunda = carregado(testDb().params());
    EXPECT_EQ(segunda->origem(), IndiceTabela::Origem::Cache);
    EXPECT_EQ(segunda->motivoSemCache(), QString());
    ASSERT_TRUE(segunda->atualizar(db()));
    respondeComoOServidor(db(), *segunda, {QString(), QStringLiteral("pulseira cache"), QStringLiteral("broche"),
                                           QStringLiteral("anel"), QStringLiteral("8800")});
    EXPECT_EQ(codigos(ProdutoBusca::produtosInterno(db(), segunda.get(), ProdutoBusca::FiltroProduto::Descricao,
                                                    QStringLiteral("cache"), {}, QString())),
              (std::vector<qint64>{88001}));
}

// Each file that must not be used: why it is refused, and that the index is
// then read from the server and the file written again (the next start
// uses it).
TEST_F(IndiceCache, FileOfAnotherDatabaseOldCutOrDamagedIsRebuilt)
{
    ASSERT_TRUE(pasta.isValid());
    struct Caso {
        const char* nome;
        std::function<void(QFile&)> estraga;
        QString motivo;
    };
    const std::vector<Caso> casos = {
        {"de um formato anterior",
         [](QFile& f) {
             const quint32 versao = 0;
             f.seek(8);
             f.write(reinterpret_cast<const char*>(&versao), sizeof versao);
         },
         QStringLiteral("antigo")},
        {"cortado", [](QFile& f) { f.resize(f.size() / 2); }, QStringLiteral("danificado")},
        {"sem o último byte", [](QFile& f) { f.resize(f.size() - 1); }, QStringLiteral("danificado")},
        {"com um byte trocado no meio",
         [](QFile& f) {
             f.seek(f.size() / 2);
             char b = 0;
             f.read(&b, 1);
             b = char(b ^ 0x5A);
             f.seek(f.size() / 2);
             f.write(&b, 1);
         },
         QStringLiteral("danificado")},
        {"vazio", [](QFile& f) { f.resize(0); }, QStringLiteral("danificado")},
    };
    const QString arquivo = carregado(testDb().params())->arquivoCache();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            c.estraga(f);
        }
        auto ix = carregado(testDb().params());
        EXPECT_EQ(ix->origem(), IndiceTabela::Origem::Servidor);
        EXPECT_EQ(ix->motivoSemCache(), c.motivo);
        respondeComoOServidor(db(), *ix, {QStringLiteral("anel"), QString()});
        EXPECT_EQ(carregado(testDb().params())->origem(), IndiceTabela::Origem::Cache) << "o arquivo gravado de novo";
    }

    // Another database on the same server, with a product of its own: this
    // database's file is not its index.
    TestDb outra(TestDb::SchemaOnly);
    outra.db().exec(u"INSERT INTO cadprod (codprod, descricao, materiaprima, Excluido) VALUES (5, 'ANEL DA OUTRA', 'N', 'N')");
    auto daOutra = carregado(outra.params());
    EXPECT_EQ(daOutra->origem(), IndiceTabela::Origem::Servidor);
    EXPECT_EQ(daOutra->motivoSemCache(), QStringLiteral("de outro banco"));
    respondeComoOServidor(outra.db(), *daOutra, {QStringLiteral("anel"), QString()});
    // And now the file is the other's: this database reads its own again.
    auto deNovo = carregado(testDb().params());
    EXPECT_EQ(deNovo->motivoSemCache(), QStringLiteral("de outro banco"));
    respondeComoOServidor(db(), *deNovo, {QStringLiteral("anel")});
}
