// The map screens against the demo company, with the router, geocoder and
// tiles on loopback and the real browser engine offscreen.
#include "MapaStore.h"
#include "Rotinas.h"
#include "StubMapa.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadClientes.h"
#include "frmDirections.h"
#include "frmMain.h"
#include "registryMapa.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int kEspera = 60000;  // the first page load starts the browser engine

// Runs a script in the page and answers its value.
QVariant naPagina(MapaWeb* m, const QString& script)
{
    // avaliar() answers asynchronously. The flag and value live here, and qWaitFor keeps
    // processing events until the callback has run. On timeout the expectation fails and an
    // invalid QVariant is returned.
    QVariant v;
    bool pronto = false;
    m->avaliar(script, [&](const QVariant& r) {
        v = r;
        pronto = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return pronto; }, kEspera)) << script.toStdString();
    return v;
}

bool centroEm(MapaWeb* m, Coordenada c)
{
    return QTest::qWaitFor(
        [&] {
            // The map may still be moving, so the center is asked again on each poll until it is
            // within 1e-5 degree of c, or until the wait runs out.
            const QVariantList v = naPagina(m, QStringLiteral("[map.getCenter().lat, map.getCenter().lng]")).toList();
            return v.size() == 2 && qAbs(v[0].toDouble() - c.lat) < 1e-5 && qAbs(v[1].toDouble() - c.lng) < 1e-5;
        },
        kEspera);
}

QStringList itens(QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

int linhaQueComeca(QListWidget* l, const QString& inicio)
{
    // Gives -1 when no line starts with inicio.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text().startsWith(inicio))
            return i;
    return -1;
}

// Until the tiles and marker pictures in view have arrived.
bool imagensCarregadas(MapaWeb* m)
{
    return QTest::qWaitFor(
        [&] {
            // A picture that has finished loading or failing reports complete, so this waits until
            // no picture request is still open.
            return naPagina(m, "Array.from(document.querySelectorAll('img'))"
                               ".every(function (t) { return t.complete; })").toBool();
        },
        kEspera);
}

// A picture of the screen for a person to look at, when asked for.
void guardarImagem(QWidget* w, MapaWeb* m, const char* nome)
{
    const QString pasta = qEnvironmentVariable("TRESSOLAS_MAP_SHOTS");
    if (pasta.isEmpty())
        return;
    // Without loaded tiles the picture would show an empty map; the wait's result is not checked.
    imagensCarregadas(m);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome)));
}
}  // namespace

// A single stub serves the whole suite, so its thread is started only once. Each test gets a new
// TestApp, with the services pointed at the stub.
class Mapa : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // Created after the database suite is set up and deleted before it is torn down.
        stub_ = new StubMapa;
    }
    static void TearDownTestSuite()
    {
        delete stub_;
        stub_ = nullptr;
        DbSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        // A test that switched the router to failure must not leave later tests failing.
        stub_->statusRota = 200;
        app_ = std::make_unique<TestApp>(db());
        // Both router and geocoder point at the stub; the failure test calls servicos() again to
        // aim one of them at a closed port.
        servicos(stub_->base(), stub_->base());
    }
    void servicos(const QString& roteador, const QString& geocodificador)
    {
        Settings& s = app_->settings();
        s.setValue(QStringLiteral("services/mapRouter"), roteador);
        s.setValue(QStringLiteral("services/mapGeocoder"), geocodificador);
        // The tile address always stays the stub's, whatever router and geocoder are given.
        s.setValue(QStringLiteral("services/mapTiles"), stub_->base() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
        s.setValue(QStringLiteral("services/mapAttribution"), QStringLiteral("&#169; Mapa de teste"));
    }
    // A customer of the demo company with its address changed by the test.
    qint64 clienteCom(const QString& endereco, const QString& numero, const QString& bairro)
    {
        // Always changes customer 6 and returns 6, so at most one customer per test can be given
        // an address this way.
        db().exec(u"update cadcliente set endereco = ?, numero = ?, bairro = ? where codcli = 6", {endereco, numero, bairro});
        return 6;
    }
    std::unique_ptr<TfrmDirections> direcoes(qint64 codcli)
    {
        // The geocoding cache is shared by every form made in one test, which is why a refresh
        // geocodes nothing again.
        auto f = std::make_unique<TfrmDirections>(app_->ctx(), codcli, cache_, nullptr);
        f->resize(1200, 700);
        f->show();
        return f;
    }
    // Waits for the list, or for the message that says why there is none.
    template <class T>
    bool esperar(T* f, bool& listada)
    {
        bool fim = false;
        // listada is set only by a listed route. fim is set by either signal, so the wait ends on
        // success or on failure, and false means neither came within kEspera.
        QObject::connect(f, &T::rotaListada, f, [&] { fim = listada = true; });
        QObject::connect(f, &T::rotaFalhou, f, [&] { fim = true; });
        return QTest::qWaitFor([&] { return fim; }, kEspera);
    }
    static inline StubMapa* stub_ = nullptr;
    std::unique_ptr<TestApp> app_;
    std::shared_ptr<CacheGeocodificacao> cache_ = std::make_shared<CacheGeocodificacao>();
};

