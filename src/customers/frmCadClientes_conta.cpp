// The customer register's account page ("Análise de Crédito"): the totals,
// the lists of receivables, orders and credits, the order view from them,
// and every printout and export of the register.
#include "frmCadClientes.h"

#include "Campos.h"
#include "Grade.h"
#include "ImpressoesCliente.h"
#include "SpreadsheetStream.h"
#include "frmFichaDeCliente.h"

#include "Formato.h"
#include "Texto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include "frmCadClientes_p.h"

namespace {
const QString kMascaraValor = QStringLiteral("##,##0.00");
// The printouts read every row; no printed statement is ever cut.
constexpr int kSemLimite = 1'000'000;

QString valorTexto(Decimal v) { return FormatFloat(kMascaraValor, v); }

// One column of a list: the row's field to read and how its value becomes the cell's text.
struct Coluna {
    const char16_t* campo;
    // Data goes through FormatarData and Valor through valorTexto, while Texto and Inteiro are
    // read as plain text. Only Valor and Inteiro cells are right-aligned.
    enum Tipo { Texto, Data, Valor, Inteiro } tipo;
};

// Fills a list's model; answers whether the rows were more than the limit
// (the extra row the statement brought is not shown).
bool encher(QStandardItemModel* m, Rows& rows, const std::vector<Coluna>& colunas, int limite,
            const std::function<QColor(const Row&)>& cor = {})
{
    // Old rows go first, so a reload replaces the list instead of adding to it.
    m->removeRows(0, m->rowCount());
    // The callers pass the same limit to the statement and here, so a count above the limit is how
    // a cut is known. With limite 3 and 4 rows, cortada is true and the fourth row is dropped. The
    // resize also trims the caller's vector, so a kept copy such as quitados_ matches the grid row
    // for row.
    const bool cortada = int(rows.size()) > limite;
    if (cortada)
        rows.resize(limite);
    for (const Row& r : rows) {
        QList<QStandardItem*> linha;
        // The colour is worked out once per row and given to every cell. Without a colour
        // function, the QColor stays invalid and the foreground is left alone.
        const QColor c = cor ? cor(r) : QColor();
        for (const Coluna& col : colunas) {
            QString t;
            switch (col.tipo) {
            case Coluna::Data: t = FormatarData(r.date(col.campo)); break;
            case Coluna::Valor: t = valorTexto(r.decimal(col.campo)); break;
            // Texto and Inteiro both land here, so integer columns show the row's text as it
            // comes.
            default: t = r.text(col.campo); break;
            }
            // The model takes the items once appendRow receives the row.
            auto* it = new QStandardItem(t);
            if (col.tipo == Coluna::Valor || col.tipo == Coluna::Inteiro)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c.isValid())
                it->setForeground(c);
            linha << it;
        }
        m->appendRow(linha);
    }
    return cortada;
}

// When nothing was cut, the text is also emptied and hidden, so a notice from a previous customer
// or filter does not stay on screen.
void avisoCorte(QLabel* l, bool cortada, int limite)
{
    l->setText(cortada ? QStringLiteral("Mostrando os primeiros %1 lançamentos; há outros que não cabem na lista.").arg(limite)
                       : QString());
    l->setVisible(cortada);
}
}  // namespace

// ---------------------------------------------------------------- page

