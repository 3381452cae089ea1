/*
 * The route screen from the logged branch to one customer, with a map on the left and the step
 * list on the right. The constructor reads both addresses, loads the map page and queues the first
 * trace. btnDirectionsClick sends the two addresses to ServicosMapa, stores the distance and time
 * summary and hands the route to the map. The list is filled only when the page's bridge emits
 * listaPronta, not from the reply itself. After that, linhaClick, relatorio and printing all work
 * from linhas_.
 */
#include "frmDirections.h"

#include "ServicosMapa.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

TfrmDirections::TfrmDirections(AppContext& ctx, qint64 codcli, std::shared_ptr<CacheGeocodificacao> cache,
                               QWidget* parent)
    : TfrmModelo(ctx, QStringLiteral("Vizualizar Rota"), parent), store_(ctx.db), codcli_(codcli)
{
    setObjectName(QStringLiteral("frmDirections"));
    const ConfigMapa cfg = ConfigMapa::de(ctx.settings);
    // servicos_ is a child of this form, so it is destroyed with it, and its callbacks never run
    // after that.
    servicos_ = new ServicosMapa(cfg, std::move(cache), this);

    // NoFocus keeps the buttons out of the focus chain, so keyboard focus stays on the list.
    // bindKey makes the given key press the button.
    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = new QPushButton(texto, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(32);
        Panel1Layout->addWidget(b);
        bindKey(tecla, b);
    };
    botao(btnDirections, "btnDirections", QStringLiteral("Atualizar [F5]"), Qt::Key_F5);
    botao(btnImprimir, "btnImprimir", QStringLiteral("Imprimir [F3]"), Qt::Key_F3);
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"), Qt::Key_Escape);
    Panel1Layout->addStretch();

    auto* divisao = new QSplitter(Qt::Horizontal);
    WebBrowser1 = new MapaWeb(cfg);
    WebBrowser1->setMinimumSize(480, 360);
    divisao->addWidget(WebBrowser1);
    auto* direita = new QWidget;
    auto* v = new QVBoxLayout(direita);
    v->setContentsMargins(4, 0, 0, 0);
    v->addWidget(new QLabel(QStringLiteral("Como Chegar:")));
    lstComoChegar = new QListWidget;
    lstComoChegar->setObjectName(QStringLiteral("lstComoChegar"));
    lstComoChegar->setWordWrap(true);
    lstComoChegar->setResizeMode(QListView::Adjust);
    lstComoChegar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstComoChegar->setMinimumWidth(300);
    v->addWidget(lstComoChegar, 1);
    divisao->addWidget(direita);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);
    Panel2Layout->addWidget(divisao, 1);
    resize(1200, 700);

    connect(btnDirections, &QPushButton::clicked, this, &TfrmDirections::btnDirectionsClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmDirections::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmDirections::close);
    connect(lstComoChegar, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { linhaClick(lstComoChegar->row(i)); });
    connect(lstComoChegar, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* i) { linhaClick(lstComoChegar->row(i)); });
    // When the bridge reports that the directions were cleared, the list is emptied too, so it
    // never shows steps from a route the map no longer has.
    connect(&WebBrowser1->ponte(), &PonteMapa::direcoesLimpas, lstComoChegar, &QListWidget::clear);
    connect(&WebBrowser1->ponte(), &PonteMapa::listaPronta, this, &TfrmDirections::preencherLista);

    // A database error is reported and construction goes on. origem_ or destino_ then stays empty,
    // and btnDirectionsClick turns that into a warning.
    try {
        origem_ = store_.empresa(ctx.empresa.integer(u"codempresa"));
        destino_ = store_.cliente(codcli_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Os endereços da rota não foram lidos."), e);
    }
    // Without the map page, the first trace is never queued.
    if (!WebBrowser1->carregar()) {
        ctx.prompter.warning(QStringLiteral("O mapa não pode ser mostrado: a biblioteca Leaflet não está instalada "
                                            "(pacote libjs-leaflet)."));
        return;
    }
    // Once the screen is up, so that a message about the addresses shows over it.
    QTimer::singleShot(0, this, &TfrmDirections::btnDirectionsClick);
}

