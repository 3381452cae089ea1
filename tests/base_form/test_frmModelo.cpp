/*
 * Tests TfrmModelo, the base of the program's screens, through a small subclass, together with the
 * application's reporting of failures that escape a handler and the grid helpers. Each BaseScreen
 * test builds a TestApp over the demo database; the screen takes that app's context, whose
 * prompter records every message and gives scripted answers, and whose screen registry records
 * each dialog shown and answers it. Tests that check focus, highlighting or keys show the window,
 * wait until it is exposed and activate it before sending QTest key events, because focus only
 * moves inside an active visible window.
 */
#include "Aplicativo.h"
#include "Decimal.h"
#include "Grade.h"
#include "frmModelo.h"
#include "TestApp.h"
#include "TestDb.h"

#include <QCheckBox>
#include <QClipboard>
#include <QHelpEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QCryptographicHash>
#include <QTcpSocket>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Two line edits in Panel2 and one button in Panel1, with F5 bound to the button; salvou counts
// presses and saidasA counts exit steps run for edtA, and the tests read only these counters.
class Tela : public TfrmModelo {
public:
    Tela(AppContext& ctx) : TfrmModelo(ctx, QStringLiteral("Tela de Teste"))
    {
        edtA = new QLineEdit(Panel2);
        edtA->setObjectName("edtA");
        edtB = new QLineEdit(Panel2);
        edtB->setObjectName("edtB");
        Panel2Layout->addWidget(edtA);
        Panel2Layout->addWidget(edtB);
        btnSalvar = new QPushButton(QStringLiteral("SALVAR [F5]"), Panel1);
        Panel1Layout->addWidget(btnSalvar);
        bindKey(Qt::Key_F5, btnSalvar);
        QObject::connect(btnSalvar, &QPushButton::clicked, [this] { ++salvou; });
        // The exit step is expected to run when Enter moves focus away from edtA, but not while
        // carregando is set.
        onExit(edtA, [this] { ++saidasA; });
    }
    QLineEdit *edtA, *edtB;
    QPushButton* btnSalvar;
    int salvou = 0, saidasA = 0;
};

// Parent folders are created first so paths such as temp/sub can be written; a failing ASSERT
// leaves only this helper.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
}  // namespace

class BaseScreen : public DbSuite<TestDb::WithDemo> {};

TEST_F(BaseScreen, CaptionCarriesTheBranchName)
{
    TestApp app(db());
    app.ctx().sessao.nomeempresa = "Filial Centro";
    // The caption is the title plus " - " and the branch name; with no branch name it is the title
    // alone.
    EXPECT_EQ(Tela(app.ctx()).windowTitle(), "Tela de Teste - Filial Centro");
    app.ctx().sessao.nomeempresa.clear();
    EXPECT_EQ(Tela(app.ctx()).windowTitle(), "Tela de Teste");
}

TEST_F(BaseScreen, StatusPanels)
{
    TestApp app(db());
    Tela t(app.ctx());
    // Panels in order: empty, the company's CNPJ, "BANCO DE DADOS - " with the database name in
    // upper case and the host, a text of at most 15 characters, and a text with exactly three
    // dots.
    EXPECT_EQ(t.statusPanel(0)->text(), "");
    EXPECT_EQ(t.statusPanel(1)->text(), app.ctx().empresa.text(u"cnpj"));
    EXPECT_FALSE(t.statusPanel(1)->text().isEmpty());
    EXPECT_EQ(t.statusPanel(2)->text(), "BANCO DE DADOS - " + testDb().name().toUpper() + " - 127.0.0.1");
    EXPECT_LE(t.statusPanel(3)->text().size(), 15);
    EXPECT_EQ(t.statusPanel(4)->text().count('.'), 3);
}