void TfrmCadClientes::montarConta(QVBoxLayout* la)
{
    // SpeedButton10Click calls this after an export and checks that it is set first. A false
    // result there leads to a message that gives the file's path.
    abrirArquivo = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    auto* topo = new QHBoxLayout;

    auto* resumo = new QGroupBox(QStringLiteral("Resumo"));
    auto* g = new QGridLayout(resumo);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(3);
    // Puts the caption at col, the optional count at col + 1 and the total at col + 2. When nQt is
    // null, no count label is made and qt is not written. The names become the labels' object
    // names.
    auto linha = [&](int l, int col, const QString& rotulo, QLabel*& qt, QLabel*& total, const char* nQt, const char* nTotal) {
        g->addWidget(new QLabel(rotulo), l, col);
        if (nQt) {
            qt = valor(resumo, QString::fromLatin1(nQt));
            qt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(qt, l, col + 1);
        }
        total = valor(resumo, QString::fromLatin1(nTotal));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(90);
        g->addWidget(total, l, col + 2);
    };
    // This is the target for rows without a count. Because their nQt is null, it is never
    // assigned.
    QLabel* nada = nullptr;
    linha(0, 0, QStringLiteral("Total em Compras:"), lblQtCompras, lblTotalCompras, "lblQtCompras", "lblTotalCompras");
    linha(1, 0, QStringLiteral("Total em Aberto...:"), lblQtAberto, lblTotalAberto, "lblQtAberto", "lblTotalAberto");
    linha(2, 0, QStringLiteral("Total em Atraso:"), nada, lblTotalAtraso, nullptr, "lblTotalAtraso");
    linha(3, 0, QStringLiteral("Total Quitado.....:"), lblQtQuitado, lblTotalQuitado, "lblQtQuitado", "lblTotalQuitado");
    // The right-hand block starts at grid column 3, so its figures land in column 5, two columns
    // past the caption.
    linha(0, 3, QStringLiteral("Qt. Títulos Atrasados:"), nada, lblQtAtrasados, nullptr, "lblQtAtrasados");
    linha(1, 3, QStringLiteral("Máximo Atraso..........:"), nada, lblMaxAtraso, nullptr, "lblMaxAtraso");
    linha(2, 3, QStringLiteral("Dt. Última Compra:"), nada, lblDtUltCompra, nullptr, "lblDtUltCompra");
    linha(3, 3, QStringLiteral("Vl. Últ. Compra...:"), nada, lblVlUltCompra, nullptr, "lblVlUltCompra");
    linha(4, 3, QStringLiteral("Pontuação:"), nada, lblPontos, nullptr, "lblPontos");
    g->setColumnMinimumWidth(3, 20);
    topo->addWidget(resumo);

    auto* limite = new QGroupBox(QStringLiteral("Limite de Crédito"));
    auto* lv = new QVBoxLayout(limite);
    lv->addWidget(montarPagina(8, 1));
    auto* gl = new QGridLayout;
    lblLimUtilizado = valor(limite, QStringLiteral("lblLimUtilizado"));
    lblSaldoLimite = valorDestacado(limite, QStringLiteral("lblSaldoLimite"));
    gl->addWidget(new QLabel(QStringLiteral("Limite de Crédito Utilizado:")), 0, 0, Qt::AlignRight);
    gl->addWidget(lblLimUtilizado, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("Saldo Limite de Crédito:")), 1, 0, Qt::AlignRight);
    gl->addWidget(lblSaldoLimite, 1, 1);
    // A reseller's pieces out on consignment: goods she holds and has not paid for.
    auto* lblEmMaletas = valor(limite, QStringLiteral("lblEmMaletas"));
    lblEmMaletas->setToolTip(QStringLiteral("Peças nas maletas em aberto da revendedora, pelo preço com que saíram"));
    gl->addWidget(new QLabel(QStringLiteral("Em Maletas (consignado):")), 2, 0, Qt::AlignRight);
    gl->addWidget(lblEmMaletas, 2, 1);
    for (QLabel* l : {lblLimUtilizado, lblSaldoLimite, lblEmMaletas})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gl->setContentsMargins(6, 0, 6, 0);
    lv->addLayout(gl);
    lv->addStretch();
    topo->addWidget(limite);

    auto* botoesConta = new QVBoxLayout;
    botoesConta->setSpacing(3);
    // Stores the new button in the member it is handed and names it. autoDefault is off so
    // pressing Enter in a field on this page does not press it.
    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto) {
        b = new QPushButton(texto);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    botoesConta->addWidget(botao(btnImprimir, "btnImprimir", QStringLiteral("Imprimir Análise de Crédito")));
    // Only btnImprimirClick reads this box, at print time; the on-screen lists ignore it.
    CheckBox1 = new QCheckBox(QStringLiteral("Não Colocar o Cheque Pré-datado"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    botoesConta->addWidget(CheckBox1);
    botoesConta->addWidget(botao(AdvGlowButton2, "AdvGlowButton2", QStringLiteral("&Imprimir")));
    botoesConta->addWidget(botao(sbFiaCliente1, "sbFiaCliente1", QStringLiteral("Ficha de Cliente")));
    botoesConta->addWidget(botao(btnCartao, "btnCartao", QStringLiteral("Cartão")));
    AdvGlowButton2->setToolTip(QStringLiteral("Imprimir os detalhes do cliente"));
    topo->addLayout(botoesConta);

    // The reseller profile of the customer shown: a screen of its own, opened
    // by name, on a table of its own (this register's save never touches it).
    auto* btnPerfil = new QPushButton(QStringLiteral("Revendedora [F4]"), Panel1);
    btnPerfil->setObjectName(QStringLiteral("btnPerfilRevendedora"));
    btnPerfil->setToolTip(QStringLiteral("Perfil de revendedora do cliente: ciclo, máximo em maletas, comissões e bloqueio"));
    btnPerfil->setFocusPolicy(Qt::NoFocus);
    btnPerfil->setMinimumHeight(32);
    // The button goes right after btnExcluir in Panel1's layout. limparConta and carregarConta
    // find it by its object name.
    Panel1Layout->insertWidget(Panel1Layout->indexOf(btnExcluir) + 1, btnPerfil);
    bindKey(Qt::Key_F4, btnPerfil);
    // A code of zero or less means no customer is loaded. ctx.codcli hands the current code to the
    // screen that opens.
    connect(btnPerfil, &QPushButton::clicked, this, [this] {
        if (codcli_ <= 0)
            return;
        ctx.codcli = codcli_;
        ctx.screens.open(QStringLiteral("TfrmPerfilRevendedora"), ctx, this);
    });
    topo->addStretch();
    la->addLayout(topo);

    // The lists.
    PageControl3 = new QTabWidget;
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    // Each tab is a page holding a grid with a hidden red cut notice below it. The page's layout
    // is returned so a caller can insert above the grid, and pagina optionally receives the page
    // itself.
    auto lista = [&](const QString& titulo, const char* nome, QStandardItemModel*& m, QTableView*& grade, QLabel*& corte,
                     const QStringList& cabecalhos, std::initializer_list<int> larguras, QWidget** pagina = nullptr) {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        v->setContentsMargins(4, 4, 4, 4);
        // The column count comes from the headers. The Coluna lists given to encher later must
        // follow these headers in number and order.
        m = new QStandardItemModel(0, int(cabecalhos.size()), this);
        m->setHorizontalHeaderLabels(cabecalhos);
        grade = CriaGrade(p, m, QString::fromLatin1(nome), larguras, -1);
        v->addWidget(grade, 1);
        corte = new QLabel;
        corte->setObjectName(QStringLiteral("lblCorte_") + QString::fromLatin1(nome));
        corte->setStyleSheet(QStringLiteral("color: #a00;"));
        corte->setVisible(false);
        v->addWidget(corte);
        PageControl3->addTab(p, titulo);
        if (pagina)
            *pagina = p;
        return v;
    };
    // In both receivable lists the order number is column 0 and Avulso is column 7;
    // abrirPedidoDaLista depends on these indexes.
    lista(QStringLiteral("Contas Receber em Aberto"), "DBGridAberto", mdlAberto, DBGridAberto, lblCorteAberto,
          {"Pedido", "Moeda", "Faturamento", "Vencimento", "Atraso", "Valor", "Nosso Número", "Avulso"},
          {70, 140, 95, 95, 60, 100, 140, 60});
    lista(QStringLiteral("Contas Receber Quitadas"), "DBGridQuitado", mdlQuitado, DBGridQuitado, lblCorteQuitado,
          {"Pedido", "Moeda", "Vencimento", "Quitação", "Atraso", "Valor", "Nosso Número", "Avulso"},
          {70, 140, 95, 95, 60, 100, 140, 60});
    DBGridQuitado->setToolTip(QStringLiteral("Dê um duplo clique sobre a parcela e verifique o pedido de venda"));
    // Here the order number sits in column 2, the index abrirPedidoDaLista uses for this grid.
    lista(QStringLiteral("Pedidos"), "DBGridPedidos", mdlPedidos, DBGridPedidos, lblCortePedidos,
          {"Dt.Pedido", "Dt.Fatura", "Pedido", "Código", "Cliente", "Valor"}, {95, 95, 70, 70, 320, 100});
    lista(QStringLiteral("Pendência no Caixa"), "DBGridPendencia", mdlPendencia, DBGridPendencia, lblCortePendencia,
          {"Pedido", "Cód.Cliente", "Cliente", "Total"}, {70, 80, 320, 100});
    // The returned layout is kept so the credit filters can go above this grid.
    QVBoxLayout* vc = lista(QStringLiteral("Créditos"), "DBGridCreditos", mdlCreditos, DBGridCreditos, lblCorteCreditos,
                            {"Código", "Cliente", "Valor", "Lançamento", "Baixa"}, {70, 70, 100, 95, 95});
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Mostrar")));
    rgMostrar = new QComboBox;
    rgMostrar->setObjectName(QStringLiteral("rgMostrar"));
    // The item order is the filter's meaning: atualizarCreditos passes currentIndex 0, 1 or 2
    // straight into FiltroCreditos::mostrar.
    rgMostrar->addItems({QStringLiteral("Todos"), QStringLiteral("Acertados"), QStringLiteral("Abertos")});
    filtros->addWidget(rgMostrar);
    filtros->addSpacing(16);
    chkFiltrarData = new QCheckBox(QStringLiteral("Filtrar por data"));
    chkFiltrarData->setObjectName(QStringLiteral("chkFiltrarData"));
    filtros->addWidget(chkFiltrarData);
    // The dates start at today and stay disabled until chkFiltrarData is checked.
    auto data = [&](QDateEdit*& d, const char* nome) {
        d = new QDateEdit(QDate::currentDate());
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setEnabled(false);
        filtros->addWidget(d);
    };
    data(dtCreditoDe, "dtCreditoDe");
    filtros->addWidget(new QLabel(QStringLiteral("a")));
    data(dtCreditoAte, "dtCreditoAte");
    filtros->addStretch();
    filtros->addWidget(new QLabel(QStringLiteral("Total:")));
    lblTotalCreditos = valorDestacado(nullptr, QStringLiteral("lblTotalCreditos"));
    lblTotalCreditos->setMinimumWidth(100);
    lblTotalCreditos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filtros->addWidget(lblTotalCreditos);
    // Index 0 puts the filter row above the credits grid and its cut notice.
    vc->insertLayout(0, filtros);
    la->addWidget(PageControl3, 1);

    // Signals.
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmCadClientes::btnImprimirClick);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmCadClientes::AdvGlowButton2Click);
    connect(sbFiaCliente1, &QPushButton::clicked, this, &TfrmCadClientes::sbFiaCliente1Click);
    connect(btnCartao, &QPushButton::clicked, this, &TfrmCadClientes::AdvGlowButton1Click);
    // Choosing a row in any of these four lists opens its order; Créditos is left out.
    for (QTableView* grade : {DBGridAberto, DBGridQuitado, DBGridPedidos, DBGridPendencia})
        EscolhaNaGrade(grade, [this, grade] { abrirPedidoDaLista(grade); });
    DBGridQuitado->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built on each request. The receipt item is disabled when the paid list has no
    // rows.
    connect(DBGridQuitado, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        QAction* recibo = menu.addAction(QStringLiteral("Emissão de Recibo"));
        recibo->setObjectName(QStringLiteral("EmissodeRecibo1"));
        recibo->setEnabled(mdlQuitado->rowCount() > 0);
        if (menu.exec(DBGridQuitado->viewport()->mapToGlobal(pos)) == recibo)
            EmissodeRecibo1Click();
    });
    // Each change of the Mostrar choice reloads the credits with the new filter.
    connect(rgMostrar, &QComboBox::currentIndexChanged, this, &TfrmCadClientes::atualizarCreditos);
    connect(chkFiltrarData, &QCheckBox::toggled, this, [this](bool on) {
        dtCreditoDe->setEnabled(on);
        dtCreditoAte->setEnabled(on);
        atualizarCreditos();
    });
    // Date changes reload only while the filter is on, since the dates are ignored otherwise.
    for (QDateEdit* d : {dtCreditoDe, dtCreditoAte})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (chkFiltrarData->isChecked())
                atualizarCreditos();
        });
    // The credits grid's parent is the tab page lista created, so this matches the Créditos tab.
    // That tab reloads each time it is shown.
    connect(PageControl3, &QTabWidget::currentChanged, this, [this](int i) {
        if (PageControl3->widget(i) == DBGridCreditos->parentWidget())
            atualizarCreditos();
    });
    // The page starts empty, with its buttons disabled until carregarConta runs.
    limparConta();
}

