// The product query: which products a filter lists, new products, the
// count, the printout, the spreadsheet, and the ways out to the branch stock.
#include "ConsultaProdutosModel.h"
#include "Impressos.h"
#include "IndiceProdutos.h"
#include "QueryFixture.h"
#include "QueryStore.h"
#include "Sobreposicao.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmConsultaEstoque.h"
#include "frmConsultaProdutos.h"
#include "frmHistoricoEstoqueFilial.h"
#include "registry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fetches every remaining page of the lazily filled model first, then keeps only the codes in the
// range. This way demo products outside 90000..90099 never affect the comparisons.
QSet<int> listados(TfrmConsultaProdutos& w, int de = 90000, int ate = 90099)
{
    while (w.qryProd->canFetchMore({}))
        w.qryProd->fetchMore({});
    QSet<int> s;
    for (int i = 0; i < w.qryProd->rowCount(); ++i) {
        const int c = int(w.qryProd->linha(i)->integer(u"codprod"));
        if (c >= de && c <= ate)
            s.insert(c);
    }
    return s;
}

// findText returns -1 for an absent entry, which leaves the combo with no item selected instead of
// failing.
void escolhe(QComboBox* c, const QString& texto)
{
    c->setCurrentIndex(c->findText(texto));
}

}  // namespace

// Every test shares the demo database plus the ZQ products seeded once for the suite. Tests that
// add more rows delete them at the end so later tests see the same data.
class ConsultaProdutos : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        Db& d = db();
        // 90001 has stock, brand 1 and a registration 30 days back. That is the edge of the
        // new-product colour that is checked later against 90007 at 31 days.
        novoProduto(d, 90001, "ZQ ANEL BASE", "qtestoque = 5, CodMarca = 1, dtcadastro = current_date - interval 30 day");
        // Raw material, unfinished, off-price-table and deleted products follow. None of the four
        // appears in any expected list.
        novoProduto(d, 90002, "ZQ MATERIA PRIMA", "materiaprima = 'S', qtestoque = 5");
        novoProduto(d, 90003, "ZQ INACABADO", "materiaprima = 'I', qtestoque = 5");
        novoProduto(d, 90004, "ZQ FORA DA TABELA", "TabPreco = 'N', qtestoque = 5");
        novoProduto(d, 90005, "ZQ EXCLUIDO", "Excluido = 'S', qtestoque = 5");
        // Negative stock with brand 0 is expected under the stock filter, and under SEM MARCA
        // together with the null brand of 90007.
        novoProduto(d, 90006, "ZQ NEGATIVO", "qtestoque = -2, CodMarca = 0");
        novoProduto(d, 90007, "ZQ SEM MARCA", "CodMarca = null, dtcadastro = current_date - interval 31 day");
        // Both vehicles have a chassis. Only 90008 is on an order item with Estatistica 'S', so it
        // is the one treated as sold.
        novoProduto(d, 90008, "ZQ MOTO VENDIDA", "Veiculo = 'S', TWchassi = 'CHZQ0001', CodMarca = 2");
        novoProduto(d, 90009, "ZQ MOTO LIVRE", "Veiculo = 'S', TWchassi = 'CHZQ0002', CodMarca = 1, TWrenavam = '987654'");
        // The description holds %, _, a quote and a backslash, so the cases can prove that the
        // text search takes each of them literally.
        novoProduto(d, 90010, "ZQ 100% O'BRIEN_X\\Y", "codfabricante = 'FAB_ZQ', CodMarca = 1, ean13 = '7890000090010',"
                                                     " Referencia = 'REF-ZQ', aplicacao = 'PARA NOIVAS'");
        novoProduto(d, 90011, "ZQ SEGUNDA SECAO", "codsecao = 2, CodMarca = 1, codfabricante = 'FABZQ'");
        // Section 999 has no row, and the expected lists of the filter cases leave 90012 out.
        novoProduto(d, 90012, "ZQ SECAO INEXISTENTE", "codsecao = 999");
        // The order that carries the vehicle items below.
        d.exec(u"insert into pedido (numped, codcli) values (99001, 1)");
        d.exec(u"insert into pedidoitens (numped, codprod, qt, Estatistica) values (99001, 90008, 1, 'S')");
        // An item without a product must not empty the list (NOT IN would).
        d.exec(u"insert into pedidoitens (numped, codprod, qt, Estatistica) values (99001, null, 1, 'S')");
        // A quotation does not sell the vehicle.
        d.exec(u"insert into pedidoitens (numped, codprod, qt, Estatistica) values (99001, 90009, 1, 'N')");
    }
};