TEST_F(BaseScreen, EnterMovesOnRunsExitStepsAndHighlights)
{
    TestApp app(db());
    Tela t(app.ctx());
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    t.activateWindow();
    t.edtA->setFocus();
    QApplication::processEvents();
    // The focused edit is expected to have a yellow base; after Return, edtA's exit step has run
    // once and edtA is white again.
    EXPECT_EQ(t.edtA->palette().color(QPalette::Base), QColor(255, 255, 0));
    QTest::keyClick(t.edtA, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(t.edtB->hasFocus());
    EXPECT_EQ(t.saidasA, 1);
    EXPECT_EQ(t.salvou, 0);  // Enter does not press a button
    EXPECT_EQ(t.edtB->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(t.edtA->palette().color(QPalette::Base), QColor(255, 255, 255));

    // A quiet load does not run exit steps.
    t.carregando = true;
    // While carregando is set, moving focus out of edtA must not run its exit step, so saidasA
    // stays 1.
    t.edtA->setFocus();
    t.edtB->setFocus();
    EXPECT_EQ(t.saidasA, 1);
    t.carregando = false;

    // The F-key of a button works only while the button is enabled.
    QTest::keyClick(t.edtB, Qt::Key_F5);
    EXPECT_EQ(t.salvou, 1);
    // Disabled, the button ignores its F-key, and salvou stays at 1.
    t.btnSalvar->setEnabled(false);
    QTest::keyClick(t.edtB, Qt::Key_F5);
    EXPECT_EQ(t.salvou, 1);
}

TEST_F(BaseScreen, F7OpensTheProductQueryOnTop)
{
    TestApp app(db());
    int created = 0;
    // A counting factory stands in for the product query, and the scripted answer ends its exec at
    // once, so no modal loop blocks the test.
    app.screens().add("TfrmConsultaProdutos", [&](AppContext&, QWidget* parent) {
        ++created;
        auto d = std::make_unique<QDialog>(parent);
        d->setObjectName("TfrmConsultaProdutos");
        return d;
    });
    app.screens().expect([](QDialog&) { return int(QDialog::Accepted); });
    Tela t(app.ctx());
    t.edtA->setText("mantido");
    t.ConsultaProdutos();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(app.screens().shown, QStringList{"TfrmConsultaProdutos"});
    EXPECT_EQ(t.edtA->text(), "mantido");
}

TEST_F(BaseScreen, TemporaryFilesAreCleanedOnlyForExactlyLocalhost)
{
    for (const char* server : {"LOCALHOST", "127.0.0.1", "localhost"}) {
        TestApp app(db());
        writeFile(app.root() + "/bkp/sys.txt", QByteArray(server) + "\n");
        Settings s(app.root() + "/bkp/sys.txt", app.root() + "/bkp/tressolas.ini");
        s.setValue("paths/root", app.root());
        AppContext ctx{db(), s, app.prompter(), app.screens(), {}, {}, {}, {}};
        // The name is built as root + "/temp/tressolas-" + the given name, so "velho.tmp" becomes
        // root/temp/tressolas-velho.tmp.
        const QString velho = TfrmModelo::ArquivoTemporario(s, "velho.tmp");
        EXPECT_EQ(velho, app.root() + "/temp/tressolas-velho.tmp");
        writeFile(velho, "x");
        writeFile(app.root() + "/temp/sub/tressolas-fica.tmp", "x");
        writeFile(app.root() + "/temp/de-outro-programa.txt", "x");  // not the program's: stays
        // Building the screen is what cleans, so the check comes right after; the file in a
        // subfolder and the other program's file must stay in every case.
        Tela t(ctx);
        const bool cleaned = !QFile::exists(velho);
        EXPECT_EQ(cleaned, QByteArray(server) == "localhost") << server;
        EXPECT_TRUE(QFile::exists(app.root() + "/temp/sub/tressolas-fica.tmp"));
        EXPECT_TRUE(QFile::exists(app.root() + "/temp/de-outro-programa.txt")) << server;
    }
}

TEST_F(BaseScreen, SupportToolRunsOnlyTheConfiguredProgram)
{
    TestApp app(db());
    const QString folder = app.root() + "/bkp/ATUALIZACAO";
    const QString marker = app.root() + "/rodou";
    // The script only creates the marker file; its SHA-256 in hex is the value support/sha256 must
    // hold for it to run.
    const QByteArray script = "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n";
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex());
    app.settings().setValue("support/file", "suporte.sh");

    // Answering No downloads and runs nothing.
    app.prompter().answer(false);
    // Answered No, nothing is downloaded, though the update folder is expected to exist anyway.
    Tela(app.ctx()).SuporteRemoto();
    EXPECT_FALSE(QFile::exists(folder + "/suporte.sh"));
    EXPECT_TRUE(QDir(folder).exists());

    // A file that does not match the configured hash is not run.
    writeFile(folder + "/suporte.sh", script + "# alterado\n");
    // The file on disk has one extra line, so its hash differs from the configured one; the 300 ms
    // wait gives a wrongly started process time to create the marker before its absence is
    // checked.
    app.settings().setValue("support/sha256", sha);
    Tela(app.ctx()).SuporteRemoto();
    EXPECT_TRUE(app.prompter().saidContaining("não foi executado"));
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(marker));

    // Downloaded from the configured address, matching: it runs.
    QFile::remove(folder + "/suporte.sh");
    // A minimal HTTP server on a loopback port the system picks: for each request it reads
    // everything, replies 200 with the script as body and a matching Content-Length, and then
    // closes.
    QTcpServer http;
    ASSERT_TRUE(http.listen(QHostAddress::LocalHost));
    QObject::connect(&http, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = http.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [s, script] {
            s->readAll();
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(script.size()) +
                     "\r\nConnection: close\r\n\r\n" + script);
            s->disconnectFromHost();
        });
    });
    app.settings().setValue("support/url", QString("http://127.0.0.1:%1/sistema/suporte.sh").arg(http.serverPort()));
    app.prompter().clear();
    app.prompter().answer(true);
    Tela(app.ctx()).SuporteRemoto();
    // The screen reports no connectivity when there is no network interface besides loopback, so
    // the download cannot be tested there.
    if (app.prompter().said("Não há conectividade com a internet"))
        GTEST_SKIP() << "no network interface besides loopback";
    EXPECT_TRUE(app.prompter().saidContaining("Versão baixada com sucesso."));
    // The script runs as a separate process, so the test polls up to 5 s for the marker.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
}