// The list page's own buttons: the list printout and the export.
void TfrmCadClientes::montarBotoesLista()
{
    // On the line of the list's count, so the page keeps its height.
    auto* v = qobject_cast<QVBoxLayout*>(tsListagem->layout());
    // If the tab's last item is a horizontal layout, the two buttons join it at positions 0 and 1.
    // Otherwise they get a new row appended at the bottom.
    QLayoutItem* ultimo = v->count() ? v->itemAt(v->count() - 1) : nullptr;
    auto* linhaLista = ultimo ? qobject_cast<QHBoxLayout*>(ultimo->layout()) : nullptr;
    const bool propria = !linhaLista;
    if (propria)
        linhaLista = new QHBoxLayout;
    btnRelacaoClientes = new QPushButton(QStringLiteral("Relação de Clientes"));
    btnRelacaoClientes->setObjectName(QStringLiteral("btnRelacaoClientes"));
    btnRelacaoClientes->setAutoDefault(false);
    linhaLista->insertWidget(0, btnRelacaoClientes);
    SpeedButton10 = new QToolButton;
    SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    SpeedButton10->setText(QStringLiteral("Excel"));
    SpeedButton10->setToolTip(QStringLiteral("Exportar Clientes para Excel"));
    linhaLista->insertWidget(1, SpeedButton10);
    if (propria)
        v->addLayout(linhaLista);
    connect(btnRelacaoClientes, &QPushButton::clicked, this, &TfrmCadClientes::btnRelacaoClientesClick);
    connect(SpeedButton10, &QToolButton::clicked, this, &TfrmCadClientes::SpeedButton10Click);
}

