// The stock matrix of the branches and the branch stock history.
#include "Impressos.h"
#include "IndiceProdutos.h"
#include "QueryFixture.h"
#include "QueryStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmBuscaProdHistorico.h"
#include "frmConsultaEstoque.h"
#include "frmHistoricoEstoqueFilial.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

// Suite-wide fixture on the demo database: four ZME products are seeded once for every test here,
// so each test that adds catalogue or stock rows deletes them before it ends, and the next test
// sees the same data.
class Estoque : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        // The base suite setup runs first so that db() is ready before the seed rows are written.
        DbSuite::SetUpTestSuite();
        Db& d = db();
        // Products 92001 to 92004 each hit one matrix filter: 92001 has general stock; 92002 has
        // none; 92003 is out of line; 92004 is not for resale. Only the first two can appear in
        // the matrix.
        novoProduto(d, 92001, "ZME UNICO", "qtestoque = 7");
        novoProduto(d, 92002, "ZME ZERO GERAL", "qtestoque = 0");
        novoProduto(d, 92003, "ZME FORA DE LINHA", "qtestoque = 1, foradelinha = 'S'");
        novoProduto(d, 92004, "ZME NAO REVENDA", "qtestoque = 1, revenda = 'N'");
        // Each of the two listed products has stock in only one branch: 92001 in branch 1 and
        // 92002 in branch 2. Each matrix row therefore has one empty branch cell.
        d.exec(u"insert into estoquef (codprod, codfilial, qt) values (92001, 1, 7), (92002, 2, 5)");
        // 92001's history: in branch 1 an entry of 10 yesterday and an exit of
        // 4 today (the period's last day), one older entry; an exit in branch 2.
        d.exec(u"insert into estoquefilial (codprod, codfilial, numped, codnfentrada, qt, punit, Tipo, usuario, historico,"
               u" dtestoque) values"
               u" (92001, 1, null, 555, 10, 3, 'E', 'ADMIN', 'ENTRADA NF 555', current_date - interval 1 day),"
               u" (92001, 1, 777, null, -4, 5, 'S', 'ADMIN', 'REFERENTE AO PEDIDO: 777', current_date),"
               u" (92001, 1, null, 554, 3, 3, 'E', 'ADMIN', 'ENTRADA ANTIGA', current_date - interval 40 day),"
               u" (92001, 2, 778, null, -1, 5, 'S', 'ADMIN', 'REFERENTE AO PEDIDO: 778', current_date)");
    }
};

// Reading the matrix must cost the same number of statements for 3 products as for 300. This shows
// that branch stock is not fetched product by product.
TEST_F(Estoque, MatrixStatementsDoNotGrowWithProducts)
{
    // Seeds 300 products named ZMX 001 to ZMX 300, codes 93001 to 93300, with general stock equal
    // to seq.
    db().exec(u"insert into cadprod (codprod, descricao, materiaprima, Excluido, revenda, qtestoque)"
              u" select 93000 + seq, concat('ZMX ', lpad(seq, 3, '0')), 'N', 'N', 'S', seq from seq_1_to_300");
    // Seeds three products named ZMY 1 to ZMY 3, codes 93501 to 93503. The range 93001 to 93503
    // used below covers both groups.
    db().exec(u"insert into cadprod (codprod, descricao, materiaprima, Excluido, revenda, qtestoque)"
              u" select 93500 + seq, concat('ZMY ', seq), 'N', 'N', 'S', seq from seq_1_to_3");
    // Every seeded product gets a row in branch 1 and in branch 2, so the matrix has cells to fill
    // for both branches.
    db().exec(u"insert into estoquef (codprod, codfilial, qt) select codprod, 1, 1 from cadprod where codprod between 93001 and 93503");
    db().exec(u"insert into estoquef (codprod, codfilial, qt) select codprod, 2, 2 from cadprod where codprod between 93001 and 93503");
    QueryStore store(db());
    // Reads the whole matrix for one text, checks the row count, and returns how many statements
    // that read issued.
    const auto comandos = [&](const QString& texto, size_t linhas) {
        const quint64 antes = db().statementCount();
        const Matriz m = store.matriz({false, texto, false});
        EXPECT_EQ(m.linhas.size(), linhas);
        return db().statementCount() - antes;
    };
    EXPECT_EQ(comandos("ZMY", 3), comandos("ZMX", 300));

    TestApp app(db());
    TfrmConsultaEstoque w(app.ctx());
    w.Edit1->setText("ZMX");
    const quint64 antes = db().statementCount();
    w.btnAtualizarClick();
    // Only the first page is loaded at first, even though 300 products match.
    EXPECT_EQ(w.matriz->rowCount(), QueryStore::kPaginaMatriz);
    // The first page is one read plus at most one more statement, whatever the number of matches.
    EXPECT_LE(db().statementCount() - antes, 2u);
    QCoreApplication::processEvents();  // the count follows the page
    // The label shows the full count of matches, not the page size.
    EXPECT_EQ(w.Label5->text(), "300");
    // Deletes the branch rows first, then the products, so the suite's catalogue is back to the
    // seeded state.
    db().exec(u"delete from estoquef where codprod between 93001 and 93503");
    db().exec(u"delete from cadprod where codprod between 93001 and 93503");
}

