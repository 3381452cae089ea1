// The material screens driven as a user does: lookups, searches, the
// quantity checks, the buttons' states, and what lands in the database.
#include "MaterialStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmControleMateriaisNovo.h"
#include "frmEnvioMaterial.h"
#include "frmInserirMateriaPrima.h"
#include "frmLocalizaMateriaPrima.h"
#include "frmPerdaMaterial.h"
#include "frmPesquisaFornecedores.h"
#include "frmPreview.h"
#include "frmProcMateriaPrima.h"
#include "frmRetornoMaterial.h"
#include "materiais.h"
#include "registry.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {
const Operador kAdmin{QStringLiteral("ADMIN"), QStringLiteral("1")};

// IFNULL reads a null stock as 0, and the value reaches Decimal as text, not as a double.
Decimal estoqueDe(Db& db, qint64 codprod)
{
    return Decimal::fromSql(db.scalar(u"SELECT IFNULL(qtestoque,0) FROM cadprod WHERE codprod = ?", {codprod}).toString());
}
qint64 contar(Db& db, QStringView sql, const Params& ps = {}) { return db.scalar(sql, ps).toLongLong(); }
QString celula(QStandardItemModel* m, int row, int col) { return m->index(row, col).data().toString(); }

// Picks in the raw-material search the first row whose name starts with texto.
TestScreens::Step escolheMateria(const QString& texto)
{
    // Types the text, searches, expects at least one row, selects the first and double-clicks it
    // to pick it; the dialog's result is what the step returns.
    return [texto](QDialog& dlg) {
        auto& procura = dynamic_cast<TfrmProcMateriaPrima&>(dlg);
        procura.Edit1->setText(texto);
        procura.Pesquisar();
        EXPECT_GT(procura.linhas(), 0) << texto.toStdString();
        procura.DBGrid1->selectRow(0);
        procura.DBGrid1DblClick();
        return procura.result();
    };
}
// Lets the row with the shipment's Id be the grid's current one.
bool seleciona(QTableView* grade, QStandardItemModel* m, int coluna, const QString& valor)
{
    for (int i = 0; i < m->rowCount(); ++i)
        if (celula(m, i, coluna) == valor) {
            grade->selectRow(i);
            return true;
        }
    return false;
}
}  // namespace

class TelasMateriais : public DbSuite<TestDb::WithDemo> {
protected:
    // Runs before every test, on the same connection the screens use.
    void SetUp() override { MaterialStore(db()).garanteColunaRetorno(); }
};

TEST_F(TelasMateriais, EveryOperationsEntryIsRegistered)
{
    TestScreens telas;
    // Registers the screens into a fresh registry; each name below must then be found.
    registerMaterialScreens(telas);
    for (const char* nome : {"TfrmInserirMateriaPrima", "TfrmEnvioMaterial", "TfrmLocalizaMateriaPrima", "TfrmRetornoMaterial",
                             "TfrmPerdaMaterial", "TfrmControleMateriaisNovo"})
        EXPECT_TRUE(telas.has(QString::fromLatin1(nome))) << nome;
}