TEST_F(ConsultaProdutos, FiltersListOnlyFinishedPriceTableProducts)
{
    TestApp app(db());
    TfrmConsultaProdutos w(app.ctx());
    struct Caso {
        const char* nome;
        std::function<void(TfrmConsultaProdutos&)> prepara;
        QSet<int> esperado;
    };
    // Each case starts from the reset screen and lists the codes expected in the 90000..90099
    // range. An empty set means nothing in range may match.
    const std::vector<Caso> casos = {
        {"description, sold vehicle hidden", [](auto& w) { w.Edit1->setText("ZQ"); },
         {90001, 90006, 90007, 90009, 90010, 90011}},
        {"sold vehicle shown when asked",
         [](auto& w) {
             // Unchecking CheckBox4 brings back 90008, which is hidden as sold while the box is
             // checked.
             w.Edit1->setText("ZQ");
             w.CheckBox4->setChecked(false);
         },
         {90001, 90006, 90007, 90008, 90009, 90010, 90011}},
        {"negative stock counts as stock",
         [](auto& w) {
             // With the stock filter, only 90001 (5) and 90006 (-2) remain, so a non-zero negative
             // quantity passes.
             w.Edit1->setText("ZQ");
             w.CheckBox1->setChecked(true);
         },
         {90001, 90006}},
        {"SEM MARCA: brand 0 or none",
         [](auto& w) {
             w.Edit1->setText("ZQ");
             // The SEM MARCA entry with its box checked must match both brand 0 and a null brand.
             escolhe(w.DBLookupComboBox3, "SEM MARCA");
             w.CheckBox5->setChecked(true);
         },
         {90006, 90007}},
        {"one brand",
         [](auto& w) {
             w.Edit1->setText("ZQ");
             // The brand entry named here takes the four products with CodMarca 1.
             escolhe(w.DBLookupComboBox3, "AURORA");
             w.CheckBox5->setChecked(true);
         },
         {90001, 90009, 90010, 90011}},
        {"section applied only with its box",
         [](auto& w) {
             w.Edit1->setText("ZQ");
             // The section is only applied once CheckBox2 is checked, leaving 90011, the single
             // product in section 2.
             escolhe(w.DBLookupComboBox2, "BRINCOS");
             w.CheckBox2->setChecked(true);
         },
         {90011}},
        {"% is plain text", [](auto& w) { w.Edit1->setText("100%"); }, {90010}},
        {"_ is plain text", [](auto& w) { w.Edit1->setText("N_X"); }, {90010}},
        {"quote is plain text", [](auto& w) { w.Edit1->setText("O'BRIEN"); }, {90010}},
        {"backslash is plain text", [](auto& w) { w.Edit1->setText("X\\Y"); }, {90010}},
        {"% alone", [](auto& w) { w.Edit1->setText("%"); }, {90010}},
        {"chassis not searched by description where no vehicles are sold",
         [&app](auto& w) {
             // The parameter is changed before the text, so the search run by the new text already
             // sees it.
             app.ctx().parametros.set(u"RevendaVeiculos", QStringLiteral("N"));
             // CHZQ000 occurs only in the chassis values. Where no vehicles are sold it finds
             // nothing; where they are, it finds 90009, and 90008 stays hidden as sold.
             w.Edit1->setText("CHZQ000");
         },
         {}},
        {"chassis found through the description where vehicles are sold",
         [&app](auto& w) {
             app.ctx().parametros.set(u"RevendaVeiculos", QStringLiteral("S"));
             w.Edit1->setText("CHZQ000");
         },
         {90009}},
        {"internal code from the start",
         [](auto& w) {
             // Internal code matches from the start: 9001 takes 90010 and 90011 but not 90001.
             w.RadioGroup1Click(FiltroConsulta::CodInterno);
             w.Edit1->setText("9001");
         },
         {90010, 90011}},
        {"maker code from the start, _ literal",
         [](auto& w) {
             // FAB_ finds FAB_ZQ but not FABZQ of 90011, so _ is not a wildcard here either.
             w.RadioGroup1Click(FiltroConsulta::CodFabricante);
             w.Edit1->setText("FAB_");
         },
         {90010}},
        {"barcode anywhere",
         [](auto& w) {
             w.RadioGroup1Click(FiltroConsulta::CodBarras);
             // 0090010 sits in the middle of the EAN 7890000090010, so barcode matches anywhere in
             // the value.
             w.Edit1->setText("0090010");
         },
         {90010}},
        {"reference", [](auto& w) { w.RadioGroup1Click(FiltroConsulta::Referencia); w.Edit1->setText("REF-Z"); }, {90010}},
        {"application", [](auto& w) { w.RadioGroup1Click(FiltroConsulta::Aplicacao); w.Edit1->setText("NOIVAS"); }, {90010}},
        {"chassis, sold one hidden",
         [](auto& w) {
             // Chassis search also hides the sold vehicle because CheckBox4 is checked again by
             // the reset.
             w.RadioGroup1Click(FiltroConsulta::Chassi);
             w.Edit1->setText("CHZQ");
         },
         {90009}},
        {"renavam", [](auto& w) { w.RadioGroup1Click(FiltroConsulta::Renavan); w.Edit1->setText("87654"); }, {90009}},
    };
    // Cases run in order on one screen, so the reset below keeps the state of one case from
    // leaking into the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Prompts are cleared so that each case alone is checked for raising no message.
        app.prompter().clear();
        // Back to how the screen opens.
        w.CheckBox1->setChecked(false);
        w.CheckBox2->setChecked(false);
        w.CheckBox5->setChecked(false);
        w.CheckBox4->setChecked(true);
        w.RadioGroup1->button(0)->setChecked(true);
        w.RadioGroup1Click(0);
        c.prepara(w);
        EXPECT_EQ(listados(w), c.esperado);
        // Any recorded message counts as a failure, and its texts are joined into the report to
        // explain why.
        EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join('|').toStdString();
    }
}

