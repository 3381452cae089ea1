// The product register against the real database, through its handlers.

#include "ProductStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadastroProdutos.h"
#include "frmPesquiPerfilProducao.h"
#include "frmPesquisaDepartamento.h"
#include "frmProcModelo.h"
#include "frmPrincipal.h"
#include "registry.h"

#include <QApplication>
#include <QTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

// The question a save asks when the Mercosul nomenclature is empty. novoProduto answers it with
// No.
const QString kNcmPergunta = QStringLiteral("A Nomenclatura do Mercosul não foi informada. Deseja informar agora?");
// The error shown when a required field is missing.
const QString kObrigatorios =
    QStringLiteral("Existem campos que não foram preenchidos, por favor, confira os campos em destaques.");

// Fills the fields a new product needs and saves it, answering "No" to the
// NCM question. Answers the code stored.
int novoProduto(TestApp& app, TfrmCadastroProdutos& f, const QString& descricao, const QString& tipo = QStringLiteral("N"))
{
    // Novo puts the form into insertion. Description, section 1 and the kind are the fields this
    // helper fills. The No is queued before the save so the NCM question asked during the save
    // finds an answer. The code is read back from the form's current product after the save.
    f.btnNovoClick();
    f.edtDescricao->setText(descricao);
    f.edtSecao->setText(QStringLiteral("1"));
    f.rgMateria->escolher(tipo);
    app.prompter().answer(false);
    f.btnSalvarClick();
    return f.produto().value(QStringLiteral("codprod")).toInt();
}

QStringList descricoesNaLista(TfrmCadastroProdutos& f)
{
    // Fetches until the model has nothing more to load, so rowCount covers every matching row and
    // not only the first batch.
    while (f.qryProd->canFetchMore({}))
        f.qryProd->fetchMore({});
    QStringList l;
    for (int i = 0; i < f.qryProd->rowCount(); ++i)
        l << f.qryProd->linha(i).text(u"descricao");
    return l;
}

// Searches only the rows already loaded, selects the first one with that code, and records a
// nonfatal failure if none matches.
void selecionarNaLista(TfrmCadastroProdutos& f, int codprod)
{
    for (int i = 0; i < f.qryProd->rowCount(); ++i)
        if (f.qryProd->codigo(i) == codprod) {
            f.DBGrid1->selectRow(i);
            return;
        }
    ADD_FAILURE() << "product " << codprod << " not in the list";
}

}  // namespace

// Every test in this suite runs against the database with the demo data loaded.
class CadastroProdutos : public DbSuite<TestDb::WithDemo> {};

TEST_F(CadastroProdutos, NewProductsOfEachKindGetTheDefaultsOfANewProduct)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    for (const QString tipo : {"N", "S", "I"}) {
        // The largest code before the save. The new product must get exactly the next one, e.g. 30
        // before gives 31.
        const int antes = db().scalar(u"select max(codprod) from cadprod").toInt();
        const int cod = novoProduto(app, f, QStringLiteral("PRODUTO NOVO TIPO ") + tipo, tipo);
        EXPECT_TRUE(app.prompter().said(kNcmPergunta));
        EXPECT_EQ(cod, antes + 1) << tipo.toStdString();
        EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);
        const Row r = db().first(u"select * from cadprod where codprod = ?", {cod});
        ASSERT_FALSE(r.isEmpty()) << tipo.toStdString();
        EXPECT_EQ(r.text(u"materiaprima"), tipo);
        EXPECT_EQ(r.text(u"descricao"), QStringLiteral("PRODUTO NOVO TIPO ") + tipo);
        EXPECT_EQ(r.integer(u"codsecao"), 1);
        // Column and text value pairs that every new product must carry, whatever its kind.
        const std::pair<const char16_t*, const char*> textos[] = {
            {u"revenda", "S"}, {u"TabPreco", "S"}, {u"CorMiudeza", "M"}, {u"und", "UN"}, {u"UnCompra", "UN"},
            {u"cst", "00"}, {u"cstEnt", "00"}, {u"TIPO_ITEM", "00"}, {u"TipoFracionamento", "INTEIRO"},
            {u"CSTIPIEnt", "49"}, {u"CSTPisEnt", "98"}, {u"CSTCofinsEnt", "98"}, {u"CSTIPISai", "99"},
            {u"CSTPisSai", "49"}, {u"CSTCofinsSai", "49"}, {u"TributECF", "T17"}, {u"CFOPVenda", "5102"},
            {u"Situacao", "DISPONIVEL"}, {u"NatReceita", "999"}, {u"UndMedCENFOP", "29"}, {u"UndMedDIEF", "08"},
            {u"TipoRecolhimento", "0"}, {u"importado", "N"}, {u"acessorio", "N"}, {u"foradelinha", "N"},
            {u"ProducPropria", "N"}, {u"Calcados", "N"}, {u"Veiculo", "N"}, {u"CotrolIBAMA", "N"},
            {u"importadopdv", "N"}};
        for (const auto& [col, v] : textos)
            EXPECT_EQ(r.text(col), QString::fromLatin1(v)) << QString::fromUtf16(col).toStdString();
        // These numeric columns must be stored as zero. Null fails the check.
        for (const char16_t* col : {u"iss", u"comissao", u"pcompra", u"percomis", u"pcusto", u"punit", u"percustoop",
                                    u"perlucro", u"estoqueminimo", u"estoqueideal", u"codfornec", u"qtestoque",
                                    u"quota", u"cubagem"})
            EXPECT_TRUE(!r.isNull(col) && r.decimal(col).isZero()) << QString::fromUtf16(col).toStdString();
        EXPECT_EQ(r.decimal(u"MultiploAtacado"), Decimal(1));
        EXPECT_EQ(r.decimal(u"QtEmbCompra"), Decimal(1));
        EXPECT_EQ(r.date(u"dtcadastro"), QDate::currentDate());
        EXPECT_TRUE(r.isNull(u"ean13"));  // no barcode: null, so that any number of products can lack one
    }
    // All three queued No answers were consumed, one per save, so the NCM question came up for
    // each kind.
    EXPECT_TRUE(app.prompter().allAnswersUsed());
}

TEST_F(CadastroProdutos, SaveRefusesMissingDescriptionOrSectionAndWritesNothing)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // The count before the cases. Comparing it at the end proves that none of the refused saves
    // wrote a row.
    const qint64 antes = db().scalar(u"select count(*) from cadprod").toLongLong();
    // The cases are a description of only spaces with a valid section, section "0", and an empty
    // section. Each must be refused with the same error.
    const std::pair<const char*, const char*> casos[] = {{"   ", "3"}, {"ANEL SEM SEÇÃO", "0"}, {"ANEL SEM SEÇÃO", ""}};
    for (const auto& [descricao, secao] : casos) {
        f.btnNovoClick();
        f.edtDescricao->setText(QString::fromUtf8(descricao));
        f.edtSecao->setText(QString::fromLatin1(secao));
        // Clearing first makes last() the message of this save alone.
        app.prompter().clear();
        app.prompter().answer(false);
        f.btnSalvarClick();
        const PromptRecord last = app.prompter().last();
        EXPECT_EQ(last.kind, "error");
        EXPECT_EQ(last.text, kObrigatorios);
        EXPECT_EQ(last.caption, "Atenção");
        // The form stays in insertion with the description field painted cyan, so the user can
        // correct it without retyping.
        EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Inserindo);
        EXPECT_EQ(f.edtDescricao->palette().color(QPalette::Base), QColor(0, 255, 255));
        // Cancelling leaves insertion, so the next case starts again from Novo.
        f.btnCancelarClick();
    }
    EXPECT_EQ(db().scalar(u"select count(*) from cadprod").toLongLong(), antes);
}