TEST(Aplicativo, AFailureEscapingAHandlerIsReportedAndTheProgramGoesOn)
{
    auto* app = static_cast<Aplicativo*>(qApp);
    // The failure hook is swapped for one that appends the text and then the detail, so three
    // failing clicks give six entries in order.
    const auto anterior = app->falha;
    QStringList relatos;
    app->falha = [&](const QString& texto, const QString& detalhe) { relatos << texto << detalhe; };
    QPushButton botao;
    QObject::connect(&botao, &QPushButton::clicked, [] {
        // A database error is expected to give the database message, with the server's text in the
        // detail.
        throw DbError(1146, "Table 'x' doesn't exist", "select * from x", "teste");
    });
    QTest::mouseClick(&botao, Qt::LeftButton);
    QPushButton outro;
    QObject::connect(&outro, &QPushButton::clicked, [] { throw std::runtime_error("quebrou"); });
    QTest::mouseClick(&outro, Qt::LeftButton);
    QPushButton conta;
    // 2147483648 is 2^31, so the product is 2^62, which the test expects Decimal to reject with
    // the message about exceeding the largest accepted value.
    QObject::connect(&conta, &QPushButton::clicked, [] { (void)(Decimal(2147483648LL) * Decimal(2147483648LL)); });
    QTest::mouseClick(&conta, Qt::LeftButton);
    // Restored before any ASSERT, since a failing ASSERT returns at once and would leave the hook
    // capturing the local list.
    app->falha = anterior;
    ASSERT_EQ(relatos.size(), 6);
    EXPECT_TRUE(relatos[4].startsWith("O resultado da conta passa do maior valor que o sistema aceita"));
    EXPECT_EQ(relatos[0], "Ocorreu um erro no banco de dados e a operação não foi concluída.");
    EXPECT_TRUE(relatos[1].contains("Table 'x' doesn't exist"));
    EXPECT_EQ(relatos[2], "Ocorreu um erro interno e a operação não foi concluída.");
    EXPECT_EQ(relatos[3], "quebrou");
}

