// Fiscal classification, units, vehicle data, the NCM/CFOP/grade searches and
// the fiscal-data grid, against the real database.

#include "ProductStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "catalogo.h"
#include "frmBuscaGrade.h"
#include "frmCadastroProdutos.h"
#include "frmConsultaCadastro.h"
#include "frmProcNomenclatura.h"
#include "frmProcuraCFOP2.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The question asked when saving without an NCM and the one asked when a typed sale CFOP is not
// found; the tests compare the whole text.
const QString kNcmPergunta = QStringLiteral("A Nomenclatura do Mercosul não foi informada. Deseja informar agora?");
const QString kCfopPergunta =
    QStringLiteral("Este CFOP não foi encontrado em nossos registros. Deseja pesquisá-lo em uma lista?");

// Runs the menu entry of a pick button as the user would.
void escolher(QPushButton* b, const QString& caption)
{
    // An ASSERT inside a void helper only leaves the helper; the failure is recorded and the test
    // goes on. Triggering the action runs the same handler a menu click would.
    ASSERT_NE(b->menu(), nullptr) << b->objectName().toStdString();
    for (QAction* a : b->menu()->actions())
        if (a->text() == caption) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "no entry " << caption.toStdString() << " in " << b->objectName().toStdString();
}

void escolherLista(QComboBox* cb, const QString& caption)
{
    const int i = cb->findText(caption);
    ASSERT_GE(i, 0) << caption.toStdString();
    // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so the
    // signal is emitted by hand to run the form's handler.
    cb->setCurrentIndex(i);
    emit cb->activated(i);
}

// The code stored behind the shown item, not its caption.
QString valor(QComboBox* cb) { return cb->currentData().toString(); }

// A new product with what saving needs, on the page the test works with.
void novo(TfrmCadastroProdutos& f, const QString& descricao)
{
    // Description and section are filled because saving needs them; every other field keeps what
    // the new product starts with.
    f.btnNovoClick();
    f.edtDescricao->setText(descricao);
    f.edtSecao->setText(QStringLiteral("1"));
}

Row produto(Db& db, const QString& descricao)
{
    // Returns an empty Row when no product has that description, which the tests use to show a
    // save did not happen.
    return db.first(u"select * from cadprod where descricao = ?", {descricao});
}

}  // namespace

// Every test in this suite runs against the demo database; several change shared rows and set them
// back at their end.
class CadastroFiscal : public DbSuite<TestDb::WithDemo> {};

TEST_F(CadastroFiscal, ExitIcmsCstSetsEcfTaxationAndSaleCfop)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    struct Caso {
        const char* revenda;
        bool producaoPropria;
        const char* entrada;
        const char* tribut;
        const char* cfop;
    };
    // Each case starts a new product with ECF taxation 18% and CFOP 5949 already set, so the
    // expectations show what the ICMS pick overwrites: the (90) case changes neither. Revenda N
    // gets taxation S but still a goods CFOP, and own production turns 5102 into 5101 and 5403
    // into 5401.
    const Caso casos[] = {
        {"S", false, "(00) Tributada Integralmente", "T17", "5102"},
        {"S", true, "(00) Tributada Integralmente", "T17", "5101"},
        {"N", false, "(00) Tributada Integralmente", "S", "5102"},  // a service still gets a goods CFOP
        {"S", false, "(40) Isenta", "I00", "5949"},
        {"S", false, "(60) Icms cobrado anteriormente por Subt. Tributária", "F1", "5403"},
        {"S", true, "(60) Icms cobrado anteriormente por Subt. Tributária", "F1", "5401"},
        {"S", false, "(90) Outros", "T18", "5949"},  // nothing but the CST changes
    };
    for (const Caso& c : casos) {
        novo(f, "PRODUTO CST");
        f.rdRevenda->escolher(QString::fromLatin1(c.revenda));
        if (c.producaoPropria)
            f.cbProducaoPropria->click();
        escolherLista(f.cbTributECF, "Tributada 18%");
        f.edtCFOPVenda->setText("5949");
        escolher(f.btnIcmsSai, QString::fromUtf8(c.entrada));
        // The code is the two characters inside the brackets: (60) Icms cobrado... gives 60.
        const QString cst = QString::fromUtf8(c.entrada).mid(1, 2);
        EXPECT_EQ(f.edtcst->text(), cst);
        EXPECT_EQ(valor(f.cbCST), cst);  // the list "CST" shows the same code
        EXPECT_EQ(valor(f.cbTributECF), QString::fromLatin1(c.tribut)) << c.entrada;
        EXPECT_EQ(f.edtCFOPVenda->text(), QString::fromLatin1(c.cfop)) << c.entrada;
        // Cancelled between cases so each starts from a fresh new product.
        f.btnCancelarClick();
    }
    EXPECT_TRUE(app.prompter().records().empty());  // every CFOP was found: no question

    // The description of the CFOP shows, and the picks are stored.
    novo(f, "ANEL COM ST");
    escolher(f.btnIcmsSai, "(60) Icms cobrado anteriormente por Subt. Tributária");
    EXPECT_TRUE(f.lblCFOPVenda->text().startsWith("Venda de mercadoria adquirida sujeita a ST"));
    // This caption ends in a blank, which the exact text match needs.
    escolher(f.btnIcmsEnt, "(10) Tributada com Substituição Tributária ");
    escolher(f.btnIpiEnt, "(02) Entradas Isentas");
    escolher(f.btnIpiSai, "(53) Saídas Não-Tributadas");
    // One PIS entry pick fills the COFINS entry CST too, checked below as CSTCofinsEnt.
    escolher(f.btnPisEnt, "(70) Operação de Aquisição sem Direito a Crédito");
    // A No is ready in case saving asks something; what is checked here is the stored row.
    app.prompter().answer(false);
    f.btnSalvarClick();
    const Row r = produto(db(), "ANEL COM ST");
    ASSERT_FALSE(r.isEmpty());
    // CFOPEntrada 1403 is derived from the sale CFOP 5403 that the (60) pick set.
    const std::pair<const char16_t*, const char*> esperado[] = {
        {u"cst", "60"}, {u"cstEnt", "10"}, {u"CSTIPIEnt", "02"}, {u"CSTIPISai", "53"}, {u"CSTPisEnt", "70"},
        {u"CSTCofinsEnt", "70"}, {u"TributECF", "F1"}, {u"CFOPVenda", "5403"}, {u"CFOPEntrada", "1403"}};
    for (const auto& [col, v] : esperado)
        EXPECT_EQ(r.text(col), QString::fromLatin1(v)) << QString::fromUtf16(col).toStdString();
}