TEST_F(CadastroProdutos, BadlyTypedNumberIsRefusedWithItsField)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    f.btnNovoClick();
    f.edtDescricao->setText("BRINCO PREÇO ERRADO");
    f.edtSecao->setText("2");
    // "12,3,4" has two decimal commas, so it is no number. The message names the field's label,
    // "Preço Venda:".
    f.DBEdit100000->setText("12,3,4");
    f.btnSalvarClick();
    EXPECT_TRUE(app.prompter().said("O valor informado em \"Preço Venda:\" não é um número válido."));
    EXPECT_TRUE(db().first(u"select 1 from cadprod where descricao = 'BRINCO PREÇO ERRADO'").isEmpty());
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Inserindo);
}

TEST_F(CadastroProdutos, DuplicateBarcodeOrReferenceDisablesSalvarUntilFreeAgain)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    f.btnNovoClick();
    // Each case gives the field, its exit handler, a value already held by another demo product,
    // and the message the clash must show.
    const struct {
        QLineEdit* edt;
        std::function<void()> sair;
        const char* ocupado;
        const char* mensagem;
    } casos[] = {
        {f.edtEan13, [&] { f.edtEan13Exit(); }, "7891234500014", "Já existe esse Código de Barras para outro produto."},
        {f.edtReferencia, [&] { f.edtReferenciaExit(); }, "AN-0001", "Já existe essa referência para outro produto."},
    };
    for (const auto& c : casos) {
        app.prompter().clear();
        c.edt->setText(QString::fromLatin1(c.ocupado));
        c.sair();
        EXPECT_TRUE(app.prompter().said(QString::fromUtf8(c.mensagem)));
        EXPECT_FALSE(f.btnSalvar->isEnabled());
        c.edt->setText("0");  // "0" checks nothing and leaves "Salvar" as it is
        c.sair();
        EXPECT_FALSE(f.btnSalvar->isEnabled());
        // A value nobody holds enables Salvar again after the earlier clash disabled it.
        c.edt->setText("LIVRE-123");
        c.sair();
        EXPECT_TRUE(f.btnSalvar->isEnabled());
        // The field is emptied so its value does not affect the next case.
        c.edt->clear();
    }
    // The manufacturer code is only warned about.
    app.prompter().clear();
    // Product 2 is given FAB-77, so the manufacturer code typed next clashes with it.
    db().exec(u"update cadprod set codfabricante = 'FAB-77' where codprod = 2");
    f.edtDun->setText("FAB-77");
    f.edtDunExit();
    EXPECT_TRUE(app.prompter().said("Já existe esse Código do Fabricante para outro produto."));
    // Unlike barcode and reference, a manufacturer code clash leaves Salvar enabled.
    EXPECT_TRUE(f.btnSalvar->isEnabled());
    f.btnCancelarClick();

    // Editing product 1 with its own barcode is no duplicate.
    app.prompter().clear();
    // Product 1 is opened with its own stored barcode and reference. Leaving those fields must not
    // count the product as a clash with itself.
    f.AbrirProduto(1);
    f.btnAlterarClick();
    f.edtEan13Exit();
    f.edtReferenciaExit();
    EXPECT_TRUE(app.prompter().records().empty());
    EXPECT_TRUE(f.btnSalvar->isEnabled());
    // Typed straight into the field and saved without leaving it: still refused.
    f.edtEan13->setText("7891234500021");
    app.prompter().answer(false);
    f.btnSalvarClick();
    EXPECT_TRUE(app.prompter().said("Já existe esse Código de Barras para outro produto."));
    EXPECT_EQ(db().first(u"select ean13 from cadprod where codprod = 1").text(u"ean13"), "7891234500014");
    f.btnCancelarClick();
}

TEST_F(CadastroProdutos, ProductOnAnOrderItemCannotBeDeleted)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // Product 3 appears in an order item of the demo data.
    f.AbrirProduto(3);
    f.btnAlterarClick();
    EXPECT_TRUE(f.btnExcluir->isEnabled());
    // Yes confirms the deletion. The refusal comes after that, as a warning.
    app.prompter().answer(true);
    f.btnExcluirClick();
    EXPECT_EQ(app.prompter().last().text,
              "Não será possível excluir este produto por conta de ele estar presente em algum pedido.");
    EXPECT_EQ(app.prompter().last().kind, "warning");
    // After the refusal Excluir is disabled and the row is still in cadprod.
    EXPECT_FALSE(f.btnExcluir->isEnabled());
    EXPECT_FALSE(db().first(u"select 1 from cadprod where codprod = 3").isEmpty());
    f.btnCancelarClick();

    // "No" aborts; nothing is deleted.
    f.AbrirProduto(3);
    f.btnAlterarClick();
    app.prompter().answer(false);
    f.btnExcluirClick();
    EXPECT_EQ(app.prompter().last().text, "Processo abortado com sucesso.");
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);
}

TEST_F(CadastroProdutos, DeletingAnUnusedProductTakesItsSessionsAlong)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // A freshly saved product has no orders or stock, so it can be deleted. Its session row checks
    // that the deletion also removes CadSessoes rows.
    const int cod = novoProduto(app, f, "TRATAMENTO A EXCLUIR");
    db().exec(u"insert into CadSessoes (CodProd, QtSessao, PrSessao) values (?, 5, 100)", {cod});
    f.AbrirProduto(cod);
    f.btnAlterarClick();
    app.prompter().answer(true);
    f.btnExcluirClick();
    EXPECT_EQ(app.prompter().last().text, "Produto excluído com sucesso.");
    EXPECT_TRUE(db().first(u"select 1 from cadprod where codprod = ?", {cod}).isEmpty());
    EXPECT_TRUE(db().first(u"select 1 from CadSessoes where CodProd = ?", {cod}).isEmpty());
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);
    EXPECT_TRUE(f.btnNovo->isEnabled());
    EXPECT_FALSE(f.btnExcluir->isEnabled());
}