TEST_F(Mapa, DirectionsListTheRouteFromTheBranchToTheCustomerAndAClickShowsTheStep)
{
    const auto empresa = MapaStore(db()).empresa(1);
    const auto cliente = MapaStore(db()).cliente(2);
    ASSERT_TRUE(empresa && cliente);
    auto f = direcoes(2);
    bool listada = false;
    ASSERT_TRUE(esperar(f.get(), listada));
    ASSERT_TRUE(listada) << app_->prompter().texts().join(u'|').toStdString();
    auto* lista = f->findChild<QListWidget*>("lstComoChegar");
    EXPECT_EQ(itens(lista), QStringList({QStringLiteral("A: ") + empresa->endereco + QStringLiteral(" [12 km]"),
                                         QStringLiteral("  1: Saia pela Rua da Bahia"),
                                         QStringLiteral("  2: Vire à direita em Av. Afonso Pena"),
                                         QStringLiteral("  3: Chegada ao destino"),
                                         QStringLiteral("B: ") + cliente->endereco,
                                         QStringLiteral(" ** \u00a9 Mapa de teste ** ")}));
    // The last two geocoder questions are the branch's address, then the customer's, each
    // unchanged.
    EXPECT_EQ(stub_->enderecos().mid(stub_->enderecos().size() - 2), QStringList({empresa->endereco, cliente->endereco}));
    EXPECT_TRUE(app_->prompter().records().empty());

    // Step 2 is the corner of the stub's route: the origin's longitude, the destination's latitude.
    const auto [latA, lngA] = StubMapa::ponto(empresa->endereco);
    const auto [latB, lngB] = StubMapa::ponto(cliente->endereco);
    // The stub writes positions with six decimals, so the expected point is rounded the same way.
    const Coordenada passo2{std::round(latB * 1e6) / 1e6, std::round(lngA * 1e6) / 1e6};
    // Row 2 is step 2: row 0 is waypoint A and row 1 is step 1.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(2)).center());
    ASSERT_TRUE(f->posicaoMostrada());
    EXPECT_NEAR(f->posicaoMostrada()->lat, passo2.lat, 1e-6);
    EXPECT_NEAR(f->posicaoMostrada()->lng, passo2.lng, 1e-6);
    EXPECT_TRUE(centroEm(f->mapa(), passo2));
    guardarImagem(f.get(), f->mapa(), "passo2.png");

    // The attribution line leads nowhere: the map stays where it was.
    f->linhaClick(lista->count() - 1);
    EXPECT_NEAR(f->posicaoMostrada()->lat, passo2.lat, 1e-6);
    EXPECT_TRUE(centroEm(f->mapa(), passo2));

    // The last waypoint's line (number 0) shows the destination.
    f->linhaClick(linhaQueComeca(lista, QStringLiteral("B: ")));
    const Coordenada destino{std::round(latB * 1e6) / 1e6, std::round(lngB * 1e6) / 1e6};
    EXPECT_TRUE(centroEm(f->mapa(), destino));

    // From the keyboard: Enter on step 1 shows the start.
    lista->setFocus();
    // Step 1 is the depart maneuver, placed at the origin.
    lista->setCurrentRow(1);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_TRUE(centroEm(f->mapa(), {std::round(latA * 1e6) / 1e6, std::round(lngA * 1e6) / 1e6}));

    // "Atualizar" asks the route again; the addresses come from the cache.
    const int geo = stub_->pedidos(QStringLiteral("/search")), rotas = stub_->pedidos(QStringLiteral("/route"));
    listada = false;
    QTest::keyClick(f.get(), Qt::Key_F5);
    ASSERT_TRUE(esperar(f.get(), listada));
    EXPECT_TRUE(listada);
    EXPECT_EQ(stub_->pedidos(QStringLiteral("/search")), geo);
    EXPECT_EQ(stub_->pedidos(QStringLiteral("/route")), rotas + 1);
    // The refreshed list has the same six lines as before.
    EXPECT_EQ(lista->count(), 6);
}

