// The customer's account page, its order view and its printouts, against the
// demo database with a small fixture of receivables.
#include "ContaClienteStore.h"
#include "Extenso.h"
#include "Formato.h"
#include "ImpressoesCliente.h"
#include "Sobreposicao.h"
#include "Spreadsheet.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadClientes.h"
#include "frmFichaDeCliente.h"
#include "frmPedidoConsulta.h"
#include "frmPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

// Tela calls this before building the form, so the app's screen registry knows the sales dialogs
// the page opens, such as the order view.
void registerSalesScreens(Screens& screens);

namespace {
// A customer of its own with receivables due yesterday, today and later, one
// settled five days late and one without a currency; and one order with items.
struct Conta {
    // Keys taken from lastInsertId in the constructor, so the tests can find the fixture's rows.
    int codcli = 0;
    qint64 numped = 0;
    qint64 recAvulso = 0;

    // limcred is bound as a parameter; the default 0 means no limit, which the page shows as a
    // zero balance.
    explicit Conta(Db& db, const char* limcred = "0")
    {
        db.exec(u"insert into cadcliente (cliente, fantasia, cpf, limcred, periodicidade, cidade, uf)"
                u" values ('JOANA CONTA', 'LOJA DA JOANA', '123.456.789-09', ?, 30, 'LIMEIRA', 'SP')",
                {limcred});
        // Each lastInsertId is read straight after its insert; another insert in between would
        // link the items and receivables to the wrong row.
        codcli = int(db.lastInsertId());
        // The order is three days old, worth 60 with 10 points. That matches the two items below,
        // 2×10 + 4×10 = 60, and the page test expects 60,00 and 10 points.
        db.exec(u"insert into pedido (codcli, cliente, codfilial, tipopedido, dtpedido, dtfatura, Estatistica, vlliquido, pontos)"
                u" values (?, 'JOANA CONTA', 1, 'I', current_date - interval 3 day, current_date - interval 3 day, 'S', 60, 10)",
                {codcli});
        numped = db.lastInsertId();
        db.exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq, dtpedido) values"
                u" (?, ?, 1, 2, 10, 20, current_date - interval 3 day), (?, ?, 3, 4, 10, 40, current_date - interval 3 day)",
                {numped, codcli, numped, codcli});
        // venc and quit are pasted into the SQL with arg because they are date expressions; value,
        // currency and avulso are bound. moeda fills both moeda and moedaorig, and nullopt binds
        // null.
        const auto rec = [&](const char* venc, const char* quit, const char* valor, std::optional<int> moeda,
                             const char* avulso = "N") {
            db.exec(QStringLiteral("insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " dtquitacao, acertado, moeda, moedaorig, avulso) values (?, ?, '1/1', ?,"
                                   " current_date - interval 20 day, %1, %2, 'N', ?, ?, ?)")
                        .arg(QString::fromLatin1(venc), QString::fromLatin1(quit)),
                    {numped, codcli, valor, moeda, moeda, avulso});
            return db.lastInsertId();
        };
        // The totals trace as follows: 10+20+30+40+50 = 150 bought. Everything except the settled
        // 40 is open, which is 110. Only yesterday's 10 is late.
        rec("current_date - interval 1 day", "null", "10", 1);
        rec("current_date", "null", "20", 1);
        rec("current_date + interval 10 day", "null", "30", 2);
        // Due ten days ago and settled five days ago, so it was paid five days late; resumo
        // reports this as maxAtraso 5.
        rec("current_date - interval 10 day", "current_date - interval 5 day", "40", 1);
        // The detached receivable (avulso S) has no currency; its id is kept for the tests.
        recAvulso = rec("current_date + interval 5 day", "null", "50", std::nullopt, "S");
    }
};

// Wraps a TestApp and the customer page. Opening a browser or a file is replaced by lambdas that
// only append the URL to abertas, so exports can be checked without launching any program.
struct Tela {
    TestApp app;
    std::unique_ptr<TfrmCadClientes> f;
    QList<QUrl> abertas;

    explicit Tela(Db& db) : app(db)
    {
        registerSalesScreens(app.screens());
        f = std::make_unique<TfrmCadClientes>(app.ctx());
        f->abrirNavegador = [this](const QUrl& u) { abertas << u; };
        f->abrirArquivo = [this](const QUrl& u) {
            abertas << u;
            return true;
        };
        f->pastasDoPrograma = {app.root()};
    }
    // Finds a child widget by object name. A missing name is recorded as a failure naming it, and
    // the pointer is still returned.
    template <class W = QLabel>
    W* w(const char* nome)
    {
        W* x = f->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_TRUE(x) << nome;
        return x;
    }
    QString t(const char* nome) { return w(nome)->text(); }
    // Loads a customer the way the user does: search by code, double click.
    void abrir(int codcli)
    {
        // Setting the text of edtProcura is expected to refresh DBGrid1; the grid must then hold
        // exactly this one customer.
        w<QComboBox>("rgFiltro")->setCurrentIndex(8);  // Código
        w<QLineEdit>("edtProcura")->setText(QString::number(codcli));
        auto* g = w<QTableView>("DBGrid1");
        ASSERT_EQ(g->model()->rowCount(), 1);
        g->setCurrentIndex(g->model()->index(0, 0));
        // The double-click handler loads the selected row, and codcliAtual confirms that the page
        // switched to it.
        f->DBGrid1DblClick();
        ASSERT_EQ(f->codcliAtual(), codcli);
    }
    // Each grid is assumed to be backed by a QStandardItemModel, so item() can read cell text and
    // colour.
    QStandardItemModel* modelo(const char* grade) { return static_cast<QStandardItemModel*>(w<QTableView>(grade)->model()); }
    // Only moves the current index; the page's handlers read the chosen row from it.
    void escolhe(const char* grade, int linha)
    {
        auto* g = w<QTableView>(grade);
        g->setCurrentIndex(g->model()->index(linha, 0));
    }
    ScriptedPrompter& p() { return app.prompter(); }
};

