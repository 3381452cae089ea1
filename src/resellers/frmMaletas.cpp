/*
 * Builds the bag screen's three tabs (issue, settlement and control) and its panel buttons, and
 * sends each shared button to the tab that is showing. The constructor reads the branch's reseller
 * parameters, builds the widgets, wires the signals and then clears both working tabs. montarTela
 * must run before liga, because liga connects and configures the pointers that montarTela fills.
 * Enter pressed in the scan fields is caught by eventFilter, so a scanner can read piece after
 * piece without the focus moving. Every refused read goes through recusaLeitura, which beeps,
 * warns and counts it in bipes_.
 */
#include "frmMaletas.h"
#include "BotaoDoPainel.h"

#include "Campos.h"
#include "Grade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

TfrmMaletas::TfrmMaletas(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Maletas de Revendedoras"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmMaletas"));
    // The session's company code is taken as the branch; toInt yields 0 when that text is not a
    // number.
    codfilial_ = ctx.sessao.codempresa.toInt();
    try {
        // If the database fails here, par_ keeps the member defaults of ParametrosRevenda: a
        // 30-day cycle, with lost pieces charged as sold.
        par_ = store_.parametros(codfilial_);
    } catch (const DbError&) {
        // the defaults stand until the server answers
    }
    // The order matters: liga connects widgets that montarTela creates, and both clears write into
    // those widgets and models.
    montarTela();
    liga();
    limpaEmissao();
    limpaAcerto();
    resize(1200, 680);
    edtCodCli->setFocus();
}

TfrmMaletas::~TfrmMaletas() = default;

void TfrmMaletas::montarTela()
{
    // The lambda stores each button in the member passed by reference, so the pointers are set
    // before liga connects them; tecla is the key that goes with the button.
    auto botao = [&](QPushButton*& b, const char* nome, const char* texto, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, QString::fromUtf8(texto), tecla);
    };
    botao(btnConfirmar, "btnConfirmar", "Confirmar [F5]", Qt::Key_F5);
    botao(btnRemover, "btnRemover", "Remover peça [F8]", Qt::Key_F8);
    botao(btnImprimir, "btnImprimir", "Imprimir [F9]", Qt::Key_F9);
    botao(btnExcel, "btnExcel", "Excel [F10]", Qt::Key_F10);
    botao(btnPerfil, "btnPerfil", "Perfil da revendedora [F4]", Qt::Key_F4);
    // The stretch sets Sair apart, at the far end of the panel from the action buttons.
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", "Sair [ESC]", Qt::Key_Escape);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab builders return widgets without a parent; addTab then makes the tab widget their
    // owner.
    tsEmissao = montarEmissao();
    tsAcerto = montarAcerto();
    tsControle = montarControle();
    PageControl1->addTab(tsEmissao, QStringLiteral("&Emissão"));
    PageControl1->addTab(tsAcerto, QStringLiteral("&Acerto"));
    PageControl1->addTab(tsControle, QStringLiteral("&Controle"));
    Panel2Layout->addWidget(PageControl1);
}