TEST_F(ConsultaProdutos, NewProductsCountAndLabels)
{
    TestApp app(db());
    TfrmConsultaProdutos w(app.ctx());
    // Only the first page is inspected, which holds all the ZQ products.
    w.Edit1->setText("ZQ");
    int novo = -1, velho = -1;
    for (int i = 0; i < w.qryProd->rowCount(); ++i) {
        const int c = int(w.qryProd->linha(i)->integer(u"codprod"));
        if (c == 90001) novo = i;
        if (c == 90007) velho = i;
    }
    ASSERT_GE(novo, 0);
    ASSERT_GE(velho, 0);
    const auto fundo = [&](int r) { return w.qryProd->index(r, ConsultaProdutosModel::Descricao).data(Qt::BackgroundRole); };
    // Registered 30 days back is still new and yellow, while 31 days back gets no background, so
    // the limit is inclusive.
    EXPECT_EQ(fundo(novo).value<QColor>(), QColor(Qt::yellow));  // 30 days ago
    EXPECT_FALSE(fundo(velho).isValid());                          // 31 days ago
    // Label5 shows the count with two digits: six matches give 06.
    EXPECT_EQ(w.Label5->text(), "06");
    // Choosing a kind clears the text and says what to type.
    w.RadioGroup1Click(FiltroConsulta::Chassi);
    // Switching to chassis empties the text and sets the prompt for that kind of search.
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    EXPECT_EQ(w.lblBusca->text(), "Digite o Chassi do Veículo desejado:");
    // A full page: the count of every match follows.
    w.RadioGroup1Click(FiltroConsulta::Descricao);
    // The expected total comes from the store's own count for the same filter.
    const qint64 todos = QueryStore(db()).contarProdutos(w.filtro());
    // Only when matches exceed a page is the label expected to show the full count after pending
    // events run, so the check is skipped otherwise.
    if (todos > ConsultaProdutosModel::kPagina) {
        QApplication::processEvents();
        EXPECT_EQ(w.Label5->text(), QString::number(todos));
    }
}