// ---------------------------------------------------------------- figures

void TfrmCadClientes::limparConta()
{
    // lblEmMaletas is not a member, so it is cleared through findChild further down.
    for (QLabel* l : {lblQtCompras, lblTotalCompras, lblQtAberto, lblTotalAberto, lblTotalAtraso, lblQtAtrasados, lblQtQuitado,
                      lblTotalQuitado, lblMaxAtraso, lblDtUltCompra, lblVlUltCompra, lblPontos, lblLimUtilizado,
                      lblSaldoLimite, lblTotalCreditos})
        l->clear();
    for (QStandardItemModel* m : {mdlAberto, mdlQuitado, mdlPedidos, mdlPendencia, mdlCreditos})
        m->removeRows(0, m->rowCount());
    for (QLabel* l : {lblCorteAberto, lblCorteQuitado, lblCortePedidos, lblCortePendencia, lblCorteCreditos})
        l->setVisible(false);
    // The kept rows are emptied along with the grids, so a receipt cannot pick up a row of the
    // previous customer.
    abertos_.clear();
    quitados_.clear();
    resumo_ = {};
    saldoLimite_ = {};
    // These stay disabled until carregarConta finishes, so the printouts never run without a
    // loaded customer.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btnImprimir, AdvGlowButton2, sbFiaCliente1, btnCartao})
        b->setEnabled(false);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblEmMaletas")))
        l->clear();
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnPerfilRevendedora")))
        b->setEnabled(false);
}