TEST_F(Mapa, AddressesWithQuotesBackslashesLineBreaksAndScriptTagsArriveUnchanged)
{
    const QString rua = QStringLiteral("Rua \"Aspas\" \\ Barra </script><script>window.invadido=1</script>");
    const QString numero = QStringLiteral("1&q=+#%'\"");  // query and fragment characters too
    const QString bairro = QStringLiteral("Linha\nQuebrada');window.invadido=2;('");
    const qint64 codcli = clienteCom(rua, numero, bairro);
    // The stored city and state, AMERICANA, SP, are appended after street, number and district.
    const QString endereco = rua + QStringLiteral(", ") + numero + QStringLiteral(", ") + bairro + QStringLiteral(", AMERICANA, SP");
    auto f = direcoes(codcli);
    bool listada = false;
    ASSERT_TRUE(esperar(f.get(), listada));
    ASSERT_TRUE(listada) << app_->prompter().texts().join(u'|').toStdString();
    // The stub records the decoded text, so equality shows that no character was lost or changed
    // by encoding.
    EXPECT_TRUE(stub_->enderecos().contains(endereco));
    ASSERT_EQ(f->direcoes().waypoints().size(), 2u);
    EXPECT_EQ(f->direcoes().waypoints().back().endereco, endereco);
    // Shown as text in the marker, never run.
    EXPECT_EQ(naPagina(f->mapa(), QStringLiteral("typeof window.invadido")).toString(), "undefined");
    // The second marker is the destination, and its title holds the whole address as plain text.
    EXPECT_EQ(naPagina(f->mapa(), QStringLiteral("document.querySelectorAll('.leaflet-marker-icon')[1].title")).toString(),
              QStringLiteral("B: ") + endereco);
    guardarImagem(f.get(), f->mapa(), "rota.png");
}