namespace {
// Returns a model with one header label per column and no rows; dono owns it, so it lives as long
// as the form.
QStandardItemModel* modelo(QObject* dono, const QStringList& colunas)
{
    auto* m = new QStandardItemModel(0, int(colunas.size()), dono);
    m->setHorizontalHeaderLabels(colunas);
    return m;
}

// A highlighted, right-aligned label at least 110 px wide, used for the figures at the foot of a
// tab.
QLabel* total(QWidget* p, const char* nome)
{
    QLabel* l = valorDestacado(p, QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}
}  // namespace

QWidget* TfrmMaletas::montarEmissao()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsEmissao"));
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    edtCodCli = campo(p, QStringLiteral("edtCodCli"), 10, 90);
    lblCliente = valorDestacado(p, QStringLiteral("lblCliente"));
    rotulado(g, 0, 0, QStringLiteral("&Revendedora:"), edtCodCli);
    g->addWidget(lblCliente, 0, 2, 1, 3);
    lblSituacao = valor(p, QStringLiteral("lblSituacao"));
    lblSituacao->setWordWrap(true);
    g->addWidget(lblSituacao, 1, 1, 1, 4);
    edtVencimento = campo(p, QStringLiteral("edtVencimento"), 10, 110);
    rotulado(g, 2, 0, QStringLiteral("&Vencimento:"), edtVencimento);
    edtCodigo = campo(p, QStringLiteral("edtCodigo"), 20, 220);
    edtCodigo->setPlaceholderText(QStringLiteral("código de barras, referência ou código"));
    rotulado(g, 3, 0, QStringLiteral("&Peça:"), edtCodigo);
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    modeloEmissao = modelo(this, {QStringLiteral("Referência"), QStringLiteral("Descrição"), QStringLiteral("Qtde"),
                                  QStringLiteral("Preço"), QStringLiteral("Total")});
    // The widths follow the column order given just above, one per column.
    gradeEmissao = CriaGrade(p, modeloEmissao, QStringLiteral("gradeEmissao"), {120, 0, 70, 100, 110}, 1);
    v->addWidget(gradeEmissao, 1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(new QLabel(QStringLiteral("Peças:"), p));
    lblPecas = total(p, "lblPecas");
    h->addWidget(lblPecas);
    h->addWidget(new QLabel(QStringLiteral("Valor:"), p));
    lblValor = total(p, "lblValor");
    h->addWidget(lblValor);
    v->addLayout(h);
    return p;
}

QWidget* TfrmMaletas::montarAcerto()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsAcerto"));
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    edtCodCliAcerto = campo(p, QStringLiteral("edtCodCliAcerto"), 10, 90);
    rotulado(g, 0, 0, QStringLiteral("Re&vendedora:"), edtCodCliAcerto);
    edtMaleta = campo(p, QStringLiteral("edtMaleta"), 10, 90);
    rotulado(g, 0, 2, QStringLiteral("&Maleta nº:"), edtMaleta);
    lblMaleta = valorDestacado(p, QStringLiteral("lblMaleta"));
    g->addWidget(lblMaleta, 0, 4, 1, 4);
    edtDevolucao = campo(p, QStringLiteral("edtDevolucao"), 20, 220);
    edtDevolucao->setPlaceholderText(QStringLiteral("peça que voltou"));
    rotulado(g, 1, 0, QStringLiteral("&Devolvida:"), edtDevolucao, 2);
    chkPerdida = new QCheckBox(QStringLiteral("&Perdida ou avariada"), p);
    chkPerdida->setObjectName(QStringLiteral("chkPerdida"));
    chkPerdida->setFocusPolicy(Qt::NoFocus);
    g->addWidget(chkPerdida, 1, 3, 1, 2);
    cbForma = new QComboBox(p);
    cbForma->setObjectName(QStringLiteral("cbForma"));
    rotulado(g, 2, 0, QStringLiteral("&Forma:"), cbForma, 2);
    cbMoeda = new QComboBox(p);
    cbMoeda->setObjectName(QStringLiteral("cbMoeda"));
    rotulado(g, 2, 3, QStringLiteral("Mei&o:"), cbMoeda);
    edtParcelas = campo(p, QStringLiteral("edtParcelas"), 2, 50);
    rotulado(g, 2, 5, QStringLiteral("Parce&las:"), edtParcelas);
    edtPrimeiroVenc = campo(p, QStringLiteral("edtPrimeiroVenc"), 10, 110);
    rotulado(g, 2, 7, QStringLiteral("1º ve&ncimento:"), edtPrimeiroVenc);
    g->setColumnStretch(9, 1);
    v->addLayout(g);
    modeloAcerto = modelo(this, {QStringLiteral("Referência"), QStringLiteral("Descrição"), QStringLiteral("Enviadas"),
                                 QStringLiteral("Devolvidas"), QStringLiteral("Perdidas"), QStringLiteral("Vendidas"),
                                 QStringLiteral("Preço"), QStringLiteral("Valor vendido")});
    gradeAcerto = CriaGrade(p, modeloAcerto, QStringLiteral("gradeAcerto"), {110, 0, 75, 85, 75, 75, 90, 110}, 1);
    v->addWidget(gradeAcerto, 1);
    auto* t = new QGridLayout;
    // The eight figures are laid out four to a row, each caption in an even column and its value
    // right after it. For k = 5 (Faixa), the row is 5 / 4 = 1, the caption goes in column (5 % 4)
    // * 2 = 2 and the value in column 3.
    const std::pair<QLabel**, const char*> rotulos[] = {
        {&lblEnviadas, "Enviadas:"},   {&lblDevolvidas, "Devolvidas:"}, {&lblPerdidas, "Perdidas:"},
        {&lblVendidas, "Vendidas:"},   {&lblVlVendido, "Valor vendido:"}, {&lblFaixa, "Faixa:"},
        {&lblComissao, "Comissão:"},   {&lblLiquido, "Líquido a pagar:"}};
    // nomes must keep the same order and count as rotulos, because both arrays are read with the
    // same k.
    const char* nomes[] = {"lblEnviadas", "lblDevolvidas", "lblPerdidas", "lblVendidas", "lblVlVendido", "lblFaixa", "lblComissao", "lblLiquido"};
    int k = 0;
    for (const auto& [l, r] : rotulos) {
        *l = total(p, nomes[k]);
        auto* c = new QLabel(QString::fromUtf8(r), p);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->addWidget(c, k / 4, (k % 4) * 2);
        t->addWidget(*l, k / 4, (k % 4) * 2 + 1);
        ++k;
    }
    // The net amount to pay is the figure the operator reads out, so it alone is styled larger and
    // in green.
    lblLiquido->setStyleSheet(QStringLiteral("color: darkgreen; font-weight: bold; font-size: 14pt;"));
    v->addLayout(t);
    return p;
}