// The matrix opens on its first page whatever the catalogue holds and pages
// as the grid scrolls; the index and the server give the same pages, the
// same count and the same whole list (equal descriptions ordered by code).
TEST_F(Estoque, MatrixPagesFromTheIndexAndFromTheServerAlike)
{
    // Seeds 450 products with seq mod 150 in the name, so each description occurs three times and
    // ties are ordered by code. Every 7th name ends in ANEL, every 11th product is not for resale,
    // and stock cycles 0, 1, 2. Foradelinha is S when seq mod 13 is 0 and null when it is 1. So
    // 94013 is out of line, and 94014 (ZMP 014 ANEL) has a null flag and still counts.
    db().exec(u"insert into cadprod (codprod, descricao, materiaprima, Excluido, revenda, qtestoque, foradelinha)"
              u" select 94000 + seq, concat('ZMP ', lpad(seq mod 150, 3, '0'), if(seq mod 7 = 0, ' ANEL', '')), 'N', 'N',"
              u" if(seq mod 11 = 0, 'N', 'S'), seq mod 3, case seq mod 13 when 0 then 'S' when 1 then null else 'N' end"
              u" from seq_1_to_450");
    // Each product is stocked in exactly one branch: 1 + codprod mod 2 puts 94001 in branch 2 and
    // 94002 in branch 1.
    db().exec(u"insert into estoquef (codprod, codfilial, qt) select codprod, 1 + codprod mod 2, 1 from cadprod"
              u" where codprod between 94001 and 94450");
    auto indice = IndiceProdutos::criar();
    indice->iniciar(testDb().params());
    // Waits up to 60 seconds for the index to load, and fails with the index's own reason.
    ASSERT_TRUE(indice->esperar(60000)) << indice->falha().toStdString();
    // Both stores read from the same database; only comIndice answers from the in-memory index.
    QueryStore servidor(db()), comIndice(db());
    comIndice.usarIndice(indice.get());
    // Projects rows to the code and the per-branch cells. The comparisons below therefore check
    // order and cell values, not descriptions.
    const auto codigos = [](const std::vector<LinhaMatriz>& ls) {
        std::vector<std::pair<int, std::vector<std::optional<Decimal>>>> v;
        for (const LinhaMatriz& l : ls)
            v.emplace_back(l.codprod, l.filiais);
        return v;
    };
    const std::vector<Filial> filiais = servidor.filiais();
    // The fields are by code, text, with stock. Lowercase "anel" checks case-insensitive matching,
    // the empty text matches the whole catalogue, and 94013 checks that an out-of-line product is
    // left out when asked for by code.
    for (const FiltroMatriz& f : {FiltroMatriz{false, "ZMP", false}, FiltroMatriz{false, "ZMP", true},
                                  FiltroMatriz{false, "anel", false}, FiltroMatriz{false, "", false},
                                  FiltroMatriz{true, "94014", false}, FiltroMatriz{true, "94013", false}}) {
        SCOPED_TRACE((f.texto + (f.comEstoque ? " com estoque" : "") + (f.porCodigo ? " codigo" : "")).toStdString());
        EXPECT_EQ(codigos(comIndice.matriz(f).linhas), codigos(servidor.matriz(f).linhas));
        EXPECT_EQ(comIndice.contarMatriz(f), servidor.contarMatriz(f));
        // Page after page: each page one statement from the server, no row twice.
        CursorMatriz cs, ci;
        std::vector<LinhaMatriz> todasS, todasI;
        // At most ten pages of 70 are read. The loop normally ends when the server reports no more
        // rows.
        for (int i = 0; i < 10; ++i) {
            const quint64 antes = db().statementCount();
            PaginaMatriz ps = servidor.matrizPagina(f, filiais, cs, 70);
            // Each server page is exactly one statement, so products and their branch cells come
            // in one query.
            EXPECT_EQ(db().statementCount() - antes, 1u);
            PaginaMatriz pi = comIndice.matrizPagina(f, filiais, ci, 70);
            EXPECT_EQ(codigos(pi.linhas), codigos(ps.linhas));
            EXPECT_EQ(pi.haMais, ps.haMais);
            todasS.insert(todasS.end(), ps.linhas.begin(), ps.linhas.end());
            cs = ps.proximo;
            ci = pi.proximo;
            if (!ps.haMais)
                break;
        }
        // All the pages joined equal the one-shot read, so no row is skipped or repeated at a page
        // border.
        EXPECT_EQ(codigos(todasS), codigos(servidor.matriz(f).linhas));
    }

    // The history's product search: by description or reference, the index
    // answers as the server does (accents, case, the % of LIKE as a letter).
    db().exec(u"update cadprod set Referencia = concat('R', codprod - 94000, '%') where codprod between 94001 and 94060");
    // The index is refreshed after the update; without this it would still hold the old
    // references.
    indice->atualizar(db());
    const auto chaves = [](const Rows& rs) {
        std::vector<qint64> v;
        for (const Row& r : rs)
            v.push_back(r.integer(u"codprod"));
        return v;
    };
    // "%" and "0%" must match a literal percent sign in the references, not act as LIKE wildcards.
    // "R1" matches R1%, R10% to R19% and so on, and "nada disso" matches nothing.
    for (bool porReferencia : {false, true})
        for (const QString t : {"zmp 01", "ANEL", "R1", "%", "0%", "ZMP", "nada disso", ""}) {
            SCOPED_TRACE(t.toStdString());
            // The limit of 30 makes the comparison cover which 30 products come back and in what
            // order.
            EXPECT_EQ(chaves(comIndice.buscaProdutos(porReferencia, t, 30)), chaves(servidor.buscaProdutos(porReferencia, t, 30)));
        }

    // The screen: the first page at once, the next as the grid scrolls.
    TestApp app(db());
    TfrmConsultaEstoque w(app.ctx());
    w.Edit1->setText("ZMP");
    w.btnAtualizarClick();
    // Only the first page is shown until the grid asks for more.
    EXPECT_EQ(w.matriz->rowCount(), QueryStore::kPaginaMatriz);
    QCoreApplication::processEvents();  // the server's count follows the page
    // The expected total comes from the server's count, not from the window.
    const qint64 total = *servidor.contarMatriz({false, "ZMP", false});
    EXPECT_EQ(w.Label5->text(), QString::number(total));
    // Fetches page after page, as scrolling would, until the model has no more to give.
    while (w.matriz->canFetchMore({}))
        w.matriz->fetchMore({});
    EXPECT_EQ(w.matriz->rowCount(), total);
    // A clean run through all the pages raises no message to the user.
    EXPECT_TRUE(app.prompter().records().empty());
    db().exec(u"delete from estoquef where codprod between 94001 and 94450");
    db().exec(u"delete from cadprod where codprod between 94001 and 94450");
}