TEST_F(ConsultaProdutos, SemMarcaIsCreatedOnce)
{
    // The row is removed first so that the three calls start from nothing.
    db().exec(u"delete from cadmarcas where marca = 'SEM MARCA'");
    auto outra = testDb().connect(QStringLiteral("segunda_estacao"));
    // Calls from two connections and a repeat from the first must leave exactly one row, whichever
    // connection created it.
    QueryStore(db()).garanteSemMarca();
    QueryStore(*outra).garanteSemMarca();
    QueryStore(db()).garanteSemMarca();
    EXPECT_EQ(db().scalar(u"select count(*) from cadmarcas where marca = 'SEM MARCA'").toInt(), 1);
}

TEST_F(ConsultaProdutos, PrintoutPagesAndTotals)
{
    // 115 products: 56 on page 1, 58 on page 2, 1 on page 3; one with
    // negative stock lowers the quantity total but not the stock value.
    db().exec(u"insert into cadprod (codprod, descricao, materiaprima, Excluido, TabPreco, codsecao, qtestoque, punit)"
              u" select 91000 + seq, concat('ZPR ', lpad(seq, 3, '0')), 'N', 'N', 'S', 1, if(seq = 1, -3, 1), 2"
              u" from seq_1_to_115");
    TestApp app(db());
    TfrmConsultaProdutos w(app.ctx());
    w.Edit1->setText("ZPR");
    // The store is asked directly with a limit of 1000, so all 115 rows come in one call without
    // the screen's paging.
    const Rows rows = QueryStore(db()).produtos(w.filtro(), 1000, 0);
    ASSERT_EQ(rows.size(), 115u);
    TextReport rep;
    // No filter lines are passed, and a fixed timestamp makes the printed date checkable.
    ImprimeListaProdutos(rep, rows, "Consulta de Produtos", std::nullopt, QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    EXPECT_TRUE(rep.refusals().isEmpty()) << rep.refusals().join('|').toStdString();
    ASSERT_EQ(rep.pageCount(), 3);
    // Returns the 1-based line numbers of detail rows, recognised by the 91 prefix of the
    // generated codes.
    const auto detalhes = [&](int page) {
        QList<int> linhas;
        const QStringList l = rep.toText(page).split('\n');
        for (int i = 0; i < l.size(); ++i)
            if (l[i].startsWith("91"))
                linhas << i + 1;
        return linhas;
    };
    const QList<int> p1 = detalhes(1), p2 = detalhes(2), p3 = detalhes(3);
    ASSERT_EQ(p1.size(), 56);
    EXPECT_EQ(p1.first(), 8);
    EXPECT_EQ(p1.last(), 63);
    ASSERT_EQ(p2.size(), 58);
    EXPECT_EQ(p2.first(), 6);
    EXPECT_EQ(p2.last(), 63);
    EXPECT_EQ(p3, QList<int>{6});
    const QString p1t = rep.toText(1), ult = rep.toText(3);
    EXPECT_TRUE(p1t.contains("Codigo")) << p1t.toStdString();  // accents removed
    EXPECT_TRUE(p1t.contains("Pagina: 1 de 3"));
    EXPECT_TRUE(p1t.contains("Impresso em: 04/03/2026 10:20:30"));
    const QString rodape = ult.split('\n').value(6);
    EXPECT_TRUE(rodape.contains("Valor Total....: R$")) << rodape.toStdString();
    // Stock value skips the negative row: 114 products with stock 1 at 2,00 give 228,00. Counting
    // the -3 at 2,00 as well would give 222,00, which must not appear.
    EXPECT_TRUE(rodape.contains("228,00")) << rodape.toStdString();   // 114 x 1 x 2,00
    // 115 is the number of products listed.
    EXPECT_TRUE(rodape.contains("115")) << rodape.toStdString();
    // The quantity total does include the negative row: 114 - 3 = 111.
    EXPECT_TRUE(rodape.contains("111,00")) << rodape.toStdString();   // 114 - 3
    EXPECT_FALSE(rodape.contains("222,00"));

    // The button shows the preview of the same list.
    app.screens().expect([](QDialog& d) {
        // The expectation is queued before the click. It checks that the preview dialog opens and
        // rejects it.
        EXPECT_EQ(d.objectName(), "TfrmPreview");
        return int(QDialog::Rejected);
    });
    w.btnImprimirClick();
    EXPECT_TRUE(app.screens().allStepsUsed());
    // The generated rows are deleted so that later tests in the suite do not list them.
    db().exec(u"delete from cadprod where codprod between 91001 and 91115");
}

TEST_F(ConsultaProdutos, SpreadsheetSavedReadBackAndOpened)
{
    TestApp app(db());
    TfrmConsultaProdutos w(app.ctx());
    QStringList abertos;
    // The opener is replaced, so the test records the path instead of launching another program.
    w.abrirArquivo = [&](const QString& p) {
        abertos << p;
        return true;
    };
    w.Edit1->setText("ZQ");
    escolhe(w.DBLookupComboBox3, "AURORA");
    w.CheckBox5->setChecked(true);
    w.btnExcelClick();
    // The file is expected at the settings' mapping of this fixed path.
    const QString caminho = app.settings().rootPath("C:\\bkp\\Produtos.xlsx");
    ASSERT_TRUE(QFileInfo::exists(caminho));
    EXPECT_TRUE(app.prompter().said(caminho + " Gerado com Sucesso"));
    EXPECT_EQ(abertos, QStringList{caminho});
    const Planilha x = lerPlanilha(caminho);
    // A1 carries the title of the brand filter and row 2 the headers; data starts on row 3 in
    // description order.
    EXPECT_EQ(x["A1"], "PRODUTOS DA MARCA:AURORA");
    EXPECT_EQ(x["A2"], "CÓDIGO");
    EXPECT_EQ(x["G2"], "MARCA");
    // Description order: ZQ 100%..., ZQ ANEL BASE, ZQ MOTO LIVRE, ZQ SEGUNDA SECAO
    EXPECT_EQ(x["A3"], "90010");
    EXPECT_EQ(x["C3"], "ZQ 100% O'BRIEN_X\\Y");
    EXPECT_EQ(x["B3"], "FAB_ZQ");
    EXPECT_EQ(x["A4"], "90001");
    // D4 is the stock of 90001, written as a plain number.
    EXPECT_EQ(x["D4"], "5");
    // F6 is the name of section 2, the section of 90011.
    EXPECT_EQ(x["F6"], "BRINCOS");
    // Row 7 is empty because the brand filter gives exactly four products.
    EXPECT_TRUE(x["A7"].isEmpty());

    // A file that cannot be written says why and opens nothing.
    app.prompter().clear();
    abertos.clear();
    QFile::remove(caminho);
    // A directory at the file's path makes the write fail.
    QDir().mkpath(caminho);  // a folder where the file should go
    w.btnExcelClick();
    // Exactly one message, a warning, and no path opened: neither the success message nor the
    // opener runs on failure.
    ASSERT_EQ(app.prompter().records().size(), 1u);
    EXPECT_EQ(app.prompter().last().kind, "warning");
    EXPECT_TRUE(app.prompter().last().text.startsWith("Não foi possível gerar a planilha")) << app.prompter().last().text.toStdString();
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(ConsultaProdutos, KeysAndWaysToTheBranchStock)
{
    TestApp app(db());
    // Registering the query screens lets F7 and the double click open their dialogs, which the
    // test then intercepts.
    registerQueryScreens(app.ctx().screens);
    TfrmConsultaProdutos w(app.ctx());
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClicks(w.Edit1, "zq anel");
    // Typed in lower case, the field holds upper case.
    EXPECT_EQ(w.Edit1->text(), "ZQ ANEL");
    // Waits up to 100 times 50 ms for the search that runs after the pause in typing, until only
    // the single match remains.
    for (int i = 0; i < 100 && w.qryProd->rowCount() != 1; ++i)
        QTest::qWait(50);  // the list follows after a pause in the typing
    ASSERT_EQ(w.qryProd->rowCount(), 1);
    // F1 hides the code column; F5 shows "Menor Preço"; F6 hides it again.
    QTest::keyClick(w.Edit1, Qt::Key_F1);
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(ConsultaProdutosModel::Codigo));
    // F1 also unchecks chk4 along with hiding the code column.
    EXPECT_FALSE(w.chk4->isChecked());
    QTest::keyClick(w.Edit1, Qt::Key_F2, Qt::ControlModifier);
    // Ctrl+F2 hides the maker code column.
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(ConsultaProdutosModel::CodFabricante));
    QTest::keyClick(w.Edit1, Qt::Key_F5);
    EXPECT_FALSE(w.DBGrid1->isColumnHidden(ConsultaProdutosModel::MenorPreco));
    QTest::keyClick(w.Edit1, Qt::Key_F6);
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(ConsultaProdutosModel::MenorPreco));
    // Down moves to the grid; a double click opens the history of that product.
    QTest::keyClick(w.Edit1, Qt::Key_Down);
    // Down moves into the grid on its first row, so the current code is 90001.
    EXPECT_EQ(w.codigoAtual(), 90001);
    // The handler checks that the history dialog received the code and description of the selected
    // row, then rejects it.
    app.screens().expect([](QDialog& d) {
        auto& h = dynamic_cast<TfrmHistoricoEstoqueFilial&>(d);
        EXPECT_EQ(h.edtCodprod->text(), "90001");
        EXPECT_EQ(h.DBText1->text(), "ZQ ANEL BASE");
        return int(QDialog::Rejected);
    });
    w.DBGrid1DblClick();
    // F7 opens the stock of the branches; the query closes with it.
    app.screens().expect([](QDialog& d) {
        EXPECT_NE(dynamic_cast<TfrmConsultaEstoque*>(&d), nullptr);
        return int(QDialog::Rejected);
    });
    // F7 opens branch stock and accepts the query itself, so the query ends Accepted and hidden
    // even though the stock dialog was rejected.
    QTest::keyClick(w.Edit1, Qt::Key_F7);
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ConsultaProdutos, PhotoShownOrToldWhyNot)
{
    TestApp app(db());
    // The photo folder is relative, and reloadParametros makes the context see it before the
    // screen is built.
    db().exec(u"update cadparametos set fotos = 'fotos/' where codempresa = 1");
    app.reloadParametros();
    TfrmConsultaProdutos w(app.ctx());
    w.Edit1->setText("ZQ ANEL");
    w.DBGrid1->selectRow(0);
    // Three outcomes in turn: no photo registered, a photo name whose file is missing, and a file
    // that exists.
    w.ImagemdoProduto1Click();
    EXPECT_TRUE(app.prompter().said("Não há imagem de produto cadastrado para esse produto"));
    db().exec(u"update cadprod set foto = 'anel.png' where codprod = 90001");
    w.ImagemdoProduto1Click();
    EXPECT_TRUE(app.prompter().said("Não foi encontrada essa imagem"));
    EXPECT_FALSE(w.pnlFoto->isVisibleTo(&w));
    // A real 40x30 image under the settings root lets the panel open.
    QDir().mkpath(app.settings().rootPath("fotos"));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(app.settings().rootPath("fotos/anel.png")));
    w.ImagemdoProduto1Click();
    EXPECT_TRUE(w.pnlFoto->isVisibleTo(&w));
    // While the photo panel is open the grid is disabled, and FecharFoto restores both.
    EXPECT_FALSE(w.DBGrid1->isEnabled());
    w.FecharFoto();
    EXPECT_FALSE(w.pnlFoto->isVisibleTo(&w));
    EXPECT_TRUE(w.DBGrid1->isEnabled());
    // The photo name is cleared so that other tests see 90001 unchanged.
    db().exec(u"update cadprod set foto = null where codprod = 90001");
}