TEST_F(CadastroProdutos, TwoWorkstationsSavingNewProductsAtOnceGetDifferentCodes)
{
    ProductStore store(db());
    // Both workstations are given the same proposed code, as when both pressed Novo before either
    // saved.
    const int codigo = store.proximoCodigo();  // both pressed "Novo" at the same moment
    // The latch counts to two. Each thread waits at arrive_and_wait until both products are built,
    // so both inserts start together.
    std::latch largada(2);
    int codigos[2] = {0, 0};
    std::string erros[2];
    auto estacao = [&](int i) {
        try {
            // Each thread uses its own named connection, so the two inserts run as separate
            // sessions.
            auto con = testDb().connect(QStringLiteral("estacao%1").arg(i));
            ProductStore s(*con);
            Produto p = catalogo::ValoresNovoProduto(QDate::currentDate());
            p.insert("codprod", codigo);
            p.insert("descricao", QStringLiteral("PRODUTO SIMULTANEO %1").arg(i));
            p.insert("codsecao", 1);
            largada.arrive_and_wait();
            codigos[i] = s.inserir(p);
        } catch (const std::exception& e) {
            erros[i] = e.what();
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(erros[0], "");
    EXPECT_EQ(erros[1], "");
    // Both inserts must succeed with different codes. One keeps the proposed code, and each row
    // must carry its own thread's description.
    EXPECT_NE(codigos[0], codigos[1]);
    EXPECT_TRUE(codigos[0] == codigo || codigos[1] == codigo);
    for (int i : {0, 1})
        EXPECT_EQ(db().first(u"select descricao from cadprod where codprod = ?", {codigos[i]}).text(u"descricao"),
                  QStringLiteral("PRODUTO SIMULTANEO %1").arg(i));
}

TEST_F(CadastroProdutos, ListFiltersByKindSectionBrandAndStock)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // Counts non-deleted products matching a condition. The pattern '%%' matches any description,
    // as the list does with an empty search.
    auto contaSql = [&](const char16_t* cond) {
        return db().scalar(QStringLiteral("select count(*) from cadprod where Excluido = 'N' and descricao like '%%' and ")
                           + QString::fromUtf16(cond))
            .toLongLong();
    };
    // Loads every row, tests each code, and fails on an empty list, so a filter that shows nothing
    // cannot pass just because no row broke the rule.
    auto todas = [&](const std::function<bool(int)>& ok) {
        descricoesNaLista(f);
        for (int i = 0; i < f.qryProd->rowCount(); ++i)
            if (!ok(f.qryProd->codigo(i)))
                return false;
        return f.qryProd->rowCount() > 0;
    };
    // Reads one column of the stored product as text, to compare against what the list shows.
    auto coluna = [&](int cod, const char16_t* col) {
        return db().first(QStringLiteral("select * from cadprod where codprod = ?"), {cod}).text(col);
    };

    // Kind: blue raw material, red unfinished, black finished.
    const std::pair<const char*, QColor> tipos[] = {{"S", Qt::blue}, {"I", Qt::red}, {"N", Qt::black}};
    for (const auto& [tipo, cor] : tipos) {
        f.RadioGroup1->escolher(QString::fromLatin1(tipo));
        // The ternary picks the SQL condition for this kind. Comparing with QByteArray compares
        // the characters, not the pointers.
        EXPECT_EQ(f.quantidadeNaLista(), contaSql(tipo == QByteArray("S")   ? u"materiaprima = 'S'"
                                                  : tipo == QByteArray("I") ? u"materiaprima = 'I'"
                                                                            : u"materiaprima = 'N'"));
        EXPECT_TRUE(todas([&](int c) { return coluna(c, u"materiaprima") == QLatin1String(tipo); })) << tipo;
        // The first row's text colour follows its kind: blue for S, red for I, black for N.
        EXPECT_EQ(f.qryProd->data(f.qryProd->index(0, 0), Qt::ForegroundRole).value<QColor>(), cor);
        // Label21 shows the same number as quantidadeNaLista.
        EXPECT_EQ(f.Label21->text(), QString::number(f.quantidadeNaLista()));
    }
    // An empty choice clears the kind filter before the next filter is tried.
    f.RadioGroup1->escolher(QString());

    // Section 2.
    f.CheckBox2->click();
    EXPECT_TRUE(f.DBLookupComboBox1->isEnabled());
    f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findData(2));
    f.AtualizaLista();
    EXPECT_TRUE(todas([&](int c) { return coluna(c, u"codsecao") == "2"; }));
    EXPECT_EQ(f.quantidadeNaLista(), contaSql(u"codsecao = 2"));
    f.CheckBox2->click();

    // Department 2 (sections 7, 8, 9).
    f.CheckBox3->click();
    f.DBLookupComboBox2->setCurrentIndex(f.DBLookupComboBox2->findData(2));
    f.AtualizaLista();
    EXPECT_TRUE(todas([&](int c) { return QStringList{"7", "8", "9"}.contains(coluna(c, u"codsecao")); }));
    f.CheckBox3->click();

    // Brand 2.
    f.CheckBox9->click();
    f.DBLookupComboBox4->setCurrentIndex(f.DBLookupComboBox4->findData(2));
    f.AtualizaLista();
    EXPECT_EQ(f.quantidadeNaLista(), contaSql(u"CodMarca = 2"));
    EXPECT_TRUE(todas([&](int c) { return coluna(c, u"CodMarca") == "2"; }));
    f.CheckBox9->click();

    // Stock: the two boxes exclude each other.
    db().exec(u"update cadprod set qtestoque = -3 where codprod = 13");
    f.CheckBox1->click();
    EXPECT_TRUE(todas([&](int c) { return Decimal::fromSql(coluna(c, u"qtestoque")) > Decimal(0); }));
    // Ticking CheckBox4 unticks CheckBox1, so only negative stock is listed.
    f.CheckBox4->click();
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_TRUE(todas([&](int c) { return Decimal::fromSql(coluna(c, u"qtestoque")) < Decimal(0); }));
    EXPECT_EQ(f.quantidadeNaLista(), contaSql(u"qtestoque < 0"));
    f.CheckBox4->click();
    db().exec(u"update cadprod set qtestoque = 40 where codprod = 13");
}

TEST_F(CadastroProdutos, SearchTextWithQuotesAndPercentSignsIsSearchedLiterally)
{
    TestApp app(db());
    // These descriptions hold %, _, a quote and a backslash. In SQL, '' is one quote. The C++
    // "\\\\" puts two backslashes into the SQL text, and the stored description must read with a
    // single one.
    testDb().runScript(
        "INSERT INTO cadprod (codprod, descricao, codsecao, Excluido, materiaprima) VALUES "
        "(9101, 'PINGENTE 100% PRATA', 6, 'N', 'N'), (9102, 'PINGENTE 1000 PRATA', 6, 'N', 'N'), "
        "(9103, 'PINGENTE D''OURO', 6, 'N', 'N'), (9104, 'PINGENTE D_OURO', 6, 'N', 'N'), "
        "(9105, 'PINGENTE C:\\\\X', 6, 'N', 'N')");
    TfrmCadastroProdutos f(app.ctx());
    // Each case must match its row literally. "100%" must not also find "1000", "D_OU" must not
    // find "D'OURO", and the injection-shaped text must find nothing.
    const std::pair<const char*, QStringList> casos[] = {
        {"100%", {"PINGENTE 100% PRATA"}},
        {"D'OU", {"PINGENTE D'OURO"}},
        {"D_OU", {"PINGENTE D_OURO"}},
        {"'", {"PINGENTE D'OURO"}},
        {"C:\\X", {"PINGENTE C:\\X"}},
        {"%' OR '1'='1", {}},
    };
    for (const auto& [texto, esperado] : casos) {
        f.edtLocalizaProduto->setText(QString::fromLatin1(texto));
        f.AtualizaLista();
        EXPECT_EQ(descricoesNaLista(f), esperado) << texto;
        EXPECT_EQ(f.quantidadeNaLista(), esperado.size()) << texto;
    }
    EXPECT_TRUE(app.prompter().records().empty());  // no statement broke
    // "Cód. Interno" finds the code anywhere in the number.
    f.RadioGroup3->escolher("1");
    f.edtLocalizaProduto->setText("910");
    f.AtualizaLista();
    EXPECT_EQ(f.quantidadeNaLista(), 5);
    // The five inserted rows are removed again.
    db().exec(u"delete from cadprod where codprod between 9101 and 9105");
}

