// The products' search index against the server: for a table of tricky
// texts and every field the screens search, the index must give exactly
// the rows the server's LIKE gives, in the same order, with the filters;
// and a product changed, added or deleted on another workstation must be
// found (or not) by the next search.

#include "DuplicacaoProduto.h"
#include "IndiceProdutos.h"
#include "MaterialStore.h"
#include "ProductStore.h"
#include "ProdutoBusca.h"
#include "ColunaInteira.h"
#include "TestDb.h"

#include <gtest/gtest.h>

namespace {

// Keeps the codes in row order, so each comparison checks order as well as content.
std::vector<qint64> codigos(const Rows& rows) { return ColunaInteira(rows, u"codprod"); }

// One index is shared by every test of the suite and started on first use.
class IndiceProdutosTeste : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // Texts that trip up folding and escaping, spread over every searched
        // column; some null, some empty, some with blanks at the end.
        const QStringList textos = {
            QStringLiteral("ANEL DOURADO"), QStringLiteral("anel dourado"), QStringLiteral("Ânel Dóurado "),
            QStringLiteral("AÇÃO 100%"), QStringLiteral("ACAO 100 POR CENTO"), QStringLiteral("CAIXA_ALTA"),
            QStringLiteral("CAIXA ALTA"), QStringLiteral("BARRA \\ INVERTIDA"), QStringLiteral("D'ÁGUA \"ASPAS\""),
            QStringLiteral("STRASSE ß"), QStringLiteral("EMOJI 😀 ANEL"), QStringLiteral("EMOJI 💍 ANEL"),
            QStringLiteral(""), QStringLiteral("x"), QStringLiteral("ñandú"), QStringLiteral("NANDU"),
            QStringLiteral("anel "), QStringLiteral("ANEL"), QStringLiteral("Œuvre"), QStringLiteral("ŒUVRE"),
            QStringLiteral(" é "), QStringLiteral(" E "), QStringLiteral("  ")};
        // Codes are pre-incremented: the 23 texts get 70001 to 70023, and the eight category rows
        // get 70024 to 70031.
        int cod = 70000;
        for (int i = 0; i < textos.size(); ++i) {
            const QString& t = textos[i];
            // talvez(k) is null when (i + k) % 5 == 0 and the text otherwise, so each column is
            // null on different rows. For example, for i = 4 only talvez(1), the manufacturer
            // code, is null.
            auto talvez = [&](int k) -> Param { return (i + k) % 5 == 0 ? Param(nullptr) : Param(t); };
            // Barcodes are '789' plus i except where i % 3 == 0. The chassis and vehicle flag
            // apply only where i % 4 == 0. Stock is 5 - i on odd rows (i = 1 gives 4, i = 7 gives
            // -2) and 0 on even rows, so positive, zero and negative all occur. Every seventh row
            // is deleted.
            db().exec(u"INSERT INTO cadprod (codprod, descricao, codfabricante, ean13, Referencia, aplicacao, TWchassi, "
                      u"TWxCor, materiaprima, Excluido, qtestoque, codsecao, CodMarca, revenda, Veiculo) "
                      u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {++cod, t, talvez(1), i % 3 ? Param(QStringLiteral("789%1").arg(i)) : talvez(2),
                       QStringLiteral("R%1 ").arg(i) + t.left(6), talvez(3), i % 4 == 0 ? Param(t.left(8) + u'C') : Param(nullptr),
                       talvez(4), i % 3 == 0 ? "S" : "N", i % 7 == 0 ? "S" : "N", i % 2 ? 5 - i : 0, 1 + i % 2,
                       i % 3 ? Param(i % 3) : Param(nullptr), i % 2 ? "S" : "N", i % 4 == 0 ? "S" : "N"});
        }
        // The category values the material searches compare, in every
        // spelling the server's "=" takes as the same: lower case, blanks
        // after, null.
        const char* categorias[][3] = {{"s", "n", nullptr}, {"S ", nullptr, "n"}, {nullptr, "S", "N"},
                                       {"n", "s", "S "}, {"N", "N ", nullptr}, {"S", "", "N"},
                                       {"n", nullptr, "n"}, {"N", "", "N "}};
        // Each triple gives materiaprima, revenda and Excluido, so the category filters meet lower
        // case, trailing blanks, empty strings and nulls.
        for (const auto& k : categorias) {
            auto valor = [](const char* v) { return v ? Param(QString::fromLatin1(v)) : Param(nullptr); };
            db().exec(u"INSERT INTO cadprod (codprod, descricao, materiaprima, revenda, Excluido) VALUES (?, ?, ?, ?, ?)",
                      {++cod, QStringLiteral("ANEL CATEGORIA %1").arg(cod), valor(k[0]), valor(k[1]), valor(k[2])});
        }
        // Created here but not started; indice() starts it, so its load sees every row inserted
        // above.
        indice_ = IndiceProdutos::criar();
    }
    // The index is released before the base suite's teardown runs.
    static void TearDownTestSuite()
    {
        indice_.reset();
        DbSuite::TearDownTestSuite();
    }
    // The first call starts the load and waits up to 60000 ms; later calls find it ready and
    // return it at once.
    static IndiceTabela& indice()
    {
        if (!indice_->pronto()) {
            indice_->iniciar(testDb().params());
            EXPECT_TRUE(indice_->esperar(60000)) << indice_->falha().toStdString();
        }
        return *indice_;
    }
    static inline std::shared_ptr<IndiceTabela> indice_;
};