TEST_F(TelasMateriais, EntryPicksTheMaterialByNameAndBooksTheQuantity)
{
    TestApp app(db());
    TfrmInserirMateriaPrima f(app.ctx());
    // Before Novo, neither the code box nor Inserir accepts input.
    EXPECT_FALSE(f.btnInserir->isEnabled());
    EXPECT_FALSE(f.edtCodProd->isEnabled());
    f.btnNovoClick();
    // A valid code typed still opens the search: the material is picked by name.
    f.edtCodProd->setText(QStringLiteral("1"));
    // The step is queued before edtCodProdExit, because leaving the box is what opens the search.
    app.screens().expect([](QDialog& dlg) {
        auto& procura = dynamic_cast<TfrmProcMateriaPrima&>(dlg);
        EXPECT_EQ(procura.windowTitle().left(21), "Procura Materia Prima");
        // The search lists 10 rows, the raw materials only.
        EXPECT_EQ(procura.linhas(), 10);  // the raw materials only
        return escolheMateria(QStringLiteral("LATÃO EM F"))(dlg);
    });
    f.edtCodProdExit();
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(f.edtCodProd->text(), "1001");
    EXPECT_EQ(f.LabelProduto->text(), QStringLiteral("LATÃO EM FIO 0,8MM"));

    // A bad number names its field and writes nothing.
    const qint64 linhas = contar(db(), u"SELECT COUNT(*) FROM estoque");
    f.edtQt->setText(QStringLiteral("2,5kg"));
    EXPECT_FALSE(f.btnInserir->isEnabled());
    f.btnInserirClick();
    EXPECT_TRUE(app.prompter().saidContaining(QStringLiteral("Quantidade: informe um número maior que zero")));
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoque"), linhas);

    const Decimal antes = estoqueDe(db(), 1001);
    f.edtQt->setText(QStringLiteral("2,5"));
    ASSERT_TRUE(f.btnInserir->isEnabled());
    // click() does nothing on a disabled button, so this path depends on the enabled state
    // asserted just above.
    f.btnInserir->click();
    EXPECT_EQ(estoqueDe(db(), 1001), antes + *Decimal::parse(u"2.5"));
    // The newest entry is row 0: code, quantity in the comma format, and the operator's name.
    EXPECT_EQ(celula(f.entradasModel, 0, 0), "1001");
    EXPECT_EQ(celula(f.entradasModel, 0, 2), "2,5");
    EXPECT_EQ(celula(f.entradasModel, 0, 5), "ADMIN");
    // Back to idle, boxes reset.
    EXPECT_EQ(f.edtCodProd->text(), "0");
    EXPECT_FALSE(f.btnInserir->isEnabled());
    EXPECT_TRUE(f.btnNovo->isEnabled());

    // Cancelar asks first.
    f.btnNovoClick();
    // The queued answer to "Deseja cancelar?" is no, so the screen stays in editing and Cancelar
    // remains enabled.
    app.prompter().answer(false);
    f.btnCancelarClick();
    EXPECT_TRUE(f.btnCancelar->isEnabled());
    app.prompter().answer(true);
    f.btnCancelarClick();
    EXPECT_FALSE(f.btnCancelar->isEnabled());
    EXPECT_EQ(app.prompter().last().text, "Deseja cancelar?");
}

TEST_F(TelasMateriais, ShipmentChecksTheStockWhenTypedAndWhenWritten)
{
    // Stock 6 for 1009, so 6 is the most that can be shipped.
    db().exec(u"UPDATE cadprod SET qtestoque = 6, quota = 6 WHERE codprod = 1009");
    TestApp app(db());
    TfrmEnvioMaterial f(app.ctx());
    f.btnNovoClick();
    // Sair is off while a shipment is being edited.
    EXPECT_FALSE(f.btnSair->isEnabled());
    // An unknown workshop opens the supplier search; no pick and none before: refused.
    f.EdtOficina->setText(QStringLiteral("999"));
    app.screens().expect([](QDialog& dlg) {
        EXPECT_TRUE(dynamic_cast<TfrmPesquisaFornecedores*>(&dlg));
        return int(QDialog::Rejected);
    });
    f.EdtOficinaExit();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Informe o codigo")));
    f.EdtOficina->setText(QStringLiteral("3"));
    f.EdtOficinaExit();
    EXPECT_EQ(f.LabelOficina->text(), "MONTAGEM E SOLDA IRACEMAPOLIS LTDA");
    f.edtCodProd->setText(QStringLiteral("1009"));
    f.edtCodProdExit();
    EXPECT_EQ(f.LabelProduto->text(), "FECHO LAGOSTA 10MM");

    // One more than the stock: Enviar stays off, and pressing it anyway writes nothing.
    const qint64 envios = contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro");
    // 7 is one above the stock of 6.
    f.edtQt->setText(QStringLiteral("7"));
    EXPECT_FALSE(f.btnInserir->isEnabled());
    EXPECT_TRUE(f.lblEstoque->text().contains(QStringLiteral("Qtde Informada maior que o estoque!")));
    // Pressing it anyway repeats the message and writes nothing.
    f.btnInserirClick();
    EXPECT_EQ(app.prompter().last().text, "Qtde Informada maior que o estoque!");
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro"), envios);

    // Exactly the stock, but another workstation takes it first.
    f.edtQt->setText(QStringLiteral("6"));
    ASSERT_TRUE(f.btnInserir->isEnabled());
    {
        // A separate connection stands in for the other workstation; it ships 2 of 1009 to
        // workshop 1, leaving 4, and closes at the end of this block, before the screen writes.
        auto outra = testDb().connect(QStringLiteral("tela_envio_outra"));
        ASSERT_EQ(MaterialStore(*outra).enviar(1, 1009, Decimal(2), kAdmin), MaterialStore::Envio::Gravado);
    }
    // Cleared so that last() below comes from this click.
    app.prompter().clear();
    // 6 passed when typed but is above the 4 now in stock, so the write is refused; the one new
    // shipment row is the other station's.
    f.btnInserir->click();
    EXPECT_EQ(app.prompter().last().text, "Qtde Informada maior que o estoque!");
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro"), envios + 1);
    EXPECT_EQ(estoqueDe(db(), 1009), Decimal(4));

    // Exactly what is there now: accepted and listed first.
    f.edtQt->setText(QStringLiteral("4"));
    ASSERT_TRUE(f.btnInserir->isEnabled());
    f.btnInserir->click();
    EXPECT_EQ(estoqueDe(db(), 1009), Decimal(0));
    EXPECT_EQ(celula(f.enviosModel, 0, 0), "1009");
    EXPECT_EQ(celula(f.enviosModel, 0, 2), "4");
    EXPECT_EQ(celula(f.enviosModel, 0, 3), "MONTAGEM E SOLDA IRACEMAPOLIS LTDA");
    EXPECT_TRUE(f.btnNovo->isEnabled());
    // After the write the screen returns to idle with the workshop box reset to "0".
    EXPECT_EQ(f.EdtOficina->text(), "0");
}