TEST_F(Mapa, FailuresOfTheServicesAndMissingAddressesGiveAMessage)
{
    // Listening, then closing, leaves a port that is very likely free, so a connection to it is
    // refused.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost, 0));
    const QString portaFechada = QStringLiteral("http://127.0.0.1:%1").arg(fechado.serverPort());
    fechado.close();

    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        qint64 codcli;
        QString mensagem;
    };
    const std::vector<Caso> casos = {
        {"router 404", [&] { stub_->statusRota = 404; }, 2,
         QStringLiteral("O serviço de rotas não atendeu o pedido (HTTP 404).")},
        {"router port closed", [&] { servicos(portaFechada, stub_->base()); }, 3,
         QStringLiteral("Não há sinal de internet")},
        {"geocoder port closed", [&] { servicos(stub_->base(), portaFechada); }, 4,
         QStringLiteral("Não há sinal de internet")},
        {"address not found", [&] { clienteCom(QString::fromLatin1(StubMapa::kInexistente), "1", "X"); }, 6,
         QStringLiteral("Endereço não encontrado no mapa: Lugar Nenhum, 1, X, AMERICANA, SP")},
        {"customer without address",
         [&] { db().exec(u"update cadcliente set endereco = null, numero = '', bairro = ' ', cidade = null, uf = null where codcli = 5"); },
         5, QStringLiteral("O cliente não tem endereço cadastrado.")},
        {"no such customer", [] {}, 999999, QStringLiteral("Cliente não encontrado.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // SetUp() is called by hand before each case, so the route status is reset and the
        // TestApp, with its prompter, starts fresh; each case also uses its own customer.
        SetUp();
        c.preparar();
        auto f = direcoes(c.codcli);
        bool listada = false;
        ASSERT_TRUE(esperar(f.get(), listada));
        EXPECT_FALSE(listada);
        EXPECT_EQ(app_->prompter().texts(), QStringList{c.mensagem});
        // A failure leaves the list empty, and the message is the only thing the user sees.
        EXPECT_EQ(f->findChild<QListWidget*>("lstComoChegar")->count(), 0);
        // Nothing to print without a route.
        app_->prompter().clear();
        f->btnImprimirClick();
        EXPECT_EQ(app_->prompter().texts(), QStringList{"Não há rota para imprimir."});
    }
}

TEST_F(Mapa, MapScreenTracesTwoTypedAddressesAndReadsTheDistance)
{
    TfrmMain f(app_->ctx(), 0, cache_);
    f.show();
    auto* ed1 = f.findChild<QLineEdit*>("edEnd1");
    auto* ed2 = f.findChild<QLineEdit*>("edEnd2");
    auto* dist = f.findChild<QLineEdit*>("edDistancia");
    // Without a customer both boxes hold the branch's city.
    EXPECT_EQ(ed1->text(), ed2->text());
    EXPECT_FALSE(ed1->text().isEmpty());

    // "ok" with a box blank (or only blanks) does nothing.
    const int pedidos = stub_->pedidos(QStringLiteral("/"));
    for (const QString& vazio : {QString(), QStringLiteral("   ")}) {
        ed2->setText(vazio);
        f.findChild<QPushButton*>("btnOk")->click();
        EXPECT_TRUE(f.findChild<QStatusBar*>("pstatus")->currentMessage().isEmpty());
    }
    EXPECT_TRUE(app_->prompter().records().empty());

    const QString destino = QStringLiteral("Rua \"Nova\" \\ 12, Limeira, SP");
    ed1->setText(QStringLiteral("Praça Toledo de Barros, Limeira, SP"));
    ed2->setText(destino);
    bool lido = false;
    // lido becomes true only on a read that filled the distance box.
    QObject::connect(&f, &TfrmMain::totalLido, &f, [&] { lido = !dist->text().isEmpty(); });
    QTest::keyClick(ed2, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lido; }, kEspera)) << app_->prompter().texts().join(u'|').toStdString();
    // The stub's 12000 m is shown with one decimal and "Km".
    EXPECT_EQ(dist->text(), "12,0 Km");
    EXPECT_EQ(f.findChild<QStatusBar*>("pstatus")->currentMessage(), "Concluído");
    EXPECT_GT(stub_->pedidos(QStringLiteral("/")), pedidos);
    // The destination is geocoded last and arrives unchanged, quotes and backslash included.
    EXPECT_EQ(stub_->enderecos().last(), destino);

    // "Pega total" reads the page again; a page without the element leaves the box alone.
    naPagina(f.mapa(), QStringLiteral("document.getElementById('inputTotal').value = '7,5'"));
    lido = false;
    f.btnPegaTotalClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lido; }, kEspera));
    EXPECT_EQ(dist->text(), "7,5 Km");
    naPagina(f.mapa(), QStringLiteral("document.getElementById('inputTotal').remove()"));
    bool tentou = false;
    // This second handler fires on any read attempt, so the wait ends even though the box is left
    // unchanged.
    QObject::connect(&f, &TfrmMain::totalLido, &f, [&] { tentou = true; });
    f.btnPegaTotalClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tentou; }, kEspera));
    EXPECT_EQ(dist->text(), "7,5 Km");
    EXPECT_TRUE(app_->prompter().records().empty());
}

TEST_F(Mapa, PrintingSavesTheMapPictureAndDrawsItWithTheSteps)
{
    auto f = direcoes(2);
    bool listada = false;
    ASSERT_TRUE(esperar(f.get(), listada));
    ASSERT_TRUE(listada);
    // Let the tiles arrive before the picture is taken.
    imagensCarregadas(f->mapa());
    const QString pdf = QDir(app_->root()).filePath("rota.pdf");
    // Handles the next dialog shown: it must be a print preview, whose printer is set to write a
    // PDF to pdf before printing, and then it is accepted.
    app_->screens().expect([&](QDialog& d) {
        auto* previa = qobject_cast<QPrintPreviewDialog*>(&d);
        EXPECT_TRUE(previa);
        if (!previa)
            return int(QDialog::Rejected);
        previa->printer()->setOutputFormat(QPrinter::PdfFormat);
        previa->printer()->setOutputFileName(pdf);
        previa->findChild<QPrintPreviewWidget*>()->print();
        return int(QDialog::Accepted);
    });
    QTest::keyClick(f.get(), Qt::Key_F3);
    // Exactly one dialog was shown, named MapaDaRota.
    EXPECT_EQ(app_->screens().shown, QStringList{"MapaDaRota"});
    const QImage bmp(QDir(app_->root()).filePath("Arvelo/MAPA_ROTA.bmp"));
    // The map picture is saved under the application root with the map widget's own size.
    EXPECT_EQ(bmp.size(), f->mapa()->size());
    // Tiles and route are on the picture, not an empty grey box.
    QSet<QRgb> cores;
    // Samples every seventh pixel in both directions; more than five distinct colours rules out a
    // blank or single-colour picture.
    for (int y = 0; y < bmp.height(); y += 7)
        for (int x = 0; x < bmp.width(); x += 7)
            cores.insert(bmp.pixel(x, y));
    EXPECT_GT(cores.size(), 5);
    QProcess texto;
    // pdftotext must be installed. With -layout it keeps lines whole, and "-" writes the text to
    // standard output.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(kEspera));
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(t.contains("Mapa da Rota")) << t.toStdString();
    EXPECT_TRUE(t.contains("2: Vire à direita em Av. Afonso Pena")) << t.toStdString();
    EXPECT_TRUE(t.contains("Distância: 12 km")) << t.toStdString();
    if (const QString pasta = qEnvironmentVariable("TRESSOLAS_MAP_SHOTS"); !pasta.isEmpty())
        QFile::copy(pdf, QDir(pasta).filePath("rota.pdf"));
}