TEST_F(CadastroFiscal, ExitPisCofinsCstZeroesOrTakesTheBranchRates)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // The rates are read again at the pick: a change made after the screen opened counts.
    db().exec(u"update cadparametos set PercPis = 1.65, PercCofins = 7.6 where codempresa = 1");
    struct Caso {
        const char* entrada;
        const char* pis;
        const char* cofins;
    };
    // Each case types 2,50 and 4,00 first: CSTs 49 and 06 zero both rates, 01 and 05 replace them
    // with the branch rates set above, shown with a decimal comma, and 50 keeps the typed ones.
    const Caso casos[] = {
        {"(49) Outras Operações de Saída", "0,00", "0,00"},
        {"(06) Operação Tributável - Alíquota Zero", "0,00", "0,00"},
        {"(01) Operação Tributável - Base de Cálculo = Valor da Operação Alíquota Normal (Cumulativo/Não Cumulativo)",
         "1,65", "7,60"},
        {"(05) Operação Tributável - (Substituição Tributária)", "1,65", "7,60"},
        {"(50) Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno", "2,50",
         "4,00"},
    };
    for (const Caso& c : casos) {
        novo(f, "PRODUTO PIS");
        f.edtPercPis->setText("2,50");
        f.edtPercCofins->setText("4,00");
        // A pick from the COFINS exit menu sets the PIS exit CST as well.
        escolher(f.btnCofinsSai, QString::fromUtf8(c.entrada));
        const QString cst = QString::fromUtf8(c.entrada).mid(1, 2);
        EXPECT_EQ(f.edtCSTPisSai->text(), cst);
        EXPECT_EQ(f.edtCSTCofinsSai->text(), cst);
        EXPECT_EQ(f.edtPercPis->text(), QString::fromLatin1(c.pis)) << c.entrada;
        EXPECT_EQ(f.edtPercCofins->text(), QString::fromLatin1(c.cofins)) << c.entrada;
        f.btnCancelarClick();
    }
    // Branch rates set to 0.65 and 3.0 so later tests on the same database do not see the rates
    // set above.
    db().exec(u"update cadparametos set PercPis = 0.65, PercCofins = 3.0 where codempresa = 1");
}

TEST_F(CadastroFiscal, SaleCfopDerivesTheEntryCfopAndUnknownCodesOfferTheSearch)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    novo(f, "PRODUTO CFOP");
    // Entry CFOP already filled: it stays.
    f.edtCFOPEntrada->setText("1102");
    f.edtCFOPVenda->setText("5405");
    EXPECT_EQ(f.edtCFOPEntrada->text(), "1102");
    // Empty: it follows the sale CFOP, also while it is being typed.
    f.edtCFOPEntrada->clear();
    f.edtCFOPVenda->clear();
    // Each setText fires the change handling as typing a character would; the entry CFOP ends as
    // 1405.
    for (const char* t : {"5", "54", "540", "5405"})
        f.edtCFOPVenda->setText(t);
    EXPECT_EQ(f.edtCFOPEntrada->text(), "1405");
    // Leaving the field checks the CFOP: 5405 is known, so no question is asked and its
    // description fills the label.
    f.edtCFOPVendaExit();
    EXPECT_TRUE(app.prompter().records().empty());
    EXPECT_TRUE(f.lblCFOPVenda->text().startsWith("Venda de mercadoria adquirida sujeita a ST"));

    // An interstate CFOP is never found by the check; No keeps it.
    f.edtCFOPVenda->setText("6102");
    app.prompter().answer(false);
    f.edtCFOPVendaExit();
    EXPECT_EQ(app.prompter().last().text, kCfopPergunta);
    EXPECT_TRUE(f.lblCFOPVenda->text().isEmpty());
    EXPECT_EQ(f.edtCFOPVenda->text(), "6102");

    // Blank becomes 0; Yes opens "Busca CFOP", empty until something is typed.
    f.edtCFOPVenda->clear();
    app.prompter().answer(true);
    // The handler runs in place of the user for the next dialog the form opens, and its return
    // value is the dialog's result; allStepsUsed afterwards proves the dialog did open.
    app.screens().expect([](QDialog& d) {
        auto& s = dynamic_cast<TfrmProcuraCFOP2&>(d);
        EXPECT_TRUE(s.windowTitle().startsWith("Busca CFOP"));
        EXPECT_EQ(s.linhas(), 0);
        s.edtPesquisa->setText("REMESSA");
        s.Pesquisar();
        // Output CFOPs inside the state only, by the start of the description.
        QStringList cfops;
        for (int i = 0; i < s.linhas(); ++i)
            cfops << s.DBGrid1->model()->index(i, 0).data().toString();
        EXPECT_TRUE(cfops.contains("5910"));
        EXPECT_FALSE(cfops.contains("6910"));
        s.edtPesquisa->setText("VENDA DE MERCADORIA ADQUIRIDA OU");
        s.Pesquisar();
        EXPECT_EQ(s.linhas(), 2);  // 5102, then 5104 "..., efetuada fora do estabelecimento"
        // Double-clicking the selected row picks 5102 and closes the search; the form then shows
        // the code and its description.
        s.DBGrid1->selectRow(0);
        s.DBGrid1DblClick();
        return QDialog::Accepted;
    });
    f.edtCFOPVendaExit();
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(f.edtCFOPVenda->text(), "5102");
    EXPECT_EQ(f.lblCFOPVenda->text(), "Venda de mercadoria adquirida ou recebida de terceiros");
    f.btnCancelarClick();
}