TEST_F(TelasMateriais, ReturnInTwoPartsClosesTheShipment)
{
    MaterialStore store(db());
    qint64 id = 0;
    // Ships 10 of material 1001 to workshop 3; id receives the new shipment's key.
    ASSERT_EQ(store.enviar(3, 1001, Decimal(10), kAdmin, &id), MaterialStore::Envio::Gravado);
    TestApp app(db());
    TfrmRetornoMaterial f(app.ctx());
    // Baselines for product 2 and material 1001 are taken after the shipment, so only the returns
    // can change them.
    const Decimal anel = estoqueDe(db(), 2), latao = estoqueDe(db(), 1001);
    // A fatal ASSERT inside the lambda returns from the lambda only, so the test goes on after it.
    auto escolheEnvio = [&] {
        f.btnNovoClick();
        f.EdtOficina->setText(QStringLiteral("3"));
        f.EdtOficinaExit();
        // The shipment row is found by its outstanding quantity in column 1: 10 on the first pass,
        // 4 on the second.
        ASSERT_TRUE(seleciona(f.DBGridLocal, f.abertosModel, 1, QStringLiteral("10")) ||
                    seleciona(f.DBGridLocal, f.abertosModel, 1, QStringLiteral("4")));
        f.DBGridLocalDblClick();
        EXPECT_EQ(f.envioEscolhido(), id);
        EXPECT_EQ(f.edtCodProd->text(), "1001");
        // Typing the final product's name filters it to one row, which the double-click picks.
        f.EditProdutofinal->setText(QStringLiteral("ANEL APARADOR"));
        f.EditProdutofinalChange();
        ASSERT_EQ(f.produtosModel->rowCount(), 1);
        f.DBGrid2DblClick();
    };
    escolheEnvio();
    EXPECT_EQ(f.edtQt->text(), "10");  // the whole outstanding quantity, as the usual case
    // More than is at the workshop: told on leaving the box, Retornar off.
    f.edtQt->setText(QStringLiteral("11"));
    // 11 is above the 10 at the workshop; the message comes when the box is left.
    f.edtQtExit();
    EXPECT_EQ(app.prompter().last().text, "Qtde Informada recebida maior que a enviada!");
    EXPECT_FALSE(f.btnInserir->isEnabled());
    f.edtQt->setText(QStringLiteral("6"));
    f.edtQtExit();
    ASSERT_TRUE(f.btnInserir->isEnabled());
    f.btnInserir->click();
    EXPECT_TRUE(f.lblAviso->text().startsWith(QStringLiteral("Retorno gravado no lote")));
    // After returning 6 of 10, the shipment stays open with 4 left.
    EXPECT_EQ(store.envio(id).text(u"status"), "E");
    // Product 2 gains the 6 units returned.
    EXPECT_EQ(estoqueDe(db(), 2), anel + Decimal(6));

    // The workshop stays, its open shipments read again with what is left.
    EXPECT_EQ(f.EdtOficina->text(), "3");
    EXPECT_TRUE(seleciona(f.DBGridLocal, f.abertosModel, 1, QStringLiteral("4")));
    EXPECT_TRUE(f.DBGridLocal->isEnabled());
    EXPECT_FALSE(f.btnInserir->isEnabled());
    EXPECT_EQ(f.edtQt->text(), "0");
    EXPECT_TRUE(f.LabelProdutoFinal->text().isEmpty());
    EXPECT_TRUE(seleciona(f.DBGrid1, f.enviosModel, 4, QStringLiteral("Em aberto")));

    escolheEnvio();
    // The second pass proposes the 4 still outstanding.
    EXPECT_EQ(f.edtQt->text(), "4");
    f.btnInserir->click();
    EXPECT_TRUE(f.lblAviso->text().contains(QStringLiteral("encerrado")));
    // Returning the last 4 closes the shipment.
    EXPECT_EQ(store.envio(id).text(u"status"), "F");
    EXPECT_EQ(estoqueDe(db(), 2), anel + Decimal(10));
    // Returns leave material 1001's stock where it stood after the shipment.
    EXPECT_EQ(estoqueDe(db(), 1001), latao);
    // Each of the two returns wrote one production item for product 2.
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM producaoitens WHERE codprod = 2 AND codproducao > 1"), 2);
    // The shipments below are the open ones: the closed one has left the list.
    EXPECT_EQ(f.abertosModel->rowCount(), contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro WHERE codoficina = 3 AND status = 'E'"));
    EXPECT_EQ(f.enviosModel->rowCount(), contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro WHERE status = 'E'"));
    EXPECT_FALSE(seleciona(f.DBGrid1, f.enviosModel, 4, QStringLiteral("Encerrado")));
}

TEST_F(TelasMateriais, LossesAddUpAndAreRefusedAboveWhatIsLeft)
{
    MaterialStore store(db());
    qint64 id = 0;
    // Ships 10 of material 1007 to workshop 2; the stock baseline is read after it.
    ASSERT_EQ(store.enviar(2, 1007, Decimal(10), kAdmin, &id), MaterialStore::Envio::Gravado);
    const Decimal cristal = estoqueDe(db(), 1007);
    TestApp app(db());
    TfrmPerdaMaterial f(app.ctx());
    auto perda = [&](const QString& qt) {
        f.btnNovoClick();
        f.EdtOficina->setText(QStringLiteral("2"));
        f.EdtOficinaExit();
        // The shipment row is found by the material's name in column 0.
        ASSERT_TRUE(seleciona(f.DBGridLocal, f.enviosModel, 0, QStringLiteral("ZIRCÔNIA CRISTAL REDONDA 5MM")));
        f.DBGridLocalDblClick();
        ASSERT_EQ(f.envioEscolhido(), id);
        f.edtQt->setText(qt);
        f.edtQtExit();
    };
    perda(QStringLiteral("2"));
    f.btnInserir->click();
    perda(QStringLiteral("1"));
    // Leaving the box keeps the 1 typed by the user.
    EXPECT_EQ(f.edtQt->text(), "1");
    f.btnInserir->click();
    // The losses add up: 2 + 1 = 3.
    EXPECT_EQ(store.envio(id).decimal(u"perda"), Decimal(3));
    // Losses change the shipment only, not the stock.
    EXPECT_EQ(estoqueDe(db(), 1007), cristal);
    // 8 is above the 7 still pending (10 − 3).
    perda(QStringLiteral("8"));
    EXPECT_EQ(app.prompter().last().text, "Qtde Informada maior que a pendente na oficina!");
    EXPECT_FALSE(f.btnInserir->isEnabled());
    // Pressing anyway leaves the loss at 3.
    f.btnInserirClick();
    EXPECT_EQ(store.envio(id).decimal(u"perda"), Decimal(3));
    f.btnCancelarClick();
    EXPECT_TRUE(f.btnNovo->isEnabled());
}

TEST_F(TelasMateriais, LocationListsTheOpenShipmentsOfTheMaterialClicked)
{
    TestApp app(db());
    TfrmLocalizaMateriaPrima f(app.ctx());
    // The name filter leaves one material, and clicking it lists its open shipments.
    f.Edit1->setText(QStringLiteral("ZIRCÔNIA B"));
    f.Edit1Change();
    ASSERT_EQ(f.materiasModel->rowCount(), 1);
    f.DBGrid1->selectRow(0);
    f.DBGrid1CellClick();
    // The demo's open shipment of 500 with 12 lost.
    ASSERT_EQ(f.localModel->rowCount(), 1);
    EXPECT_EQ(celula(f.localModel, 0, 0), "CRAVACAO ARTESANAL SANTA RITA ME");
    EXPECT_EQ(celula(f.localModel, 0, 2), "488");
    // A material with no open shipment leaves the list empty.
    f.Edit1->setText(QStringLiteral("TARRAXA"));
    f.Edit1Change();
    f.DBGrid1->selectRow(0);
    f.DBGrid1CellClick();
    EXPECT_EQ(f.localModel->rowCount(), 0);
}

// The entry says why a quantity is refused when the box is left and when
// "Inserir" is pressed anyway, and writes nothing; a value beyond the
// columns is named, never left for the server to refuse.
TEST_F(TelasMateriais, EntryTellsWhyAQuantityIsRefused)
{
    TestApp app(db());
    TfrmInserirMateriaPrima f(app.ctx());
    f.btnNovoClick();
    app.screens().expect(escolheMateria(QStringLiteral("LATÃO EM F")));
    f.edtCodProdExit();
    ASSERT_EQ(f.edtCodProd->text(), "1001");
    const Decimal antes = estoqueDe(db(), 1001);
    const qint64 linhas = contar(db(), u"SELECT COUNT(*) FROM estoque");
    // MensagemQuantidade builds the format message for the named field, so the expected text
    // matches the screen's own.
    const QString formato = MensagemQuantidade(QStringLiteral("Quantidade"));
    const QString grande = QStringLiteral("O valor informado em \"Quantidade\" é maior do que o campo aceita.");
    const std::pair<const char*, QString> casos[] = {
        {"1.5", formato}, {"-1", formato}, {"0", formato}, {"abc", formato}, {"1,99999999", formato},
        {"100.000.000.000", grande}, {"99999999999999999999", grande},
    };
    for (const auto& [typed, mensagem] : casos) {
        // SCOPED_TRACE adds the typed text to any failure in this iteration.
        SCOPED_TRACE(typed);
        app.prompter().clear();
        f.edtQt->setText(QString::fromUtf8(typed));
        EXPECT_FALSE(f.btnInserir->isEnabled());
        f.edtQtExit();
        // Leaving the box gives exactly one message.
        EXPECT_EQ(app.prompter().texts(), QStringList{mensagem});
        f.btnInserirClick();
        // Pressing Inserir anyway gives the same message again, two in all.
        EXPECT_EQ(app.prompter().texts(), (QStringList{mensagem, mensagem}));
    }
    EXPECT_EQ(estoqueDe(db(), 1001), antes);
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoque"), linhas);
    // A good one says nothing.
    app.prompter().clear();
    f.edtQt->setText(QStringLiteral("1,5"));
    f.edtQtExit();
    // A valid quantity gives no message at all.
    EXPECT_TRUE(app.prompter().records().empty());
}

// A finished or unfinished product typed by its code never leaves the stock
// as raw material: the screen refuses it and the store refuses it too.
TEST_F(TelasMateriais, ShipmentTakesRawMaterialsOnly)
{
    const qint64 produto = 1;  // a finished product with stock
    const Decimal antes = estoqueDe(db(), produto);
    ASSERT_GT(antes, Decimal(0));
    TestApp app(db());
    TfrmEnvioMaterial f(app.ctx());
    f.btnNovoClick();
    f.EdtOficina->setText(QStringLiteral("3"));
    f.EdtOficinaExit();
    f.edtCodProd->setText(QString::number(produto));
    // Code 1 is not a raw material, so the search opens; rejecting it leaves no material chosen.
    app.screens().expect([](QDialog& dlg) {
        EXPECT_TRUE(dynamic_cast<TfrmProcMateriaPrima*>(&dlg));
        return int(QDialog::Rejected);
    });
    f.edtCodProdExit();
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_TRUE(app.prompter().said(
        QStringLiteral("O produto 1 não é uma matéria-prima: escolha a matéria-prima na lista.")));
    // A refused code leaves the material at code 0, with Inserir off.
    EXPECT_EQ(f.material().codigo, 0);
    EXPECT_FALSE(f.btnInserir->isEnabled());

    const qint64 envios = contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro");
    // The store refuses the product too, with NaoEMateriaPrima, and changes neither the stock nor
    // the shipment rows.
    EXPECT_EQ(MaterialStore(db()).enviar(3, produto, Decimal(1), kAdmin), MaterialStore::Envio::NaoEMateriaPrima);
    EXPECT_EQ(estoqueDe(db(), produto), antes);
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro"), envios);
}