// A page that cannot be read ends the list there and says so; printing reads
// the whole list, not only what was scrolled.
// "Código" is answered by the product's key instead of the description's
// walk: the same lines as the walk gave, for codes that match, that match a
// product the matrix leaves out, that match nothing or are not codes.
TEST_F(Estoque, MatrixByCodeAnswersAsTheDescriptionWalk)
{
    QueryStore store(db());
    const std::vector<Filial> filiais = store.filiais();
    // The statement as it was, walking idx_cadprod_descricao.
    const auto pelaDescricao = [&](int codigo, bool comEstoque) {
        // A reference query that forces the description index, filtered to one code, with a limit
        // of 71 (a page of 70 plus one). Its left join gives a product without branch rows a
        // single row with a null branch.
        const Rows rows = db().query(
            QStringLiteral("select p.codprod, p.qtestoque, e.codfilial, e.qt from"
                           " (select p.codprod, p.descricao, p.qtestoque from cadprod p force index (idx_cadprod_descricao)"
                           " where p.revenda = 'S' and p.Excluido = 'N' and ifnull(p.foradelinha, '') <> 'S'"
                           " and p.descricao is not null%1 and p.codprod = ? order by p.descricao, p.codprod limit 71) p"
                           " left join estoquef e on e.codprod = p.codprod order by p.descricao, p.codprod, e.codfilial")
                .arg(comEstoque ? QStringLiteral(" and p.qtestoque > 0") : QString()),
            {codigo});
        // Each tuple holds the code, the general stock, the branch code or -1, and the branch
        // quantity.
        std::vector<std::tuple<int, Decimal, int, Decimal>> v;
        for (const Row& r : rows)
            v.emplace_back(int(r.integer(u"codprod")), r.decimal(u"qtestoque"),
                           r.isNull(u"codfilial") ? -1 : int(r.integer(u"codfilial")), r.decimal(u"qt"));
        return v;
    };
    // Flattens a page into the same tuples: one per branch that has a cell, in the order of
    // filiais, or one -1 tuple when no branch has a cell.
    const auto daPagina = [&](const PaginaMatriz& p) {
        std::vector<std::tuple<int, Decimal, int, Decimal>> v;
        for (const LinhaMatriz& l : p.linhas) {
            bool alguma = false;
            for (size_t i = 0; i < filiais.size(); ++i)
                if (l.filiais[i]) {
                    v.emplace_back(l.codprod, l.geral, filiais[i].codigo, *l.filiais[i]);
                    alguma = true;
                }
            if (!alguma)
                v.emplace_back(l.codprod, l.geral, -1, Decimal());
        }
        return v;
    };
    // The digits of the text are the code, so "92-001" is 92001 and "0007" is 7. Products 92003
    // and 92004 are excluded by the matrix's own filters, and 99999999 matches nothing.
    const struct {
        const char* texto;
        int codigo;  // what the walk was asked for
        size_t linhas;
    } casos[] = {
        {"92001", 92001, 1}, {"92-001", 92001, 1}, {"92002", 92002, 1}, {"92003", 92003, 0},
        {"92004", 92004, 0}, {"99999999", 99999999, 0}, {"0007", 7, 1},  // a demo product
    };
    for (const auto& c : casos)
        for (bool comEstoque : {false, true}) {
            SCOPED_TRACE(std::string(c.texto) + (comEstoque ? " com estoque" : ""));
            const FiltroMatriz f{true, c.texto, comEstoque};
            const quint64 antes = db().statementCount();
            const PaginaMatriz p = store.matrizPagina(f, filiais, CursorMatriz{}, 70);
            // Asking by code costs one statement per page.
            EXPECT_EQ(db().statementCount() - antes, 1u);
            EXPECT_EQ(daPagina(p), pelaDescricao(c.codigo, comEstoque));
            // A code names at most one product, so there is never a next page.
            EXPECT_FALSE(p.haMais);
            // With stock required the row count depends on the product's stock. For example, 92002
            // (general stock 0, branch 2 holding 5) gives no row, so only the comparison with the
            // reference query applies.
            if (!comEstoque)
                EXPECT_EQ(p.linhas.size(), c.linhas);
            // The count agrees with the page for every case, including empty ones.
            EXPECT_EQ(store.contarMatriz(f), qint64(p.linhas.size()));
        }
    // Not a code at all: nothing, without asking the server.
    const quint64 antes = db().statementCount();
    EXPECT_TRUE(store.matrizPagina({true, "ABC", false}, filiais, CursorMatriz{}, 70).linhas.empty());
    EXPECT_EQ(db().statementCount(), antes);
}