TEST_F(CadastroFiscal, NcmLookupSetsGenusAndAnUnknownCodeOpensTheSearch)
{
    TestApp app(db());
    // Gives NCM row 130 a CEST so the lookup can be seen copying it; set back to null at the end.
    db().exec(u"update u_cadmercosul set CEST = '2806400' where id = 130");
    TfrmCadastroProdutos f(app.ctx());
    novo(f, "ESTOJO DE VELUDO");
    f.edtNomenclaturaMercosul->setText("42029200");
    f.edtNomenclaturaMercosulExit();
    EXPECT_EQ(f.edtcodgenero->text(), "42");
    EXPECT_TRUE(f.edtgenero->text().startsWith("Obras de couro"));
    EXPECT_TRUE(f.edtNomeNCM->text().startsWith("Estojos e artigos semelhantes"));
    EXPECT_EQ(f.edtCEST->text(), "2806400");
    // Typed as printed, with its dots, it is found by its digits.
    f.edtNomenclaturaMercosul->setText("7117.19.00");
    f.edtNomenclaturaMercosulExit();
    EXPECT_EQ(f.edtNomenclaturaMercosul->text(), "71171900");
    EXPECT_EQ(f.edtcodgenero->text(), "71");
    // Back to a known code so the genus is 42 again before the unknown-code case.
    f.edtNomenclaturaMercosul->setText("42029200");
    f.edtNomenclaturaMercosulExit();

    // Not found: the genus stays, the search opens at once; closing it picks nothing.
    f.edtNomenclaturaMercosul->setText("99999999");
    app.screens().expect([](QDialog& d) {
        auto& s = dynamic_cast<TfrmProcNomenclatura&>(d);
        EXPECT_TRUE(s.windowTitle().startsWith("Procura da Nomenclatura do Mercosul"));
        // The same text finds codes and names that begin with it, one row per code.
        s.edtPesquisa->setText("7113");
        s.Pesquisar();
        EXPECT_EQ(s.linhas(), 3);
        s.edtPesquisa->setText("7117");
        s.Pesquisar();
        EXPECT_EQ(s.linhas(), 3);  // 71171100, 71171900 (stored twice), 71179000
        s.edtPesquisa->setText("OBRAS DE P");
        s.Pesquisar();
        EXPECT_EQ(s.linhas(), 3);  // pearls, precious stones, synthetic stones
        // Rejected: the search closes with no pick, so the typed code and the genus stay and the
        // NCM name is cleared.
        return QDialog::Rejected;
    });
    f.edtNomenclaturaMercosulExit();
    EXPECT_EQ(f.edtcodgenero->text(), "42");
    EXPECT_TRUE(f.edtNomeNCM->text().isEmpty());
    EXPECT_EQ(f.edtNomenclaturaMercosul->text(), "99999999");
    EXPECT_TRUE(app.screens().allStepsUsed());
    f.btnCancelarClick();
    db().exec(u"update u_cadmercosul set CEST = null where id = 130");
}

// As a new user would: a packaging product classified with an NCM found by
// its name when saving asks for it, its units picked, saved and reopened.
TEST_F(CadastroFiscal, ClassifyANewProductFoundByNameSaveAndReopen)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    novo(f, "CAIXINHA KRAFT PARA BRINCOS");
    f.rgMateria->escolher("S");
    escolher(f.btnUnd, "CAIXA");
    escolher(f.btnUnCompra, "MILHEIRO");
    // Unit picks store the short code, CAIXA as CX and MILHEIRO as MI, not the caption.
    EXPECT_EQ(f.DBText24->text(), "CX");
    EXPECT_EQ(f.edtUnCompra->text(), "MI");
    // Picked by caption; the saved row below holds the codes, Caixa as 06, Antecipado as 2, Pauta
    // Fiscal as 2.
    escolherLista(f.cbUndMedCENFOP, "Caixa");
    escolherLista(f.cbUndMedDIEF, "Unidade");
    escolherLista(f.cbTIPO_ITEM, "02 - Embalagem");
    escolherLista(f.cbPesoVariavel, "Não Variável");
    escolherLista(f.cbModBCST, "Margem Valor Agregado");
    escolherLista(f.cbTipoRecolhimento, "Antecipado");
    escolherLista(f.cbTipoTributacao, "Outras");
    escolherLista(f.cbTipoSubstituicao, "Pauta Fiscal");
    f.cbEnviaBalanca->click();
    f.edtNatReceita->setText("101");
    f.edtGrupoFortes->setText("EMB");

    // Saving asks for the NCM; Yes shows its page and, the field being blank, the search.
    app.prompter().answer(true);
    // Yes is queued before the save; this handler serves the search that opens because the NCM
    // field is blank.
    app.screens().expect([](QDialog& d) {
        auto& s = dynamic_cast<TfrmProcNomenclatura&>(d);
        s.edtPesquisa->setText("CAIXAS E CART");
        s.Pesquisar();
        EXPECT_EQ(s.linhas(), 1);
        s.DBGrid1->selectRow(0);
        s.DBGrid1DblClick();
        return QDialog::Accepted;
    });
    f.btnSalvarClick();
    EXPECT_EQ(app.prompter().last().text, kNcmPergunta);
    // The first save stops after the search: the NCM page shows, the form is still inserting and
    // no row is written yet.
    EXPECT_EQ(f.PageControl2->currentIndex(), TfrmCadastroProdutos::DadosNCM);
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Inserindo);
    EXPECT_EQ(f.edtNomenclaturaMercosul->text(), "48192000");
    EXPECT_EQ(f.edtcodgenero->text(), "48");
    EXPECT_TRUE(f.edtgenero->text().startsWith("Papel e cartão"));
    EXPECT_TRUE(produto(db(), "CAIXINHA KRAFT PARA BRINCOS").isEmpty());

    // The recorded questions are emptied so the next check sees only what the second save asks.
    app.prompter().clear();
    f.btnSalvarClick();  // the NCM is known now: no question
    EXPECT_TRUE(app.prompter().records().empty());
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);
    const Row r = produto(db(), "CAIXINHA KRAFT PARA BRINCOS");
    ASSERT_FALSE(r.isEmpty());
    const std::pair<const char16_t*, const char*> esperado[] = {
        {u"und", "CX"}, {u"UnCompra", "MI"}, {u"NomenclaturaMercosul", "48192000"}, {u"codgenero", "48"},
        {u"UndMedCENFOP", "06"}, {u"UndMedDIEF", "08"}, {u"TIPO_ITEM", "02"}, {u"PesoVariavel", "N"},
        {u"ModBCST", "4"}, {u"TipoRecolhimento", "2"}, {u"TipoTributacao", "3"}, {u"TipoSubstituicao", "2"},
        {u"EnviaBalanca", "S"}, {u"NatReceita", "101"}, {u"GrupoFortes", "EMB"}, {u"materiaprima", "S"}};
    for (const auto& [col, v] : esperado)
        EXPECT_EQ(r.text(col), QString::fromLatin1(v)) << QString::fromUtf16(col).toStdString();

    // Reopened, every pick shows again.
    TfrmCadastroProdutos g(app.ctx());
    // A second form opens the saved row by its code, so what it shows comes from the database and
    // not from the first form's fields.
    g.AbrirProduto(int(r.integer(u"codprod")));
    EXPECT_EQ(g.DBText24->text(), "CX");
    EXPECT_EQ(g.edtUnCompra->text(), "MI");
    EXPECT_EQ(g.edtNomenclaturaMercosul->text(), "48192000");
    EXPECT_TRUE(g.edtNomeNCM->text().startsWith("Caixas e cartonagens"));
    EXPECT_TRUE(g.edtgenero->text().startsWith("Papel e cartão"));
    EXPECT_EQ(g.cbUndMedCENFOP->currentText(), "Caixa");
    EXPECT_EQ(g.cbTIPO_ITEM->currentText(), "02 - Embalagem");
    EXPECT_EQ(g.cbModBCST->currentText(), "Margem Valor Agregado");
    // Tributada 17% and CST 00 were not picked in this test, yet they are stored and shown.
    EXPECT_EQ(g.cbTributECF->currentText(), "Tributada 17%");
    EXPECT_EQ(g.cbCST->currentText(), "(00) Tributada Integralmente");
    EXPECT_EQ(g.edtcstEnt->text(), "00");
    EXPECT_EQ(g.edtCSTPisEnt->text(), "98");
    EXPECT_TRUE(g.cbEnviaBalanca->isChecked());
    EXPECT_FALSE(g.btnIcmsSai->isEnabled());  // browsing: picks wait for "Editar"
    // Switching to editing enables the pick buttons.
    g.btnAlterarClick();
    EXPECT_TRUE(g.btnIcmsSai->isEnabled());
    EXPECT_TRUE(g.btnUnd->isEnabled());
    g.btnCancelarClick();
}