TEST_F(CadastroProdutos, MarkingDeletedFromTheListAndUndeleting)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // Only product 12 matches this text.
    f.edtLocalizaProduto->setText("TORNOZELEIRA");
    f.AtualizaLista();
    ASSERT_EQ(f.quantidadeNaLista(), 1);
    selecionarNaLista(f, 12);
    app.prompter().answer(true);
    // After the Yes, the product is only marked deleted (Excluido = 'S'). The row stays in
    // cadprod.
    f.ExcluirProduto1Click();
    EXPECT_TRUE(app.prompter().said("Deseja excluir este item?"));
    EXPECT_EQ(f.quantidadeNaLista(), 0);  // "Não Mostrar Excluídos" is ticked at start
    EXPECT_EQ(db().first(u"select Excluido from cadprod where codprod = 12").text(u"Excluido"), "S");
    // Unticking CheckBox5 brings the deleted product 12 back into the list, so its deletion can be
    // taken back.
    f.CheckBox5->click();
    ASSERT_EQ(f.quantidadeNaLista(), 1);
    selecionarNaLista(f, 12);
    app.prompter().answer(true);
    f.RetirarExclusao1Click();
    EXPECT_TRUE(app.prompter().said("Deseja retirar exclusão este item?"));
    EXPECT_EQ(db().first(u"select Excluido from cadprod where codprod = 12").text(u"Excluido"), "N");
}

TEST_F(CadastroProdutos, FindEditPriceSaveAndReopen)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    EXPECT_FALSE(f.btnAlterar->isEnabled());
    // The search is typed in lower case and must still find product 5.
    f.edtLocalizaProduto->setText("veneziana");
    f.AtualizaLista();
    ASSERT_GE(f.qryProd->rowCount(), 1);
    selecionarNaLista(f, 5);
    // A double click opens the product on the second page, read-only until Alterar.
    f.DBGrid1DblClick();
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    EXPECT_EQ(f.DBText2->text(), "5");
    EXPECT_TRUE(f.btnAlterar->isEnabled());
    EXPECT_FALSE(f.edtDescricao->isEnabled());
    // Lookups of the row: section, model, NCM and its genus.
    EXPECT_EQ(f.DBText6->text(), "COLARES E CORRENTES");
    EXPECT_TRUE(f.findChild<QLineEdit*>("edtNomeNCM")->text().startsWith("Outras bijuterias de metais comuns"));
    EXPECT_EQ(f.findChild<QLineEdit*>("edtNomenclaturaMercosul")->text(), "71171900");
    EXPECT_TRUE(f.findChild<QLineEdit*>("edtgenero")->text().startsWith("Pérolas, pedras preciosas"));
    // The whole row before the edit, compared column by column after the save.
    const Row antes = db().first(u"select * from cadprod where codprod = 5");

    f.btnAlterarClick();
    EXPECT_TRUE(f.edtDescricao->isEnabled());
    EXPECT_FALSE(f.btnSair->isEnabled());
    EXPECT_TRUE(f.btnExcluir->isEnabled());
    // The Brazilian format uses a dot between thousands and a comma before decimals, so "1.299,5"
    // is 1299.5.
    f.DBEdit100000->setText("1.299,5");
    f.btnSalvarClick();  // its NCM is known: no question
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);
    const Row depois = db().first(u"select * from cadprod where codprod = 5");
    EXPECT_EQ(depois.decimal(u"punit"), Decimal::parse(u"1299.5").value());
    // Everything else stays exactly as stored, extra decimal places included
    // (the server moves the change stamp itself).
    for (const QString& c : antes.columns()) {
        // Left out of the comparison are the edited price, importadopdv and the change stamp.
        if (c != u"punit" && c != u"importadopdv" && c != u"alteradoem") {
            EXPECT_EQ(depois.value(c), antes.value(c)) << c.toStdString();
        }
    }

    f.AbrirProduto(5);
    // Reopened, both price fields show two decimals: 1299.5 reads "1.299,50".
    EXPECT_EQ(f.DBEdit100000->text(), "1.299,50");
    EXPECT_EQ(f.edtPrecoVenda->text(), "1.299,50");
}

TEST_F(CadastroProdutos, SectionModelAndProfileLookupsOpenTheirSearches)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    f.btnNovoClick();

    // Section not found: the user asks for the list and picks "BRINCOS".
    f.edtSecao->setText("77");
    app.prompter().answer(true);
    app.screens().expect([](QDialog& d) {
        auto& s = dynamic_cast<TfrmPesquisaDepartamento&>(d);
        EXPECT_EQ(s.windowTitle().left(18), "Pesquisa de Seções");
        s.edtPesquisa->setText("BRI");
        s.Pesquisar();
        EXPECT_EQ(s.linhas(), 1);
        s.DBGrid1->selectRow(0);
        s.DBGrid1DblClick();
        return QDialog::Accepted;
    });
    f.edtSecaoExit();
    EXPECT_TRUE(app.prompter().said("Não foi encontrada essa seção. Deseja procurar em uma lista?"));
    EXPECT_EQ(f.edtSecao->text(), "2");
    EXPECT_EQ(f.DBText6->text(), "BRINCOS");

    // Model not found: the search opens at once; a quote in the text is only text.
    f.edtCodModelo->setText("");
    app.screens().expect([](QDialog& d) {
        auto& s = dynamic_cast<TfrmProcModelo&>(d);
        // A trailing quote must simply find nothing. A pick on that empty list must change
        // nothing.
        s.edtPesquisa->setText("NOI'");
        s.Pesquisar();
        EXPECT_EQ(s.linhas(), 0);
        s.DBGrid1DblClick();  // a pick on an empty list does nothing
        s.edtPesquisa->setText("NOI");
        s.Pesquisar();
        s.DBGrid1->selectRow(0);
        s.DBGrid1DblClick();
        return QDialog::Accepted;
    });
    f.edtCodModeloExit();
    EXPECT_EQ(f.edtCodModelo->text(), "3");
    EXPECT_EQ(f.dbtxtsecao->text(), "NOIVAS");

    // Production profile: answering No keeps the code; Yes opens the search.
    f.edtPerfilProd->setText("9");
    app.prompter().answer(false);
    f.edtPerfilProdExit();
    EXPECT_TRUE(app.prompter().said("Roteiro não encontrado! Deseja pesquisar em uma lista?"));
    EXPECT_TRUE(f.lblPerfil->text().isEmpty());
    app.prompter().answer(true);
    app.screens().expect([](QDialog& d) {
        auto& s = dynamic_cast<TfrmPesquiPerfilProducao&>(d);
        EXPECT_EQ(s.linhas(), 2);  // everything at first
        s.edtPesquisa->setText("FOLHEADO C");
        s.Pesquisar();
        s.DBGrid1->selectRow(0);
        s.DBGrid1DblClick();
        return QDialog::Accepted;
    });
    f.edtPerfilProdExit();
    EXPECT_EQ(f.edtPerfilProd->text(), "2");
    EXPECT_EQ(f.lblPerfil->text(), "FOLHEADO COM CRAVAÇÃO");
    // Each of the three queued search handlers was used.
    EXPECT_TRUE(app.screens().allStepsUsed());

    f.edtDescricao->setText("BRINCO NOIVA CRAVEJADO");
    app.prompter().answer(false);
    f.btnSalvarClick();
    // The saved row keeps each value picked in the searches: section 2, model 3 and profile 2.
    const Row r = db().first(u"select codsecao, CodModelo, perfilprod from cadprod where descricao = 'BRINCO NOIVA CRAVEJADO'");
    EXPECT_EQ(r.integer(u"codsecao"), 2);
    EXPECT_EQ(r.integer(u"CodModelo"), 3);
    EXPECT_EQ(r.integer(u"perfilprod"), 2);
}