// Search texts: accents and case, LIKE's own characters, quotes, characters
// beyond the BMP, empty, one character, no match.
const QStringList kTextos = {QStringLiteral(""),       QStringLiteral("anel"),   QStringLiteral("ANÉL"),
                             QStringLiteral("ação"),   QStringLiteral("%"),      QStringLiteral("_"),
                             QStringLiteral("\\"),     QStringLiteral("'"),      QStringLiteral("\""),
                             QStringLiteral("ss"),     QStringLiteral("ß"),      QStringLiteral("😀"),
                             QStringLiteral("💍"),     QStringLiteral("a"),      QStringLiteral("7"),
                             QStringLiteral("nao ha"), QStringLiteral("N"),      QStringLiteral("100%"),
                             QStringLiteral("oe"),     QStringLiteral("œ"),      QStringLiteral("L "),
                             QStringLiteral(" ")};

}  // namespace

TEST_F(IndiceProdutosTeste, ListFindsWhatTheServerFindsInItsOrderWithTheFilters)
{
    ProductStore servidor(db());
    ProductStore comIndice(db());
    comIndice.usarIndice(&indice());
    // filters[0] keeps the defaults. Each other entry combines different filters, and filters[2]
    // also shows deleted products.
    std::vector<FiltroLista> filtros(5);
    filtros[4].semDescricao = true;
    filtros[1].materiaprima = QStringLiteral("n");
    filtros[1].estoquePositivo = true;
    filtros[2].naoExcluidos = false;
    filtros[2].secao = 2;
    filtros[2].revenda = QStringLiteral("S");
    filtros[3].estoqueNegativo = true;
    filtros[3].semMarca = true;
    filtros[3].ocultarVeiculosVendidos = true;
    for (int campo = FiltroLista::Descricao; campo <= FiltroLista::CorVeiculo; ++campo)
        for (const QString& texto : kTextos)
            for (FiltroLista f : filtros) {
                f.campo = FiltroLista::Campo(campo);
                f.texto = texto;
                // The trace names the field, text, raw-material filter and section of a failing
                // case; ASSERT stops at the first mismatch.
                SCOPED_TRACE(QStringLiteral("campo %1, texto \"%2\", matéria-prima %3, seção %4")
                                 .arg(campo)
                                 .arg(texto, f.materiaprima)
                                 .arg(f.secao.value_or(0))
                                 .toStdString());
                ASSERT_EQ(comIndice.contar(f), servidor.contar(f));
                ASSERT_EQ(codigos(comIndice.listar(f, 500, 0)), codigos(servidor.listar(f, 500, 0)));
                // Limit 3 from offset 2 checks that the index pages through the same order as the
                // server.
                ASSERT_EQ(codigos(comIndice.listar(f, 3, 2)), codigos(servidor.listar(f, 3, 2))) << "a later page";
            }
}