TEST_F(CadastroFiscal, KilometreUnitOnlyForItsInstallationAndOnlyOnTheSaleMenu)
{
    TestApp app(db());
    // True when the button's menu has a KILOMETRO entry.
    auto tem = [](QPushButton* b) {
        for (QAction* a : b->menu()->actions())
            if (a->text() == "KILOMETRO")
                return true;
        return false;
    };
    {
        TfrmCadastroProdutos f(app.ctx());
        EXPECT_EQ(f.btnUnd->menu()->actions().size(), 31);
        EXPECT_FALSE(tem(f.btnUnd));
    }
    // The setting holds the company's CNPJ; only a form made after it offers KILOMETRO, and only
    // on the sale unit menu.
    app.settings().setValue("firms/CadastroProdutosUnidadeKilometro", app.ctx().empresa.text(u"cnpj"));
    TfrmCadastroProdutos f(app.ctx());
    EXPECT_TRUE(tem(f.btnUnd));
    EXPECT_FALSE(tem(f.btnUnCompra));
    novo(f, "CORRENTE A METRO");
    escolher(f.btnUnd, "KILOMETRO");
    EXPECT_EQ(f.DBText24->text(), "KM");
    f.btnCancelarClick();
}

TEST_F(CadastroFiscal, VerPisCofinsSavesOnceTheNatureOfRevenueIsTyped)
{
    TestApp app(db());
    // With VerPisCofins S a save needs the nature of revenue filled.
    app.ctx().parametros.set(u"VerPisCofins", QStringLiteral("S"));
    TfrmCadastroProdutos f(app.ctx());
    novo(f, "PRODUTO COM NATUREZA");
    app.prompter().answer(false);
    f.btnSalvarClick();
    EXPECT_EQ(app.prompter().last().text, "Verifique a Natureza da Receita antes.");
    // The missing field is shown with a cyan background.
    EXPECT_EQ(f.edtNatReceita->palette().color(QPalette::Base), QColor(0, 255, 255));
    f.edtNatReceita->setText("108");
    // Each save gets its own queued No.
    app.prompter().answer(false);
    f.btnSalvarClick();
    EXPECT_EQ(produto(db(), "PRODUTO COM NATUREZA").text(u"NatReceita"), "108");
}

// ---------------------------------------------------------------- vehicles

namespace {

// Fills every vehicle field; the chassis and engine make it unique.
void preencherVeiculo(TfrmCadastroProdutos& f, const QString& chassi, const QString& motor)
{
    // Every value is valid for its field and combos are picked by caption; fields with no member
    // are reached by object name. Only the chassis and engine vary, since they must differ between
    // products.
    escolherLista(f.cbTWtpOp, "Venda Concessionária");
    f.edtTWchassi->setText(chassi);
    escolherLista(f.cbTWCor, "FANTASIA");
    f.findChild<QLineEdit*>("edtTWpot")->setText("150");
    f.findChild<QLineEdit*>("edtTWcilin")->setText("149");
    f.findChild<QLineEdit*>("edtTWpesoL")->setText("0.12");
    f.findChild<QLineEdit*>("edtTWpesoB")->setText("0.28");
    f.findChild<QLineEdit*>("edtTWnSerie")->setText("S123");
    escolherLista(f.cbTWtpComb, "DIESEL");
    f.edtTWnMotor->setText(motor);
    f.findChild<QLineEdit*>("edtTWCMT")->setText("0.3");
    f.findChild<QLineEdit*>("edtTWdist")->setText("1300");
    f.edtTWanoMod->setText("2015");
    f.edtTWanoFab->setText("2014");
    escolherLista(f.cbTWtpPint, "METALICA");
    escolherLista(f.cbTWtpVeic, "MOTOCICLETA");
    escolherLista(f.cbTWespVeic, "PASSAGEIRO");
    escolherLista(f.cbTWVIN, "NORMAL");
    escolherLista(f.cbTWcondVeic, "ACABADO");
    f.findChild<QLineEdit*>("edtTWcMod")->setText("123456");
    f.findChild<QLineEdit*>("edtTWlota")->setText("2");
    escolherLista(f.cbTWtpRest, "ALIENAÇÃO FIDUCIÁRIA");
    f.findChild<QLineEdit*>("edtTWrenavam")->setText("00998877665");
}

}  // namespace