// Prints one member of the xlsx archive through unzip -p. If the tool or the member is missing,
// the result is empty text.
QString unzip(const QString& xlsx, const QString& parte)
{
    QProcess z;
    z.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, parte});
    z.waitForFinished();
    return QString::fromUtf8(z.readAllStandardOutput());
}
}  // namespace

// Each test runs on the demo database, which supplies the company's two branches and the customers
// that the export counts.
class ContaCliente : public DbSuite<TestDb::WithDemo> {};

TEST_F(ContaCliente, ResumoContaTodosOsTitulosNumaLeitura)
{
    Conta c(db());
    ContaClienteStore s(db());
    const ResumoConta r = s.resumo(c.codcli);
    EXPECT_EQ(r.qtCompras, 5);
    EXPECT_EQ(r.totalCompras, Decimal(150));
    // The one without a currency is open like the others.
    EXPECT_EQ(r.qtAberto, 4);
    EXPECT_EQ(r.totalAberto, Decimal(110));
    // Due today is open but not late.
    EXPECT_EQ(r.qtAtraso, 1);
    EXPECT_EQ(r.totalAtraso, Decimal(10));
    EXPECT_EQ(r.qtQuitado, 1);
    EXPECT_EQ(r.totalQuitado, Decimal(40));
    // maxAtraso comes from the settled row: due ten days ago and paid five days ago, so 5 days
    // late.
    EXPECT_EQ(r.maxAtraso, 5);

    // Post-dated cheques left out on request.
    db().exec(u"update contasreceber set StatusCH='CD9' where codcli=? and vlliq=10", {c.codcli});
    // With true, rows whose StatusCH is CD9 are left out. The overdue 10 was marked, so open drops
    // from 110 to 100 and nothing is late.
    EXPECT_EQ(s.resumo(c.codcli, true).totalAberto, Decimal(100));
    EXPECT_EQ(s.resumo(c.codcli, true).qtAtraso, 0);

    // A customer with nothing.
    db().exec(u"insert into cadcliente (cliente) values ('SEM NADA')");
    // A customer with no orders or receivables: every count and total is zero, there is no last
    // purchase and there are no points.
    const int vazio = int(db().lastInsertId());
    const ResumoConta z = s.resumo(vazio);
    EXPECT_EQ(z.qtCompras, 0);
    EXPECT_EQ(z.totalAberto, Decimal());
    EXPECT_EQ(z.maxAtraso, 0);
    EXPECT_TRUE(s.ultimaCompra(vazio).isEmpty());
    EXPECT_EQ(s.pontos(vazio, 1), Decimal());
}

TEST_F(ContaCliente, PontosDaFilialNaoDobramComDuasFiliais)
{
    Conta c(db());
    // Two point records: 3 from yesterday, inside any window, and 100 from 400 days ago, outside
    // the 365-day window.
    db().exec(u"insert into aprcred (codcli, Pontos, Data) values (?, 3, current_date - interval 1 day),"
              u" (?, 100, current_date - interval 400 day)",
              {c.codcli, c.codcli});
    ContaClienteStore s(db());
    // The demo company has two branches, both with a 365-day window.
    ASSERT_EQ(db().scalar(u"select count(*) from cadparametos").toInt(), 2);
    // 7 is the order's 10 points less yesterday's 3; the old 100 is ignored. Counting the order
    // once per branch would give more.
    EXPECT_EQ(s.pontos(c.codcli, 1), Decimal(7));
    // A shorter window of the branch leaves the order out.
    db().exec(u"update cadparametos set validadePontos=2 where codempresa=2");
    // Branch 2's window of 2 days drops the order dated three days back but keeps yesterday's 3,
    // so 0 − 3 = −3.
    EXPECT_EQ(s.pontos(c.codcli, 2), Decimal(-3));
    // Puts the demo value back so the shorter window does not outlast this test.
    db().exec(u"update cadparametos set validadePontos=365 where codempresa=2");
}

