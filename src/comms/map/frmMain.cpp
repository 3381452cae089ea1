/*
 * The general map screen: a route between two typed addresses and its total length. btnOkClick
 * trims the boxes and asks ServicosMapa for the route. On success it records the addresses and the
 * summary, then draws. When the page's bridge reports the route done, btnPegaTotalClick reads the
 * total back from the page. The page can also ask for a new route through rotaPedida, which fills
 * the boxes and traces again. Printing builds its report from the bridge's directions and the
 * addresses recorded at the last success.
 */
#include "frmMain.h"

#include "ServicosMapa.h"
#include "frmDirections.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

TfrmMain::TfrmMain(AppContext& ctx, qint64 codcli, std::shared_ptr<CacheGeocodificacao> cache, QWidget* parent)
    : TfrmModelo(ctx, QStringLiteral("Mapa"), parent)
{
    setObjectName(QStringLiteral("frmMain"));
    const ConfigMapa cfg = ConfigMapa::de(ctx.settings);
    servicos_ = new ServicosMapa(cfg, std::move(cache), this);

    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = new QPushButton(texto, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(32);
        Panel1Layout->addWidget(b);
        // A key of 0 means no shortcut.
        if (tecla)
            bindKey(tecla, b);
    };
    botao(btnImprimir, "btnImprimir", QStringLiteral("Imprimir [F3]"), Qt::Key_F3);
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"), Qt::Key_Escape);
    Panel1Layout->addStretch();

    auto* g = new QGridLayout;
    auto caixa = [&](QLineEdit*& e, const char* nome, int maximo) {
        e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(maximo);
    };
    caixa(edEnd1, "edEnd1", 300);
    caixa(edEnd2, "edEnd2", 300);
    caixa(edDistancia, "edDistancia", 30);
    edDistancia->setReadOnly(true);
    edDistancia->setFocusPolicy(Qt::NoFocus);
    btnOk = new QPushButton(QStringLiteral("ok"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnPegaTotal = new QPushButton(QStringLiteral("Pega total"));
    btnPegaTotal->setObjectName(QStringLiteral("btnPegaTotal"));
    g->addWidget(new QLabel(QStringLiteral("Origem:")), 0, 0);
    g->addWidget(edEnd1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Destino:")), 1, 0);
    g->addWidget(edEnd2, 1, 1);
    g->addWidget(btnOk, 0, 2, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Distância:")), 0, 3);
    g->addWidget(edDistancia, 0, 4);
    g->addWidget(btnPegaTotal, 1, 4);
    g->setColumnStretch(1, 1);
    Panel2Layout->addLayout(g);
    WebBrowser1 = new MapaWeb(cfg);
    WebBrowser1->setMinimumSize(480, 360);
    Panel2Layout->addWidget(WebBrowser1, 1);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMaximumWidth(160);
    ProgressBar1->hide();
    pstatus->addPermanentWidget(ProgressBar1);
    resize(1100, 700);

    connect(btnOk, &QPushButton::clicked, this, &TfrmMain::btnOkClick);
    connect(btnPegaTotal, &QPushButton::clicked, this, &TfrmMain::btnPegaTotalClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmMain::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmMain::close);
    // Enter in the second box traces the route.
    connect(edEnd2, &QLineEdit::returnPressed, this, &TfrmMain::btnOkClick);
    // The bar shows only while a load is under way, from 1 to 99 percent.
    connect(WebBrowser1, &QWebEngineView::loadProgress, this, [this](int p) {
        ProgressBar1->setValue(p);
        ProgressBar1->setVisible(p > 0 && p < 100);
    });
    // The total comes back through btnPegaTotalClick's callback. totalLido is signalled on its own
    // there, apart from rotaListada.
    connect(&WebBrowser1->ponte(), &PonteMapa::rotaConcluida, this, [this] {
        pstatus->showMessage(QStringLiteral("Concluído"));
        btnPegaTotalClick();
        emit rotaListada();
    });
    // An address pair asked for from the page overwrites both boxes and is traced like a click on
    // ok.
    connect(&WebBrowser1->ponte(), &PonteMapa::rotaPedida, this, [this](const QString& a, const QString& b) {
        edEnd1->setText(a);
        edEnd2->setText(b);
        btnOkClick();
    });

    // The branch and, when opened from a customer, the customer.
    MapaStore store(ctx.db);
    // The store is local here, because only these two addresses are needed, and only in the
    // constructor.
    std::optional<EnderecoMapa> empresa, cliente;
    try {
        empresa = store.empresa(ctx.empresa.integer(u"codempresa"));
        // A codcli of zero or less means the screen was not opened from a customer.
        if (codcli > 0)
            cliente = store.cliente(codcli);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Os endereços do mapa não foram lidos."), e);
    }
    if (empresa) {
        // With a customer, origin and destination get full addresses. Without one, both boxes hold
        // the branch's city and state. If the customer has no address, edEnd1 keeps the branch's
        // full address and edEnd2 its city.
        edEnd1->setText(cliente ? empresa->endereco : empresa->cidadeUf);
        edEnd2->setText(empresa->cidadeUf);
    }
    if (cliente && !cliente->endereco.isEmpty())
        edEnd2->setText(cliente->endereco);

    if (!WebBrowser1->carregar()) {
        ctx.prompter.warning(QStringLiteral("O mapa não pode ser mostrado: a biblioteca Leaflet não está instalada "
                                            "(pacote libjs-leaflet)."));
        return;
    }
    edEnd1->setFocus();
    // An automatic trace happens only after the page loaded and when the customer has an address.
    if (cliente && !cliente->endereco.isEmpty())
        btnOkClick();
}

void TfrmMain::btnOkClick()
{
    const QString a = edEnd1->text().trimmed(), b = edEnd2->text().trimmed();
    // An empty box returns silently, with no signal and no message.
    if (a.isEmpty() || b.isEmpty())
        return;
    edDistancia->clear();
    pstatus->showMessage(QStringLiteral("Traçando a rota..."));
    // a and b are captured by value, so the route records what was asked even if the boxes are
    // edited before the reply.
    servicos_->tracar({a, b}, [this, a, b](const ResultadoRota& r) {
        if (const auto* f = std::get_if<FalhaMapa>(&r)) {
            pstatus->clearMessage();
            // An old route left on screen would pass for the answer.
            WebBrowser1->limpar();
            // Printing is guarded by the bridge's waypoints, not by these fields.
            origem_.clear();
            destino_.clear();
            if (f->detalhe.isEmpty())
                ctx.prompter.warning(f->texto);
            else
                ctx.prompter.error(f->texto, QStringLiteral("Atenção"), f->detalhe);
            emit rotaFalhou();
            return;
        }
        const Rota& rota = std::get<Rota>(r);
        origem_ = a;
        destino_ = b;
        resumo_ = QStringLiteral("Distância: %1 - tempo estimado: %2")
                      .arg(TextoDistancia(rota.metros), TextoDuracao(rota.segundos));
        WebBrowser1->desenhar(rota);
    });
}

void TfrmMain::btnPegaTotalClick()
{
    // Read back from the page, as the page may have been changed by hand; a
    // page without the element leaves the box as it is.
    WebBrowser1->avaliar(QStringLiteral("(function () { var e = document.getElementById('inputTotal');"
                                        " return e ? e.value : null; })()"),
                         [this](const QVariant& v) {
                             // A null or invalid result leaves the box as it is, but totalLido is
                             // still emitted.
                             const QString t = v.isValid() && !v.isNull() ? v.toString() : QString();
                             if (!t.isEmpty())
                                 edDistancia->setText(t + QStringLiteral(" Km"));
                             emit totalLido();
                         });
}

void TfrmMain::btnImprimirClick()
{
    const TSimpleDirections& d = WebBrowser1->ponte().direcoes();
    if (d.waypoints().empty()) {
        ctx.prompter.warning(QStringLiteral("Não há rota para imprimir."));
        return;
    }
    MapaDaRota rel;
    rel.titulo = QStringLiteral("Mapa da Rota");
    // The header always has three lines, even when resumo_ is empty.
    rel.cabecalho << QStringLiteral("De: ") + origem_ << QStringLiteral("Para: ") + destino_ << resumo_;
    for (const LinhaDirecao& l : LinhasDaLista(d, WebBrowser1->ponte().atribuicao()))
        rel.linhas << l.texto;
    ImprimirMapaDaRota(ctx, this, WebBrowser1, rel);
}