QWidget* TfrmMaletas::montarControle()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsControle"));
    auto* v = new QVBoxLayout(p);
    v->addWidget(new QLabel(QStringLiteral("Maletas em aberto (vencidas em vermelho)"), p));
    modeloControle = modelo(this, {QStringLiteral("Maleta"), QStringLiteral("Revendedora"), QStringLiteral("Emissão"),
                                   QStringLiteral("Dias"), QStringLiteral("Vencimento"), QStringLiteral("Peças"),
                                   QStringLiteral("Valor")});
    gradeControle = CriaGrade(p, modeloControle, QStringLiteral("gradeControle"), {70, 0, 95, 60, 95, 70, 110}, 1);
    v->addWidget(gradeControle, 3);
    lblTotaisControle = valor(p, QStringLiteral("lblTotaisControle"));
    v->addWidget(lblTotaisControle);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Ranking de acertos de"), p));
    edtDe = campo(p, QStringLiteral("edtDe"), 10, 100);
    h->addWidget(edtDe);
    h->addWidget(new QLabel(QStringLiteral("até"), p));
    edtAte = campo(p, QStringLiteral("edtAte"), 10, 100);
    h->addWidget(edtAte);
    btnAtualizarRanking = new QPushButton(QStringLiteral("Atualizar ranking"), p);
    btnAtualizarRanking->setObjectName(QStringLiteral("btnAtualizarRanking"));
    h->addWidget(btnAtualizarRanking);
    h->addStretch();
    v->addLayout(h);
    modeloRanking = modelo(this, {QStringLiteral("Revendedora"), QStringLiteral("Maletas"), QStringLiteral("Enviadas"),
                                  QStringLiteral("Devolução %"), QStringLiteral("Vendido"), QStringLiteral("Comissão")});
    gradeRanking = CriaGrade(p, modeloRanking, QStringLiteral("gradeRanking"), {0, 70, 80, 95, 110, 110}, 0);
    v->addWidget(gradeRanking, 2);
    // The ranking period opens from day 1 of the current month through today, both written as
    // dd/MM/yyyy.
    const QDate hoje = QDate::currentDate();
    edtDe->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    edtAte->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    return p;
}