TEST_F(ContaCliente, PaginaMostraResumoListasESaldoDoLimite)
{
    Conta c(db());
    Tela t(db());
    t.abrir(c.codcli);
    EXPECT_EQ(t.t("lblTotalCompras"), "150,00");
    EXPECT_EQ(t.t("lblTotalAberto"), "110,00");
    EXPECT_EQ(t.t("lblTotalAtraso"), "10,00");
    EXPECT_EQ(t.t("lblQtAtrasados"), "1");
    EXPECT_EQ(t.t("lblTotalQuitado"), "40,00");
    EXPECT_EQ(t.t("lblMaxAtraso"), "5");
    EXPECT_EQ(t.t("lblVlUltCompra"), "60,00");
    EXPECT_EQ(t.t("lblPontos"), "10");
    // Limit used equals the total open, 110.
    EXPECT_EQ(t.t("lblLimUtilizado"), "110,00");
    EXPECT_EQ(t.t("lblSaldoLimite"), "0,00");  // no limit: nothing left, whatever is open

    // Open list: most days late first, overdue and due-today rows in red.
    auto* ab = t.modelo("DBGridAberto");
    // The four open rows are ordered by days late: yesterday's 10, then today's 20, then the 50
    // due in five days and the 30 due in ten.
    ASSERT_EQ(ab->rowCount(), 4);
    EXPECT_EQ(ab->item(0, 5)->text(), "10,00");
    EXPECT_EQ(ab->item(0, 5)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(ab->item(1, 5)->text(), "20,00");
    EXPECT_EQ(ab->item(1, 5)->foreground().color(), QColor(Qt::red));
    EXPECT_NE(ab->item(2, 5)->foreground().color(), QColor(Qt::red));
    // The last row is the 30 with currency 2, shown by its name in column 1.
    EXPECT_EQ(ab->item(3, 1)->text(), "BOLETO BANCÁRIO");
    EXPECT_EQ(t.modelo("DBGridQuitado")->rowCount(), 1);
    EXPECT_EQ(t.modelo("DBGridPedidos")->item(0, 4)->text(), "LOJA DA JOANA");

    // A limit of 100 with 150 open leaves -50.
    db().exec(u"update cadcliente set limcred=100 where codcli=?", {c.codcli});
    // The 30 becomes 70, so open is 10+20+70+50 = 150, and the balance is 100 − 150 = −50.
    db().exec(u"update contasreceber set vlliq=vlliq+40 where codcli=? and vlliq=30", {c.codcli});
    // Reopening reloads the labels from the database.
    t.abrir(c.codcli);
    EXPECT_EQ(t.t("lblTotalAberto"), "150,00");
    EXPECT_EQ(t.t("lblSaldoLimite"), "-50,00");
}

TEST_F(ContaCliente, CreditosFiltradosComTotal)
{
    Conta c(db());
    // Three credits: 10.5 already settled, plus 20 and 5 still open. Showing them all gives 35,50.
    db().exec(u"insert into credcli (codcli, valor, dtlancamento, dtbaixacredito) values"
              u" (?, 10.5, '2026-01-10', '2026-01-20'), (?, 20, '2026-02-10', null), (?, 5, '2026-03-10', null)",
              {c.codcli, c.codcli, c.codcli});
    Tela t(db());
    t.abrir(c.codcli);
    auto* m = t.modelo("DBGridCreditos");
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(t.t("lblTotalCreditos"), "35,50");
    t.w<QComboBox>("rgMostrar")->setCurrentIndex(1);  // Acertados
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(t.t("lblTotalCreditos"), "10,50");
    t.w<QComboBox>("rgMostrar")->setCurrentIndex(2);  // Abertos
    EXPECT_EQ(t.t("lblTotalCreditos"), "25,00");
    // The date range only applies once chkFiltrarData is checked. With Abertos still chosen, only
    // February's 20 is left.
    t.w<QDateEdit>("dtCreditoDe")->setDate(QDate(2026, 2, 1));
    t.w<QDateEdit>("dtCreditoAte")->setDate(QDate(2026, 2, 28));
    t.w<QCheckBox>("chkFiltrarData")->setChecked(true);
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(t.t("lblTotalCreditos"), "20,00");
}

TEST_F(ContaCliente, DuploCliqueAbrePedidoComSeusItens)
{
    Conta c(db());
    Tela t(db());
    t.abrir(c.codcli);
    qint64 visto = -1;
    int itens = -1;
    // Stands in for the order dialog: it records which order was loaded and how many item rows it
    // has, then accepts.
    auto consulta = [&](QDialog& d) {
        auto& pc = dynamic_cast<TfrmPedidoConsulta&>(d);
        visto = pc.numeroPedido();
        itens = pc.itensModel->rowCount();
        EXPECT_EQ(pc.DBText4->text(), "JOANA CONTA");
        return int(QDialog::Accepted);
    };
    // From the settled list, the orders list and the open list.
    for (const char* grade : {"DBGridQuitado", "DBGridPedidos", "DBGridAberto"}) {
        t.app.screens().expect(consulta);
        t.escolhe(grade, 0);
        t.f->abrirPedidoDaLista(t.w<QTableView>(grade));
        EXPECT_EQ(visto, c.numped) << grade;
        EXPECT_EQ(itens, 2) << grade;
        // Reset so a list that opened nothing would leave -1 instead of the previous order.
        visto = -1;
    }
    EXPECT_TRUE(t.app.screens().allStepsUsed());

    // A detached receivable opens nothing.
    auto* ab = t.modelo("DBGridAberto");
    int avulso = -1;
    // The detached row is found by column 7 holding S rather than by its position.
    for (int i = 0; i < ab->rowCount(); ++i)
        if (ab->item(i, 7)->text() == u"S")
            avulso = i;
    ASSERT_GE(avulso, 0);
    t.escolhe("DBGridAberto", avulso);
    // No dialog is queued here; instead the prompter must show the detached-entry message.
    t.f->abrirPedidoDaLista(t.w<QTableView>("DBGridAberto"));
    EXPECT_TRUE(t.p().said("Este lançamento é avulso, não está vinculado a um pedido."));

    // The cash-desk list: the row's own order.
    db().exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado) values (?, ?, '0', 60,"
              u" current_date, null)",
              {c.numped, c.codcli});
    // After reloading, the row with parcela '0' and acertado null is expected to be the only one
    // in DBGridPendencia.
    t.abrir(c.codcli);
    ASSERT_EQ(t.modelo("DBGridPendencia")->rowCount(), 1);
    t.app.screens().expect(consulta);
    t.escolhe("DBGridPendencia", 0);
    t.f->abrirPedidoDaLista(t.w<QTableView>("DBGridPendencia"));
    EXPECT_EQ(visto, c.numped);

    // An empty list.
    db().exec(u"insert into cadcliente (cliente) values ('SEM CONTA')");
    // A customer with no receivables leaves the list empty, so the handler warns instead of
    // opening anything.
    t.abrir(int(db().lastInsertId()));
    t.f->abrirPedidoDaLista(t.w<QTableView>("DBGridQuitado"));
    EXPECT_EQ(t.p().last().text, "Não há item selecionado");
    EXPECT_EQ(t.p().last().caption, "Atenção");
}