TEST_F(CadastroProdutos, TreatmentSessionsBelongToAStoredProduct)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    f.btnNovoClick();
    // Choosing "T" shows the sessions panel on the pricing page. Sessions cannot be added before
    // the product has been saved and has a code.
    f.rdRevenda->escolher("T");
    EXPECT_TRUE(f.pnlSessoes->isVisibleTo(&f));
    EXPECT_EQ(f.PageControl2->currentIndex(), TfrmCadastroProdutos::Precificacao);
    EXPECT_FALSE(f.btnInserirSessao->isEnabled());  // no code of its own yet
    f.edtDescricao->setText("TRATAMENTO DE LIMPEZA DE JOIAS");
    f.edtSecao->setText("8");
    app.prompter().answer(false);
    f.btnSalvarClick();
    const int cod = f.produto().value("codprod").toInt();
    EXPECT_EQ(db().first(u"select revenda from cadprod where codprod = ?", {cod}).text(u"revenda"), "T");

    f.AbrirProduto(cod);
    // With no sessions, edit and delete do nothing.
    f.btnEditarSessaoClick();  // empty list: nothing happens
    f.btnExcluirSessaoClick();
    EXPECT_EQ(f.qrySessoes->rowCount(), 0);
    // Two sessions are added, 10 for 900,00 and then 5 for 500,00. The grid lists them by count,
    // so 5 comes first, with the user ADMIN in column 2.
    for (const auto& [qt, preco] : {std::pair{"10", "900,00"}, {"5", "500,00"}}) {
        f.btnInserirSessaoClick();
        f.edtQtSessao->setText(qt);
        f.edtPrSessao->setText(preco);
        f.btnSalvarSessaoClick();
    }
    ASSERT_EQ(f.qrySessoes->rowCount(), 2);
    EXPECT_EQ(f.qrySessoes->item(0, 0)->text(), "5");  // ordered by the number of sessions
    EXPECT_EQ(f.qrySessoes->item(0, 2)->text(), "ADMIN");
    // Row 1 is the 10-session row. Its price is changed to 850.
    f.gridSessoes->selectRow(1);
    f.btnEditarSessaoClick();
    f.edtPrSessao->setText("850,00");
    f.btnSalvarSessaoClick();
    EXPECT_EQ(db().first(u"select PrSessao from CadSessoes where CodProd = ? and QtSessao = 10", {cod}).decimal(u"PrSessao"),
              Decimal(850));
    // Deleting row 0, the 5-session row, leaves one session.
    f.gridSessoes->selectRow(0);
    f.btnExcluirSessaoClick();
    EXPECT_EQ(db().scalar(u"select count(*) from CadSessoes where CodProd = ?", {cod}).toInt(), 1);
    // Another type hides the panel but keeps the rows.
    f.btnAlterarClick();
    // Choosing another type hides the panel, but the stored session row stays.
    f.rdRevenda->escolher("S");
    EXPECT_FALSE(f.pnlSessoes->isVisibleTo(&f));
    EXPECT_EQ(db().scalar(u"select count(*) from CadSessoes where CodProd = ?", {cod}).toInt(), 1);
    f.btnCancelarClick();
}

TEST_F(CadastroProdutos, PhotoIsCopiedIntoThePhotoFolderUnderTheRoot)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // A 40 by 30 red image is saved under the test root, to be picked as the photo.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString origem = QDir(app.root()).filePath("entrada/anel-azul.png");
    QDir().mkpath(QFileInfo(origem).path());
    ASSERT_TRUE(img.save(origem));

    f.AbrirProduto(2);
    f.btnAlterarClick();
    app.prompter().chooseFile(origem);
    f.btnFotoClick();
    // The copy must appear in Aurora/Fotos under app.root(). The folder-that-cannot-be-created
    // test relies on the same mapping of the photo path.
    const QString destino = QDir(app.root()).filePath("Aurora/Fotos/anel-azul.png");
    EXPECT_TRUE(QFile::exists(destino));
    EXPECT_FALSE(f.imgFoto->isHidden());
    EXPECT_FALSE(f.imgFoto->pixmap().isNull());
    app.prompter().answer(false);
    f.btnSalvarClick();
    // Only the file name is stored, not the folder.
    EXPECT_EQ(db().first(u"select foto from cadprod where codprod = 2").text(u"foto"), "anel-azul.png");

    // The same name again is refused.
    f.AbrirProduto(4);
    f.btnAlterarClick();
    app.prompter().chooseFile(origem);
    f.btnFotoClick();
    EXPECT_EQ(app.prompter().last().text, "Esta imagem de ficha já existe no programa.");
    f.btnCancelarClick();
}

TEST_F(CadastroProdutos, ButtonsFollowTheStateAndFKeysShowThePages)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // Seven 0/1 flags in the order Novo, Alterar, Salvar, Cancelar, Excluir, Sair, Gerar. For
    // example, "1000010" means only Novo and Sair are enabled.
    auto botoes = [&] {
        return QString("%1%2%3%4%5%6%7")
            .arg(f.btnNovo->isEnabled())
            .arg(f.btnAlterar->isEnabled())
            .arg(f.btnSalvar->isEnabled())
            .arg(f.btnCancelar->isEnabled())
            .arg(f.btnExcluir->isEnabled())
            .arg(f.btnSair->isEnabled())
            .arg(f.btnGerar->isEnabled());
    };
    EXPECT_EQ(botoes(), "1000010");
    f.AbrirProduto(1);
    // Opening a product enables Alterar.
    EXPECT_EQ(botoes(), "1100010");
    f.btnAlterarClick();
    // While editing, Salvar, Cancelar, Excluir and Gerar are on, and Novo, Alterar and Sair are
    // off.
    EXPECT_EQ(botoes(), "0011101");
    f.btnCancelarClick();
    EXPECT_EQ(botoes(), "1000010");
    f.btnNovoClick();
    // A new product has the editing buttons except Excluir.
    EXPECT_EQ(botoes(), "0011001");
    // The code shown for a new product is the largest stored code plus one.
    EXPECT_EQ(f.DBText2->text().toInt(), db().scalar(u"select max(codprod) + 1 from cadprod").toInt());
    f.btnCancelarClick();

    // Each key opens the second page of PageControl1 and one page of PageControl2: F2 to F6 give 0
    // to 4, and F9 gives 6.
    const std::pair<int, int> teclas[] = {{Qt::Key_F2, 0}, {Qt::Key_F3, 1}, {Qt::Key_F4, 2}, {Qt::Key_F5, 3},
                                         {Qt::Key_F6, 4}, {Qt::Key_F9, 6}};
    for (const auto& [tecla, pagina] : teclas) {
        f.PageControl1->setCurrentIndex(0);
        f.FormKeyDown(tecla);
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.PageControl2->currentIndex(), pagina);
    }
    // The vehicle page is there only for vehicles.
    EXPECT_FALSE(f.PageControl2->isTabVisible(TfrmCadastroProdutos::DadosVeiculo));
    f.btnNovoClick();
    f.cbVeiculo->click();
    EXPECT_TRUE(f.PageControl2->isTabVisible(TfrmCadastroProdutos::DadosVeiculo));
    f.btnCancelarClick();
}