void TfrmCadClientes::mostrarResumo(const ResumoConta& r)
{
    // The summary fills the labels; for the limit, only the open total is used.
    lblQtCompras->setText(QString::number(r.qtCompras));
    lblTotalCompras->setText(valorTexto(r.totalCompras));
    lblQtAberto->setText(QString::number(r.qtAberto));
    lblTotalAberto->setText(valorTexto(r.totalAberto));
    lblTotalAtraso->setText(valorTexto(r.totalAtraso));
    lblQtAtrasados->setText(QString::number(r.qtAtraso));
    lblQtQuitado->setText(QString::number(r.qtQuitado));
    lblTotalQuitado->setText(valorTexto(r.totalQuitado));
    lblMaxAtraso->setText(QString::number(r.maxAtraso));
    lblLimUtilizado->setText(valorTexto(r.totalAberto));
    // What is left of the limit; a customer without a limit has none left.
    const Decimal limite = LerNumero(edit(QStringLiteral("limcred"))->text()).value_or(Decimal());
    saldoLimite_ = limite > Decimal() ? limite - r.totalAberto : Decimal();
    lblSaldoLimite->setText(valorTexto(saldoLimite_));
    lblSaldoLimite->setStyleSheet(saldoLimite_.isNegative() ? QStringLiteral("color: #c00; font-weight: bold;")
                                                            : QStringLiteral("font-weight: bold;"));
}

void TfrmCadClientes::carregarConta()
{
    // Clearing first means a failed read leaves zeros rather than the previous customer's figures.
    limparConta();
    if (codcli_ <= 0)
        return;
    // One try covers every read. A DbError skips the reads after it, and their lists stay empty.
    // Credits and the buttons are still handled after the catch.
    try {
        resumo_ = conta_.resumo(codcli_);
        mostrarResumo(resumo_);
        const Row ultima = conta_.ultimaCompra(codcli_);
        if (!ultima.isEmpty()) {
            lblDtUltCompra->setText(FormatarData(ultima.date(u"dtpedido")));
            lblVlUltCompra->setText(valorTexto(ultima.decimal(u"vlliquido")));
        }
        // Points are read for the company of the current session.
        lblPontos->setText(FormatFloat(QStringLiteral("#,##0.##"), conta_.pontos(codcli_, ctx.sessao.codempresa.toInt())));
        const EmMaletas em = conta_.emMaletas(codcli_);
        // With one maleta the plural "s" is left off. With none, only a zero value is shown.
        findChild<QLabel*>(QStringLiteral("lblEmMaletas"))
            ->setText(em.maletas > 0 ? QStringLiteral("%1 (%2 peças em %3 maleta%4)")
                                           .arg(valorTexto(em.valor), FormatFloat(QStringLiteral("#,##0.###"), em.pecas))
                                           .arg(em.maletas)
                                           .arg(em.maletas > 1 ? QStringLiteral("s") : QString())
                                     : valorTexto(Decimal()));

        // The same limit goes to the statement and to encher, so encher can tell from the count
        // whether rows were left out.
        const int lim = kLimiteLista;
        // False here means pre-dated cheques are not excluded from the screen list; only the
        // printout applies CheckBox1.
        abertos_ = conta_.abertos(codcli_, false, lim);
        // A row is red when atraso is set and at least 0, so a title due today already counts as
        // late. For example, atraso 0 is red, while -3 or null are not.
        const auto vencido = [](const Row& r) {
            return !r.isNull(u"atraso") && r.integer(u"atraso") >= 0 ? QColor(Qt::red) : QColor();
        };
        avisoCorte(lblCorteAberto,
                   encher(mdlAberto, abertos_,
                          {{u"numped", Coluna::Inteiro}, {u"moeda", Coluna::Texto}, {u"dtfaturamento", Coluna::Data},
                           {u"dtvencimento", Coluna::Data}, {u"atraso", Coluna::Inteiro}, {u"vlliq", Coluna::Valor},
                           {u"nossonumero", Coluna::Texto}, {u"avulso", Coluna::Texto}},
                          lim, vencido),
                   lim);
        // quitados_ is kept because EmissodeRecibo1Click indexes it by grid row. encher trimmed it
        // to exactly the rows shown, in the same order.
        quitados_ = conta_.quitados(codcli_, false, lim);
        avisoCorte(lblCorteQuitado,
                   encher(mdlQuitado, quitados_,
                          {{u"numped", Coluna::Inteiro}, {u"moeda", Coluna::Texto}, {u"dtvencimento", Coluna::Data},
                           {u"dtquitacao", Coluna::Data}, {u"atraso", Coluna::Inteiro}, {u"vlliq", Coluna::Valor},
                           {u"nossonumero", Coluna::Texto}, {u"avulso", Coluna::Texto}},
                          lim),
                   lim);
        Rows pedidos = conta_.pedidos(codcli_, lim);
        avisoCorte(lblCortePedidos,
                   encher(mdlPedidos, pedidos,
                          {{u"dtpedido", Coluna::Data}, {u"dtfatura", Coluna::Data}, {u"numped", Coluna::Inteiro},
                           {u"codcli", Coluna::Inteiro}, {u"nome", Coluna::Texto}, {u"vlliquido", Coluna::Valor}},
                          lim),
                   lim);
        Rows pend = conta_.pendencias(codcli_, lim);
        avisoCorte(lblCortePendencia,
                   encher(mdlPendencia, pend,
                          {{u"numped", Coluna::Inteiro}, {u"codcli", Coluna::Inteiro}, {u"cliente", Coluna::Texto},
                           {u"total", Coluna::Valor}},
                          lim),
                   lim);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a conta do cliente."), e);
    }
    // This is outside the try, so credits reload even after a failed account read;
    // atualizarCreditos has its own catch.
    atualizarCreditos();
    // The buttons are enabled even when a read failed. Each printout reads the database again on
    // its own.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btnImprimir, AdvGlowButton2, sbFiaCliente1, btnCartao})
        b->setEnabled(true);
    // The profile button is enabled only when the screen registry has the profile screen.
    findChild<QPushButton*>(QStringLiteral("btnPerfilRevendedora"))
        ->setEnabled(ctx.screens.has(QStringLiteral("TfrmPerfilRevendedora")));
}

