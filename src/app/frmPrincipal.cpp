/*
 * Builds the main window in the constructor: a button row, a greeting line, a company panel, two
 * status bars and three menus, each button or entry paired in telas_ with the screen name it
 * opens. FormCreate then connects, loads the company and runs the login, and only an accepted
 * login reaches AplicarLogin, which fills in the user's data. Every second Timer1Timer updates the
 * clock and calls CadClienteUpdate, which enables entries by whether ctx.screens has their screen.
 * AbrirTela turns any exception from opening a screen into a message. Sair, Esc and closing the
 * window all close the database connection.
 */
#include "frmPrincipal.h"

#include "Aplicacao.h"
#include "Formato.h"
#include "Login.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Captions in display order; they are also the keys of empresa_, and PreencherEmpresa reaches them
// by index 0 to 5.
const QStringList kCamposEmpresa = {QStringLiteral("EMPRESA"),  QStringLiteral("CNPJ"),
                                    QStringLiteral("INSCRIÇÃO ESTADUAL"), QStringLiteral("ENDEREÇO"),
                                    QStringLiteral("BAIRRO"),   QStringLiteral("CIDADE")};

// Empty text when the row lacks the column, so a missing field leaves that part of a label blank.
QString coluna(const Row& r, QStringView c) { return r.has(c) ? r.text(c) : QString(); }

// Adds a sunken framed label of at least largura pixels as a panel; panels sit in the order added.
QLabel* painel(QStatusBar* bar, int largura, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(bar);
    l->setMinimumWidth(largura);
    l->setAlignment(alinhamento);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(l);
    return l;
}
}  // namespace