TEST_F(CadastroProdutos, OpticsSettingShowsColourAndFrame)
{
    TestApp app(db());
    {
        TfrmCadastroProdutos f(app.ctx());
        EXPECT_TRUE(f.cbCor->isHidden());
    }
    app.ctx().parametros.set(u"PedFabril", QStringLiteral("O"));
    TfrmCadastroProdutos f(app.ctx());
    EXPECT_FALSE(f.cbCor->isHidden());
    EXPECT_FALSE(f.cbTipoArmacao->isHidden());
    EXPECT_GT(f.cbCor->count(), 1);  // the colours of cadcores
}

TEST_F(CadastroProdutos, VerPisCofinsRefusesTheDefaultNatureOfRevenue)
{
    TestApp app(db());
    // With VerPisCofins on, the default nature of revenue of a new product is refused. The save
    // writes nothing and switches to the fiscal page.
    app.ctx().parametros.set(u"VerPisCofins", QStringLiteral("S"));
    TfrmCadastroProdutos f(app.ctx());
    f.btnNovoClick();
    f.edtDescricao->setText("PRODUTO SEM NATUREZA");
    f.edtSecao->setText("1");
    app.prompter().answer(false);
    f.btnSalvarClick();
    EXPECT_EQ(app.prompter().last().text, "Verifique a Natureza da Receita antes.");
    EXPECT_EQ(f.PageControl2->currentIndex(), TfrmCadastroProdutos::DadosFiscais);
    EXPECT_TRUE(db().first(u"select 1 from cadprod where descricao = 'PRODUTO SEM NATUREZA'").isEmpty());
}

TEST_F(CadastroProdutos, RegisteredUnderItsName)
{
    TestApp app(db());
    // Registering the catalogue screens must make the form available by its class name.
    Screens s;
    registerCatalogueScreens(s);
    EXPECT_TRUE(s.has("TfrmCadastroProdutos"));
}

TEST_F(CadastroProdutos, EditingAProductDeletedElsewhereSaysSo)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    const int cod = novoProduto(app, f, "PRODUTO QUE SOME");
    f.AbrirProduto(cod);
    f.btnAlterarClick();
    db().exec(u"delete from cadprod where codprod = ?", {cod});  // another workstation
    f.edtDescricao->setText("PRODUTO QUE SOME ALTERADO");
    app.prompter().answer(false);
    f.btnSalvarClick();
    // Saving a product deleted elsewhere reports it and does not create the product again.
    EXPECT_EQ(app.prompter().last().text, "Este produto não existe mais no cadastro.");
    EXPECT_TRUE(db().first(u"select 1 from cadprod where codprod = ?", {cod}).isEmpty());
}

TEST_F(CadastroProdutos, SoldVehicleCannotBeEditedAndIsHiddenFromTheList)
{
    TestApp app(db());
    // Product 9201 is a vehicle with a chassis on a sale item that was not returned. Product 9202
    // is on a returned item (Devolvido 'S').
    testDb().runScript(
        "INSERT INTO cadprod (codprod, descricao, codsecao, Veiculo, Excluido, materiaprima, TWchassi) VALUES "
        "(9201, 'MOTO VENDIDA', 1, 'S', 'N', 'N', '9BWZZZ377VT004251'), (9202, 'MOTO DEVOLVIDA', 1, 'S', 'N', 'N', NULL);"
        "INSERT INTO nfsaidas (numtranssaida, numnota, EntSai, dtsaida) VALUES (9201, 1, 'SAIDA', CURRENT_DATE);"
        "INSERT INTO nfsaidasitens (numtranssaida, codprod, qt, Devolvido) VALUES (9201, 9201, 1, 'N'), (9201, 9202, 1, 'S')");
    TfrmCadastroProdutos f(app.ctx());
    f.AbrirProduto(9201);
    // The sold vehicle opens with a warning, Alterar disabled and the vehicle page shown. The
    // returned one opens silently and can be edited.
    EXPECT_EQ(app.prompter().last().text,
              "Este produto é um veículo novo e para ele já foi emitida uma nota de saída. Não posso autorizar a modificação");
    EXPECT_FALSE(f.btnAlterar->isEnabled());
    EXPECT_TRUE(f.PageControl2->isTabVisible(TfrmCadastroProdutos::DadosVeiculo));
    app.prompter().clear();
    f.AbrirProduto(9202);  // returned: still free
    EXPECT_TRUE(app.prompter().records().empty());
    EXPECT_TRUE(f.btnAlterar->isEnabled());

    f.edtLocalizaProduto->setText("MOTO");
    f.AtualizaLista();  // the demo branch does not resell vehicles: all are listed
    EXPECT_EQ(descricoesNaLista(f), (QStringList{"MOTO DEVOLVIDA", "MOTO VENDIDA"}));
    // The first row, MOTO DEVOLVIDA in this order, is painted with a yellow background.
    EXPECT_EQ(f.qryProd->data(f.qryProd->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    // With RevendaVeiculos on, the sold vehicle leaves the list. Ticking CheckBox7 brings both
    // back.
    app.ctx().parametros.set(u"RevendaVeiculos", QStringLiteral("S"));
    f.AtualizaLista();
    EXPECT_EQ(descricoesNaLista(f), QStringList{"MOTO DEVOLVIDA"});
    f.CheckBox7->click();
    EXPECT_EQ(f.quantidadeNaLista(), 2);
    // The chassis is a search column too.
    f.RadioGroup3->escolher("6");
    f.edtLocalizaProduto->setText("377VT");
    f.AtualizaLista();
    EXPECT_EQ(descricoesNaLista(f), QStringList{"MOTO VENDIDA"});
    // The cleanup removes sale items, then the sale, then the products.
    db().exec(u"delete from nfsaidasitens where numtranssaida = 9201");
    db().exec(u"delete from nfsaidas where numtranssaida = 9201");
    db().exec(u"delete from cadprod where codprod in (9201, 9202)");
}

TEST_F(CadastroProdutos, PhotoFolderThatCannotBeCreatedIsReported)
{
    TestApp app(db());
    // A file named "bloqueio" sits where the folder must be created, so creating it fails.
    QFile bloqueio(QDir(app.root()).filePath("bloqueio"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));  // a file where the folder should be
    bloqueio.close();
    // The photo parameter points under that file. It is set back to the usual path at the end.
    db().exec(u"update cadparametos set fotos = ? where codempresa = 1", {QStringLiteral("C:\\bloqueio\\fotos\\")});
    TfrmCadastroProdutos f(app.ctx());
    f.AbrirProduto(2);
    f.btnAlterarClick();
    f.btnFotoClick();
    EXPECT_TRUE(app.prompter().last().text.startsWith(
        "Por favor, verifique se o caminho está correto e resolva antes de presseguir\n"));
    EXPECT_TRUE(app.prompter().allAnswersUsed());
    f.btnCancelarClick();
    db().exec(u"update cadparametos set fotos = ? where codempresa = 1", {QStringLiteral("C:\\Aurora\\Fotos\\")});
}

// An empty catalogue: the first code is 1 and the first short barcode 17.
class CadastroVazio : public DbSuite<TestDb::WithDemo> {
protected:
    // This runs once for the suite, after the base setup, and empties cadprod so these tests start
    // from a catalogue with no products.
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testDb().runScript("DELETE FROM cadprod");
    }
};

TEST_F(CadastroVazio, FirstProductGetsCodeOneAndBarcode17)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    EXPECT_EQ(f.quantidadeNaLista(), 0);
    f.btnNovoClick();
    // With no products the first code is 1, and Gerar proposes "17" as the first short barcode.
    EXPECT_EQ(f.DBText2->text(), "1");
    f.btnGerarClick();
    EXPECT_EQ(f.edtEan13->text(), "17");
    f.edtDescricao->setText("PRIMEIRO PRODUTO");
    f.edtSecao->setText("1");
    app.prompter().answer(false);
    f.btnSalvarClick();
    const Row r = db().first(u"select codprod, ean13 from cadprod");
    EXPECT_EQ(r.integer(u"codprod"), 1);
    EXPECT_EQ(r.text(u"ean13"), "17");
    EXPECT_EQ(f.quantidadeNaLista(), 1);
}