TEST(Grade, EnterAndDoubleClickPickTheRow)
{
    QStandardItemModel modelo(2, 1);
    // Created without a parent, so it is deleted by hand at the end.
    QTableView* grade = CriaGrade(nullptr, &modelo, "DBGrid1", {60}, 0);
    int escolhas = 0;
    EscolhaNaGrade(grade, [&] { ++escolhas; });
    grade->selectRow(1);
    // Return and keypad Enter each pick, Down only moves, and a double click picks: three picks in
    // all.
    QTest::keyClick(grade, Qt::Key_Return);
    QTest::keyClick(grade, Qt::Key_Enter);
    QTest::keyClick(grade, Qt::Key_Down);
    emit grade->doubleClicked(modelo.index(0, 0));
    EXPECT_EQ(escolhas, 3);
    EXPECT_EQ(grade->objectName(), "DBGrid1");
    // The grid is read-only, which is why Return can pick a row instead of starting an edit.
    EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
    delete grade;
}


// Enter moves on from every kind of control that has the focus; a button
// still presses, a text of several lines still breaks its line.
TEST_F(BaseScreen, EnterMovesOnFromEveryKindOfControl)
{
    TestApp app(db());
    Tela t(app.ctx());
    // Kept out of the list so it is not in the loop; it is used at the end to show that Return
    // still breaks a line in an editable multi-line text.
    auto* editavel = new QPlainTextEdit;
    t.findChild<QWidget*>("Panel2")->layout()->addWidget(editavel);
    std::vector<std::pair<const char*, QWidget*>> controles;
    auto junta = [&](const char* nome, QWidget* w) {
        // Strong focus lets each control take focus from setFocus and the keyboard in the loop
        // below.
        w->setFocusPolicy(Qt::StrongFocus);
        t.findChild<QWidget*>("Panel2")->layout()->addWidget(w);
        controles.emplace_back(nome, w);
    };
    junta("QCheckBox", new QCheckBox("marca"));
    junta("QRadioButton", new QRadioButton("opção"));
    auto* combo = new QComboBox;
    combo->addItems({"A", "B"});
    junta("QComboBox", combo);
    junta("QDateEdit", new QDateEdit);
    junta("QToolButton", new QToolButton);
    junta("QSlider", new QSlider(Qt::Horizontal));
    auto* leitura = new QPlainTextEdit("só leitura");
    leitura->setReadOnly(true);
    junta("QPlainTextEdit (leitura)", leitura);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    t.activateWindow();
    // Each control is focused and then given Return, which must take the focus away from it.
    for (const auto& [nome, w] : controles) {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << nome;
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(w->hasFocus()) << nome;
    }
    // None of the Returns in the loop pressed the save button.
    EXPECT_EQ(t.salvou, 0);
    t.btnSalvar->setFocus();
    QTest::keyClick(t.btnSalvar, Qt::Key_Return);
    EXPECT_EQ(t.salvou, 1);  // a focused button presses
    editavel->setFocus();
    QTest::keyClicks(editavel, "linha");
    QTest::keyClick(editavel, Qt::Key_Return);
    // The editable text keeps the focus and gains a line break after the typed word.
    EXPECT_TRUE(editavel->hasFocus());
    EXPECT_EQ(editavel->toPlainText(), "linha\n");
}