void TfrmMaletas::liga()
{
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmMaletas::btnConfirmarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmMaletas::btnImprimirClick);
    connect(btnPerfil, &QPushButton::clicked, this, &TfrmMaletas::btnPerfilClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmMaletas::btnRemoverClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmMaletas::btnExcelClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmMaletas::btnSairClick);
    connect(btnAtualizarRanking, &QPushButton::clicked, this, &TfrmMaletas::AtualizaRanking);
    // Leaving the customer field runs edtCodCliExit for the code typed.
    onExit(edtCodCli, [this] { edtCodCliExit(); });
    // From the reseller straight to the pieces; the due date is there when wanted.
    setTabOrder(edtCodCli, edtCodigo);
    setTabOrder(edtCodigo, edtVencimento);
    // Enter in these four fields is handled by eventFilter and not by the line edit itself.
    for (QLineEdit* e : {edtCodigo, edtMaleta, edtCodCliAcerto, edtDevolucao})
        e->installEventFilter(this);
    // Codes and counts take digits only.
    for (QLineEdit* e : {edtCodCli, edtMaleta, edtCodCliAcerto, edtParcelas})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    // Confirm and Remove act only on the working tabs, and Excel only on control. Opening the
    // control tab reads it again every time; the other tabs put the focus on their first field.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        const QWidget* w = PageControl1->currentWidget();
        btnConfirmar->setEnabled(w != tsControle);
        btnRemover->setEnabled(w != tsControle);
        btnExcel->setEnabled(w == tsControle);
        if (w == tsControle)
            AtualizaControle();
        else if (w == tsAcerto)
            edtCodCliAcerto->setFocus();
        else
            edtCodCli->setFocus();
    });
    // The issue tab is already current before the connect above, so currentChanged has not run for
    // it and Excel is turned off here.
    btnExcel->setEnabled(false);
}

// Only Return or Enter pressed in the four watched fields is consumed. Every other event, and
// Enter in any other widget, goes on to TfrmModelo.
bool TfrmMaletas::eventFilter(QObject* watched, QEvent* e)
{
    // A scanner types the code and Enter: the field keeps the focus for the next one.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == edtCodigo) {
                edtCodigoEnter();
                return true;
            }
            if (watched == edtDevolucao) {
                edtDevolucaoEnter();
                return true;
            }
            if (watched == edtMaleta) {
                edtMaletaEnter();
                return true;
            }
            if (watched == edtCodCliAcerto) {
                edtCodCliAcertoEnter();
                return true;
            }
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}

// The person moving stock is the session's user code and login, at the form's branch.
QuemMove TfrmMaletas::quem() const
{
    return {ctx.sessao.codusur.toInt(), ctx.sessao.login, codfilial_};
}

// A user counts as administrator only when the perfil field exists and equals 1; a missing field
// means not an administrator.
bool TfrmMaletas::administrador() const { return ctx.usuario.has(u"perfil") && ctx.usuario.integer(u"perfil") == 1; }

// Every refused read beeps, shows the warning and adds one to bipes_, which tests read through
// bipes().
void TfrmMaletas::recusaLeitura(const QString& texto)
{
    ++bipes_;
    ctx.prompter.beep();
    ctx.prompter.warning(texto, QStringLiteral("Atenção"));
}

// On the control tab nothing happens, and the button is disabled there.
void TfrmMaletas::btnConfirmarClick()
{
    if (PageControl1->currentWidget() == tsEmissao)
        ConfirmaEmissao();
    else if (PageControl1->currentWidget() == tsAcerto)
        ConfirmaAcerto();
}