TEST_F(ConsultaProdutos, F7OnAnyScreenOpensTheQuery)
{
    TestApp app(db());
    registerQueryScreens(app.ctx().screens);
    // Any screen built on TfrmModelo is expected to catch F7, here one with a plain text field in
    // focus.
    TfrmModelo outra(app.ctx(), "Outra Tela");
    auto* campo = new QLineEdit(&outra);
    outra.show();
    QApplication::setActiveWindow(&outra);
    campo->setFocus();
    app.screens().expect([](QDialog& d) {
        auto& c = dynamic_cast<TfrmConsultaProdutos&>(d);
        EXPECT_TRUE(c.windowTitle().startsWith("Consulta de Produtos"));
        // The query opens with its list already filled, without any text typed.
        EXPECT_GT(c.qryProd->rowCount(), 0);
        return int(QDialog::Rejected);
    });
    QTest::keyClick(campo, Qt::Key_F7);
    EXPECT_TRUE(app.screens().allStepsUsed());
}

// The product index answers the query as the server does: every field, the
// filters, the vehicles on an order, a section that does not exist.
TEST_F(ConsultaProdutos, IndexFindsWhatTheServerFinds)
{
    // The index is built from the test database and must be ready within 60 s; otherwise its
    // failure text is printed.
    auto indice = IndiceProdutos::criar();
    indice->iniciar(testDb().params());
    ASSERT_TRUE(indice->esperar(60000)) << indice->falha().toStdString();
    // Both stores use the same connection; the one given the index must return the same counts and
    // pages as plain SQL.
    QueryStore servidor(db());
    QueryStore comIndice(db());
    comIndice.usarIndice(indice.get());
    auto codigos = [](const Rows& rows) {
        std::vector<qint64> r;
        for (const Row& row : rows)
            r.push_back(row.integer(u"codprod"));
        return r;
    };
    // Five filters: the default, vehicles not restricted to available with stock only, no brand,
    // brand 1 in section 1, and the description joined with vehicle fields.
    std::vector<FiltroConsulta> filtros(5);
    filtros[4].descricaoComVeiculo = true;  // the description joined with chassis and colour
    filtros[4].veiculoDisponivel = false;
    filtros[1].veiculoDisponivel = false;
    filtros[1].comEstoque = true;
    filtros[2].semMarca = true;
    filtros[3].marca = 1;
    filtros[3].secao = 1;
    // Texts cover empty input, wildcards, a quote, a backslash, codes, trailing spaces and texts
    // that run across the joined description and chassis.
    for (const char* texto : {"", "zq", "ZQ ANEL", "%", "_", "\\", "'", "9001", "FAB", "chzq", "noiva", "7890", "REF-", "nada",
                              "vendidach", "LIVRECHZQ0002", "0002 ", "base  "})
        for (int campo = FiltroConsulta::Descricao; campo <= FiltroConsulta::Chassi; ++campo)
            for (FiltroConsulta f : filtros) {
                // f is a copy, so setting campo and texto leaves the five base filters unchanged
                // for the next field.
                f.campo = FiltroConsulta::Campo(campo);
                f.texto = QString::fromUtf8(texto);
                SCOPED_TRACE(QStringLiteral("campo %1, texto \"%2\"").arg(campo).arg(f.texto).toStdString());
                // ASSERT stops at the first difference, so the trace names the field and text that
                // disagree.
                ASSERT_EQ(comIndice.contarProdutos(f), servidor.contarProdutos(f));
                ASSERT_EQ(codigos(comIndice.produtos(f, 500, 0)), codigos(servidor.produtos(f, 500, 0)));
                // A page of 2 at offset 1 checks that both apply the same order and offset.
                ASSERT_EQ(codigos(comIndice.produtos(f, 2, 1)), codigos(servidor.produtos(f, 2, 1)));
            }
}