TEST_F(ContaCliente, AnaliseDeCreditoEmVermelhoOsVencidos)
{
    Conta c(db(), "100");
    ContaClienteStore s(db());
    AnaliseCredito a;
    a.abertos = s.abertos(c.codcli, false, 1000);
    a.quitados = s.quitados(c.codcli, false, 1000);
    a.resumo = s.resumo(c.codcli);
    a.limcred = 100;
    // saldo is 100 − 110 = −10, which the page must print.
    a.saldo = Decimal(100) - a.resumo.totalAberto;
    a.cliente = QStringLiteral("%1 - JOANA CONTA").arg(c.codcli);
    TextReport rep;
    ImprimeAnaliseCredito(rep, a);
    EXPECT_TRUE(rep.refusals().isEmpty()) << rep.refusals().join(u'\n').toStdString();
    // The value column of each open row: red for yesterday and today.
    QStringList vermelhos, pretos;
    // Value cells are picked out by a field width of 9 and a font without Cpi17. Each one goes to
    // the red or black list by its colour.
    for (const PrintedText& p : rep.texts(1))
        if (p.fieldWidth == 9 && !(p.font & Font::Cpi17))
            (p.color == QColor(Qt::red).rgb() ? vermelhos : pretos) << rep.finalText(p).trimmed();
    EXPECT_EQ(vermelhos, (QStringList{"10,00", "20,00"}));
    // The black values are the two open rows not yet due, 50 in five days and 30 in ten, followed
    // by the settled 40.
    EXPECT_EQ(pretos, (QStringList{"50,00", "30,00", "40,00"}));
    const QString pagina = rep.toText(1);
    // The fifth printed line names the customer exactly as a.cliente gives it.
    EXPECT_EQ(pagina.split(u'\n').value(4), QStringLiteral("Cliente: %1 - JOANA CONTA").arg(c.codcli));
    EXPECT_TRUE(pagina.contains("Contas Receber Quitado:"));
    EXPECT_TRUE(pagina.contains("Lim. Disponivel.:"));
    EXPECT_TRUE(pagina.contains("-10,00"));

    // Only the open ones.
    a.incluirQuitados = false;
    TextReport so;
    ImprimeAnaliseCredito(so, a);
    EXPECT_FALSE(so.toText(1).contains("Quitado:"));

    // When TRESSOLAS_PDF_DIR is set, the page is also saved as a PDF to look at; otherwise no file
    // is written.
    const QString pdf = qEnvironmentVariable("TRESSOLAS_PDF_DIR");
    if (!pdf.isEmpty())
        EXPECT_TRUE(rep.savePdf(pdf + "/analise.pdf"));

    // From the screen: the question, then the preview.
    Tela t(db());
    t.abrir(c.codcli);
    // The answer is queued before the click. No to the open-only question means the settled rows
    // are printed too.
    t.p().answer(false);  // "Imprimir somente os títulos em aberto?"
    // The preview is intercepted and closed with 0.
    t.app.screens().expect([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TfrmPreview");
        return 0;
    });
    t.f->btnImprimirClick();
    EXPECT_TRUE(t.p().said("Imprimir somente os títulos em aberto?"));
    EXPECT_TRUE(t.app.screens().allStepsUsed());
}

TEST_F(ContaCliente, ReciboComValorPorExtenso)
{
    Row empresa = ContaClienteStore(db()).empresa(1);
    Conta c(db());
    // Only the settled receivable has dtquitacao, so it alone becomes 1234.5, the amount the
    // receipt spells out.
    db().exec(u"update contasreceber set vlliq=1234.5 where codcli=? and dtquitacao is not null", {c.codcli});
    const Rows q = ContaClienteStore(db()).quitados(c.codcli, false, 10);
    ASSERT_EQ(q.size(), 1u);
    TextReport rep;
    // The user and time are fixed so the header is predictable. 13 December 2026 is a Sunday,
    // hence DOMINGO in the date line.
    Impressao imp{QStringLiteral("ADMIN"), QDateTime(QDate(2026, 12, 13), QTime(10, 30))};
    ImprimeRecibo(rep, empresa, q[0], QStringLiteral("JOANA CONTA"), imp);
    EXPECT_TRUE(rep.refusals().isEmpty());
    // The dates are read from the row because the fixture sets them relative to today.
    const QString fat = FormatarData(q[0].date(u"dtfaturamento")), venc = FormatarData(q[0].date(u"dtvencimento")),
                  quit = FormatarData(q[0].date(u"dtquitacao"));
    // Every expected line carries its exact run of leading spaces, so any shift of a column fails
    // that line's comparison.
    const QStringList esperado = {
        QStringLiteral("%1Impresso em.: 13/12/2026 10:30:00").arg(QString(63, u' ')),
        QStringLiteral("%1Impresso por: ADMIN").arg(QString(77, u' ')),
        QStringLiteral("%1RECIBO%2Faturamento.: %3").arg(QString(42, u' '), QString(24, u' '), fat),
        QStringLiteral("%1Vencimento..: %2").arg(QString(72, u' '), venc),
        QStringLiteral("%1Quitacao....: %2").arg(QString(72, u' '), quit),
        QStringLiteral("%1Aurora Semijoias").arg(QString(37, u' ')),
        QStringLiteral("%1Rua Barao de Cascalho, 1250 - LIMEIRA-SP").arg(QString(25, u' ')),
        QStringLiteral("%1Centro - Fone: (19)3441-2200").arg(QString(31, u' ')),
        "", "", "", "", "", "",
        "   Recebemos de JOANA CONTA",
        "a quantia de 1.234,50 (mil duzentos e trinta e quatro Reais e cinquenta Centavos)",
        "referente ao titulo " + q[0].text(u"codrec") + ".",
        "", "", "",
        QStringLiteral("%1LIMEIRA, DOMINGO, 13 DE DEZEMBRO DE 2026.").arg(QString(55, u' ')),
        "", "",
        QStringLiteral("%1%2").arg(QString(20, u' '), QString(50, u'_')),
        QStringLiteral("%1ASSINATURA").arg(QString(40, u' ')),
    };
    const QStringList linhas = rep.toText(1).split(u'\n');
    // The line count is checked first, dumping the page on a mismatch, so the loop below cannot
    // index past either list.
    ASSERT_EQ(linhas.size(), esperado.size()) << rep.toText(1).toStdString();
    for (int i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].toStdString(), esperado[i].toStdString()) << "linha " << i + 1;

    // From the settled list's menu: the preview of the chosen row.
    Tela t(db());
    t.abrir(c.codcli);
    t.escolhe("DBGridQuitado", 0);
    t.app.screens().expect([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TfrmPreview");
        return 0;
    });
    // The receipt is printed for the row selected in the settled list.
    t.f->EmissodeRecibo1Click();
    EXPECT_TRUE(t.app.screens().allStepsUsed());
}