// The issue tab prints the list of the last bag issued on this screen. The settlement tab prints
// the receipt of the last settlement, or else the list of the bag that is loaded. The control tab
// prints the control report.
void TfrmMaletas::btnImprimirClick()
{
    const QWidget* w = PageControl1->currentWidget();
    if (w == tsEmissao) {
        if (ultimaMaleta_)
            imprimeLista(ultimaMaleta_);
        else
            ctx.prompter.warning(QStringLiteral("Nenhuma maleta emitida nesta tela para imprimir."), QStringLiteral("Atenção"));
    } else if (w == tsAcerto) {
        if (ultimoAcerto_)
            imprimeRecibo(ultimoAcerto_);
        else if (codmaleta_)
            imprimeLista(codmaleta_);
        else
            ctx.prompter.warning(QStringLiteral("Nenhuma maleta carregada para imprimir."), QStringLiteral("Atenção"));
    } else {
        ImprimeControleClick();
    }
}

void TfrmMaletas::btnPerfilClick()
{
    // The reseller is the one of the tab showing: the loaded bag's on settlement, the issue's
    // customer otherwise.
    const int codcli = PageControl1->currentWidget() == tsAcerto ? codcliAcerto_ : codcli_;
    if (codcli <= 0) {
        ctx.prompter.warning(QStringLiteral("Informe a revendedora."), QStringLiteral("Atenção"));
        return;
    }
    // The profile screen receives the customer through ctx.codcli.
    ctx.codcli = codcli;
    // When the screen cannot be opened nothing more is done. When the profile belongs to the
    // issue's reseller, edtCodCliExit runs again for her.
    if (!ctx.screens.open(QStringLiteral("TfrmPerfilRevendedora"), ctx, this))
        return;
    if (codcli == codcli_)
        edtCodCliExit();
}

void TfrmMaletas::btnRemoverClick()
{
    const QWidget* w = PageControl1->currentWidget();
    if (w == tsEmissao) {
        // On issue, each click takes one unit off the selected piece and drops the line when it
        // reaches zero. The selection then stays on the same row, or on the new last row: removing
        // the only unit of row 2 of 3 leaves 2 rows and selects row 1 (0-based).
        const int l = gradeEmissao->currentIndex().row();
        if (l < 0 || l >= int(pecas_.size())) {
            ctx.prompter.warning(QStringLiteral("Escolha na lista a peça a remover."), QStringLiteral("Atenção"));
            return;
        }
        // The grid row is used directly as the index into pecas_, so the grid's rows must follow
        // the order of pecas_.
        pecas_[size_t(l)].qt -= Decimal(1);
        if (pecas_[size_t(l)].qt <= Decimal())
            pecas_.erase(pecas_.begin() + l);
        mostraEmissao();
        if (!pecas_.empty())
            gradeEmissao->setCurrentIndex(modeloEmissao->index(std::min(l, int(pecas_.size()) - 1), 0));
    } else if (w == tsAcerto) {
        const int l = gradeAcerto->currentIndex().row();
        if (l < 0 || l >= int(itens_.size())) {
            ctx.prompter.warning(QStringLiteral("Escolha na lista a peça cuja devolução será desfeita."), QStringLiteral("Atenção"));
            return;
        }
        ItemTela& i = itens_[size_t(l)];
        // A lost unit is undone before a returned one, one unit per click; when both are zero the
        // line is left as it is.
        if (i.perdido > Decimal())
            i.perdido -= Decimal(1);
        else if (i.devolvido > Decimal())
            i.devolvido -= Decimal(1);
        mostraAcerto();
        gradeAcerto->setCurrentIndex(modeloAcerto->index(l, 0));
    }
    edtCodigo->setFocus();
}

void TfrmMaletas::btnSairClick() { close(); }
