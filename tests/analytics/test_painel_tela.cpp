// The dashboard screen as its user meets it: refused to other profiles,
// loading in the background with a progress on every tab, the period
// checked, and every chart exported as PNG, PDF and its table as .xlsx.
// The charts are also drawn offscreen into PNG files to be looked at
// (TRESSOLAS_PAINEL_PNG names the folder; a temporary one otherwise).
#include "CargaPainel.h"
#include "GraficoPainel.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmPainel.h"
#include "registry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString unzip(const QString& xlsx, const char* parte)
{
    QProcess z;
    z.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QString::fromLatin1(parte)});
    z.waitForFinished(10000);
    return QString::fromUtf8(z.readAllStandardOutput());
}

QString pdfinfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// How many different colours an image has: a blank or failed drawing has one or two.
int cores(const QImage& img)
{
    QSet<QRgb> vistas;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            vistas.insert(img.pixel(x, y));
    return int(vistas.size());
}

}  // namespace

class TelaPainel : public DbSuite<TestDb::WithDemo> {};

TEST_F(TelaPainel, OnlyProfileOneOpensIt)
{
    TestScreens telas;
    registerAnalyticsScreens(telas);
    EXPECT_TRUE(telas.has(QStringLiteral("TfrmPainel")));

    TestApp vendedor(db(), QStringLiteral("VENDEDOR"));
    TfrmPainel recusado(vendedor.ctx());
    EXPECT_FALSE(recusado.permitido());
    EXPECT_TRUE(vendedor.prompter().said(QStringLiteral("O Painel é só para usuários do perfil administrador.")));
    recusado.btnAtualizarClick();
    EXPECT_FALSE(recusado.esperarCarga(200));  // nothing was read
}

TEST_F(TelaPainel, LoadsInTheBackgroundAndExportsEveryChart)
{
    TestApp app(db());
    TfrmPainel f(app.ctx());
    ASSERT_TRUE(f.permitido());
    // Every tab shows its progress until its figure arrives; an export
    // before that says so and writes nothing.
    for (int i = 0; i < painel::kFiguras; ++i)
        EXPECT_EQ(f.findChild<QStackedWidget*>(QStringLiteral("pilha%1").arg(i))->currentIndex(), 0) << i;
    f.btnPngClick();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Este gráfico ainda não foi carregado.")));

    ASSERT_TRUE(f.esperarCarga(60000));
    for (int i = 0; i < painel::kFiguras; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(f.figura(i));
        EXPECT_EQ(f.findChild<QStackedWidget*>(QStringLiteral("pilha%1").arg(i))->currentIndex(), 1);
        auto* grade = f.findChild<QTableView*>(QStringLiteral("grade%1").arg(i));
        EXPECT_EQ(grade->model()->rowCount(), int(f.figura(i)->linhas.size()));
        EXPECT_EQ(grade->model()->columnCount(), f.figura(i)->colunas.size());
    }
    // The demo's sale of six days ago is in this month's figures (unless the
    // month began less than six days ago).
    if (QDate::currentDate().day() > 6)
        EXPECT_FALSE(f.figura(painel::Produtos)->linhas.empty());
    // The demo's overdue receivables of 10 and 40 days.
    EXPECT_EQ(f.figura(painel::Receber)->linhas[1].valores[1], *Decimal::parse(u"448.2"));
    EXPECT_EQ(f.figura(painel::Receber)->linhas[2].valores[1], *Decimal::parse(u"448.2"));

    QTemporaryDir dir;
    const QString pasta = qEnvironmentVariable("TRESSOLAS_PAINEL_PNG", dir.path());
    QDir().mkpath(pasta);
    for (int i = 0; i < painel::kFiguras; ++i) {
        SCOPED_TRACE(i);
        f.pcPainel->setCurrentIndex(i);
        const QString base = QDir(pasta).filePath(f.figura(i)->chave);
        app.prompter().chooseFile(base + QStringLiteral(".png"));
        f.btnPngClick();
        const QImage png(base + QStringLiteral(".png"));
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.size(), QSize(1200, 700));
        EXPECT_GT(cores(png), 10);

        app.prompter().chooseFile(base + QStringLiteral(".pdf"));
        f.btnPdfClick();
        const QString info = pdfinfo(base + QStringLiteral(".pdf"));
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("landscape")) || info.contains(QStringLiteral("842 x 595")) ||
                    info.contains(QStringLiteral("841.89 x 595.276")))
            << info.toStdString();

        app.prompter().chooseFile(base + QStringLiteral(".xlsx"));
        f.btnPlanilhaClick();
        const QString textos = unzip(base + QStringLiteral(".xlsx"), "xl/sharedStrings.xml");
        for (const QString& coluna : f.figura(i)->colunas)
            EXPECT_TRUE(textos.contains(coluna.toHtmlEscaped())) << coluna.toStdString();
    }
    EXPECT_TRUE(app.prompter().allAnswersUsed());
    // A cancelled file dialog writes nothing and says nothing.
    app.prompter().clear();
    app.prompter().chooseFile(QString());
    f.btnPdfClick();
    EXPECT_TRUE(app.prompter().records().size() <= 1u);
    EXPECT_FALSE(app.prompter().saidContaining(QStringLiteral("Não foi possível")));
}