TEST_F(CadastroVazio, GerarEanFollowsTheLargestShortCode)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    f.btnNovoClick();
    // The row is inserted after Novo, so Gerar must read the largest short code when clicked. A
    // largest code of 1234 gives 1243, and 1239 gives 1250.
    testDb().runScript("INSERT INTO cadprod (codprod, descricao, ean13) VALUES (9001, 'EAN CURTO', '1234')");
    f.btnGerarClick();
    EXPECT_EQ(f.edtEan13->text(), "1243");
    db().exec(u"update cadprod set ean13 = '1239' where codprod = 9001");
    f.btnGerarClick();
    EXPECT_EQ(f.edtEan13->text(), "1250");
    EXPECT_TRUE(f.btnSalvar->isEnabled());  // a fresh code is free
    db().exec(u"delete from cadprod where codprod = 9001");
}



// As a new user would: from the main window's "Produtos", find a product by
// typing part of its name, open it with Enter, change its price, save, find
// it again and see the new price.
TEST_F(CadastroProdutos, NewUserFromTheMainWindowWithTheKeyboard)
{
    TestApp app(db());
    // Registering the screens lets the main window open the product form as a dialog. The queued
    // handler drives it while it is open.
    registerCatalogueScreens(app.screens());
    TfrmPrincipal principal(app.ctx());
    // This update pass enables the menu and button that open the product register.
    principal.CadClienteUpdate();
    ASSERT_TRUE(principal.SpeedButton4->isEnabled());
    ASSERT_TRUE(principal.CadastroMateriaPrima1->isEnabled());
    bool abriu = false;
    app.screens().expect([&](QDialog& d) {
        auto& f = dynamic_cast<TfrmCadastroProdutos&>(d);
        abriu = true;
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        f.edtLocalizaProduto->setFocus();
        QTest::keyClicks(f.edtLocalizaProduto, "veneziana");
        EXPECT_EQ(f.edtLocalizaProduto->text(), "VENEZIANA");  // typed in capitals
        // The list refreshes only after a pause in typing, so the test waits up to 3 seconds for
        // the two VENEZIANA rows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.quantidadeNaLista() == 2; }, 3000));  // the list follows the typing
        QTest::keyClick(f.edtLocalizaProduto, Qt::Key_Down);
        EXPECT_TRUE(f.DBGrid1->hasFocus());
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.DBText2->text(), "5");
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        EXPECT_TRUE(f.edtDescricao->hasFocus());
        QTest::keyClick(&f, Qt::Key_F9);  // the pricing page
        EXPECT_EQ(f.PageControl2->currentIndex(), TfrmCadastroProdutos::Precificacao);
        f.edtPrecoVenda->setFocus();
        f.edtPrecoVenda->selectAll();
        QTest::keyClicks(f.edtPrecoVenda, "42,5");
        EXPECT_EQ(f.DBEdit100000->text(), "42,5");  // one column, shown twice
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);
        f.PageControl1->setCurrentIndex(0);
        f.edtLocalizaProduto->setFocus();
        // Return in the search field refreshes the list, Down moves to the grid, and Return
        // reopens product 5 with the stored 42,50.
        QTest::keyClick(f.edtLocalizaProduto, Qt::Key_Return);
        QTest::keyClick(f.edtLocalizaProduto, Qt::Key_Down);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        EXPECT_EQ(f.DBEdit100000->text(), "42,50");
        // Escape closes the form.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        return QDialog::Accepted;
    });
    principal.SpeedButton4->click();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(db().first(u"select punit from cadprod where codprod = 5").decimal(u"punit"), Decimal::parse(u"42.5").value());
    // No message of any kind may have appeared. On failure, every recorded text is printed.
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();
}

// A sale on another workstation between "Editar" and "Salvar" moves stock,
// sale date and status; saving the edit keeps what the sale wrote.
TEST_F(CadastroProdutos, SavingAnEditKeepsWhatASaleElsewhereWroteMeanwhile)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    const int cod = novoProduto(app, f, "ANEL VENDIDO EM OUTRA ESTACAO");
    // The product starts with known values: stock 10, status DISPONIVEL, no sale date, not
    // deleted.
    db().exec(u"update cadprod set qtestoque = 10, Situacao = 'DISPONIVEL', dtultvenda = null, Excluido = 'N' where codprod = ?",
              {cod});
    f.AbrirProduto(cod);
    f.btnAlterarClick();
    {
        // A second connection writes a sale while the form is editing. It closes at the end of its
        // scope, before the save.
        auto outra = testDb().connect(QStringLiteral("caixa2"));
        outra->exec(u"update cadprod set qtestoque = qtestoque - 3, Situacao = 'VENDIDO', dtultvenda = CURRENT_DATE, "
                    u"Excluido = 'S' where codprod = ?",
                    {cod});
    }
    f.edtDescricao->setText("ANEL VENDIDO EM OUTRA ESTACAO ALTERADO");
    app.prompter().answer(false);
    f.btnSalvarClick();
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);
    const Row r = db().first(u"select * from cadprod where codprod = ?", {cod});
    EXPECT_EQ(r.text(u"descricao"), "ANEL VENDIDO EM OUTRA ESTACAO ALTERADO");
    // The save keeps what the other connection wrote: stock 10 - 3 = 7, status VENDIDO, today's
    // sale date and Excluido 'S'.
    EXPECT_EQ(r.decimal(u"qtestoque"), Decimal(7));
    EXPECT_EQ(r.text(u"Situacao"), "VENDIDO");
    EXPECT_EQ(r.date(u"dtultvenda"), QDate::currentDate());
    EXPECT_EQ(r.text(u"Excluido"), "S");
    // The screen shows the row as stored now.
    EXPECT_EQ(f.produto().value(QStringLiteral("qtestoque")).toString().toDouble(), 7.0);
}