TEST_F(CadastroFiscal, VehicleValidationNamesTheFirstMissingFieldInOrder)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    novo(f, "MOTO TESTE VALIDACAO");
    // Ticking the vehicle box and loading model 1 by leaving its field sets up what the vehicle
    // check reads.
    f.cbVeiculo->click();
    f.edtCodModelo->setText("1");
    f.edtCodModeloExit();
    // Emptied one after another from the last checked, each field's message comes up in turn.
    const std::pair<const char*, const char*> ordem[] = {
        {"edtTWcCorDENATRAN", "A Cor DENATRAN está inválida."},
        {"cbTWCor", "A Cor está inválida."},
        {"cbTWtpRest", "A Restrição de Lotação está inválida."},
        {"edtTWlota", "A Capacidade Máxima de Lotação está inválida."},
        {"edtTWcMod", "O Código Marca Modelo está inválido."},
        {"cbTWcondVeic", "A Condição do Veículo está inválida."},
        {"cbTWVIN", "A Condição do Chassi está inválida."},
        {"cbTWespVeic", "A Espécie do Veículo está inválida."},
        {"cbTWtpVeic", "O Tipo do Veículo está inválido."},
        {"cbTWtpPint", "O Tipo da Pintura está inválido."},
        {"edtTWanoFab", "O Ano de Fabrição está inválido. Tem que conter 4 Dígitos."},
        {"edtTWanoMod", "O Ano Modelo de Fabrição está inválido. Tem que conter 4 Dígitos."},
        {"edtTWdist", "A Distância entre os Eixos está inválida."},
        {"edtTWCMT", "A Capacidade Máxima de Tração está inválida."},
        {"edtTWpot", "A Potência está inválida."},
        {"edtTWcilin", "A Cilidrada está inválida."},
        {"edtTWnSerie", "A Série está inválida."},
        {"edtTWpesoB", "O Pêso Bruto está inválido."},
        {"edtTWpesoL", "O Pêso Líquido está inválido."},
        {"cbTWtpComb", "O Tipo de Combustível está inválido."},
        {"edtTWxCor", "A Cor está inválida."},
        {"edtTWnMotor", "O Número do Motor está inválido."},
        {"edtTWrenavam", "O Renavan está inválido."},
        {"edtTWchassi", "O Chassi está inválido."},
        {"cbTWtpOp", "O tipo de operação está inválido."},
    };
    preencherVeiculo(f, "9C2KC1670ER000001", "KC16E0000001");
    f.Button1Click();
    EXPECT_TRUE(app.prompter().records().empty());  // all there
    // Fields are blanked from the last checked back to the first, so each newly blanked field
    // becomes the first missing one and its own message must come up; index 0 of a combo counts as
    // nothing chosen.
    for (const auto& [campo, msg] : ordem) {
        QWidget* w = f.findChild<QWidget*>(campo);
        ASSERT_NE(w, nullptr) << campo;
        if (auto* cb = qobject_cast<QComboBox*>(w))
            cb->setCurrentIndex(0);
        else
            static_cast<QLineEdit*>(w)->clear();
        // The page is moved away first so the jump to the vehicle page is seen for every field.
        f.PageControl2->setCurrentIndex(TfrmCadastroProdutos::DadosFiscais);
        f.Button1Click();
        EXPECT_EQ(app.prompter().last().text,
                  QString::fromUtf8(msg) + " Por favor, informe do cadastro de Produtos") << campo;
        EXPECT_EQ(app.prompter().last().kind, "warning");
        EXPECT_EQ(f.PageControl2->currentIndex(), TfrmCadastroProdutos::DadosVeiculo) << campo;
    }
    // A model year of two digits is refused, four pass.
    preencherVeiculo(f, "9C2KC1670ER000001", "KC16E0000001");
    f.edtTWanoMod->setText("20");
    app.prompter().clear();
    f.Button1Click();
    EXPECT_EQ(app.prompter().last().text, "O Ano Modelo de Fabrição está inválido. Tem que conter 4 Dígitos. "
                                          "Por favor, informe do cadastro de Produtos");
    f.btnCancelarClick();
}

TEST_F(CadastroFiscal, VehicleIsSavedWithItsListsAndShownAgain)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    novo(f, "MOTOCICLETA 150 CC");
    f.cbVeiculo->click();
    preencherVeiculo(f, "9C2KC1670ER000002", "KC16E0000002");
    // Without a model the save is refused.
    f.edtCodModelo->setText("0");
    app.prompter().answer(false);
    f.btnSalvarClick();
    EXPECT_EQ(app.prompter().last().text, "Por favor, informe um modelo.");
    EXPECT_TRUE(produto(db(), "MOTOCICLETA 150 CC").isEmpty());
    f.edtCodModelo->setText("1");
    // Leaving the field runs the model lookup before the second save.
    f.edtCodModeloExit();
    app.prompter().answer(false);
    f.btnSalvarClick();
    const Row r = produto(db(), "MOTOCICLETA 150 CC");
    ASSERT_FALSE(r.isEmpty());
    // Combos store codes: FANTASIA as 16 in both colour columns, DIESEL as 03, METALICA as M,
    // MOTOCICLETA as 4; Situacao is DISPONIVEL on a new vehicle.
    const std::pair<const char16_t*, const char*> esperado[] = {
        {u"Veiculo", "S"}, {u"TWtpOp", "1"}, {u"TWchassi", "9C2KC1670ER000002"}, {u"TWxCor", "FANTASIA"},
        {u"TWcCor", "16"}, {u"TWcCorDENATRAN", "16"}, {u"TWtpComb", "03"}, {u"TWtpPint", "M"},
        {u"TWtpVeic", "4"}, {u"TWespVeic", "1"}, {u"TWVIN", "N"}, {u"TWcondVeic", "1"}, {u"TWtpRest", "1"},
        {u"TWanoMod", "2015"}, {u"TWanoFab", "2014"}, {u"TWrenavam", "00998877665"}, {u"Situacao", "DISPONIVEL"}};
    for (const auto& [col, v] : esperado)
        EXPECT_EQ(r.text(col), QString::fromLatin1(v)) << QString::fromUtf16(col).toStdString();

    TfrmCadastroProdutos g(app.ctx());
    g.AbrirProduto(int(r.integer(u"codprod")));
    EXPECT_TRUE(g.PageControl2->isTabVisible(TfrmCadastroProdutos::DadosVeiculo));
    EXPECT_EQ(g.cbTWtpComb->currentText(), "DIESEL");
    EXPECT_EQ(g.cbTWCor->currentText(), "FANTASIA");
    EXPECT_EQ(g.cbTWtpVeic->currentText(), "MOTOCICLETA");
    EXPECT_EQ(g.cbTWtpRest->currentText(), "ALIENAÇÃO FIDUCIÁRIA");
    EXPECT_EQ(g.findChild<QLineEdit*>("edtSituacao")->text(), "DISPONIVEL");
    // An empty list value shows "Selecione...".
    db().exec(u"update cadprod set TWtpComb = null, TWespVeic = '3' where codprod = ?", {r.integer(u"codprod")});
    g.AbrirProduto(int(r.integer(u"codprod")));
    EXPECT_EQ(g.cbTWtpComb->currentText(), "Selecione...");
    EXPECT_EQ(g.cbTWespVeic->currentText(), "MISTO");
}