TEST_F(ContaCliente, RelacaoDeClientesCpfOuCnpjEQuebraDePagina)
{
    // Inserts a bare customer with the given CPF and CNPJ, where nullptr binds null, and reads it
    // back as a Row.
    auto linha = [&](const char* cpf, const char* cnpj) {
        db().exec(u"insert into cadcliente (cliente, cpf, cnpj) values ('X', ?, ?)", {cpf, cnpj});
        return ContaClienteStore(db()).cliente(int(db().lastInsertId()));
    };
    // When CPF and CNPJ are both filled, the CPF wins. A blank mask or all zeros counts as empty,
    // so the CNPJ is used; an empty or null CNPJ then gives empty text.
    EXPECT_EQ(CpfOuCnpj(linha("123.456.789-09", "11.222.333/0001-81")), "123.456.789-09");
    EXPECT_EQ(CpfOuCnpj(linha("   .   .   -  ", "11.222.333/0001-81")), "11.222.333/0001-81");
    EXPECT_EQ(CpfOuCnpj(linha("000.000.000-00", "")), "");
    EXPECT_EQ(CpfOuCnpj(linha("   .   .   -  ", nullptr)), "");

    TextReport rep;
    RelacaoClientes rel(rep, {QStringLiteral("ADMIN")});
    const Row r = linha("   .   .   -  ", "");
    // Twelve identical customers: eleven blocks of seven rows (77) fit on page one, so the twelfth
    // starts page two.
    for (int i = 0; i < 12; ++i)
        rel.adiciona(r);
    // The report is closed before its pages are counted and the header's "de 2" is read.
    rep.close();
    EXPECT_TRUE(rep.refusals().isEmpty());
    EXPECT_EQ(rep.pageCount(), 2);  // eleven blocks of 7 rows fit below the header of an 88-row page
    const QStringList p1 = rep.toText(1).split(u'\n');
    EXPECT_TRUE(p1[0].contains("RELACAO DE CLIENTES"));
    EXPECT_TRUE(p1[0].contains("Pagina: 1 de 2"));
    // The CPF/CNPJ label sits within the left 49 columns; the value is empty for this customer.
    EXPECT_EQ(p1[7].left(49).trimmed(), "CPF/CNPJ......:");
    EXPECT_TRUE(rep.toText(2).split(u'\n')[5].startsWith("RAZAO SOCIAL.."));
}

TEST_F(ContaCliente, DetalhesDoCliente)
{
    Conta c(db());
    // dtemissao is stored as text already in dd/MM/yyyy and is expected back unchanged.
    db().exec(u"update cadcliente set contato='MARTA', rg='12.345.678-9', dtemissao='10/01/2015', endereco='RUA A',"
              u" numero='12' where codcli=?",
              {c.codcli});
    TextReport rep;
    ImprimeDetalhesCliente(rep, ContaClienteStore(db()).cliente(c.codcli), "Cadastro de Clientes",
                           {QStringLiteral("ADMIN"), QDateTime(QDate(2026, 12, 13), QTime(9, 0))});
    EXPECT_TRUE(rep.refusals().isEmpty());
    const QStringList l = rep.toText(1).split(u'\n');
    EXPECT_TRUE(l[0].contains("Cadastro de Clientes"));
    EXPECT_TRUE(l[0].endsWith("Pagina: 1 de 1"));
    EXPECT_TRUE(l[1].endsWith("Impresso em: 13/12/2026 09:00:00"));
    EXPECT_TRUE(l[2].endsWith("Impresso por: ADMIN"));
    // The sheet has two columns split at character 59, and each field is checked on its own side.
    EXPECT_EQ(l[5].left(59).trimmed(), QStringLiteral("CODIGO............: %1").arg(c.codcli));
    EXPECT_EQ(l[5].mid(59).trimmed(), "CONTATO...........: MARTA");
    EXPECT_EQ(l[6].left(59).trimmed(), "NOME/RAZAO SOCIAL: JOANA CONTA");
    EXPECT_EQ(l[11].mid(59).trimmed(), "DT. EMISSAO...: 10/01/2015");
    // Address and number are printed joined by a comma.
    EXPECT_EQ(l[13].left(59).trimmed(), "ENDERECO.........: RUA A, 12");
    EXPECT_EQ(l[14].left(59).trimmed(), "CIDADE/UF........: LIMEIRA/SP");
}