void TfrmDirections::btnDirectionsClick()
{
    QString falta;
    // The branch is checked before the customer, so only the first missing address is reported.
    if (!origem_ || origem_->endereco.isEmpty())
        falta = QStringLiteral("A empresa não tem endereço cadastrado.");
    else if (!destino_)
        falta = QStringLiteral("Cliente não encontrado.");
    else if (destino_->endereco.isEmpty())
        falta = QStringLiteral("O cliente não tem endereço cadastrado.");
    if (!falta.isEmpty()) {
        ctx.prompter.warning(falta);
        // rotaFalhou is emitted for a missing address as well as for a service failure.
        emit rotaFalhou();
        return;
    }
    pstatus->showMessage(QStringLiteral("Traçando a rota..."));
    // A new call abandons any trace still in progress. Capturing this relies on the rule that the
    // callback never runs once servicos_ is gone.
    servicos_->tracar({origem_->endereco, destino_->endereco}, [this](const ResultadoRota& r) {
        if (const auto* f = std::get_if<FalhaMapa>(&r)) {
            pstatus->clearMessage();
            // An old route left on screen would pass for the answer.
            WebBrowser1->limpar();
            // With linhas_ empty, btnImprimirClick refuses to print, so a stale route cannot reach
            // paper.
            linhas_.clear();
            resumo_.clear();
            if (f->detalhe.isEmpty())
                ctx.prompter.warning(f->texto);
            else
                ctx.prompter.error(f->texto, QStringLiteral("Atenção"), f->detalhe);
            emit rotaFalhou();
            return;
        }
        const Rota& rota = std::get<Rota>(r);
        // resumo_ goes into the printed header. For example, 12300 m and 3900 s give "Distância:
        // 12,3 km - tempo estimado: 1 h 05 min".
        resumo_ = QStringLiteral("Distância: %1 - tempo estimado: %2")
                      .arg(TextoDistancia(rota.metros), TextoDuracao(rota.segundos));
        WebBrowser1->desenhar(rota);
    });
}

void TfrmDirections::preencherLista()
{
    // The rows are rebuilt from the bridge's directions plus the map's attribution. The list shows
    // them one to one, so a list row index is also an index into linhas_.
    linhas_ = LinhasDaLista(direcoes(), WebBrowser1->ponte().atribuicao());
    lstComoChegar->clear();
    for (const LinhaDirecao& l : linhas_)
        lstComoChegar->addItem(l.texto);
    // The place shown by an earlier click belongs to the old list.
    mostrada_.reset();
    if (lstComoChegar->count() > 0)
        lstComoChegar->setCurrentRow(0);
    lstComoChegar->setFocus();
    pstatus->showMessage(QStringLiteral("Concluído"));
    emit rotaListada();
}

void TfrmDirections::linhaClick(int linha)
{
    // A row of -1 (an item not in the list), a row past the end, or the attribution row shows
    // nothing.
    if (linha < 0 || linha >= int(linhas_.size()) || linhas_[size_t(linha)].atribuicao)
        return;
    // The position is looked up by the line's own numero, not by its list row.
    const auto pos = direcoes().posicaoDaLinha(linhas_[size_t(linha)].numero);
    const auto c = pos ? LerPosicao(*pos) : std::nullopt;
    // When there is no position or it cannot be read, the map stays put and mostrada_ keeps the
    // previous place.
    if (!c)
        return;
    mostrada_ = c;
    WebBrowser1->mostrar(*c);
}

// The header carries only the parts that are known, so a failed read of the addresses gives a
// shorter header. Every line of linhas_ is printed, the attribution included.
MapaDaRota TfrmDirections::relatorio() const
{
    MapaDaRota r;
    r.titulo = QStringLiteral("Mapa da Rota");
    if (origem_)
        r.cabecalho << QStringLiteral("De: %1 - %2").arg(origem_->nome, origem_->endereco);
    if (destino_)
        r.cabecalho << QStringLiteral("Para: %1 - %2").arg(destino_->nome, destino_->endereco);
    if (!resumo_.isEmpty())
        r.cabecalho << resumo_;
    for (const LinhaDirecao& l : linhas_)
        r.linhas << l.texto;
    return r;
}

void TfrmDirections::btnImprimirClick()
{
    if (linhas_.empty()) {
        ctx.prompter.warning(QStringLiteral("Não há rota para imprimir."));
        return;
    }
    ImprimirMapaDaRota(ctx, this, WebBrowser1, relatorio());
}

void ImprimirMapaDaRota(AppContext& ctx, QWidget* parent, MapaWeb* mapa, MapaDaRota rel)
{
    // The picture is whatever the map widget shows right now, including any close-up left by a
    // click on a step.
    rel.mapa = mapa->grab().toImage();
    const QString arquivo = ctx.settings.rootPath(QStringLiteral("C:\\Arvelo\\MAPA_ROTA.bmp"));
    // Failing to create the folder or write the file only warns. The print preview still opens.
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()) || !rel.mapa.save(arquivo, "BMP"))
        ctx.prompter.warning(QStringLiteral("A imagem do mapa não foi gravada em %1.").arg(QDir::toNativeSeparators(arquivo)));
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    impressora.setDocName(rel.titulo);
    QPrintPreviewDialog previa(&impressora, parent);
    previa.setObjectName(QStringLiteral("MapaDaRota"));
    previa.setWindowTitle(rel.titulo);
    previa.resize(900, 700);
    // rel is captured by reference. previa is the context of the connection, so the lambda goes
    // away with the dialog when this function returns.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [&rel](QPrinter* p) { rel.desenhar(*p); });
    ctx.screens.exec(previa);
}