TEST_F(CadastroFiscal, ChassisAndEngineNumbersAreUniqueAndBlankOnesAreNull)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    novo(f, "MOTO PRIMEIRA");
    f.cbVeiculo->click();
    preencherVeiculo(f, "9C2KC1670ER000010", "KC16E0000010");
    f.edtCodModelo->setText("1");
    f.edtCodModeloExit();
    app.prompter().answer(false);
    f.btnSalvarClick();
    ASSERT_FALSE(produto(db(), "MOTO PRIMEIRA").isEmpty());

    novo(f, "MOTO SEGUNDA");
    f.cbVeiculo->click();
    // The first product's chassis: leaving the field warns and disables saving until a free
    // chassis is typed.
    f.edtTWchassi->setText("9C2KC1670ER000010");
    f.edtTWchassiExit();
    EXPECT_EQ(app.prompter().last().text, "Já existe esse Chassi para outro produto.");
    EXPECT_FALSE(f.btnSalvar->isEnabled());
    f.edtTWchassi->setText("9C2KC1670ER000011");
    f.edtTWchassiExit();
    EXPECT_TRUE(f.btnSalvar->isEnabled());
    f.edtTWnMotor->setText("KC16E0000010");
    f.edtTWnMotorExit();
    EXPECT_EQ(app.prompter().last().text, "Já existe esse Número de Motor para outro produto.");
    EXPECT_FALSE(f.btnSalvar->isEnabled());
    f.btnCancelarClick();

    // Products that are not vehicles keep no chassis nor engine: null, never ''.
    novo(f, "PULSEIRA SEM CHASSI");
    app.prompter().answer(false);
    f.btnSalvarClick();
    novo(f, "PULSEIRA SEM MOTOR");
    // Ticking twice leaves the product a non-vehicle; the blank chassis typed after that is still
    // stored as null.
    f.cbVeiculo->click();
    f.cbVeiculo->click();
    f.edtTWchassi->setText("  ");
    app.prompter().answer(false);
    f.btnSalvarClick();
    for (const char* d : {"PULSEIRA SEM CHASSI", "PULSEIRA SEM MOTOR"}) {
        const Row r = produto(db(), QString::fromLatin1(d));
        ASSERT_FALSE(r.isEmpty()) << d;
        EXPECT_TRUE(r.isNull(u"TWchassi")) << d;
        EXPECT_TRUE(r.isNull(u"TWnMotor")) << d;
    }
}

// ---------------------------------------------------------------- grade

TEST_F(CadastroFiscal, GradeCodeIsLookedUpAndAnUnknownOneOpensTheGradeSearch)
{
    TestApp app(db());
    // insert ignore lets the test run when these grades already exist.
    db().exec(u"insert ignore into cadgrade (codgrade, Grade, qtGrade) values (12, 'ARO 12 A 20', 9), (21, 'P M G', 3)");
    TfrmCadastroProdutos f(app.ctx());
    novo(f, "ANEL COM GRADE");
    f.edtCodGrade->setText("2");
    // A known code fills the grade name when the field is left.
    f.edtCodGradeExit();
    EXPECT_EQ(f.lblGrade->text(), "TAMANHO ÚNICO");
    f.edtCodGrade->setText("7");
    app.screens().expect([](QDialog& d) {
        auto& s = dynamic_cast<TfrmBuscaGrade&>(d);
        EXPECT_TRUE(s.windowTitle().startsWith("Procura Grade"));
        EXPECT_EQ(s.linhas(), 4);  // every grade at first
        s.edtPesquisa->setText("1");
        s.Pesquisar();
        EXPECT_EQ(s.linhas(), 2);  // codes that begin with 1: 1 and 12
        // Column 2 holds qtGrade: row 1 is grade 12 with 9 sizes.
        EXPECT_EQ(s.DBGrid1->model()->index(1, 2).data().toString(), "9");
        s.DBGrid1->selectRow(1);
        s.DBGrid1DblClick();
        return QDialog::Accepted;
    });
    f.edtCodGradeExit();
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(f.edtCodGrade->text(), "12");
    EXPECT_EQ(f.lblGrade->text(), "ARO 12 A 20");
    app.prompter().answer(false);
    f.btnSalvarClick();
    // The picked grade is saved with the product.
    EXPECT_EQ(produto(db(), "ANEL COM GRADE").integer(u"codgrade"), 12);
}

// ---------------------------------------------------------------- fiscal grid

class ConsultaCadastro : public DbSuite<TestDb::WithDemo> {};

namespace {

int linhaDe(TfrmConsultaCadastro& c, int codprod)
{
    // Row of a product in the current list, below 0 when it is not shown.
    return c.qryLista->linhaDoProduto(codprod);
}

void editar(TfrmConsultaCadastro& c, int codprod, int coluna, const QString& texto)
{
    const int l = linhaDe(c, codprod);
    ASSERT_GE(l, 0) << codprod;
    // setData returns false when the model refuses the value, which fails the test here.
    ASSERT_TRUE(c.qryLista->setData(c.qryLista->index(l, coluna), texto, Qt::EditRole));
}

}  // namespace

TEST_F(ConsultaCadastro, ListsByDescriptionOrPartOfTheBarcode)
{
    TestApp app(db());
    TfrmConsultaCadastro c(app.ctx());
    // With no search typed the list holds every product.
    EXPECT_EQ(c.qryLista->rowCount(), db().scalar(u"select count(*) from cadprod").toInt());
    EXPECT_EQ(c.qryLista->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "CODIGO");
    c.Edit1->setText("4500038");  // part of a barcode, not of any description
    c.Pesquisar();
    ASSERT_EQ(c.qryLista->rowCount(), 1);
    // Product 3's ICMS rate shows with a decimal comma.
    EXPECT_EQ(c.qryLista->index(0, ConsultaCadastroModel::Codigo).data().toString(), "3");
    EXPECT_EQ(c.qryLista->index(0, ConsultaCadastroModel::PercIcms).data().toString(), "18,00");
    // LIKE wildcards and a quote are taken literally: nothing matches and no error is shown.
    c.Edit1->setText("100%_'");
    c.Pesquisar();
    EXPECT_EQ(c.qryLista->rowCount(), 0);
    EXPECT_TRUE(app.prompter().records().empty());
}