// The rows that only describe a product go with it: a product that later
// gets the same code (the highest plus one) starts without them.
TEST_F(CadastroProdutos, DeletedProductTakesItsRowsAlongAndItsCodeIsReusedClean)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    const int cod = novoProduto(app, f, "PRODUTO COM FAIXAS A EXCLUIR");
    // One row in each of five tables that describe the product. Each must go when the product is
    // deleted.
    const char* const linhas[] = {
        "insert into precoqtde (codprod, qtde, preco) values (?, 10, 9.5)",
        "insert into cadpromocaoitens (CodPromocao, CodProd, Preco) values (77, ?, 5)",
        "insert into loteitens (CodLote, codprod) values (88, ?)",
        "insert into cadprodcomboitem (comboid, codprod, Qtde) values (99, ?, 1)",
        "insert into estoquef (codprod, codfilial, qt) values (?, 1, 0)"};
    for (const char* sql : linhas)
        db().exec(QString::fromLatin1(sql), {cod});
    f.AbrirProduto(cod);
    f.btnAlterarClick();
    app.prompter().answer(true);
    f.btnExcluirClick();
    EXPECT_EQ(app.prompter().last().text, "Produto excluído com sucesso.");

    // The deleted product held the largest code, so the next new product gets the same code and
    // must find none of those rows.
    const int novo = novoProduto(app, f, "PRODUTO NOVO NO MESMO CODIGO");
    EXPECT_EQ(novo, cod);
    for (const char* tabela : {"precoqtde", "cadpromocaoitens", "loteitens", "cadprodcomboitem", "estoquef"})
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1 where codprod = ?").arg(QString::fromLatin1(tabela)),
                              {novo})
                      .toInt(),
                  0)
            << tabela;
}

// Stock that moved or is held is history: the product stays, with all its rows.
TEST_F(CadastroProdutos, ProductWithStockHistoryCannotBeDeleted)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // Each case builds a fresh product with one stock history row and a price row. The deletion
    // must be refused and both rows must stay.
    const char* const historicos[] = {
        "insert into estoque (codprod, qt, dtestoque) values (?, 5, CURRENT_DATE)",
        "insert into estoquefilial (codprod, codfilial, qt, dtestoque) values (?, 1, 5, CURRENT_DATE)",
        "insert into transfitens (codprod, codfilialorigem, qt) values (?, 1, 2)",
        "insert into estoquef (codprod, codfilial, qt) values (?, 2, 4)"};
    for (const char* sql : historicos) {
        const int cod = novoProduto(app, f, "PRODUTO COM HISTORICO");
        db().exec(QString::fromLatin1(sql), {cod});
        db().exec(u"insert into precoqtde (codprod, qtde, preco) values (?, 10, 9.5)", {cod});
        f.AbrirProduto(cod);
        f.btnAlterarClick();
        app.prompter().answer(true);
        f.btnExcluirClick();
        EXPECT_EQ(app.prompter().last().text,
                  "Não será possível excluir este produto por conta de ele estar presente em algum movimento de estoque.")
            << sql;
        EXPECT_FALSE(db().first(u"select 1 from cadprod where codprod = ?", {cod}).isEmpty()) << sql;
        EXPECT_FALSE(db().first(u"select 1 from precoqtde where codprod = ?", {cod}).isEmpty()) << sql;
        f.btnCancelarClick();
    }
}

// "Veiculo" is never null in a new database; the sold-vehicle filter still
// keeps a product of an older database whose flag is null.
TEST_F(CadastroProdutos, VehicleFlagIsNotNullAndTheSoldVehicleFilterIsNullSafe)
{
    // The column's definition is read from information_schema: it must be not nullable, and its
    // default must contain N.
    const Row col = db().first(u"select IS_NULLABLE, COLUMN_DEFAULT from information_schema.COLUMNS where "
                               u"TABLE_SCHEMA = database() and TABLE_NAME = 'cadprod' and COLUMN_NAME = 'Veiculo'");
    EXPECT_EQ(col.text(u"IS_NULLABLE"), "NO");
    EXPECT_TRUE(col.text(u"COLUMN_DEFAULT").contains(u'N'));

    // The flag is made nullable, and 9301 is inserted with a null flag on a sale item that was not
    // returned. The sold-vehicle filter must still keep it. The column is restored to NOT NULL at
    // the end.
    db().exec(u"alter table cadprod modify Veiculo char(1) DEFAULT 'N'");  // as an older database has it
    testDb().runScript(
        "INSERT INTO cadprod (codprod, descricao, codsecao, Veiculo, Excluido, materiaprima) VALUES "
        "(9301, 'PULSEIRA SEM FLAG NOTA', 1, NULL, 'N', 'N');"
        "INSERT INTO nfsaidas (numtranssaida, numnota, EntSai, dtsaida) VALUES (9301, 2, 'SAIDA', CURRENT_DATE);"
        "INSERT INTO nfsaidasitens (numtranssaida, codprod, qt, Devolvido) VALUES (9301, 9301, 1, 'N')");
    ProductStore store(db());
    FiltroLista filtro;
    filtro.texto = QStringLiteral("PULSEIRA SEM FLAG");
    filtro.ocultarVeiculosVendidos = true;
    // Both the list and its count must find the product.
    const Rows rows = store.listar(filtro, 10, 0);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(store.contar(filtro), 1);
    db().exec(u"delete from nfsaidasitens where numtranssaida = 9301");
    db().exec(u"delete from nfsaidas where numtranssaida = 9301");
    db().exec(u"delete from cadprod where codprod = 9301");
    db().exec(u"alter table cadprod modify Veiculo char(1) NOT NULL DEFAULT 'N'");
}

// A number beyond what its column holds is refused with its field's name,
// never sent to the server: price decimal(15,4), a percentage decimal(9,4).
TEST_F(CadastroProdutos, NumberBeyondItsColumnIsRefusedWithItsField)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    const char* const grandes[] = {"100.000.000.000", "999999999999999"};
    for (const char* valor : grandes) {
        f.btnNovoClick();
        f.edtDescricao->setText("BRINCO PREÇO ENORME");
        f.edtSecao->setText("2");
        f.DBEdit100000->setText(QString::fromLatin1(valor));
        app.prompter().clear();
        f.btnSalvarClick();
        EXPECT_EQ(app.prompter().last().text, "O valor informado em \"Preço Venda:\" é maior do que o campo aceita.")
            << valor;
        EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Inserindo);
        f.btnCancelarClick();
    }
    f.btnNovoClick();
    f.edtDescricao->setText("BRINCO PREÇO NO LIMITE");
    f.edtSecao->setText("2");
    // The largest value the column holds, 11 nines then 4 decimal nines, must be saved unchanged.
    f.DBEdit100000->setText("99.999.999.999,9999");
    app.prompter().answer(false);
    f.btnSalvarClick();
    EXPECT_EQ(db().first(u"select punit from cadprod where descricao = 'BRINCO PREÇO NO LIMITE'").decimal(u"punit"),
              Decimal::parse(u"99999999999.9999").value());
    EXPECT_TRUE(db().first(u"select 1 from cadprod where descricao = 'BRINCO PREÇO ENORME'").isEmpty());
}