TEST_F(Estoque, MatrixPageThatFailsIsToldAndPrintingReadsEverything)
{
    // Seeds 250 products, ZMQ 001 to ZMQ 250, each with general stock 1 and no branch rows.
    db().exec(u"insert into cadprod (codprod, descricao, materiaprima, Excluido, revenda, qtestoque)"
              u" select 95000 + seq, concat('ZMQ ', lpad(seq, 3, '0')), 'N', 'N', 'S', 1 from seq_1_to_250");
    TestApp app(db());
    TfrmConsultaEstoque w(app.ctx());
    w.Edit1->setText("ZMQ");
    w.btnAtualizarClick();
    ASSERT_EQ(w.matriz->rowCount(), QueryStore::kPaginaMatriz);
    // With the branch stock table renamed, the next page's query fails.
    db().exec(u"rename table estoquef to estoquef_fora");
    w.matriz->fetchMore({});
    // Lets the failed page reach the prompter before the checks run.
    QCoreApplication::processEvents();
    // The table is renamed back before any ASSERT can end the test early, so the following tests
    // still find it.
    db().exec(u"rename table estoquef_fora to estoquef");
    // The rows already shown stay, and the list stops there.
    EXPECT_EQ(w.matriz->rowCount(), QueryStore::kPaginaMatriz);
    EXPECT_FALSE(w.matriz->canFetchMore({}));
    ASSERT_EQ(app.prompter().records().size(), 1u);
    // Exactly one message is shown, and it tells the user where the list stopped.
    EXPECT_TRUE(app.prompter().records()[0].text.contains("A lista parou nas primeiras 200 linhas"))
        << app.prompter().records()[0].text.toStdString();

    QueryStore store(db());
    // A full read, as printing uses, returns all 250 products and not just the scrolled part.
    const Matriz m = store.matriz({false, "ZMQ", false});
    EXPECT_EQ(m.linhas.size(), 250u);
    // No branch rows were added for these products, so deleting them from the catalogue is enough.
    db().exec(u"delete from cadprod where codprod between 95001 and 95250");
}

