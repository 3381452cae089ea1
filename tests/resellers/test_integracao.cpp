// Reseller bags as the other screens reach them: the sales screen's
// "Consignada" leading into the bag issue, the open bags in the customer's
// credit analysis, and the profile opened from the customer register.

#include "Apoio.h"
#include "ContaClienteStore.h"
#include "ImpressoesCliente.h"
#include "Sobreposicao.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadClientes.h"
#include "frmMaletas.h"
#include "frmPerfilRevendedora.h"
#include "frmVendaDeProdutos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

void registerResellerScreens(Screens& screens);

using namespace apoio;

class Integracao : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        criaProdutos(db());
        db().exec(u"UPDATE cadparametos SET temcomissao='N'");  // no seller question on Novo
    }
};

TEST_F(Integracao, ConsignadaOpensTheBagIssueOnTheCustomerAndNeverKeepsTheType)
{
    const int consignada = 4;  // "Consignada" in the sales screen's type group
    struct Caso {
        const char* nome;
        const char* cliente;  // empty: the consumer the order starts with
        bool registrada;
        const char* esperado;  // the reseller field of the bag screen
    } casos[] = {
        {"revendedora escolhida", "2", true, "2"},
        {"consumidor: a maleta pede a revendedora", "", true, ""},
        {"sem a tela de maletas", "8", false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestApp app(db());
        if (c.registrada)
            registerResellerScreens(app.screens());
        TfrmVendaDeProdutos w(app.ctx());
        w.btnNovoClick();
        const qint64 numped = w.numeroPedido();
        ASSERT_GT(numped, 0);
        if (*c.cliente) {
            w.edtCodCliente->setText(QString::fromLatin1(c.cliente));
            w.CarregaCliente();
        }
        w.grpTipoPedido->button(1)->click();  // "Externa": the type to come back to
        const auto antes = contagem(db());
        const Decimal estoque9003 = estoque(db(), 9003);
        qint64 emitida = 0;
        if (c.esperado) {
            app.screens().expect([&](QDialog& d) {
                auto& m = dynamic_cast<TfrmMaletas&>(d);
                EXPECT_EQ(m.findChild<QLineEdit*>("edtCodCli")->text(), QString::fromLatin1(c.esperado));
                if (!*c.esperado)
                    return int(QDialog::Rejected);
                EXPECT_EQ(m.findChild<QLabel*>("lblCliente")->text(), "MARIA APARECIDA DOS SANTOS");
                // The bag is issued there, tracked like any other.
                for (int k = 0; k < 3; ++k) {
                    QTest::keyClicks(m.findChild<QLineEdit*>("edtCodigo"), "MT-9003");
                    QTest::keyClick(m.findChild<QLineEdit*>("edtCodigo"), Qt::Key_Return);
                }
                app.prompter().answer(false);  // no printout
                EXPECT_TRUE(m.ConfirmaEmissao());
                emitida = m.ultimaMaleta();
                return int(QDialog::Accepted);
            });
        }
        w.grpTipoPedido->button(consignada)->click();
        EXPECT_TRUE(app.screens().allStepsUsed());
        EXPECT_EQ(w.grpTipoPedido->checkedId(), 1) << "the type goes back to the one before";
        EXPECT_EQ(db().scalar(u"SELECT tipopedido FROM pedido WHERE numped=?", {numped}).toString(), "E");
        EXPECT_EQ(db().scalar(u"SELECT count(*) FROM pedido WHERE tipopedido='C' AND numped>=?", {numped}).toInt(), 0);
        EXPECT_TRUE(w.property("codcliMaleta").isNull()) << "the preset does not outlive the opening";
        if (!c.registrada) {
            EXPECT_TRUE(app.prompter().saidContaining("maletas de revendedoras")) << app.prompter().texts().join('|').toStdString();
            EXPECT_EQ(contagem(db()), antes);
        } else if (emitida) {
            // The pieces left through the bag: its rows, its history, the stock.
            const Row m = db().first(u"SELECT codcli, status, qtpecas FROM maleta WHERE codmaleta=?", {emitida});
            EXPECT_EQ(m.integer(u"codcli"), 2);
            EXPECT_EQ(m.text(u"status"), "A");
            EXPECT_EQ(m.decimal(u"qtpecas"), Decimal(3));
            EXPECT_EQ(estoque(db(), 9003), estoque9003 - Decimal(3));
            EXPECT_EQ(db().scalar(u"SELECT -sum(qt) FROM estoquefilial WHERE Tipo='MS' AND historico=?",
                                  {QStringLiteral("MALETA %1 - SAIDA PARA REVENDEDORA").arg(emitida)})
                          .toString(),
                      "3.0000");
        } else {
            EXPECT_EQ(contagem(db()), antes) << "closing the bag screen writes nothing";
        }
    }
}

namespace {
// The customer register, loaded the way the user does: search by code, double click.
struct Cadastro {
    TestApp app;
    std::unique_ptr<TfrmCadClientes> f;
    explicit Cadastro(Db& db) : app(db)
    {
        registerResellerScreens(app.screens());
        f = std::make_unique<TfrmCadClientes>(app.ctx());
    }
    template <class W = QLabel>
    W* w(const char* nome)
    {
        W* x = f->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_TRUE(x) << nome;
        return x;
    }
    void abrir(int codcli)
    {
        w<QComboBox>("rgFiltro")->setCurrentIndex(8);  // Código
        w<QLineEdit>("edtProcura")->setText(QString::number(codcli));
        auto* g = w<QTableView>("DBGrid1");
        ASSERT_EQ(g->model()->rowCount(), 1);
        g->setCurrentIndex(g->model()->index(0, 0));
        f->DBGrid1DblClick();
        ASSERT_EQ(f->codcliAtual(), codcli);
    }
};
}  // namespace

TEST_F(Integracao, CreditAnalysisShowsWhatTheResellerHoldsInOpenBags)
{
    db().exec(u"INSERT INTO cadcliente (cliente, fantasia, cidade, uf) VALUES ('ROSA MALETA', 'ROSA', 'LIMEIRA', 'SP')");
    const int rosa = int(db().lastInsertId());
    db().exec(u"INSERT INTO revendedora (codcli, revendedora) VALUES (?, 'S')", {rosa});
    ResellerStore s(db());
    // Two open bags (the second with a price of one cent, so rounding shows),
    // a settled one and another reseller's: only hers and only the open count.
    emite(s, rosa, {{9003, 3}, {9001, 1}});
    emite(s, rosa, {{9002, 7}});
    const qint64 acertada = emite(s, rosa, {{9001, 4}});
    ASSERT_TRUE(s.acertaMaleta(acertada, {{9001, Decimal(4), {}}}, {1, 1, 1, QDate::currentDate()}, quem()).recusa.isEmpty());
    emite(s, 8, {{9001, 2}});

    ContaClienteStore conta(db());
    const EmMaletas em = conta.emMaletas(rosa);
    EXPECT_EQ(em.maletas, 2);
    EXPECT_EQ(em.pecas, Decimal(11));
    EXPECT_EQ(em.valor, D("679.77"));  // 3 × 59,90 + 500,00 + 7 × 0,01
    EXPECT_EQ(em.valor, Decimal::fromSql(db().scalar(u"SELECT sum(vltotal) FROM maleta WHERE codcli=? AND status='A'", {rosa})
                                              .toString()))
        << "the same figure as the bags' own totals";
    const EmMaletas nada = conta.emMaletas(4);
    EXPECT_EQ(nada.maletas, 0);
    EXPECT_TRUE(nada.valor.isZero());

    // The page, for her and for a customer without bags.
    Cadastro t(db());
    t.abrir(rosa);
    EXPECT_EQ(t.w("lblEmMaletas")->text(), "679,77 (11 peças em 2 maletas)");
    t.abrir(4);
    EXPECT_EQ(t.w("lblEmMaletas")->text(), "0,00");

    // The printout: her line in the summary, within its columns; none for others.
    AnaliseCredito a;
    a.resumo = conta.resumo(rosa);
    a.emMaletas = em;
    a.cliente = QStringLiteral("%1 - ROSA MALETA").arg(rosa);
    TextReport rep;
    ImprimeAnaliseCredito(rep, a);
    EXPECT_TRUE(rep.refusals().isEmpty()) << rep.refusals().join(u'\n').toStdString();
    EXPECT_TRUE(Sobreposicoes(rep).isEmpty()) << Sobreposicoes(rep).join(u'\n').toStdString();
    const QString pagina = rep.toText(1);
    EXPECT_TRUE(pagina.contains(QRegularExpression("Em Maletas\\.+: +679,77"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QRegularExpression("Pecas em Maletas: +11"))) << pagina.toStdString();
    a.emMaletas = nada;
    TextReport sem;
    ImprimeAnaliseCredito(sem, a);
    EXPECT_FALSE(sem.toText(1).contains("Maletas"));

    // From the screen: the question, then the preview.
    t.abrir(rosa);
    t.app.prompter().answer(true);  // only the open receivables
    t.app.screens().expect([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TfrmPreview");
        return 0;
    });
    t.f->btnImprimirClick();
    EXPECT_TRUE(t.app.screens().allStepsUsed());
}

TEST_F(Integracao, TheCustomerRegisterOpensTheResellerProfileOfTheCustomerShown)
{
    Cadastro t(db());
    auto* b = t.w<QPushButton>("btnPerfilRevendedora");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->text().contains("[F4]"));
    EXPECT_FALSE(b->isEnabled()) << "no customer shown yet";
    t.abrir(4);
    EXPECT_TRUE(b->isEnabled());
    const auto antes = db().first(u"SELECT cliente, limcred, AlteradoEm FROM cadcliente WHERE codcli=4");
    t.app.screens().expect([&](QDialog& d) {
        auto& p = dynamic_cast<TfrmPerfilRevendedora&>(d);
        EXPECT_EQ(p.findChild<QLabel*>("lblCliente")->text(), "4 - " + antes.text(u"cliente")) << "the customer shown";
        p.findChild<QLineEdit*>("edtCiclo")->setText("21");
        p.btnSalvarClick();
        return p.result();
    });
    b->click();
    EXPECT_TRUE(t.app.screens().allStepsUsed());
    EXPECT_EQ(db().scalar(u"SELECT ciclodias FROM revendedora WHERE codcli=4").toInt(), 21);
    const auto depois = db().first(u"SELECT cliente, limcred, AlteradoEm FROM cadcliente WHERE codcli=4");
    EXPECT_EQ(depois.text(u"AlteradoEm"), antes.text(u"AlteradoEm")) << "the customer's own row is untouched";

    // A new customer being typed has no profile to open yet.
    t.app.prompter().answer(true);  // "Esse cliente é PESSOA FÍSICA?"
    t.f->btnNovoClick();
    EXPECT_FALSE(b->isEnabled());
}