TfrmPrincipal::TfrmPrincipal(AppContext& context, QWidget* parent) : QMainWindow(parent), ctx(context)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("NV TRESSOLAS"));
    // No maximise button: the window is given a fixed size at the end of the constructor.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Rules are keyed by object names (pnlBotoes, pnlEmpresa, lblBackup, lblVersao) and by the
    // papel property, so renaming those objects or changing those values loses their style.
    setStyleSheet(QStringLiteral(
        "QFrame#pnlBotoes { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d2f7a, stop:1 #000080);"
        "  border-bottom: 2px solid #5a6fd0; }"
        "QFrame#pnlBotoes QPushButton { color: white; font-weight: bold; font-size: 10pt;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a63c9, stop:1 #23389a);"
        "  border: 1px solid #8ea0ec; border-radius: 6px; min-width: 76px; min-height: 52px; padding: 0 12px; }"
        "QFrame#pnlBotoes QPushButton:hover { background: #5b78e6; }"
        "QFrame#pnlBotoes QPushButton:pressed { background: #17286e; }"
        "QFrame#pnlBotoes QPushButton:disabled { color: #9aa3c7; background: #2b3468; border-color: #4a5488; }"
        "QFrame#pnlEmpresa { background: white; border: 1px solid #9aa6d6; border-radius: 8px; }"
        "QFrame#pnlEmpresa QLabel[papel=\"titulo\"] { color: #000080; font-size: 15pt; font-weight: bold; }"
        "QFrame#pnlEmpresa QLabel[papel=\"caption\"] { color: #4a5488; font-weight: bold; }"
        "QFrame#pnlEmpresa QLabel[papel=\"valor\"] { color: black; font-size: 11pt; }"
        "QLabel#lblBackup { color: #c00000; font-weight: bold; }"
        "QLabel#lblVersao { color: #555555; }"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlCentral"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Button row.
    auto* botoes = new QFrame(central);
    botoes->setObjectName(QStringLiteral("pnlBotoes"));
    auto* linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(10, 10, 10, 10);
    linha->setSpacing(6);
    // Creating a button does not place it: only buttons passed to linha->addWidget get a slot in
    // the row. Tab-only focus means a mouse click does not take the keyboard focus.
    auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, botoes);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    btnCadCli = botao("btnCadCli", QStringLiteral("Clientes"));
    SpeedButton4 = botao("SpeedButton4", QStringLiteral("Produtos"));
    AdvGlowButton4 = botao("AdvGlowButton4", QStringLiteral("Fornecedor"));
    SpeedButton1 = botao("SpeedButton1", QStringLiteral("Venda de Produtos"));
    SpeedButton3 = botao("SpeedButton3", QStringLiteral("Consulta"));
    btnLogoff = botao("btnLogoff", QStringLiteral("Logoff"));
    btnSair = botao("btnSair", QStringLiteral("Sair [ESC]"));
    btnAmmy = botao("btnAmmy", QStringLiteral("Ammyy Admin"));
    btnTrocarFilial = botao("btnTrocarFilial", QStringLiteral("Trocar Filial"));
    for (QPushButton* b : {btnCadCli, SpeedButton4, AdvGlowButton4, SpeedButton1, SpeedButton3})
        linha->addWidget(b);
    // These appear once their screens are registered (CadClienteUpdate).
    btnTitulos = botao("btnTitulos", QStringLiteral("Títulos"));
    btnCaixa = botao("btnCaixa", QStringLiteral("Caixa"));
    btnNFe = botao("btnNFe", QStringLiteral("Gerar NF-e"));
    // They take their slots before the stretch, so when shown they sit right after Consulta.
    for (QPushButton* b : {btnTitulos, btnCaixa, btnNFe}) {
        linha->addWidget(b);
        b->hide();
    }
    // Buttons of screens that this program does not have stay hidden.
    const char* ocultos[][2] = {{"btnPagar", "Pagar"},   {"btnAvulso", "Avulso"},
                                {"btnCartoes", "Cartões"}, {"btnCheques", "Cheques"}};
    // These are children of the frame only, never added to the layout and kept in no member.
    for (const auto& o : ocultos)
        botao(o[0], QString::fromUtf8(o[1]))->hide();
    btnTrocarFilial->hide();
    // The stretch pushes Logoff, Sair and Ammyy Admin to the right end of the row.
    linha->addStretch(1);
    for (QPushButton* b : {btnLogoff, btnSair, btnAmmy})
        linha->addWidget(b);
    // Nothing behind these yet: they say so by being disabled.
    for (QPushButton* b : {SpeedButton3, btnLogoff, btnAmmy})
        b->setEnabled(false);
    layout->addWidget(botoes);

    // Greeting, backup warning and version.
    auto* info = new QWidget(central);
    auto* infoLinha = new QHBoxLayout(info);
    infoLinha->setContentsMargins(14, 8, 14, 4);
    lblSaudacao = new QLabel(info);
    lblSaudacao->setObjectName(QStringLiteral("lblSaudacao"));
    QFont negrito = lblSaudacao->font();
    negrito.setBold(true);
    negrito.setPointSize(10);
    lblSaudacao->setFont(negrito);
    lblBackup = new QLabel(info);
    lblBackup->setObjectName(QStringLiteral("lblBackup"));
    // Stays hidden until a login sets backupVisivel.
    lblBackup->hide();
    lblVersao = new QLabel(info);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    infoLinha->addWidget(lblSaudacao);
    // The two stretches keep the backup warning centred between the greeting and the version.
    infoLinha->addStretch(1);
    infoLinha->addWidget(lblBackup);
    infoLinha->addStretch(1);
    infoLinha->addWidget(lblVersao);
    layout->addWidget(info);

    // Company panel.
    auto* area = new QWidget(central);
    auto* areaLayout = new QGridLayout(area);
    auto* empresa = new QFrame(area);
    empresa->setObjectName(QStringLiteral("pnlEmpresa"));
    auto* grade = new QGridLayout(empresa);
    grade->setContentsMargins(36, 24, 36, 28);
    grade->setHorizontalSpacing(24);
    grade->setVerticalSpacing(12);
    auto* titulo = new QLabel(QStringLiteral("Dados da Empresa"), empresa);
    titulo->setProperty("papel", QStringLiteral("titulo"));
    grade->addWidget(titulo, 0, 0, 1, 2);
    // Rows start at 1 under the title, so the value labels are named lblEmpresa1 to lblEmpresa6 in
    // caption order.
    int r = 1;
    for (const QString& campo : kCamposEmpresa) {
        auto* cap = new QLabel(campo, empresa);
        cap->setProperty("papel", QStringLiteral("caption"));
        auto* val = new QLabel(empresa);
        val->setProperty("papel", QStringLiteral("valor"));
        val->setObjectName(QStringLiteral("lblEmpresa") + QString::number(r));
        val->setMinimumWidth(440);
        // Selectable by mouse, so values can be copied but not edited.
        val->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grade->addWidget(cap, r, 0, Qt::AlignRight);
        grade->addWidget(val, r, 1);
        empresa_.insert(campo, val);
        ++r;
    }
    // AlignCenter keeps the panel at its size hint, centred in the area instead of filling it.
    areaLayout->addWidget(empresa, 0, 0, Qt::AlignCenter);
    layout->addWidget(area, 1);

    // Clock, date and company; then user and machine.
    StatusBar = new QStatusBar(central);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // Index 0 is the clock, 1 the date line and 2 the company name with CNPJ; statusPanel(i)
    // returns them by these indexes.
    statusPanels_ = {painel(StatusBar, 80, Qt::AlignCenter), painel(StatusBar, 250), painel(StatusBar, 400)};
    pstatus = new QStatusBar(central);
    pstatus->setObjectName(QStringLiteral("pstatus"));
    pstatus->setSizeGripEnabled(false);
    // Fourteen panels; only 0 (fixed text), 2 (user code) and 3 (login) stay visible, the last two
    // filled by AplicarLogin.
    const int larguras[] = {80, 40, 70, 140, 40, 120, 110, 40, 90, 90, 90, 90, 90, 90};
    for (int w : larguras)
        pstatusPanels_.push_back(painel(pstatus, w));
    pstatusPanels_[0]->setText(QStringLiteral("Arvelo"));
    // Only the panels that carry something are shown.
    for (int i : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        pstatusPanels_[size_t(i)]->hide();
    layout->addWidget(StatusBar);
    layout->addWidget(pstatus);
    setCentralWidget(central);

    // Menus.
    QMenu* cadastro = menuBar()->addMenu(QStringLiteral("Cadastro"));
    QMenu* operacoes = menuBar()->addMenu(QStringLiteral("Operações"));
    auto acao = [&](QMenu* menu, const char* nome, const QString& texto) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    Oficinas1 = acao(cadastro, "Oficinas1", QStringLiteral("Oficinas"));
    Logoff1 = acao(cadastro, "Logoff1", QStringLiteral("Logoff:"));
    // Disabled: it only carries the logoff text that the login supplies.
    Logoff1->setEnabled(false);
    CadastroMateriaPrima1 = acao(operacoes, "CadastroMateriaPrima1", QStringLiteral("Cadastro Materia Prima"));
    InserirMateriaPrima1 = acao(operacoes, "InserirMateriaPrima1", QStringLiteral("Inserir Estoque Materia Prima"));
    ProcessoProduo1 = acao(operacoes, "ProcessoProduo1", QStringLiteral("Envio para Oficina"));
    LocalizaoEstoque1 = acao(operacoes, "LocalizaoEstoque1", QStringLiteral("Localização Estoque"));
    RetornodaOficina1 = acao(operacoes, "RetornodaOficina1", QStringLiteral("Retorno da Oficina"));
    MateriaPrima1 = acao(operacoes, "MateriaPrima1", QStringLiteral("Perda de Material"));
    FichadeProduo1 = acao(operacoes, "FichadeProduo1", QStringLiteral("Ficha de Produção"));
    Maletas1 = acao(operacoes, "Maletas1", QStringLiteral("Maletas"));
    QMenu* gerencia = menuBar()->addMenu(QStringLiteral("Gerência"));
    Painel1 = acao(gerencia, "Painel1", QStringLiteral("Painel"));
    Cotacoes1 = acao(gerencia, "Cotacoes1", QStringLiteral("Cotações"));
    ReajustePrecos1 = acao(gerencia, "ReajustePrecos1", QStringLiteral("Reajuste de Preços"));
    ConfiguracaoFiscal1 = acao(gerencia, "ConfiguracaoFiscal1", QStringLiteral("Configuração Fiscal"));
    Impressoras1 = acao(gerencia, "Impressoras1", QStringLiteral("Impressoras"));

    // Names are looked up in ctx.screens, and an entry whose name is not registered stays
    // disabled. SpeedButton4 and CadastroMateriaPrima1 open the same screen.
    telas_ = {{btnCadCli, QStringLiteral("TfrmCadClientes")},
              {SpeedButton4, QStringLiteral("TfrmCadastroProdutos")},
              {AdvGlowButton4, QStringLiteral("TfrmCadastroFornecedores")},
              {SpeedButton1, QStringLiteral("TfrmVendaDeProdutos")},
              {Oficinas1, QStringLiteral("TfrmCadastroOficina")},
              {CadastroMateriaPrima1, QStringLiteral("TfrmCadastroProdutos")},
              {InserirMateriaPrima1, QStringLiteral("TfrmInserirMateriaPrima")},
              {ProcessoProduo1, QStringLiteral("TfrmEnvioMaterial")},
              {LocalizaoEstoque1, QStringLiteral("TfrmLocalizaMateriaPrima")},
              {RetornodaOficina1, QStringLiteral("TfrmRetornoMaterial")},
              {MateriaPrima1, QStringLiteral("TfrmPerdaMaterial")},
              {FichadeProduo1, QStringLiteral("TfrmControleMateriaisNovo")},
              {btnTitulos, QStringLiteral("TfrmTitulos")},
              {btnCaixa, QStringLiteral("TfrmCaixa")},
              {btnNFe, QStringLiteral("TfrmNotasFiscais")},
              {Maletas1, QStringLiteral("TfrmMaletas")},
              {Painel1, QStringLiteral("TfrmPainel")},
              {Cotacoes1, QStringLiteral("TfrmCotacoes")},
              {ReajustePrecos1, QStringLiteral("TfrmReajustePrecos")},
              {ConfiguracaoFiscal1, QStringLiteral("TfrmConfiguracaoFiscal")},
              {Impressoras1, QStringLiteral("TfrmImpressoras")}};
    for (const auto& [objeto, tela] : telas_) {
        // A copy of the name for the lambdas to capture by value.
        const QString nome = tela;
        // Buttons and actions have different signals, so the cast picks which to connect; an
        // object of any other type would get no connection.
        if (auto* b = qobject_cast<QPushButton*>(objeto))
            connect(b, &QPushButton::clicked, this, [this, nome] { AbrirTela(nome); });
        else if (auto* a = qobject_cast<QAction*>(objeto))
            connect(a, &QAction::triggered, this, [this, nome] { AbrirTela(nome); });
    }
    connect(btnSair, &QPushButton::clicked, this, &TfrmPrincipal::btnSairClick);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc clicks Sair only while it is enabled, so it goes through btnSairClick like the button.
    connect(esc, &QShortcut::activated, this, [this] {
        if (btnSair->isEnabled())
            btnSair->click();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmPrincipal::Timer1Timer);
    Timer1->start();
    // Called at once so the clock and the enabled states are right before the first tick a second
    // later.
    Timer1Timer();
    CadClienteUpdate();

    // 1346 pixels wide and 658 high below the menu bar, whatever the menu bar's height.
    setFixedSize(1346, 658 + menuBar()->sizeHint().height());
}

TfrmPrincipal::~TfrmPrincipal() = default;

QLabel* TfrmPrincipal::statusPanel(int i) const
{
    // Out-of-range indexes give nullptr: with three panels, statusPanel(3) and statusPanel(-1)
    // both do.
    return i >= 0 && i < int(statusPanels_.size()) ? statusPanels_[size_t(i)] : nullptr;
}

QLabel* TfrmPrincipal::pstatusPanel(int i) const
{
    return i >= 0 && i < int(pstatusPanels_.size()) ? pstatusPanels_[size_t(i)] : nullptr;
}

// An unknown caption gives nullptr.
QLabel* TfrmPrincipal::empresaValor(const QString& caption) const { return empresa_.value(caption); }

bool TfrmPrincipal::FormCreate()
{
    lblSaudacao->clear();
    // A failed connection ends the program before any login.
    if (!Aplicacao::ConectarBanco(ctx.db, ctx.settings, ctx.prompter))
        return false;
    try {
        Aplicacao::CarregarEmpresa(ctx);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os dados da empresa."), e);
        // The connection is closed before every false return from here on.
        ctx.db.close();
        return false;
    }
    // Without sys.txt the installation is not set up: the header stays blank.
    cabecalhoCarregado_ = ctx.settings.hasSysTxt();
    if (cabecalhoCarregado_)
        PreencherEmpresa();

    TLogin login(ctx, this);
    const int resultado = ctx.screens.exec(login);
    // encerrar covers a login that was accepted yet must still end the program; in both cases the
    // connection is closed first.
    if (resultado != QDialog::Accepted || login.encerrar()) {
        ctx.db.close();
        return false;
    }
    AplicarLogin(login);
    // FormShow runs here and again on every showEvent, so the date line is current each time the
    // window appears.
    FormShow();
    return true;
}

void TfrmPrincipal::PreencherEmpresa()
{
    // Reads ctx.empresa as CarregarEmpresa left it; the status bar's third panel gets name and
    // CNPJ, the rest go to the captions by index.
    const Row& e = ctx.empresa;
    statusPanels_[2]->setText(coluna(e, u"fantasia") + QStringLiteral(" - CNPJ: ") + coluna(e, u"cnpj"));
    empresa_.value(kCamposEmpresa[0])->setText(coluna(e, u"fantasia"));
    empresa_.value(kCamposEmpresa[1])->setText(coluna(e, u"cnpj"));
    empresa_.value(kCamposEmpresa[2])->setText(coluna(e, u"ie"));
    // endereco Rua A with numero 10 gives Rua A - 10; without numero the text ends in a bare dash.
    empresa_.value(kCamposEmpresa[3])->setText(coluna(e, u"endereco") + QStringLiteral(" - ") + coluna(e, u"numero"));
    empresa_.value(kCamposEmpresa[4])->setText(coluna(e, u"bairro"));
    empresa_.value(kCamposEmpresa[5])->setText(coluna(e, u"cidade") + QStringLiteral(" - ") + coluna(e, u"uf"));
}

void TfrmPrincipal::AplicarLogin(const TLogin& login)
{
    const LoginPrincipal& p = login.principal();
    // The panel follows the branch the login chose.
    if (cabecalhoCarregado_)
        PreencherEmpresa();
    pstatusPanels_[2]->setText(p.codigoUsuario);
    pstatusPanels_[3]->setText(p.login);
    // An empty trocarFilial keeps the default caption.
    btnTrocarFilial->setText(p.trocarFilial.isEmpty() ? QStringLiteral("Trocar Filial") : p.trocarFilial);
    btnTrocarFilial->hide();
    lblSaudacao->setText(p.saudacao);
    lblSaudacao->setVisible(!p.saudacao.isEmpty());
    Logoff1->setText(p.logoff);
    Logoff1->setToolTip(p.logoff);
    btnLogoff->setText(p.logoff);
    lblBackup->setText(p.backupTexto);
    lblBackup->setVisible(p.backupVisivel);
    // Re-checks the buttons and entries now that the login has been applied.
    CadClienteUpdate();
}

QString TfrmPrincipal::LinhaHoje(const QDate& hoje)
{
    // Quoted parts of the pattern are literal text; dddd, dd, mmmm and yyyy become weekday, day,
    // month name and year.
    return QStringLiteral(" Hoje é") + FormatDateTime(QStringLiteral(" dddd\" , \"dd\" de \"mmmm\" de \"yyyy"), hoje);
}

void TfrmPrincipal::FormShow()
{
    statusPanels_[1]->setText(LinhaHoje(QDate::currentDate()));
    // The version label shows the executable file's modification time, so it changes whenever the
    // binary is replaced.
    const QDateTime feito = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    lblVersao->setText(QStringLiteral("Atualizado em ") + FormatarData(feito.date()) + QStringLiteral(" - ")
                       + feito.time().toString(QStringLiteral("hh:mm:ss")));
}

void TfrmPrincipal::showEvent(QShowEvent* e)
{
    FormShow();
    QMainWindow::showEvent(e);
    // Centres the frame on the available area of the window's screen, or of the primary screen
    // when none is known; pos() is added because move takes the window position while the offset
    // is measured between frame centres.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - frameGeometry().center() + pos());
}

void TfrmPrincipal::Timer1Timer()
{
    statusPanels_[0]->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    // The permission and the registered screens are looked at again while idle.
    CadClienteUpdate();
}

void TfrmPrincipal::CadClienteUpdate()
{
    // Customers need the CadClient column both present in ctx.usuario and true under isS.
    const bool podeClientes = ctx.usuario.has(u"CadClient") && ctx.usuario.isS(u"CadClient");
    for (const auto& [objeto, tela] : telas_) {
        // Each button or entry is enabled only when ctx.screens has its screen; btnCadCli also
        // needs podeClientes.
        bool ativo = ctx.screens.has(tela);
        if (objeto == btnCadCli)
            ativo = ativo && podeClientes;
        if (auto* b = qobject_cast<QPushButton*>(objeto)) {
            b->setEnabled(ativo);
            // Only these three are also shown or hidden; every other button is only enabled or
            // disabled.
            if (b == btnTitulos || b == btnCaixa || b == btnNFe)
                b->setVisible(ctx.screens.has(tela));
        }
        else if (auto* a = qobject_cast<QAction*>(objeto))
            a->setEnabled(ativo);
    }
}

void TfrmPrincipal::AbrirTela(const QString& nome)
{
    // A screen that fails while it opens is gone; the main window goes on.
    try {
        ctx.screens.open(nome, ctx, this);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível abrir a tela."), e);
    } catch (const std::exception& e) {
        ctx.prompter.error(QStringLiteral("Não foi possível abrir a tela."), QStringLiteral("Atenção"),
                           QString::fromUtf8(e.what()));
    }
    // States are checked again after the attempt, whether the screen opened or failed.
    CadClienteUpdate();
}

void TfrmPrincipal::btnSairClick()
{
    ctx.db.close();
    // close() goes on to closeEvent, which closes the connection as well.
    close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* e)
{
    // The title-bar close button also ends here, so each way out closes the connection before the
    // window goes.
    ctx.db.close();
    QMainWindow::closeEvent(e);
}