// A cut list says so with the page; how many there are in all comes right
// after, and not at all for a search the user has already typed past.
TEST_F(ConsultaCadastro, ACutListIsCountedAfterThePage)
{
    // Adds products ZCF 1 to ZCF 520 with codes 97001 to 97520 from the MariaDB sequence table;
    // they are deleted at the end.
    db().exec(u"insert into cadprod (codprod, descricao) select 97000 + seq, concat('ZCF ', seq) from seq_1_to_520");
    TestApp app(db());
    TfrmConsultaCadastro c(app.ctx());
    c.Edit1->setText("ZCF");
    c.Pesquisar();
    // The page stops at 500 rows, and the label first says only that there are more.
    EXPECT_EQ(c.qryLista->rowCount(), 500);
    EXPECT_FALSE(c.lblLimite->isHidden());
    EXPECT_EQ(c.lblLimite->text(), "Mostrando os primeiros 500; há mais. Refine a pesquisa para ver os demais.");
    // The total arrives through the event loop, so it shows only once events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(c.lblLimite->text(), "Mostrando os primeiros 500 de 520. Refine a pesquisa para ver os demais.");

    c.Edit1->setText("ZC");
    c.Pesquisar();  // cut again: a count is due...
    EXPECT_EQ(c.lblLimite->text(), "Mostrando os primeiros 500; há mais. Refine a pesquisa para ver os demais.");
    c.Edit1->setText("ZCF 51");
    c.Pesquisar();  // ...but the user typed on: 51, 510-519
    // The count for ZC must not reach the label now, since ZCF 51 is the current search and fits
    // in one page.
    QCoreApplication::processEvents();
    EXPECT_EQ(c.qryLista->rowCount(), 11);
    EXPECT_TRUE(c.lblLimite->isHidden());
    EXPECT_FALSE(c.lblLimite->text().contains("de 5")) << c.lblLimite->text().toStdString();
    EXPECT_TRUE(app.prompter().records().empty());
    db().exec(u"delete from cadprod where codprod between 97001 and 97520");
}

TEST_F(ConsultaCadastro, SavesManyRowsTogetherAndKeepsChangesAcrossSearches)
{
    TestApp app(db());
    TfrmConsultaCadastro c(app.ctx());
    c.Edit1->setText("ANEL");
    c.Pesquisar();
    // Edits made under different searches stay pending per product: products 1, 2 and 3 make three
    // entries.
    editar(c, 1, ConsultaCadastroModel::Und, "pç");
    editar(c, 1, ConsultaCadastroModel::PercIcms, "12");
    editar(c, 2, ConsultaCadastroModel::CstIcms, "60");
    editar(c, 2, ConsultaCadastroModel::Barras, "");  // no barcode: stored as null
    c.Edit1->setText("BRINCO");
    c.Pesquisar();  // the changes above stay pending
    editar(c, 3, ConsultaCadastroModel::CstPis, "06");
    editar(c, 3, ConsultaCadastroModel::PercPis, "0");
    editar(c, 3, ConsultaCadastroModel::PercCofins, "0,0");
    EXPECT_EQ(c.qryLista->pendentes().size(), 3u);

    app.prompter().answer(false);  // No: nothing is written, the changes stay
    // It returns true here although nothing was written.
    EXPECT_TRUE(c.btnSalvarClick());
    EXPECT_EQ(db().first(u"select und from cadprod where codprod = 1").text(u"und"), "UN");
    EXPECT_EQ(c.qryLista->pendentes().size(), 3u);

    app.prompter().answer(true);
    EXPECT_TRUE(c.btnSalvarClick());
    EXPECT_EQ(app.prompter().last().text, "Deseja salvar as alterações feitas?");
    const Row p1 = db().first(u"select * from cadprod where codprod = 1");
    // pç is stored upper-cased; 0 and 0,0 are stored as zero, and a blank barcode as null.
    EXPECT_EQ(p1.text(u"und"), "PÇ");
    EXPECT_EQ(p1.decimal(u"percdebicms"), Decimal(12));
    const Row p2 = db().first(u"select * from cadprod where codprod = 2");
    EXPECT_EQ(p2.text(u"cst"), "60");
    EXPECT_TRUE(p2.isNull(u"ean13"));
    const Row p3 = db().first(u"select * from cadprod where codprod = 3");
    EXPECT_EQ(p3.text(u"CSTPisSai"), "06");
    EXPECT_TRUE(p3.decimal(u"percdebpiscofins").isZero());
    EXPECT_TRUE(p3.decimal(u"percofins").isZero());
    EXPECT_EQ(p3.text(u"und"), "PR");  // untouched columns stay
    EXPECT_TRUE(c.qryLista->pendentes().empty());
}

TEST_F(ConsultaCadastro, ATypedValueThatCannotBeStoredIsRefusedWhereItEnters)
{
    TestApp app(db());
    TfrmConsultaCadastro c(app.ctx());
    // Works on product 5's row in the initial full list.
    const int l = linhaDe(c, 5);
    ASSERT_GE(l, 0);
    const QString descricao = c.qryLista->index(l, ConsultaCadastroModel::Descricao).data().toString();
    struct Caso {
        int coluna;
        const char* valor;
        const char* titulo;
        const char* motivo;
    };
    // Each value must be refused where it is typed, leave the cell unchanged and name product,
    // value, column title and reason: rates that are not numbers between 0 and 100, CSTs such as
    // 0X or 12345, a unit over 6 characters, a barcode of 21 characters.
    const Caso casos[] = {
        {ConsultaCadastroModel::PercIcms, "dezoito", "% ICMS", "não é um percentual entre 0 e 100"},
        {ConsultaCadastroModel::PercCofins, "180", "% COFINS", "não é um percentual entre 0 e 100"},
        {ConsultaCadastroModel::PercPis, "-1", "% PIS", "não é um percentual entre 0 e 100"},
        {ConsultaCadastroModel::CstIcms, "0X", "CST ICMS", "não é um código de situação tributária"},
        {ConsultaCadastroModel::CstCofins, "12345", "CST COFINS", "não é um código de situação tributária"},
        {ConsultaCadastroModel::Und, "UNIDADES", "UND", "tem mais de 6 caracteres"},
        {ConsultaCadastroModel::Barras, "789123450005278912345", "BARRAS", "tem mais de 20 caracteres"},
    };
    for (const Caso& k : casos) {
        const QModelIndex i = c.qryLista->index(l, k.coluna);
        const QString antes = i.data().toString();
        EXPECT_FALSE(c.qryLista->setData(i, QString::fromUtf8(k.valor), Qt::EditRole)) << k.valor;
        EXPECT_EQ(app.prompter().last().text, QStringLiteral("O produto 5 - %1 não aceita \"%2\" em %3: %4.")
                                                  .arg(descricao, QString::fromUtf8(k.valor), QString::fromUtf8(k.titulo),
                                                       QString::fromUtf8(k.motivo)));
        EXPECT_EQ(i.data().toString(), antes);
    }
    // Refused values leave nothing pending.
    EXPECT_TRUE(c.qryLista->pendentes().empty());
    // A percentage with a decimal comma and a blank one are fine.
    EXPECT_TRUE(c.qryLista->setData(c.qryLista->index(l, ConsultaCadastroModel::PercIcms), "12,5", Qt::EditRole));
    EXPECT_TRUE(c.qryLista->setData(c.qryLista->index(l, ConsultaCadastroModel::PercPis), "", Qt::EditRole));
}