TEST_F(Mapa, CustomerRegisterOpensTheMapScreensForTheCustomerOnRecord)
{
    registerMapScreens(app_->screens());
    TfrmCadClientes cad(app_->ctx());
    auto* mapaBtn = cad.findChild<QPushButton*>("SpeedButton6");
    auto* verBtn = cad.findChild<QPushButton*>("bntVer");
    ASSERT_TRUE(mapaBtn && verBtn);
    EXPECT_TRUE(mapaBtn->isEnabled());
    EXPECT_TRUE(verBtn->isEnabled());

    // The combo index chooses the filter column; "3" is then searched by code.
    cad.findChild<QComboBox*>("rgFiltro")->setCurrentIndex(8);  // Código
    cad.findChild<QLineEdit*>("edtProcura")->setText("3");
    auto* grid = cad.findChild<QTableView*>("DBGrid1");
    // The row whose first column is code 3 is made current before the double click loads it.
    for (int i = 0; i < grid->model()->rowCount(); ++i)
        if (grid->model()->index(i, 0).data().toInt() == 3)
            grid->setCurrentIndex(grid->model()->index(i, 0));
    cad.DBGrid1DblClick();
    ASSERT_EQ(cad.codcliAtual(), 3);

    qint64 visto = -1;
    // While frmDirections is open the context holds customer 3; once it closes, codcli goes back
    // to 0.
    app_->screens().expect([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmDirections");
        visto = app_->ctx().codcli;
        return int(QDialog::Rejected);
    });
    verBtn->click();
    EXPECT_EQ(visto, 3);
    EXPECT_EQ(app_->ctx().codcli, 0);

    // The result depends on the machine's connection: online, the map screen opens with the
    // customer's address as destination; offline, only the message is shown.
    if (TemInternet()) {
        app_->screens().expect([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), "frmMain");
            // Opened from a customer: from the branch to the customer.
            EXPECT_EQ(d.findChild<QLineEdit*>("edEnd2")->text(), MapaStore(db()).cliente(3)->endereco);
            return int(QDialog::Rejected);
        });
        mapaBtn->click();
    } else {
        mapaBtn->click();
        EXPECT_EQ(app_->prompter().texts(), QStringList{"Não há sinal de internet"});
    }
    // Every dialog handler queued by expect() must have been used.
    EXPECT_TRUE(app_->screens().allStepsUsed());
}

TEST_F(Mapa, AFailedRefreshTakesTheOldRouteOffTheScreen)
{
    auto f = direcoes(2);
    bool listada = false;
    ASSERT_TRUE(esperar(f.get(), listada));
    ASSERT_TRUE(listada);
    auto* lista = f->findChild<QListWidget*>("lstComoChegar");
    EXPECT_EQ(lista->count(), 6);
    // Two markers: origin and destination.
    EXPECT_EQ(naPagina(f->mapa(), "document.querySelectorAll('.leaflet-marker-icon').length").toInt(), 2);

    stub_->statusRota = 404;
    listada = false;
    f->btnDirectionsClick();
    ASSERT_TRUE(esperar(f.get(), listada));
    EXPECT_FALSE(listada);
    EXPECT_EQ(app_->prompter().texts(), QStringList{"O serviço de rotas não atendeu o pedido (HTTP 404)."});
    EXPECT_EQ(lista->count(), 0);
    EXPECT_TRUE(f->direcoes().waypoints().empty());
    // Markers and the route line (SVG paths) are removed asynchronously, so the page is polled
    // until none remain.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return naPagina(f->mapa(), "document.querySelectorAll('.leaflet-marker-icon, path').length").toInt() == 0; },
        kEspera));
    app_->prompter().clear();
    // Once the old route is cleared there is nothing left to print.
    f->btnImprimirClick();
    EXPECT_EQ(app_->prompter().texts(), QStringList{"Não há rota para imprimir."});
}