TEST_F(IndiceProdutosTeste, SearchDialogsAndFiscalGridFindWhatTheServerFinds)
{
    IndiceTabela& ix = indice();
    for (const QString& texto : kTextos) {
        SCOPED_TRACE(QStringLiteral("texto \"%1\"").arg(texto).toStdString());
        // opcoes bit 1 keeps only finished products and bit 2 only those in stock, and any nonzero
        // value also hides deleted ones. For example, opcoes = 3 sets all three.
        for (int filtro = 0; filtro <= 3; ++filtro)
            for (int opcoes = 0; opcoes < 4; ++opcoes) {
                ProdutoBusca::OpcoesProduto o;
                o.somenteProdutoFinal = opcoes & 1;
                o.somenteComEstoque = opcoes & 2;
                o.naoMostrarExcluidos = opcoes != 0;
                const auto f = ProdutoBusca::FiltroProduto(filtro);
                ASSERT_EQ(codigos(ProdutoBusca::produtosInterno(db(), &ix, f, texto, o, QStringLiteral("V"))),
                          codigos(ProdutoBusca::produtosInterno(db(), nullptr, f, texto, o, QStringLiteral("V"))))
                    << "filtro " << filtro << ", opções " << opcoes;
                ASSERT_EQ(codigos(ProdutoBusca::produtosEAN13(db(), &ix, texto, o)),
                          codigos(ProdutoBusca::produtosEAN13(db(), nullptr, texto, o)))
                    << "opções " << opcoes;
            }
        ProductStore servidor(db());
        ProductStore comIndice(db());
        comIndice.usarIndice(&ix);
        // The fiscal grid's list, capped at 500 rows, and its count.
        ASSERT_EQ(codigos(comIndice.listarFiscal(texto, 500)), codigos(servidor.listarFiscal(texto, 500)));
        ASSERT_EQ(comIndice.contarFiscal(texto), servidor.contarFiscal(texto));
    }
}