TEST_F(ContaCliente, ExportaListaParaPlanilha)
{
    Conta c(db());
    db().exec(u"update cadcliente set dtnascimento='1988-05-12', tel3='(19)3333-4444' where codcli=?", {c.codcli});
    Tela t(db());
    QTemporaryDir dir;
    const QString arq = dir.filePath("clientes.xlsx");
    // JOANA filters the on-screen list, but the export clears the filter and writes every
    // customer.
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(0);
    t.w<QLineEdit>("edtProcura")->setText("JOANA");
    // The file dialog's answer is queued before the click.
    t.p().chooseFile(arq);
    t.f->SpeedButton10Click();
    // The saved file is opened once through abrirArquivo, which Tela records.
    ASSERT_EQ(t.abertas.size(), 1);
    EXPECT_EQ(t.abertas[0], QUrl::fromLocalFile(arq));
    EXPECT_TRUE(t.w<QLineEdit>("edtProcura")->text().isEmpty());  // the whole list goes out

    const QString sheet = unzip(arq, "xl/worksheets/sheet1.xml");
    QStringList shared;
    // Shared strings are collected in order, so the index in a cell with t="s" picks its text.
    QXmlStreamReader ss(unzip(arq, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            shared << ss.readElementText();
    // Every cell: reference -> (text or number, style index).
    QHash<QString, QPair<QString, int>> cel;
    QXmlStreamReader sh(sheet);
    QString ref, tipo;
    int estilo = 0;
    // Reference, type and style come from each c element. The value follows in v, or in t for an
    // inline string, and is stored under the last reference seen.
    while (!sh.atEnd()) {
        sh.readNext();
        if (sh.isStartElement() && sh.name() == u"c") {
            ref = sh.attributes().value("r").toString();
            tipo = sh.attributes().value("t").toString();
            estilo = sh.attributes().value("s").toInt();
            cel[ref] = {QString(), estilo};
        } else if (sh.isStartElement() && sh.name() == u"v") {
            const QString v = sh.readElementText();
            cel[ref].first = tipo == u"s" ? shared.value(v.toInt()) : v;
        } else if (sh.isStartElement() && sh.name() == u"t") {  // inline strings
            cel[ref].first = sh.readElementText();
        }
    }
    const QStringList cab = {"CNPJ", "CPF", "CLIENTE", "FANTASIA", "ENDERECO", "NUMERO", "BAIRRO",
                             "CIDADE", "UF", "CEP", "TEL1", "TEL2", "TEL3", "NASCIMENTO"};
    for (int i = 0; i < cab.size(); ++i)
        EXPECT_EQ(cel.value(Spreadsheet::columnName(i + 1) + "1").first, cab[i]);
    const qint64 clientes = db().scalar(u"select count(*) from cadcliente").toLongLong();
    int linhaJoana = 0;
    // Exactly one data row per customer is expected from row 2 on, and none after. Joana's row is
    // found by her name in column C.
    for (int r = 2; r <= clientes + 1; ++r) {
        EXPECT_TRUE(cel.contains(QStringLiteral("C%1").arg(r))) << r;
        if (cel.value(QStringLiteral("C%1").arg(r)).first == u"JOANA CONTA")
            linhaJoana = r;
    }
    EXPECT_FALSE(cel.contains(QStringLiteral("C%1").arg(clientes + 2)));
    ASSERT_GT(linhaJoana, 0);
    EXPECT_EQ(cel.value(QStringLiteral("B%1").arg(linhaJoana)).first, "123.456.789-09");
    EXPECT_EQ(cel.value(QStringLiteral("M%1").arg(linhaJoana)).first, "(19)3333-4444");
    // Dates are written as day serials counted from 30 December 1899, the spreadsheet epoch.
    EXPECT_EQ(cel.value(QStringLiteral("N%1").arg(linhaJoana)).first.toInt(), QDate(1899, 12, 30).daysTo(QDate(1988, 5, 12)));

    // The header's look: Verdana 10, bold, italic, yellow on black.
    const QString estilos = unzip(arq, "xl/styles.xml");
    QXmlStreamReader st(estilos);
    QStringList fontes, fundos;
    QList<QPair<int, int>> xfs;  // fontId, fillId of cellXfs
    bool emXfs = false, emFonte = false;
    QString fonte;
    // Each font is flattened into name=value pairs from its child elements, with val or rgb as the
    // value. Each cellXfs xf keeps its fontId and fillId.
    while (!st.atEnd()) {
        st.readNext();
        const auto n = st.name();
        if (st.isStartElement() && n == u"cellXfs")
            emXfs = true;
        else if (st.isEndElement() && n == u"cellXfs")
            emXfs = false;
        else if (st.isStartElement() && n == u"xf" && emXfs)
            xfs << qMakePair(st.attributes().value("fontId").toInt(), st.attributes().value("fillId").toInt());
        else if (st.isStartElement() && n == u"font") {
            emFonte = true;
            fonte.clear();
        } else if (st.isEndElement() && n == u"font") {
            emFonte = false;
            fontes << fonte;
        } else if (st.isStartElement() && emFonte)
            fonte += n.toString() + u'=' + st.attributes().value("val").toString() + st.attributes().value("rgb").toString() + u';';
        else if (st.isStartElement() && n == u"fgColor")
            fundos << st.attributes().value("rgb").toString();
        else if (st.isStartElement() && n == u"fill" )
            fundos << QString();
    }
    // A1's style index picks an xf from cellXfs, whose fontId then picks the font.
    const auto [fonteA1, fundoA1] = xfs.value(cel.value("A1").second);
    const QString f = fontes.value(fonteA1);
    // The b and i flags carry no val, hence their empty value.
    EXPECT_TRUE(f.contains("b=;")) << f.toStdString();
    EXPECT_TRUE(f.contains("i=;")) << f.toStdString();
    EXPECT_TRUE(f.contains("name=Verdana;")) << f.toStdString();
    EXPECT_TRUE(f.contains("sz=10;")) << f.toStdString();
    EXPECT_TRUE(f.contains("color=FFFFFF00;")) << f.toStdString();
    // The black fill is only checked as present somewhere in styles.xml.
    EXPECT_TRUE(estilos.contains("FF000000")) << estilos.toStdString();
    Q_UNUSED(fundoA1);

    // Where the installation keeps the export to the administrators, a salesman is refused.
    {
        // A second app logged in as VENDEDOR, with the setting naming this company's own CNPJ, so
        // the restriction applies here.
        TestApp vendedor(db(), QStringLiteral("VENDEDOR"));
        vendedor.settings().setValue("firms/exportaClientesSoPerfil1", vendedor.ctx().empresa.text(u"cnpj"));
        TfrmCadClientes f(vendedor.ctx());
        f.pastasDoPrograma = {vendedor.root()};
        f.SpeedButton10Click();
        EXPECT_EQ(vendedor.prompter().last().text, "Seu usuário não tem acesso à esta operação");
        EXPECT_TRUE(vendedor.prompter().allAnswersUsed());
    }

    // Saved, but nothing on this computer opens it: the user is told where it is.
    t.f->abrirArquivo = [](const QUrl&) { return false; };
    t.p().chooseFile(arq);
    t.f->SpeedButton10Click();
    EXPECT_TRUE(t.p().last().text.contains(QDir::toNativeSeparators(arq))) << t.p().last().text.toStdString();

    // A save that fails says why and opens nothing.
    t.p().chooseFile("/proc/naopode/clientes.xlsx");
    t.f->SpeedButton10Click();
    EXPECT_TRUE(t.p().last().text.startsWith("A planilha não foi gravada: ")) << t.p().last().text.toStdString();
    // Still one opened file, from the first export; the failed save opened nothing.
    EXPECT_EQ(t.abertas.size(), 1);
}

TEST_F(ContaCliente, FichaDoClienteFiltrosEImpressao)
{
    Conta c(db());
    db().exec(u"update pedido set dtpedido=current_date - interval 3 day where numped=?", {c.numped});
    TestApp app(db());
    TfrmFichaDeCliente f(app.ctx(), c.codcli);
    EXPECT_EQ(f.lblCliente->text(), "JOANA CONTA");
    EXPECT_EQ(f.lblCpfCnpj->text(), "123.456.789-09");
    EXPECT_EQ(f.lblProxVisita->text(),
              FormatarData(TfrmFichaDeCliente::proximaVisita(QDate::currentDate().addDays(-3), 30)));
    EXPECT_EQ(f.itens->rowCount(), 2);
    const QString primeira = f.itens->item(0, 1)->text();
    f.edtProduto->setText(primeira.left(4));
    EXPECT_GE(f.itens->rowCount(), 1);
    // % must match nothing, so the product filter does not treat it as a wildcard.
    f.edtProduto->setText("%");  // taken literally
    EXPECT_EQ(f.itens->rowCount(), 0);
    f.edtProduto->clear();
    f.chkEspecificarData->setChecked(true);
    // Checking the box is applied by the click handler. The range then starts today, and no item
    // is that recent.
    f.chkEspecificarDataClick();
    EXPECT_EQ(f.itens->rowCount(), 0);  // today only
    f.dtDe->setDate(QDate::currentDate().addDays(-5));
    // Moving the start to five days back brings in the items from three days ago.
    f.btnPesquisarClick();
    EXPECT_EQ(f.itens->rowCount(), 2);

    // A weekend visit moves to Monday.
    EXPECT_EQ(TfrmFichaDeCliente::proximaVisita(QDate(2026, 12, 10), 2), QDate(2026, 12, 14));  // Saturday
    EXPECT_EQ(TfrmFichaDeCliente::proximaVisita(QDate(2026, 12, 10), 3), QDate(2026, 12, 14));  // Sunday
    EXPECT_EQ(TfrmFichaDeCliente::proximaVisita(QDate(2026, 12, 10), 1), QDate(2026, 12, 11));
    // An invalid start date gives an invalid visit date.
    EXPECT_FALSE(TfrmFichaDeCliente::proximaVisita(QDate(), 30).isValid());

    ContaClienteStore s(db());
    TextReport rep;
    ImprimeFichaCliente(rep, s.cliente(c.codcli), s.pedidosDaFicha(c.codcli), s.itensDaFicha(c.codcli), QDate(2026, 12, 14),
                        {QStringLiteral("ADMIN")});
    EXPECT_TRUE(rep.refusals().isEmpty()) << rep.refusals().join(u'\n').toStdString();
    const QString txt = rep.toText(1);
    EXPECT_TRUE(txt.contains("Total Pedido:")) << txt.toStdString();
    // The order count is printed with two digits.
    EXPECT_TRUE(txt.contains("Qtde de Pedidos: 01")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("Total: 60,00")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("Quantidade de Pontos: 10")) << txt.toStdString();
}

TEST_F(ContaCliente, CartaoEmPdf)
{
    Conta c(db());
    ContaClienteStore s(db());
    QTemporaryDir dir;
    QString erro;
    // Writes to TRESSOLAS_PDF_DIR when it is set, otherwise to the temporary directory.
    const QString arq = qEnvironmentVariable("TRESSOLAS_PDF_DIR", dir.path()) + "/cartao.pdf";
    ASSERT_TRUE(SalvaCartaoPdf(arq, s.empresa(1), s.cliente(c.codcli), Decimal(1234), &erro)) << erro.toStdString();
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the PDF signature at the start of the file is checked.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // An unwritable path must return false and fill erro.
    EXPECT_FALSE(SalvaCartaoPdf("/proc/naopode/cartao.pdf", s.empresa(1), s.cliente(c.codcli), Decimal(1), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(ContaCliente, PedidoMostraTodosOsItensSemCorte)
{
    Conta c(db());
    // Three cross-joined sets of ten digits give 10×10×10 = 1000 extra items, so 1002 with the
    // fixture's two.
    db().exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq)"
              u" select ?, ?, 1, 1, 1, 1 from"
              u" (select 0 d union select 1 union select 2 union select 3 union select 4 union select 5 union select 6"
              u"  union select 7 union select 8 union select 9) a,"
              u" (select 0 d union select 1 union select 2 union select 3 union select 4 union select 5 union select 6"
              u"  union select 7 union select 8 union select 9) b,"
              u" (select 0 d union select 1 union select 2 union select 3 union select 4 union select 5 union select 6"
              u"  union select 7 union select 8 union select 9) c",
              {c.numped, c.codcli});
    TestApp app(db());
    TfrmPedidoConsulta dlg(app.ctx(), c.numped);
    // Every row is loaded into the model, with none cut off.
    EXPECT_EQ(dlg.itensModel->rowCount(), 1002);
}

// The summary takes seven lines under the last row: however many rows come
// before it, all of it is printed on a page (never a line past the last).
TEST_F(ContaCliente, ResumoDaAnaliseSempreCabeNaPagina)
{
    // Each count from 44 to 56 is tried, so the summary lands at many different distances from the
    // bottom of a page.
    for (int n = 44; n <= 56; ++n) {
        SCOPED_TRACE(n);
        AnaliseCredito a;
        // A recursive query makes n rows with just the columns the report reads: currency, both
        // dates, a null atraso and value 10.
        a.abertos = db().query(u"WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?)"
                               u" SELECT 'REAL' moeda, current_date dtfaturamento, current_date + interval i day dtvencimento,"
                               u" NULL atraso, 10 vlliq FROM s",
                               {n});
        a.cliente = QStringLiteral("1 - CLIENTE");
        TextReport rep;
        ImprimeAnaliseCredito(rep, a);
        EXPECT_TRUE(rep.refusals().isEmpty()) << rep.refusals().join(u'\n').toStdString();
        // The summary and the available limit must both appear on the last page.
        const QString ultima = rep.toText(rep.pageCount());
        EXPECT_TRUE(ultima.contains("Resumo:"));
        EXPECT_TRUE(ultima.contains("Lim. Disponivel.:"));
    }
}

// Printed from the screen, the summary is read when printing as the lists
// are: a receivable written elsewhere after the customer was loaded is in
// both. The PDF is read back by a reader we did not write.
TEST_F(ContaCliente, AnaliseDeCreditoImpressaComOQueOBancoTemAgora)
{
    Conta c(db(), "1000");
    Tela t(db());
    t.abrir(c.codcli);
    {
        // A second connection inserts 500 after the page was loaded. The braces end it before
        // printing.
        auto outra = testDb().connect(QStringLiteral("caixa_ao_lado"));
        outra->exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, dtvencimento, acertado, moeda)"
                    u" values (?, ?, '2/2', 500, current_date, current_date + interval 30 day, 'N', 1)",
                    {c.numped, c.codcli});
    }
    // The expected total is read after that insert, so it includes the 500.
    const Decimal aberto = ContaClienteStore(db()).resumo(c.codcli).totalAberto;
    const QString pdf = t.app.root() + "/analise.pdf";
    t.p().answer(true);  // only the open ones
    t.p().chooseFile(pdf);
    t.app.screens().expect([](QDialog& d) {
        // The preview saves to the PDF chosen above, then closes with 0.
        dynamic_cast<TfrmPreview&>(d).btnSalvarPdfClick();
        return 0;
    });
    t.f->btnImprimirClick();
    QProcess pt;
    pt.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext -layout keeps the printed columns; the wait is at most 30 seconds.
    ASSERT_TRUE(pt.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pt.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("500,00"));  // in the list
    QString utilizado;
    // The last line holding "Lim. Utilizado" is kept, with its blanks squeezed by simplified().
    for (const QString& l : texto.split(u'\n'))
        if (l.contains("Lim. Utilizado"))
            utilizado = l.simplified();
    EXPECT_EQ(utilizado, "Lim. Utilizado..: " + FormatFloat("##,##0.00", aberto)) << texto.toStdString();
    EXPECT_TRUE(texto.simplified().contains("Total em Aberto.: " + FormatFloat("##,##0.00", aberto)));
}

// A card that could not be written is not reported as saved.
TEST_F(ContaCliente, CartaoQueNaoPodeSerGravadoNaoEhSucesso)
{
    Conta c(db());
    ContaClienteStore s(db());
    QString erro;
    // /dev/full opens but fails every write, so only a checked write can report the failure.
    EXPECT_FALSE(SalvaCartaoPdf("/dev/full", s.empresa(1), s.cliente(c.codcli), Decimal(1), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

// The customer sheet with the longest texts its columns hold: every field
// stays in its column on paper, the item descriptions too.
TEST_F(ContaCliente, FichaComTextosLongosCadaUmNaSuaColuna)
{
    Conta c(db());
    // 100 X's are longer than any column. cliente, fantasia, endereco, cidade and bairro all get
    // this text.
    const QString longo = QString(100, u'X');
    db().exec(u"update cadcliente set cliente = ?, fantasia = ?, endereco = ?, numero = '1234567890', cidade = ?, bairro = ?,"
              u" rg = '12345678901234567890', tipofj = 'F' where codcli = ?",
              {longo, longo, longo, longo, longo, c.codcli});
    // A product whose description is "FICHA " plus 114 D's, linked to an item with wide quantity
    // and value figures.
    db().exec(u"insert into cadprod (codprod, descricao, codsecao) values (93100, ?, 1)", {QStringLiteral("FICHA ") + QString(114, u'D')});
    db().exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) values (?, ?, 93100, 1234.5, 10, 12345.67)",
              {c.numped, c.codcli});
    ContaClienteStore s(db());
    TextReport rep;
    ImprimeFichaCliente(rep, s.cliente(c.codcli), s.pedidosDaFicha(c.codcli), s.itensDaFicha(c.codcli), QDate(2026, 12, 14),
                        {QStringLiteral("ADMIN")});
    // Sobreposicoes lists the printed texts that overlap one another; none is allowed.
    EXPECT_EQ(Sobreposicoes(rep), QStringList());
    EXPECT_TRUE(rep.toText(1).contains("FICHA DDDD"));
    // The extra item and product are deleted so that code 93100 does not carry into other tests.
    db().exec(u"delete from pedidoitens where codprod = 93100");
    db().exec(u"delete from cadprod where codprod = 93100");
}