TEST_F(ConsultaCadastro, ABarcodeOfAnotherProductNamesTheRowAndNothingIsSaved)
{
    TestApp app(db());
    const QString ean4 = db().first(u"select ean13 from cadprod where codprod = 4").text(u"ean13");
    const Row antes1 = db().first(u"select und, percdebicms from cadprod where codprod = 1");
    TfrmConsultaCadastro c(app.ctx());
    // Picks a unit different from the current one so row 1 really changes.
    editar(c, 1, ConsultaCadastroModel::Und, antes1.text(u"und") == u"CX" ? "KG" : "CX");  // a good row first
    editar(c, 1, ConsultaCadastroModel::PercIcms, "7");
    // Product 4's barcode on product 5: the clash is found only when saving.
    editar(c, 5, ConsultaCadastroModel::Barras, ean4);
    app.prompter().answer(true);
    // The save fails as a whole: row 1, though valid, is not written, and both products stay
    // pending.
    EXPECT_FALSE(c.btnSalvarClick());
    const QString msg = app.prompter().last().text;
    EXPECT_TRUE(msg.startsWith("O produto 5 - CORRENTE VENEZIANA")) << msg.toStdString();
    EXPECT_TRUE(msg.contains(ean4 + "\" em BARRAS já pertence a outro produto")) << msg.toStdString();
    EXPECT_TRUE(msg.endsWith("Nenhuma alteração foi gravada.")) << msg.toStdString();
    const Row depois1 = db().first(u"select und, percdebicms from cadprod where codprod = 1");
    EXPECT_EQ(depois1.text(u"und"), antes1.text(u"und"));
    EXPECT_EQ(depois1.decimal(u"percdebicms"), antes1.decimal(u"percdebicms"));
    EXPECT_EQ(c.qryLista->pendentes().size(), 2u);  // still there to be corrected
    // Leaving saves first: refused again, the screen stays open.
    app.prompter().answer(true);
    // Leaving tries to save first; refused, the dialog is not accepted and stays open.
    c.btnSairClick();
    EXPECT_EQ(c.result(), 0);
    // Corrected, everything goes in.
    editar(c, 5, ConsultaCadastroModel::Barras, "7891234599990");
    app.prompter().answer(true);
    EXPECT_TRUE(c.btnSalvarClick());
    EXPECT_EQ(db().first(u"select ean13 from cadprod where codprod = 5").text(u"ean13"), "7891234599990");
    EXPECT_EQ(db().first(u"select percdebicms from cadprod where codprod = 1").decimal(u"percdebicms"), Decimal(7));
}

TEST_F(ConsultaCadastro, LeavingAsksTheSavingQuestionEvenWithNothingChanged)
{
    TestApp app(db());
    TfrmConsultaCadastro c(app.ctx());
    // A No to the question still closes the dialog as accepted.
    app.prompter().answer(false);
    c.btnSairClick();
    EXPECT_EQ(app.prompter().last().text, "Deseja salvar as alterações feitas?");
    EXPECT_EQ(c.result(), QDialog::Accepted);
}

TEST_F(ConsultaCadastro, OpenedFromTheRegisterList)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // The button opens the fiscal grid from the product form; the handler closes it at once.
    EXPECT_TRUE(f.AdvGlowButton6->isEnabled());
    app.screens().expect([](QDialog& d) {
        auto& c = dynamic_cast<TfrmConsultaCadastro&>(d);
        EXPECT_TRUE(c.windowTitle().startsWith("Consulta Cadastros"));
        return QDialog::Accepted;
    });
    f.AdvGlowButton6->click();
    EXPECT_TRUE(app.screens().allStepsUsed());
}

TEST_F(CadastroFiscal, NcmAndCfopTypedWithTheKeyboard)
{
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    // Shown and made active so key and mouse events reach the form and focus moves as for a user.
    f.show();
    QApplication::setActiveWindow(&f);
    f.AbrirProduto(2);
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    // F3 switches to the NCM page.
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(f.PageControl2->currentIndex(), TfrmCadastroProdutos::DadosNCM);
    f.edtNomenclaturaMercosul->setFocus();
    // Selecting all lets the typed code replace what product 2 had.
    f.edtNomenclaturaMercosul->selectAll();
    QTest::keyClicks(f.edtNomenclaturaMercosul, "71132000");
    QTest::keyClick(f.edtNomenclaturaMercosul, Qt::Key_Return);  // Enter leaves the field: the lookup runs
    EXPECT_FALSE(f.edtNomenclaturaMercosul->hasFocus());
    EXPECT_TRUE(f.edtNomeNCM->text().startsWith("Artefatos de joalharia de metais comuns folheados"));
    EXPECT_EQ(f.edtcodgenero->text(), "71");
    QTest::keyClick(&f, Qt::Key_F2);
    f.edtCFOPVenda->setFocus();
    f.edtCFOPVenda->selectAll();
    QTest::keyClicks(f.edtCFOPVenda, "54x05");  // digits only
    EXPECT_EQ(f.edtCFOPVenda->text(), "5405");
    QTest::keyClick(f.edtCFOPVenda, Qt::Key_Return);
    EXPECT_TRUE(f.lblCFOPVenda->text().startsWith("Venda de mercadoria adquirida sujeita a ST"));
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);
    const Row r = db().first(u"select NomenclaturaMercosul, codgenero, CFOPVenda, CFOPEntrada from cadprod where codprod = 2");
    EXPECT_EQ(r.text(u"NomenclaturaMercosul"), "71132000");
    EXPECT_EQ(r.text(u"CFOPVenda"), "5405");
    EXPECT_EQ(r.text(u"CFOPEntrada"), "1101");  // four characters already: kept
    // On failure, lists every question that was asked.
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();
    f.hide();
}