// Hints show after 100 ms and stay 7 s.
TEST_F(BaseScreen, HintPauses)
{
    TestApp app(db());
    Tela t(app.ctx());
    // The style's wake-up delay is the 100 ms pause before a hint shows.
    EXPECT_EQ(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
    t.edtA->setToolTip("Dica");
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    // Sends the tooltip help event to edtA, as hovering would, before its hint duration is read.
    QHelpEvent dica(QEvent::ToolTip, QPoint(2, 2), t.edtA->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(t.edtA, &dica);
    EXPECT_EQ(t.edtA->toolTipDuration(), 7000);
}

// Pasted texts: control characters go, a lone invisible character is no
// value, a cut is said, and a number that does not fit is not pasted.
TEST_F(BaseScreen, PastedTextIsCleanedAndACutIsReported)
{
    TestApp app(db());
    Tela t(app.ctx());
    // A limit of 10 characters gives the cut and the too-long number cases below.
    t.edtB->setMaxLength(10);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    t.activateWindow();
    // Clears the field, focuses it, puts the text on the clipboard, pastes with Ctrl+V and returns
    // what the field then holds.
    auto colar = [&](QLineEdit* e, const QString& texto) {
        e->clear();
        e->setFocus();
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        return e->text();
    };
    struct Caso {
        QString colado;
        QString fica;
        const char* aviso;  // nullptr: nothing said
    };
    // A line break becomes a space, NUL goes, a lone right-to-left override leaves the field
    // empty, a 20-character text is cut to "BRINCO ARG" with a notice, 14 digits against a limit
    // of 10 paste nothing, and a formatted number stays as it is.
    const Caso casos[] = {
        {QStringLiteral("ANEL\nLISO"), QStringLiteral("ANEL LISO"), nullptr},
        {QString::fromUtf16(u"A\u0000B", 3), QStringLiteral("AB"), nullptr},
        {QString::fromUtf16(u"\u202e"), QString(), nullptr},
        {QStringLiteral("BRINCO ARGOLA GRANDE"), QStringLiteral("BRINCO ARG"),
         "O texto colado é maior do que o campo (10 caracteres) e foi cortado."},
        {QStringLiteral("12345678901234"), QString(), "O número colado tem mais dígitos do que o campo aceita; nada foi colado."},
        {QStringLiteral("1.234,56"), QStringLiteral("1.234,56"), nullptr},
    };
    for (const Caso& c : casos) {
        // Cleared for each case so the empty check applies to that paste alone.
        app.prompter().clear();
        EXPECT_EQ(colar(t.edtB, c.colado), c.fica) << c.colado.toStdString();
        if (c.aviso)
            EXPECT_EQ(app.prompter().last().text, QString::fromUtf8(c.aviso)) << c.colado.toStdString();
        else
            EXPECT_TRUE(app.prompter().records().empty()) << c.colado.toStdString();
    }
    // A control character that comes in another way (a drop, the menu) goes too.
    t.edtA->setFocus();
    t.edtA->clear();
    // insert() does not go through the clipboard, yet the BEL character is removed too.
    t.edtA->insert(QString::fromUtf16(u"X\u0007Y"));
    EXPECT_EQ(t.edtA->text(), "XY");
}

// A screen whose size was chosen for an older layout opens as large as its
// content needs, as far as the display allows, instead of with scroll bars;
// never larger than the display; and the user's own size stands afterwards.
TEST_F(BaseScreen, OpensAsLargeAsItsContentWhereTheDisplayAllows)
{
    TestApp app(db());
    // The case heights are set relative to the primary display's free area: one fits with 200 px
    // to spare, one is 400 px taller.
    const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        int alturaDoConteudo;
        bool cabe;
    } casos[] = {{livre.height() - 200, true}, {livre.height() + 400, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.alturaDoConteudo);
        Tela t(app.ctx());
        t.edtA->setMinimumHeight(c.alturaDoConteudo);
        const int largura = t.minimumSizeHint().width();
        // A height of 200 stands for a size chosen for an older layout, set before the first show.
        t.resize(largura, 200);
        t.show();
        QApplication::processEvents();
        // The window must stay at least 30 px shorter than the free area, the room its title bar
        // takes.
        EXPECT_LE(t.height(), livre.height() - 30);  // its title bar shows
        auto* rolagem = t.findChild<QScrollArea*>("rolagemPanel2");
        ASSERT_NE(rolagem, nullptr);
        // The scroll bar shows only when the content is taller than the display allows.
        EXPECT_EQ(rolagem->verticalScrollBar()->isVisible(), !c.cabe);
        if (c.cabe)
            EXPECT_GT(t.height(), c.alturaDoConteudo);
        // Shown again at the user's size, it keeps it.
        t.hide();
        // Resized while hidden and shown again, the window keeps the 250 px the user chose.
        t.resize(largura, 250);
        t.show();
        QApplication::processEvents();
        EXPECT_EQ(t.height(), 250);
    }
}