TEST_F(Estoque, MatrixFiltersEmptyCellOnScreenZeroOnPaper)
{
    TestApp app(db());
    TfrmConsultaEstoque w(app.ctx());
    w.Edit1->setText("ZME");
    w.btnAtualizarClick();
    // Out of line and not for resale never show.
    ASSERT_EQ(w.matriz->rowCount(), 2);
    // The count is shown with at least two digits: 2 reads "02", while 300 stays "300".
    EXPECT_EQ(w.Label5->text(), "02");
    // Column 0 is the code, column 2 the general stock, and from column 3 onward there is one
    // branch per column, headed with the branch code and name.
    EXPECT_EQ(w.matriz->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "01-MATRIZ LIMEIRA");
    EXPECT_EQ(w.matriz->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("02-FILIAL SÃO PAULO"));
    const auto cel = [&](int r, int c) { return w.matriz->index(r, c).data().toString(); };
    EXPECT_EQ(cel(0, 0), "92001");
    EXPECT_EQ(cel(0, 2), "7");
    EXPECT_EQ(cel(0, 3), "7");
    EXPECT_EQ(cel(0, 4), "");  // no row in branch 2
    // 92002 has no row in branch 1, so its cell is blank rather than 0.
    EXPECT_EQ(cel(1, 3), "");
    EXPECT_EQ(cel(1, 4), "5");

    TextReport rep;
    // A fixed date and time keep the printed header the same on every run.
    ImprimeMatriz(rep, w.matriz->matriz(), "Consulta Estoque", "ADMIN", QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    EXPECT_TRUE(rep.refusals().isEmpty());
    const QStringList linhas = rep.toText(1).split('\n');
    // On paper, branch headers are cut to 13 characters and accents are dropped, so SÃO prints as
    // SAO.
    EXPECT_TRUE(linhas.value(4).startsWith("CODIGO        PRODUTO                  EST.GERAL     01-MATRIZ LIM 02-FILIAL SAO"))
        << linhas.value(4).toStdString();
    // On paper, the missing branch-2 cell prints as 0.
    EXPECT_EQ(linhas.value(5).simplified(), "92001 ZME UNICO 7 7 0");
    EXPECT_EQ(linhas.value(6).simplified(), "92002 ZME ZERO GERAL 0 0 5");
    EXPECT_TRUE(linhas.value(2).endsWith("Impresso por: ADMIN"));

    // Only products with general stock: a branch's stock alone is not enough.
    w.CheckBox1->setChecked(true);
    w.btnAtualizarClick();
    // 92002 has general stock 0, so it is left out even though branch 2 holds 5 of it.
    ASSERT_EQ(w.matriz->rowCount(), 1);
    EXPECT_EQ(cel(0, 0), "92001");
    // By code: the digits of the text; no digits, nothing.
    w.CheckBox1->setChecked(false);
    // Button 0 of the filter group selects search by code.
    w.rgFiltro->button(0)->setChecked(true);
    // Only the digits of the text count, so "COD 92002" finds 92002.
    w.Edit1->setText("COD 92002");
    w.btnAtualizarClick();
    ASSERT_EQ(w.matriz->rowCount(), 1);
    EXPECT_EQ(cel(0, 0), "92002");
    w.Edit1->setText("ANEL");
    w.btnAtualizarClick();
    EXPECT_EQ(w.matriz->rowCount(), 0);
    w.Edit1->setText("99999999999999999999");
    w.btnAtualizarClick();
    EXPECT_EQ(w.matriz->rowCount(), 0);
    EXPECT_TRUE(app.prompter().records().empty());
}

TEST_F(Estoque, MatrixPrintoutFitsAnyNumberOfBranches)
{
    // Adds 11 companies, codes 11 to 21 named LOJA 1 to LOJA 11. Together with the demo's two
    // branches that makes 13 matrix columns.
    db().exec(u"insert into cadempresa (codempresa, apelido) select 10 + seq, concat('LOJA ', seq) from seq_1_to_11");
    QueryStore store(db());
    const Matriz m = store.matriz({false, "ZME", false});
    ASSERT_EQ(m.filiais.size(), 13u);
    TextReport rep;
    ImprimeMatriz(rep, m, "Consulta Estoque", "ADMIN", QDateTime::currentDateTime());
    EXPECT_TRUE(rep.refusals().isEmpty()) << rep.refusals().join('|').toStdString();
    const int porPagina = FiliaisPorPagina();
    // Pages are the ceiling of 13 divided by the branches per page. With 5 per page, for example,
    // that is (13 + 4) / 5 = 3 pages.
    EXPECT_EQ(rep.pageCount(), (13 + porPagina - 1) / porPagina);
    // Every branch is printed once, each page again with code and description.
    QString tudo;
    for (int p = 1; p <= rep.pageCount(); ++p) {
        const QString t = rep.toText(p);
        // Every page repeats the product code.
        EXPECT_TRUE(t.contains("92001")) << p;
        tudo += t;
    }
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(tudo.count(QStringLiteral("%1-LOJA %2").arg(10 + i).arg(i)), 1) << i;
    // Removes the added companies so later tests see only the demo's branches.
    db().exec(u"delete from cadempresa where codempresa > 10");
}

TEST_F(Estoque, MatrixSpreadsheetReadBack)
{
    TestApp app(db());
    TfrmConsultaEstoque w(app.ctx());
    QStringList abertos;
    // Replaces the file opener so that no external program starts; the lambda records each path
    // and reports success.
    w.abrirArquivo = [&](const QString& p) {
        abertos << p;
        return true;
    };
    w.Edit1->setText("ZME");
    w.btnAtualizarClick();
    w.btnExcelClick();
    // The spreadsheet is saved to the root-mapped form of C:\bkp\Estoque.xlsx.
    const QString caminho = app.settings().rootPath("C:\\bkp\\Estoque.xlsx");
    EXPECT_TRUE(app.prompter().said(caminho + " Gerado com Sucesso"));
    EXPECT_EQ(abertos, QStringList{caminho});
    const Planilha x = lerPlanilha(caminho);
    // The sheet name is the title followed by exactly 14 digits.
    EXPECT_TRUE(QRegularExpression("^Consulta Estoque \\d{14}$").match(x.nomeDaFolha).hasMatch()) << x.nomeDaFolha.toStdString();
    EXPECT_EQ(x["A1"], "CODIGO");
    EXPECT_EQ(x["C1"], "EST.GERAL");
    EXPECT_EQ(x["E1"], QStringLiteral("02-FILIAL SÃO PAULO"));
    EXPECT_EQ(x["A2"], "92001");
    EXPECT_EQ(x["B2"], "ZME UNICO");
    EXPECT_EQ(x["D2"], "7");
    // In the spreadsheet an empty branch cell stays empty, as on screen and unlike on paper.
    EXPECT_EQ(x["E2"], "");
    EXPECT_EQ(x["E3"], "5");

    // Saved, but nothing on this computer opens it: said, not hidden.
    app.prompter().clear();
    // An opener that fails still lets the file be saved, and the user is told that nothing opened
    // it.
    w.abrirArquivo = [](const QString&) { return false; };
    w.btnExcelClick();
    EXPECT_TRUE(app.prompter().said(caminho + " Gerado com Sucesso"));
    EXPECT_TRUE(app.prompter().said("A planilha foi gravada, mas não há programa para abri-la neste computador."));
}

TEST_F(Estoque, HistoryListsPeriodAndBranchWithTotals)
{
    TestApp app(db());
    // Opening the window on product 92001 lists it straight away, using the default period and
    // branch.
    TfrmHistoricoEstoqueFilial w(app.ctx(), 92001);
    EXPECT_EQ(w.DBText1->text(), "ZME UNICO");
    EXPECT_EQ(w.dt1->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(w.lkpFIlial->currentText(), "MATRIZ LIMEIRA");
    // Two rows remain: the 40-day-old entry is outside the 30-day period, and the branch-2 exit is
    // filtered out.
    ASSERT_EQ(w.qryHistorico->rowCount(), 2);
    // The totals are worked out after the page loads; until events run, the label shows a
    // placeholder.
    EXPECT_EQ(w.total->text(), "...");  // the totals follow the page
    QCoreApplication::processEvents();
    const auto cel = [&](int r, int c) { return w.qryHistorico->index(r, c).data().toString(); };
    // By date: yesterday's entry first, today's exit (the last day) after it.
    EXPECT_EQ(cel(0, HistoricoModel::Origem), "555");
    EXPECT_EQ(cel(0, HistoricoModel::Entrada), "10");
    // An entry row shows 0 in the exit column.
    EXPECT_EQ(cel(0, HistoricoModel::Saida), "0");
    EXPECT_EQ(cel(1, HistoricoModel::Origem), "777");
    EXPECT_EQ(cel(1, HistoricoModel::Saida), "4");
    EXPECT_FALSE(w.qryHistorico->index(0, 0).data(Qt::BackgroundRole).isValid());
    // Only the second row, today's exit, has a yellow background.
    EXPECT_EQ(w.qryHistorico->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    // Entries sum to 10 and exits to -4. The total is the number of movements (2), and the
    // differential is 10 + (-4) = 6.
    EXPECT_EQ(w.totalentrada->text(), "10");
    EXPECT_EQ(w.totalsaidas->text(), "-4");
    EXPECT_EQ(w.total->text(), "2");
    EXPECT_EQ(w.diferencial->text(), "6");

    w.cbFilial->setChecked(false);
    // Unchecking the branch box disables the branch lookup.
    EXPECT_FALSE(w.lkpFIlial->isEnabled());
    w.btnPesquisaClick();
    // Without the branch filter, the branch-2 exit joins the list, giving three rows.
    EXPECT_EQ(w.qryHistorico->rowCount(), 3);
    w.cbDatas->setChecked(false);
    w.btnPesquisaClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.qryHistorico->rowCount(), 4);
    // With no period, all four movements count: 10 - 4 + 3 - 1 = 8.
    EXPECT_EQ(w.diferencial->text(), "8");
    // A period the wrong way round is refused and leaves the list.
    w.cbDatas->setChecked(true);
    w.dt1->setDate(QDate::currentDate());
    w.dt2->setDate(QDate::currentDate().addDays(-1));
    w.btnPesquisaClick();
    EXPECT_TRUE(app.prompter().said("A data inicial é posterior à data final."));
    // The refused search leaves the previous four rows in place.
    EXPECT_EQ(w.qryHistorico->rowCount(), 4);
}

// A long history pages in (date, code) order, movements without a date
// first and equal dates by code, the same rows as one read of everything,
// with or without a branch and a period.
TEST_F(Estoque, HistoryPagesAsOneReadOfEverything)
{
    // Adds 470 movements of 92002 across both branches. Every 50th (ten of them) has no date, and
    // the rest fall on the last 37 days, so many dates repeat and ties are broken by code.
    db().exec(u"insert into estoquefilial (codprod, codfilial, qt, Tipo, historico, dtestoque)"
              u" select 92002, 1 + seq mod 2, 1, 'E', concat('MOV ', seq),"
              u" if(seq mod 50 = 0, null, current_date - interval (seq mod 37) day) from seq_1_to_470");
    QueryStore store(db());
    const auto codigos = [](const Rows& rs) {
        std::vector<qint64> v;
        for (const Row& r : rs)
            v.push_back(r.integer(u"codestoque"));
        return v;
    };
    // The fields are product, branch, start date and end date; nullopt leaves that filter off.
    FiltroHistorico comFilial{92002, 1, std::nullopt, std::nullopt};
    FiltroHistorico semFilial{92002, std::nullopt, std::nullopt, std::nullopt};
    FiltroHistorico periodo{92002, std::nullopt, QDate::currentDate().addDays(-10), QDate::currentDate()};
    for (const FiltroHistorico& f : {comFilial, semFilial, periodo}) {
        Rows paginas;
        // The last row of the previous page is the cursor for the next page; an empty cursor
        // starts at the beginning.
        std::optional<Row> depois;
        for (;;) {
            const quint64 antes = db().statementCount();
            Rows p = store.historicoPagina(f, depois, 60);
            // Each page, including the final empty one, costs exactly one statement.
            EXPECT_EQ(db().statementCount() - antes, 1u);
            if (p.empty())
                break;
            depois = p.back();
            paginas.insert(paginas.end(), p.begin(), p.end());
        }
        // The pages joined equal the single full read for every filter.
        EXPECT_EQ(codigos(paginas), codigos(store.historico(f)));
    }

    TestApp app(db());
    TfrmHistoricoEstoqueFilial w(app.ctx(), 92002);
    w.cbFilial->setChecked(false);
    w.cbDatas->setChecked(false);
    w.btnPesquisaClick();
    // The window loads only the first page at first.
    EXPECT_EQ(w.qryHistorico->rowCount(), HistoricoModel::kPagina);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.total->text(), "470");  // every movement, not the page
    while (w.qryHistorico->canFetchMore({}))
        w.qryHistorico->fetchMore({});
    // After every page is fetched, the window's rows match the full read in order.
    EXPECT_EQ(codigos(w.qryHistorico->linhas()), codigos(store.historico(semFilial)));
    // The pattern removes only the added movements and leaves the suite's seeded history.
    db().exec(u"delete from estoquefilial where codprod = 92002 and historico like 'MOV %'");
}

TEST_F(Estoque, HistoryPrintout)
{
    TestApp app(db());
    TfrmHistoricoEstoqueFilial w(app.ctx(), 92001);
    // Fixed header fields and fixed totals keep the printout the same on every run, independent of
    // today's date.
    CabecalhoHistorico c;
    c.caption = "Histórico de Estoque por Filiais";
    c.de = QDate(2026, 2, 1);
    c.ate = QDate(2026, 3, 3);
    c.codprod = 92001;
    c.descricao = "ZME UNICO";
    c.filial = "MATRIZ LIMEIRA";
    c.login = "ADMIN";
    c.agora = QDateTime(QDate(2026, 3, 4), QTime(8, 0));
    // The totals are the movement count, the entries, the exits and the differential.
    TotaisHistorico t{2, Decimal(10), Decimal(-4), Decimal(6)};
    TextReport rep;
    ImprimeHistorico(rep, w.qryHistorico->linhas(), t, c);
    EXPECT_TRUE(rep.refusals().isEmpty());
    ASSERT_EQ(rep.pageCount(), 1);
    const QStringList l = rep.toText(1).split('\n');
    // Dates print as day/month/year.
    EXPECT_TRUE(l.value(1).contains("Periodo: 01/02/2026 a 03/03/2026"));
    EXPECT_TRUE(l.value(4).startsWith("PRODUTO: 92001 - ZME UNICO"));
    EXPECT_TRUE(l.value(4).contains("FILIAL: MATRIZ LIMEIRA"));
    EXPECT_EQ(l.value(6).simplified(), "CODIGO ORIGEM ENTRADA SAIDA HISTORICO");
    EXPECT_TRUE(l.value(7).contains("555") && l.value(7).contains("10,00") && l.value(7).contains("ENTRADA NF 555"));
    // A rule of 96 dashes follows the movement.
    EXPECT_EQ(l.value(8), QString(96, '-'));
    EXPECT_TRUE(l.value(10).contains("777") && l.value(10).contains("4,00"));
    EXPECT_EQ(l.value(64).simplified(), "TOTAL DE ENTRADAS: 10,00 TOTAL GERAL: 2,00");
    EXPECT_EQ(l.value(65).simplified(), "TOTAL DE SAIDAS: -4,00 DIFERENCIAL: 6,00");

    // Many movements: three rows each, totals on every page, no refusal.
    Rows muitos;
    // Twenty-five movements at three lines each need 75 body lines, more than one page holds, so
    // the report spans two pages.
    for (int i = 0; i < 25; ++i)
        muitos.push_back(w.qryHistorico->linhas().front());
    TextReport longo;
    ImprimeHistorico(longo, muitos, t, c);
    EXPECT_TRUE(longo.refusals().isEmpty());
    ASSERT_EQ(longo.pageCount(), 2);
    EXPECT_TRUE(longo.toText(2).contains("TOTAL DE ENTRADAS: 10,00"));
    const QString codigo = w.qryHistorico->linhas().front().text(u"codestoque");
    EXPECT_TRUE(longo.toText(2).split('\n').value(6).startsWith(codigo + ' '));  // under the header, row 7
}

TEST_F(Estoque, HistoryProductStepOpensTheSearch)
{
    TestApp app(db());
    TfrmHistoricoEstoqueFilial w(app.ctx(), 0);
    EXPECT_EQ(w.qryHistorico->rowCount(), 0);
    // Unknown code: the search opens; a pick fills the code and lists.
    app.screens().expect([](QDialog& d) {
        // The search dialog must be the product search screen.
        auto& b = dynamic_cast<TfrmBuscaProdHistorico&>(d);
        EXPECT_EQ(b.windowTitle().left(17), "Procurar Produtos");
        // "ZME UNI" matches only ZME UNICO, which is 92001.
        b.edtPesquisa->setText("ZME UNI");
        b.Pesquisar();
        EXPECT_EQ(b.linhas(), 1);
        b.DBGrid1->selectRow(0);
        b.DBGrid1DblClick();
        return int(QDialog::Accepted);
    });
    w.edtCodprod->setText("99999");
    // Leaving the field with an unknown code opens the search instead of listing.
    w.edtCodprodExit();
    // The scripted dialog step was consumed, so the search really opened.
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(w.edtCodprod->text(), "92001");
    EXPECT_EQ(w.DBText1->text(), "ZME UNICO");
    EXPECT_EQ(w.qryHistorico->rowCount(), 2);
    // Blank: the search opens; Esc leaves everything as it was.
    app.screens().expect([](QDialog& d) {
        auto& b = dynamic_cast<TfrmBuscaProdHistorico&>(d);
        // Switching to search by reference and then pressing Esc must not change the window.
        b.rgFiltro->button(1)->click();  // by reference
        return int(QDialog::Rejected);
    });
    w.edtCodprod->clear();
    w.edtCodprodExit();
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(w.DBText1->text(), "ZME UNICO");
}