// A further page that cannot be read ends the list where it is, and the
// user is told so (instead of a list that looks complete).
TEST_F(ConsultaProdutos, NextPageThatFailsIsToldNotTakenForTheEnd)
{
    db().exec(u"insert into cadprod (codprod, descricao, materiaprima, Excluido, TabPreco, codsecao, qtestoque, punit)"
              u" select 92000 + seq, concat('ZPG ', lpad(seq, 3, '0')), 'N', 'N', 'S', 1, 1, 2 from seq_1_to_250");
    TestApp app(db());
    TfrmConsultaProdutos w(app.ctx());
    w.Edit1->setText("ZPG");
    // 250 products exceed one page, so only kPagina rows load at first and more can be fetched.
    ASSERT_EQ(w.qryProd->rowCount(), ConsultaProdutosModel::kPagina);
    ASSERT_TRUE(w.qryProd->canFetchMore({}));
    // Renaming the section table makes the next page's query fail, and the table is renamed back
    // before events run so that only that fetch is affected.
    db().exec(u"rename table cadsecao to cadsecao_fora");
    w.qryProd->fetchMore({});
    db().exec(u"rename table cadsecao_fora to cadsecao");
    QApplication::processEvents();
    // The rows already shown stay, and the user is told that the list stopped there.
    EXPECT_EQ(w.qryProd->rowCount(), ConsultaProdutosModel::kPagina);
    EXPECT_TRUE(app.prompter().saidContaining("A lista parou nas primeiras 200 linhas")) << app.prompter().texts().join('|').toStdString();
    // The next search starts again and reads every page.
    app.prompter().clear();
    // A new search starts over from the first page, and every page then loads with no message.
    w.Pesquisar();
    while (w.qryProd->canFetchMore({}))
        w.qryProd->fetchMore({});
    EXPECT_EQ(w.qryProd->rowCount(), 250);
    EXPECT_TRUE(app.prompter().records().empty());
    // The generated rows are deleted so that later tests in the suite do not list them.
    db().exec(u"delete from cadprod where codprod between 92001 and 92250");
}