// With its figures loaded (texts in the summaries and notes, rows in the
// tables) every tab still fits the notebook's 1366×698 without the screen's
// scroll bars: a wrapped note once made the page ask for its charts' full
// height.
TEST_F(TelaPainel, EveryTabFitsTheNotebookScreenOnceLoaded)
{
    TestApp app(db());
    TfrmPainel f(app.ctx());
    ASSERT_TRUE(f.esperarCarga(60000));
    f.show();
    f.setWindowState(Qt::WindowNoState);
    f.resize(1366, 698);
    auto* rolagem = f.findChild<QScrollArea*>(QStringLiteral("rolagemPanel2"));
    ASSERT_TRUE(rolagem);
    for (int i = 0; i < painel::kFiguras; ++i) {
        f.pcPainel->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_FALSE(rolagem->verticalScrollBar()->isVisible()) << i;
        EXPECT_FALSE(rolagem->horizontalScrollBar()->isVisible()) << i;
    }
    f.close();
}

TEST_F(TelaPainel, RefusesAPeriodThatEndsBeforeItStarts)
{
    TestApp app(db());
    TfrmPainel f(app.ctx());
    ASSERT_TRUE(f.esperarCarga(60000));
    f.edtDataInicial->setDate(QDate(2024, 5, 1));
    f.edtDataFinal->setDate(QDate(2024, 4, 1));
    f.btnAtualizarClick();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("A data inicial não pode ser maior que a data final.")));
    // The figures shown stay those of the last good period.
    EXPECT_TRUE(f.figura(painel::VendasDia));
}

TEST_F(TelaPainel, ANewPeriodWhileLoadingReplacesTheOldLoad)
{
    TestApp app(db());
    TfrmPainel f(app.ctx());
    f.edtDataInicial->setDate(QDate(2024, 1, 1));
    f.edtDataFinal->setDate(QDate(2024, 1, 31));
    f.btnAtualizarClick();
    ASSERT_TRUE(f.esperarCarga(60000));
    EXPECT_EQ(f.figura(painel::VendasDia)->linhas.size(), 31u);
    EXPECT_TRUE(f.figura(painel::VendasDia)->titulo.contains(QStringLiteral("01/01/2024 a 31/01/2024")));
}

TEST_F(TelaPainel, ChangesAWorkshopsToleranceAndShowsItAgain)
{
    TestApp app(db());
    TfrmPainel f(app.ctx());
    // The demo's setting workshop lost 12 of 500 stones eight days ago.
    f.edtDataInicial->setDate(QDate::currentDate().addDays(-30));
    f.edtDataFinal->setDate(QDate::currentDate());
    f.btnAtualizarClick();
    ASSERT_TRUE(f.esperarCarga(60000));
    f.btnToleranciaClick();  // not on the workshops' tab yet
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Escolha uma oficina na aba Oficinas.")));
    EXPECT_EQ(f.pcPainel->currentIndex(), int(painel::Oficinas));

    const auto& linhas = f.figura(painel::Oficinas)->linhas;
    int santaRita = -1;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].chave == 2)
            santaRita = int(i);
    ASSERT_GE(santaRita, 0);
    EXPECT_TRUE(linhas[size_t(santaRita)].destaque);  // 2,4 % against the branch's 2 %
    auto* grade = f.findChild<QTableView*>(QStringLiteral("grade%1").arg(painel::Oficinas));
    grade->setCurrentIndex(grade->model()->index(santaRita, 0));

    auto tolerancia = [&] { return db().scalar(u"SELECT PercToleranciaPerda FROM cadfornec WHERE codfornec = 2"); };
    for (const char* ruim : {"abc", "-1", "100,01"}) {
        app.prompter().type(QString::fromLatin1(ruim));
        f.btnToleranciaClick();
        EXPECT_TRUE(app.prompter().said(QStringLiteral("Informe um percentual entre 0 e 100."))) << ruim;
        EXPECT_TRUE(tolerancia().isNull()) << ruim;
    }
    app.prompter().type(std::nullopt);  // cancelled
    f.btnToleranciaClick();
    EXPECT_TRUE(tolerancia().isNull());

    app.prompter().type(QStringLiteral("2,5"));
    f.btnToleranciaClick();
    EXPECT_EQ(tolerancia().toString(), QStringLiteral("2.5000"));
    ASSERT_TRUE(f.esperarCarga(60000));
    for (const LinhaFigura& l : f.figura(painel::Oficinas)->linhas)
        if (l.chave == 2)
            EXPECT_FALSE(l.destaque);

    // Empty gives the workshop back the branch's default.
    grade->setCurrentIndex(grade->model()->index(santaRita, 0));
    app.prompter().type(QString());
    f.btnToleranciaClick();
    EXPECT_TRUE(tolerancia().isNull());
    ASSERT_TRUE(f.esperarCarga(60000));
}