// Called by carregarConta, by the credit filters and by switching to the Créditos tab. It always
// starts by emptying the list.
void TfrmCadClientes::atualizarCreditos()
{
    mdlCreditos->removeRows(0, mdlCreditos->rowCount());
    lblTotalCreditos->clear();
    lblCorteCreditos->setVisible(false);
    if (codcli_ <= 0)
        return;
    // Without the date filter, de and ate keep FiltroCreditos's defaults.
    FiltroCreditos f;
    f.mostrar = rgMostrar->currentIndex();
    if (chkFiltrarData->isChecked()) {
        f.de = dtCreditoDe->date();
        f.ate = dtCreditoAte->date();
    }
    try {
        Rows rows = conta_.creditos(codcli_, f, kLimiteLista);
        avisoCorte(lblCorteCreditos,
                   encher(mdlCreditos, rows,
                          {{u"codcredito", Coluna::Inteiro}, {u"codcli", Coluna::Inteiro}, {u"valor", Coluna::Valor},
                           {u"dtlancamento", Coluna::Data}, {u"dtbaixacredito", Coluna::Data}},
                          kLimiteLista),
                   kLimiteLista);
        // The total is read with the same filter but without the list's limit, so it is asked of
        // the database apart from the rows shown.
        lblTotalCreditos->setText(valorTexto(conta_.totalCreditos(codcli_, f)));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os créditos do cliente."), e);
    }
}

// ---------------------------------------------------------------- order view

void TfrmCadClientes::abrirPedidoDaLista(QTableView* lista)
{
    // All four lists that call this were built by lista on a QStandardItemModel, which makes the
    // cast hold.
    auto* m = static_cast<QStandardItemModel*>(lista->model());
    const int linha = lista->currentIndex().row();
    // This covers both an empty list and a list with no current row.
    if (m->rowCount() == 0 || linha < 0) {
        ctx.prompter.warning(QStringLiteral("Não há item selecionado"), kAtencao);
        return;
    }
    // The order number's column and, for receivables, the detached flag.
    int colPedido = 0, colAvulso = -1;
    if (lista == DBGridAberto || lista == DBGridQuitado)
        colAvulso = 7;
    else if (lista == DBGridPedidos)
        colPedido = 2;
    // Only the exact text "S" marks a detached title.
    if (colAvulso >= 0 && m->item(linha, colAvulso)->text() == u"S") {
        ctx.prompter.warning(QStringLiteral("Este lançamento é avulso, não está vinculado a um pedido."), kAtencao);
        return;
    }
    // Empty or non-numeric text turns into 0 here and so falls into the check below.
    const qint64 numped = m->item(linha, colPedido)->text().toLongLong();
    if (numped <= 0) {
        ctx.prompter.warning(QStringLiteral("Este lançamento não está vinculado a um pedido."), kAtencao);
        return;
    }
    // The order view takes its number from the widget that opens it.
    setProperty("numped", numped);
    // The property is cleared right after open, whether it succeeded or not, so a later open from
    // elsewhere does not read a stale number.
    if (!ctx.screens.open(QStringLiteral("TfrmPedidoConsulta"), ctx, this))
        ctx.prompter.warning(QStringLiteral("A consulta de pedidos não está disponível nesta instalação."), kAtencao);
    setProperty("numped", QVariant());
}

// ---------------------------------------------------------------- printouts