// The material screens' searches (raw material, finished product) and the
// duplication's search: descriptions that begin with the text, with their
// category filters, in the list's order, and their counts.
TEST_F(IndiceProdutosTeste, MaterialAndDuplicationSearchesFindWhatTheServerFinds)
{
    IndiceTabela& ix = indice();
    MaterialStore servidor(db());
    MaterialStore comIndice(db(), &ix);
    DuplicacaoProduto dupServidor(db());
    DuplicacaoProduto dupIndice(db(), &ix);
    QStringList textos = kTextos;
    // Adds the category rows' prefix, a trailing blank, a lone accented capital and two blanks.
    textos << QStringLiteral("ANEL CATEGORIA") << QStringLiteral("anel ") << QStringLiteral("Â") << QStringLiteral("  ");
    for (const QString& texto : textos) {
        SCOPED_TRACE(QStringLiteral("texto \"%1\"").arg(texto).toStdString());
        // Limit 2 checks that the cut keeps the first rows in the list's order.
        for (int limite : {500, 2}) {
            ASSERT_EQ(codigos(comIndice.procurarMateriaPrima(texto, limite)), codigos(servidor.procurarMateriaPrima(texto, limite)));
            ASSERT_EQ(codigos(comIndice.procurarProdutoFinal(texto, limite)), codigos(servidor.procurarProdutoFinal(texto, limite)));
            ASSERT_EQ(codigos(dupIndice.pesquisar(texto, limite)), codigos(dupServidor.pesquisar(texto, limite)));
        }
        ASSERT_EQ(comIndice.contarMateriaPrima(texto), servidor.contarMateriaPrima(texto));
        ASSERT_EQ(comIndice.contarProdutoFinal(texto), servidor.contarProdutoFinal(texto));
        ASSERT_EQ(dupIndice.contar(texto), dupServidor.contar(texto));
    }
    // The fixture reaches every filter both ways.
    EXPECT_GT(servidor.contarMateriaPrima(QStringLiteral("ANEL CATEGORIA")), 0);
    EXPECT_GT(servidor.contarProdutoFinal(QStringLiteral("ANEL CATEGORIA")), 0);
    EXPECT_LT(servidor.contarMateriaPrima(QStringLiteral("ANEL CATEGORIA")) + servidor.contarProdutoFinal(QStringLiteral("ANEL CATEGORIA")),
              dupServidor.contar(QStringLiteral("ANEL CATEGORIA")));

    // A product another workstation turns into a raw material is found by
    // the next search, and no longer as a finished product.
    auto outra = testDb().connect(QStringLiteral("outra-estacao-materiais"));
    const qint64 antes = comIndice.contarMateriaPrima(QStringLiteral("ANEL CATEGORIA"));
    // Every finished product among the category rows becomes raw material, and its revenda is
    // cleared.
    outra->exec(u"UPDATE cadprod SET materiaprima = 'S', revenda = NULL WHERE descricao LIKE 'ANEL CATEGORIA%' AND materiaprima = 'N'");
    EXPECT_GT(comIndice.contarMateriaPrima(QStringLiteral("ANEL CATEGORIA")), antes);
    EXPECT_EQ(codigos(comIndice.procurarMateriaPrima(QStringLiteral("anel categ"), 500)),
              codigos(servidor.procurarMateriaPrima(QStringLiteral("anel categ"), 500)));
    // After that update, no category row is left as a finished product.
    EXPECT_EQ(comIndice.contarProdutoFinal(QStringLiteral("ANEL CATEGORIA")), 0);
}

TEST_F(IndiceProdutosTeste, NextSearchSeesWhatAnotherWorkstationChangedAddedOrDeleted)
{
    ProductStore loja(db());
    loja.usarIndice(&indice());
    FiltroLista f;
    f.texto = QStringLiteral("girassol");
    // No product contains "girassol" yet, so any later match comes from the other workstation.
    ASSERT_EQ(loja.contar(f), 0);

    auto outra = testDb().connect(QStringLiteral("outra-estacao"));
    ProductStore deLa(*outra);
    outra->exec(u"UPDATE cadprod SET descricao = 'BRINCO GIRASSOL' WHERE codprod = 70002");
    outra->exec(u"INSERT INTO cadprod (codprod, descricao, Excluido, materiaprima) VALUES (79001, 'COLAR GIRASSOL', 'N', 'N')");
    // 70002 is renamed and 79001 is added, both on the other connection; the list returns them in
    // code order.
    EXPECT_EQ(codigos(loja.listar(f, 200, 0)), (std::vector<qint64>{70002, 79001}));

    // Deleted there; its code given to a new product that no longer matches.
    ASSERT_EQ(deLa.excluir(79001), UsoProduto::Nenhum);
    EXPECT_EQ(codigos(loja.listar(f, 200, 0)), (std::vector<qint64>{70002}));
    outra->exec(u"INSERT INTO cadprod (codprod, descricao, Excluido, materiaprima) VALUES (79001, 'CATAVENTO', 'N', 'N')");
    outra->exec(u"UPDATE cadprod SET Excluido = 'S' WHERE codprod = 70002");
    // Zero matches: 70002 is now marked deleted, and the reused code 79001 no longer matches
    // "girassol".
    EXPECT_EQ(loja.contar(f), 0);
    f.texto = QStringLiteral("catavento");
    // The reused code is found under its new description.
    EXPECT_EQ(codigos(loja.listar(f, 200, 0)), (std::vector<qint64>{79001}));
}