// On screen the list waits for a pause in the typing: one search for a
// word typed fast, not one per letter.
TEST_F(ConsultaProdutos, OnScreenTheListWaitsForAPauseInTheTyping)
{
    TestApp app(db());
    TfrmConsultaProdutos w(app.ctx());
    w.show();
    // On screen, typing does not search at once; the count stays that of the earlier list until
    // the pause.
    const int antes = w.qryProd->rowCount();
    QTest::keyClicks(w.Edit1, "ZQ ANEL");
    EXPECT_EQ(w.qryProd->rowCount(), antes);  // still the list of before
    for (int i = 0; i < 100 && w.qryProd->rowCount() != 1; ++i)
        QTest::qWait(50);
    ASSERT_EQ(w.qryProd->rowCount(), 1);
    EXPECT_EQ(w.qryProd->linha(0)->integer(u"codprod"), 90001);
    // Down before the pause is over goes to the list of what was typed.
    QTest::keyClicks(w.Edit1, "X");
    QTest::keyClick(w.Edit1, Qt::Key_Down);
    EXPECT_EQ(w.qryProd->rowCount(), 0);
}

// The longest texts and the largest numbers stay in their own column on paper.
TEST_F(ConsultaProdutos, PrintoutKeepsLongTextsInTheirColumns)
{
    // Section and brand names, the description and the maker code are made longer than their
    // columns, with a large stock and price.
    db().exec(u"insert into cadsecao (codsecao, secao) values (950, ?)", {QStringLiteral("ZSECAO ").repeated(8)});
    db().exec(u"insert into cadmarcas (codmarca, marca) values (950, ?)", {QStringLiteral("ZMARCA ").repeated(7)});
    // The ? in the extras takes the 40-character maker code, and novoProduto appends the product
    // code after it.
    novoProduto(db(), 93001, QStringLiteral("ZLONGO ") + QString(113, u'D'),
                "codsecao = 950, CodMarca = 950, codfabricante = ?, qtestoque = 123456.5, punit = 123456.78",
                {QString(40, u'F')});
    TestApp app(db());
    TfrmConsultaProdutos w(app.ctx());
    w.Edit1->setText("ZLONGO");
    const Rows rows = QueryStore(db()).produtos(w.filtro(), 10, 0);
    ASSERT_EQ(rows.size(), 1u);
    TextReport rep;
    // Filter lines of 60, 56 and 50 characters are printed too, so they must also fit.
    ImprimeListaProdutos(rep, rows, "Consulta de Produtos",
                         FiltrosImpressos{QString(60, u'P'), QStringLiteral("ZSECAO ").repeated(8), QString(50, u'M')},
                         QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    // The result of Sobreposicoes for the report must be an empty list.
    EXPECT_EQ(Sobreposicoes(rep), QStringList());
    // Whole on paper (the plain text squeezes every pitch into 12 cpi, so it is not the judge here).
    QStringList impressos;
    // finalText gives each text as placed on page 1, so whole numbers can be looked for.
    for (const PrintedText& t : rep.texts(1))
        impressos << rep.finalText(t);
    // Stock prints as 123456,5 with no thousands separator, and the price with one, as 123.456,78.
    EXPECT_TRUE(impressos.contains("123456,5"));
    EXPECT_TRUE(impressos.contains("123.456,78"));
    // The long product is deleted so that later tests in the suite do not list it.
    db().exec(u"delete from cadprod where codprod = 93001");
}
