// Every registered screen fits the users' notebook screen, and the map
// screens open when the program runs as root. The screens are taken from the
// registry, so a screen registered later is covered too.
#include "Arranque.h"
#include "TestApp.h"
#include "TestDb.h"
#include "Prompter.h"
#include "../../src/app/registry.h"  // the shell's: every subsystem has a registry.h

#include <QApplication>
#include <QScrollArea>
#include <QSignalSpy>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Fabricas = QHash<QString, Screens::Factory>;

// The registry keeps its names to itself (no screen needs the list); the test
// reads them the one standard way a private member can be named: through an
// explicit instantiation, which is exempt from access checks.
using Membro = Fabricas Screens::*;
Membro membroFabricas();
template <Membro M>
struct Acesso {
    friend Membro membroFabricas() { return M; }
};
template struct Acesso<&Screens::factories_>;

const Fabricas& fabricas(const Screens& s) { return s.*membroFabricas(); }

// What a screen asks or opens while it opens is answered "no" and closed:
// the size is what these tests look at.
class SemPerguntas : public Prompter {
public:
    void info(const QString&, const QString&) override {}
    void warning(const QString&, const QString&) override {}
    void error(const QString&, const QString&, const QString&) override {}
    bool ask(const QString&, const QString&) override { return false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
};
class SemDialogos : public Screens {
public:
    int exec(QDialog&) override { return QDialog::Rejected; }
};

// The program's screens in a context of a logged-in user of the demo company.
struct Programa {
    explicit Programa(TestApp& app)
        : ctx{app.ctx().db, app.ctx().settings, prompter, screens, app.ctx().sessao, app.ctx().empresa,
              app.ctx().parametros, app.ctx().usuario, 0, nullptr, nullptr}
    {
        registerScreens(screens);
        ctx.codcli = 1;  // the map screens are opened for a customer
    }
    SemPerguntas prompter;
    SemDialogos screens;
    AppContext ctx;
};

// 1366×768 with the taskbar's 40 pixels taken: 1366×728 for the window, 30
// of them its title bar (as the screen base leaves when it shrinks a window).
constexpr int kLargura = 1366;
constexpr int kAltura = 728 - 30;

}  // namespace

class Telas : public DbSuite<TestDb::WithDemo> {};

TEST_F(Telas, EveryRegisteredScreenFitsTheNotebookScreen)
{
    TestApp app(db());
    Programa p(app);
    QStringList nomes = fabricas(p.screens).keys();
    nomes.sort();
    ASSERT_TRUE(nomes.contains("TfrmCadClientes"));
    // Known not to fit yet (their rows of filters and panels need a new
    // layout); any other screen must, and one of these that comes to fit
    // leaves the list.
    const QStringList aindaNaoCabem = {};
    QStringList passaramACaber;
    for (const QString& nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        if (aindaNaoCabem.contains(nome)) {
            std::unique_ptr<QDialog> tela = fabricas(p.screens).value(nome)(p.ctx, nullptr);
            tela->show();
            tela->setWindowState(Qt::WindowNoState);
            tela->resize(kLargura, kAltura);
            QApplication::processEvents();
            bool cabe = true;
            for (const QScrollArea* rolagem : tela->findChildren<QScrollArea*>())
                if (rolagem->widgetResizable() && rolagem->widget() && rolagem->isVisible()) {
                    const QSize precisa = rolagem->widget()->minimumSizeHint();
                    const QSize vista = rolagem->maximumViewportSize();
                    cabe = cabe && precisa.width() <= vista.width() && precisa.height() <= vista.height();
                }
            if (cabe)
                passaramACaber << nome;
            tela->close();
            continue;
        }
        std::unique_ptr<QDialog> tela = fabricas(p.screens).value(nome)(p.ctx, nullptr);
        ASSERT_NE(tela, nullptr);
        tela->show();
        // At the notebook's size (the test screen is smaller, and a maximised
        // window takes the whole of it).
        tela->setWindowState(Qt::WindowNoState);
        tela->resize(kLargura, kAltura);
        QApplication::processEvents();
        // A window never gets smaller than what its controls need, and the
        // content that scrolls (the screen base puts it in a scroll area)
        // must fit without scroll bars: what needs them is cut off there.
        const QSize minimo = tela->minimumSizeHint().expandedTo(tela->minimumSize());
        EXPECT_LE(minimo.width(), kLargura) << nome.toStdString();
        EXPECT_LE(minimo.height(), kAltura) << nome.toStdString();
        for (const QScrollArea* rolagem : tela->findChildren<QScrollArea*>()) {
            if (!rolagem->widgetResizable() || !rolagem->widget() || !rolagem->isVisible())
                continue;
            const QSize precisa = rolagem->widget()->minimumSizeHint();
            const QSize cabe = rolagem->maximumViewportSize();
            EXPECT_LE(precisa.width(), cabe.width()) << nome.toStdString() << " " << rolagem->objectName().toStdString();
            EXPECT_LE(precisa.height(), cabe.height()) << nome.toStdString() << " " << rolagem->objectName().toStdString();
        }
        tela->close();
    }
    EXPECT_TRUE(passaramACaber.isEmpty()) << "agora cabem: " << passaramACaber.join(", ").toStdString();
}

// The browser engine refuses its sandbox as root and would end the whole
// program: started as the program starts, the map page loads instead.
TEST_F(Telas, MapScreenLoadsItsPageWhenRunAsRoot)
{
    if (geteuid() == 0) {
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
        EXPECT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"));
    }
    TestApp app(db());
    Programa p(app);
    ASSERT_TRUE(fabricas(p.screens).contains("TfrmMain"));
    std::unique_ptr<QDialog> tela = fabricas(p.screens).value("TfrmMain")(p.ctx, nullptr);
    auto* web = tela->findChild<QWebEngineView*>();
    ASSERT_NE(web, nullptr);
    QSignalSpy carregou(web, &QWebEngineView::loadFinished);
    tela->show();
    ASSERT_TRUE(carregou.count() > 0 || carregou.wait(30000));
    EXPECT_TRUE(carregou.first().first().toBool());
    tela->close();
}