void TfrmCadClientes::btnImprimirClick()
{
    if (codcli_ <= 0)
        return;
    AnaliseCredito a;
    const bool semPreDatado = CheckBox1->isChecked();
    try {
        // kSemLimite keeps the printed lists from being cut like the screen ones. semPreDatado
        // applies to both lists and to the summary.
        a.abertos = conta_.abertos(codcli_, semPreDatado, kSemLimite);
        a.quitados = conta_.quitados(codcli_, semPreDatado, kSemLimite);
        // The figures of now, as the lists are: not those of when the customer was loaded.
        a.resumo = conta_.resumo(codcli_, semPreDatado);
        a.emMaletas = conta_.emMaletas(codcli_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a conta do cliente."), e);
        return;
    }
    a.limcred = LerNumero(edit(QStringLiteral("limcred"))->text()).value_or(Decimal());
    // Same rule as mostrarResumo: no limit means zero balance. Here it uses the summary just read,
    // not the one on screen.
    a.saldo = a.limcred > Decimal() ? a.limcred - a.resumo.totalAberto : Decimal();
    a.cliente = QString::number(codcli_) + QStringLiteral(" - ") + edit(QStringLiteral("cliente"))->text();
    // The question comes after the reads. Answering yes leaves the paid titles out of the
    // printout.
    a.incluirQuitados = !ctx.prompter.ask(QStringLiteral("Imprimir somente os títulos em aberto?"), kAtencao);
    TextReport rep(&ctx.prompter);
    ImprimeAnaliseCredito(rep, a);
    rep.show(ctx, this);
}

// Prints the customer's details from a fresh read, not from the form's fields, with the window
// title passed along.
void TfrmCadClientes::AdvGlowButton2Click()
{
    if (codcli_ <= 0)
        return;
    Row c;
    try {
        c = conta_.cliente(codcli_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o cliente."), e);
        return;
    }
    TextReport rep(&ctx.prompter);
    ImprimeDetalhesCliente(rep, c, windowTitle(), {ctx.sessao.login});
    rep.show(ctx, this);
}

void TfrmCadClientes::btnRelacaoClientesClick()
{
    // The report uses the same filters as the list tab, taken at the moment of the click.
    const FiltroClientes f = filtroDaLista();
    TextReport rep(&ctx.prompter);
    RelacaoClientes rel(rep, {ctx.sessao.login});
    try {
        // Page by page in list order, each page's details in one statement.
        constexpr int kPagina = 500;
        // The loop stops at the first page shorter than 500. With exactly 1000 customers it reads
        // pages at 0, 500 and 1000, and the last one is empty.
        for (int inicio = 0;; inicio += kPagina) {
            const Rows pagina = store_.listar(f, inicio, kPagina);
            QList<int> codigos;
            for (const Row& r : pagina)
                codigos << int(r.integer(u"codcli"));
            QHash<int, Row> det;
            for (const Row& r : conta_.detalhesClientes(codigos))
                det.insert(int(r.integer(u"codcli")), r);
            // Walking codigos rather than det keeps the list's order. Codes whose details did not
            // come back are skipped.
            for (int c : codigos)
                if (det.contains(c))
                    rel.adiciona(det.value(c));
            if (int(pagina.size()) < kPagina)
                break;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a lista de clientes."), e);
        return;
    }
    rep.show(ctx, this);
}

void TfrmCadClientes::EmissodeRecibo1Click()
{
    // The grid row indexes quitados_ directly, since both hold the same trimmed rows. The bounds
    // check covers an empty list and no selection.
    const int linha = DBGridQuitado->currentIndex().row();
    if (linha < 0 || linha >= int(quitados_.size())) {
        ctx.prompter.warning(QStringLiteral("Não há item selecionado"), kAtencao);
        return;
    }
    Row empresa;
    try {
        empresa = conta_.empresa(ctx.sessao.codempresa.toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os dados da empresa."), e);
        return;
    }
    TextReport rep(&ctx.prompter);
    // The receipt takes the name from the form's cliente field, so an unsaved edit is printed.
    ImprimeRecibo(rep, empresa, quitados_[linha], edit(QStringLiteral("cliente"))->text(), {ctx.sessao.login});
    rep.show(ctx, this);
}

void TfrmCadClientes::SpeedButton10Click()
{
    // With no company row, the CNPJ is empty.
    const QString cnpjEmpresa = ctx.empresa.isEmpty() ? QString() : ctx.empresa.text(u"cnpj");
    // The profile code: the login's row carries it as perfil, and as codperfil when its profile joined.
    const QString perfil = ctx.usuario.has(u"codperfil") ? ctx.usuario.text(u"codperfil")
                           : ctx.usuario.has(u"perfil") ? ctx.usuario.text(u"perfil")
                                                        : QString();
    // The restriction applies only when the firm setting is on for this company. Then only a
    // profile whose text is exactly "1" may export.
    if (ctx.settings.firmHas(QStringLiteral("exportaClientesSoPerfil1"), cnpjEmpresa) && perfil != u"1") {
        ctx.prompter.warning(QStringLiteral("Seu usuário não tem acesso à esta operação"), kAtencao);
        return;
    }
    const QString destino =
        ctx.prompter.saveFile(QStringLiteral("Exportar Clientes para Excel"),
                              ctx.settings.rootPath(QStringLiteral("c:\\bkp\\Clientes.xlsx")), QStringLiteral("Planilhas (*.xlsx)"));
    if (destino.isEmpty())
        return;
    // The search box is emptied before filtroDaLista reads the filters, so the search text does
    // not narrow the export.
    edtProcura->clear();  // the whole list, under the chosen filters
    const FiltroClientes f = filtroDaLista();
    // Written row by row as the pages of the list are read: the same memory
    // for ten customers or a hundred thousand.
    SpreadsheetStream xls(QStringLiteral("Clientes"));
    QString erro;
    if (!xls.open(destino, &erro)) {
        ctx.prompter.warning(QStringLiteral("A planilha não foi gravada: %1").arg(erro), kAtencao);
        return;
    }
    // Data rows start at 2, below the header.
    CabecalhoPlanilhaClientes(xls);
    try {
        // The total is clamped because the progress takes an int. Counts beyond INT_MAX still
        // export, but the bar tops out.
        const qint64 total = store_.contar(f);
        ExportProgress progresso(this, QStringLiteral("Exportando clientes…"), int(std::min<qint64>(total, INT_MAX)),
                                 total > 200);
        int linha = 2;
        constexpr int kPagina = 500;
        for (int inicio = 0;; inicio += kPagina) {
            const Rows pagina = store_.listar(f, inicio, kPagina);
            QList<int> codigos;
            for (const Row& r : pagina)
                codigos << int(r.integer(u"codcli"));
            QHash<int, Row> det;
            for (const Row& r : conta_.detalhesClientes(codigos))
                det.insert(int(r.integer(u"codcli")), r);
            for (int c : codigos)
                if (det.contains(c))
                    xls.writeRow(linha++, LinhaPlanilhaClientes(det.value(c)));
            // Cancelling leaves no file behind: the stream is dropped unfinished.
            if (!progresso.step(int(pagina.size())))
                return;
            if (int(pagina.size()) < kPagina)
                break;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a lista de clientes."), e);
        return;
    }
    // Only finish completes the file, and a failure there is reported like a failed open.
    if (!xls.finish(&erro)) {
        ctx.prompter.warning(QStringLiteral("A planilha não foi gravada: %1").arg(erro), kAtencao);
        return;
    }
    // Whether the file opener is unset or fails to open the file, the user gets the saved path in
    // native form.
    if (!abrirArquivo || !abrirArquivo(QUrl::fromLocalFile(destino)))
        ctx.prompter.info(QStringLiteral("A planilha foi gravada em \"%1\", mas nenhum programa deste computador a abriu.")
                              .arg(QDir::toNativeSeparators(destino)),
                          QStringLiteral("Informação"));
}

// The Cartão button's handler. All three reads happen before the print dialog, so a database
// failure never shows the dialog.
void TfrmCadClientes::AdvGlowButton1Click()
{
    if (codcli_ <= 0)
        return;
    Row empresa, cliente;
    Decimal pontos;
    try {
        empresa = conta_.empresa(ctx.sessao.codempresa.toInt());
        cliente = conta_.cliente(codcli_);
        pontos = conta_.pontos(codcli_, ctx.sessao.codempresa.toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os dados do cartão."), e);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("Cartão Fidelidade"));
    // The suggested output file holds the customer code formatted with the mask 00000. It is used
    // when the dialog sends the job to a file.
    printer.setOutputFileName(ctx.settings.rootPath(QStringLiteral("c:\\bkp\\Cartao ") +
                                                    FormatFloat(QStringLiteral("00000"), Decimal(codcli_)) +
                                                    QStringLiteral(".pdf")));
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("dlgImprimirCartao"));
    // A cancelled dialog ends here with nothing drawn.
    if (ctx.screens.exec(dlg) != QDialog::Accepted)
        return;
    QPainter p;
    if (!p.begin(&printer)) {
        ctx.prompter.warning(QStringLiteral("Não foi possível imprimir o cartão."), kAtencao);
        return;
    }
    // Printer dots per millimetre, at 25.4 mm per inch. At 1200 dpi that is about 47.24, so the
    // 85.6 mm card width is about 4044 dots. The rectangle is the ID-1 card size, 10 mm from the
    // page's top-left corner.
    const double mm = printer.resolution() / 25.4;
    DesenhaCartao(p, QRectF(10 * mm, 10 * mm, 85.6 * mm, 54 * mm), empresa, cliente, pontos);
    // Ending the painter completes the print job.
    p.end();
}

// The ficha is a dialog on the stack, opened modally through the screen registry for the loaded
// customer.
void TfrmCadClientes::sbFiaCliente1Click()
{
    if (codcli_ <= 0)
        return;
    TfrmFichaDeCliente ficha(ctx, codcli_, this);
    ctx.screens.exec(ficha);
}
