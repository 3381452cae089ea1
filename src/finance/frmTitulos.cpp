/*
 * Lists receivables for a filter and acts on the rows the user picks. A search freezes the filter
 * in filtroAtual_, loads one page of kPagina rows from FinanceStore::titulos and reads the overall
 * count and sums from totais. "Mais títulos" fetches the next page with the current row count as
 * offset. linhas_ keeps the rows as read, in the same order as the grid model, so a grid row index
 * is also an index into linhas_. Settling opens TfrmBaixaTitulos. Reversing and the parameters
 * dialog are for profile 1 only. Receipts go to the thermal printing screen when one is set up,
 * and otherwise to a text report, plus a PDF when there is a PIX payment.
 */
#include "frmTitulos.h"

#include "ItemDaGrade.h"

#include "Campos.h"
#include "Formato.h"
#include "Grade.h"
#include "Pix.h"
#include "Recibo.h"
#include "frmBaixaTitulos.h"
#include "frmParametrosFinanceiros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
const QStringList kColunas = {QStringLiteral("Título"),     QStringLiteral("Pedido"),    QStringLiteral("Cód."),
                              QStringLiteral("Cliente"),    QStringLiteral("Parcela"),   QStringLiteral("Vencimento"),
                              QStringLiteral("Atraso"),     QStringLiteral("Valor"),     QStringLiteral("Quitação"),
                              QStringLiteral("Pago"),       QStringLiteral("Meio"),      QStringLiteral("Baixa")};

}  // namespace

TfrmTitulos::TfrmTitulos(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Títulos"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmTitulos"));
    // Creates each toolbar button in Panel1 in call order, so the order of the calls below is the
    // order on screen. Each button is also bound to its key.
    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = new QPushButton(texto, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        Panel1Layout->addWidget(b);
        bindKey(tecla, b);
    };
    botao(btnPesquisar, "btnPesquisar", QStringLiteral("Pesquisar [F5]"), Qt::Key_F5);
    botao(btnBaixar, "btnBaixar", QStringLiteral("Baixar [F6]"), Qt::Key_F6);
    botao(btnEstornar, "btnEstornar", QStringLiteral("Estornar [F8]"), Qt::Key_F8);
    botao(btnRecibo, "btnRecibo", QStringLiteral("Recibo [F9]"), Qt::Key_F9);
    botao(btnParametros, "btnParametros", QStringLiteral("Parâmetros [F11]"), Qt::Key_F11);
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"), Qt::Key_Escape);
    // Hidden for other profiles. The handlers check the profile again, because hiding a button
    // does not stop its handler from being called directly.
    btnEstornar->setVisible(perfilGerente());
    btnParametros->setVisible(perfilGerente());

    auto* g = new QGridLayout;
    edtCodCli = campo(Panel2, QStringLiteral("edtCodCli"), 10, 90);
    lblCliente = valorDestacado(Panel2, QStringLiteral("lblCliente"));
    rotulado(g, 0, 0, QStringLiteral("C&liente:"), edtCodCli);
    g->addWidget(lblCliente, 0, 2, 1, 3);
    cbSituacao = new QComboBox(Panel2);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    // The position of each entry is the code sent as FiltroTitulos::situacao, so reordering these
    // items changes what is searched.
    cbSituacao->addItems({QStringLiteral("Em aberto"), QStringLiteral("Vencidos"), QStringLiteral("Quitados"), QStringLiteral("Todos")});
    rotulado(g, 0, 5, QStringLiteral("&Situação:"), cbSituacao);
    chkPeriodo = new QCheckBox(QStringLiteral("&Vencimento de"), Panel2);
    chkPeriodo->setObjectName(QStringLiteral("chkPeriodo"));
    g->addWidget(chkPeriodo, 1, 0, Qt::AlignRight);
    auto data = [&](QDateEdit*& d, const char* nome) {
        d = new QDateEdit(QDate::currentDate(), Panel2);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        // The dates start disabled and are enabled only while chkPeriodo is checked. filtro
        // ignores them when the box is unchecked.
        d->setEnabled(false);
    };
    data(dtDe, "dtDe");
    data(dtAte, "dtAte");
    g->addWidget(dtDe, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), Panel2), 1, 2, Qt::AlignCenter);
    g->addWidget(dtAte, 1, 3);
    cbMoeda = new QComboBox(Panel2);
    cbMoeda->setObjectName(QStringLiteral("cbMoeda"));
    // Item data 0 is the "all" choice for the payment means and, below, for the branch. filtro
    // sends currentData, so 0 reaches the store as the code.
    cbMoeda->addItem(QStringLiteral("Todos"), 0);
    for (const Row& m : store_.moedas())
        cbMoeda->addItem(m.text(u"moeda"), int(m.integer(u"codmoeda")));
    rotulado(g, 1, 5, QStringLiteral("&Meio:"), cbMoeda);
    cbFilial = new QComboBox(Panel2);
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    cbFilial->addItem(QStringLiteral("Todas"), 0);
    for (const Row& f : ctx.db.query(u"select codempresa, apelido from cadempresa order by codempresa"))
        cbFilial->addItem(f.text(u"apelido"), int(f.integer(u"codempresa")));
    rotulado(g, 1, 7, QStringLiteral("&Filial:"), cbFilial);
    g->setColumnStretch(4, 1);
    Panel2Layout->addLayout(g);

    mdl = new QStandardItemModel(0, int(kColunas.size()), this);
    mdl->setHorizontalHeaderLabels(kColunas);
    DBGrid1 = CriaGrade(Panel2, mdl, QStringLiteral("DBGrid1"), {60, 60, 50, 0, 60, 85, 55, 95, 85, 95, 140, 55}, 3);
    // Extended selection lets several titles be settled together. selecionadas reads these rows.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Panel2Layout->addWidget(DBGrid1, 1);
    auto* rodape = new QHBoxLayout;
    lblTotais = valorDestacado(Panel2, QStringLiteral("lblTotais"));
    lblMostrando = valor(Panel2, QStringLiteral("lblMostrando"));
    btnMais = new QPushButton(QStringLiteral("Mais títulos"), Panel2);
    btnMais->setObjectName(QStringLiteral("btnMais"));
    btnMais->setAutoDefault(false);
    btnMais->setEnabled(false);
    rodape->addWidget(lblTotais);
    rodape->addStretch();
    rodape->addWidget(lblMostrando);
    rodape->addWidget(btnMais);
    Panel2Layout->addLayout(rodape);
    resize(1300, 680);

    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmTitulos::btnPesquisarClick);
    connect(btnBaixar, &QPushButton::clicked, this, &TfrmTitulos::btnBaixarClick);
    connect(btnEstornar, &QPushButton::clicked, this, &TfrmTitulos::btnEstornarClick);
    connect(btnRecibo, &QPushButton::clicked, this, &TfrmTitulos::btnReciboClick);
    connect(btnParametros, &QPushButton::clicked, this, &TfrmTitulos::btnParametrosClick);
    connect(btnMais, &QPushButton::clicked, this, &TfrmTitulos::btnMaisClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkPeriodo, &QCheckBox::toggled, this, [this](bool on) {
        dtDe->setEnabled(on);
        dtAte->setEnabled(on);
    });
    onExit(edtCodCli, [this] { edtCodCliExit(); });
    EscolhaNaGrade(DBGrid1, [this] { btnBaixarClick(); });
    // The form opens already filled with the default filter: "Em aberto", every means and every
    // branch.
    btnPesquisarClick();
}

// A user record without a "perfil" field counts as not a manager.
bool TfrmTitulos::perfilGerente() const { return ctx.usuario.has(u"perfil") && ctx.usuario.integer(u"perfil") == 1; }

OperadorFinanceiro TfrmTitulos::operador() const
{
    return {ctx.sessao.codusur.toInt(), ctx.sessao.login, ctx.sessao.codempresa.toInt()};
}

void TfrmTitulos::edtCodCliExit()
{
    const QString t = edtCodCli->text().trimmed();
    lblCliente->clear();
    if (t.isEmpty())
        return;
    bool ok = false;
    const qint64 cod = t.toLongLong(&ok);
    const Row c = ok ? store_.cliente(cod) : Row();
    if (c.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Cliente não encontrado."));
        edtCodCli->setFocus();
        return;
    }
    lblCliente->setText(c.text(u"cliente"));
}

FiltroTitulos TfrmTitulos::filtro() const
{
    FiltroTitulos f;
    f.situacao = cbSituacao->currentIndex();
    // toLongLong gives 0 for a blank or non-numeric field, so a code the user never confirmed
    // still becomes the customer filter.
    f.codcli = edtCodCli->text().trimmed().toLongLong();
    if (chkPeriodo->isChecked()) {
        f.de = dtDe->date();
        f.ate = dtAte->date();
    }
    f.codmoeda = cbMoeda->currentData().toInt();
    f.codfilial = cbFilial->currentData().toInt();
    return f;
}

void TfrmTitulos::acrescenta(const Rows& rs)
{
    // Shows at most kPagina rows from rs. When rs is larger, that only enables the "Mais títulos"
    // button.
    const int n = std::min<int>(int(rs.size()), kPagina);
    for (int i = 0; i < n; ++i) {
        const Row& r = rs[size_t(i)];
        const bool aberto = r.isNull(u"dtquitacao");
        // A title with no due date gets 0 days late, so it is never painted red and its Atraso
        // cell stays blank.
        const qint64 atraso = r.isNull(u"dtvencimento") ? 0 : r.integer(u"atraso");
        QList<QStandardItem*> l = {ItemDaGrade(r.text(u"codrec"), true),
                                   ItemDaGrade(r.text(u"numped"), true),
                                   ItemDaGrade(r.text(u"codcli"), true),
                                   ItemDaGrade(r.text(u"cliente")),
                                   ItemDaGrade(r.text(u"parcela")),
                                   ItemDaGrade(FormatarData(r.date(u"dtvencimento"))),
                                   ItemDaGrade(atraso > 0 ? QString::number(atraso) : QString(), true),
                                   ItemDaGrade(moeda(r.decimal(u"vlliq")), true),
                                   ItemDaGrade(FormatarData(r.date(u"dtquitacao"))),
                                   ItemDaGrade(aberto || r.isNull(u"vlpago") ? QString() : moeda(r.decimal(u"vlpago")), true),
                                   ItemDaGrade(r.text(u"moeda")),
                                   ItemDaGrade(r.text(u"codbaixa"), true)};
        // Only titles that are still open and overdue are painted red. Settled titles that were
        // paid late keep the normal colour.
        if (aberto && atraso > 0)
            for (QStandardItem* x : l)
                x->setForeground(Qt::red);
        mdl->appendRow(l);
        // Appended in step with the model row above. seleciona and selecionadas depend on row i of
        // the model being linhas_[i].
        linhas_.push_back(r);
    }
    const bool mais = int(rs.size()) > kPagina;
    btnMais->setEnabled(mais);
    // During a new search, totalLinhas_ still holds the count from the previous search at this
    // point. btnPesquisarClick rewrites this label once the new totals are in.
    lblMostrando->setText(mais ? QStringLiteral("Mostrando os primeiros %1 de %2").arg(linhas_.size()).arg(totalLinhas_)
                               : QStringLiteral("%1 títulos").arg(linhas_.size()));
}

void TfrmTitulos::btnPesquisarClick()
{
    // The filter is frozen here, so "Mais títulos" keeps paging the same query even if the user
    // has since changed the fields.
    filtroAtual_ = filtro();
    mdl->removeRows(0, mdl->rowCount());
    linhas_.clear();
    acrescenta(store_.titulos(filtroAtual_, kPagina));
    if (mdl->rowCount() > 0)
        DBGrid1->selectRow(0);
    // The totals come after the page is in the grid: they read every row the filter takes.
    const TotaisTitulos t = store_.totais(filtroAtual_);
    totalLinhas_ = t.quantidade;
    lblTotais->setText(QStringLiteral("Títulos: %1   Total: %2   Vencido: %3")
                           .arg(t.quantidade)
                           .arg(moeda(t.valor), moeda(t.vencido)));
    // Only the "more" text depends on the total count; the plain "%1 títulos" text set by
    // acrescenta is already correct.
    if (btnMais->isEnabled())
        lblMostrando->setText(QStringLiteral("Mostrando os primeiros %1 de %2").arg(linhas_.size()).arg(totalLinhas_));
}

void TfrmTitulos::btnMaisClick()
{
    // The offset is the number of rows already shown. For example, after a first page of 200 the
    // next call starts at 200 and is appended below.
    acrescenta(store_.titulos(filtroAtual_, kPagina, int(linhas_.size())));
}

void TfrmTitulos::seleciona(const QList<qint64>& codrecs)
{
    // Rows whose codrec is not in the list end up unselected, and codes that are not on screen are
    // ignored.
    DBGrid1->clearSelection();
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (codrecs.contains(linhas_[i].integer(u"codrec")))
            DBGrid1->selectionModel()->select(mdl->index(int(i), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::vector<Row> TfrmTitulos::selecionadas() const
{
    std::vector<Row> r;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        if (size_t(i.row()) < linhas_.size())
            r.push_back(linhas_[size_t(i.row())]);
    return r;
}

void TfrmTitulos::btnBaixarClick()
{
    const std::vector<Row> sel = selecionadas();
    if (sel.empty()) {
        ctx.prompter.warning(QStringLiteral("Escolha os títulos a baixar."));
        return;
    }
    Rows abertos;
    for (const Row& r : sel) {
        // A single settled title among those picked stops the whole settlement, and no dialog is
        // opened.
        if (!r.isNull(u"dtquitacao")) {
            ctx.prompter.warning(QStringLiteral("O título %1 já está quitado.").arg(r.text(u"codrec")));
            return;
        }
        // Every row is compared with the first pick, so titles of two customers are refused
        // whatever their order.
        if (r.integer(u"codcli") != sel.front().integer(u"codcli")) {
            ctx.prompter.warning(QStringLiteral("Escolha títulos de um só cliente."));
            return;
        }
        abertos.push_back(r);
    }
    TfrmBaixaTitulos dlg(ctx, abertos, this);
    // A cancelled dialog, or one that recorded no settlement (codbaixa 0), leaves the grid as it
    // was.
    if (ctx.screens.exec(dlg) != QDialog::Accepted || dlg.resultado.codbaixa == 0)
        return;
    // The list is refreshed before the print question, so the settled titles already show their
    // settlement while the user answers.
    btnPesquisarClick();
    if (ctx.prompter.ask(QStringLiteral("Baixa %1 gravada. Imprimir o recibo?").arg(dlg.resultado.codbaixa)))
        imprimeRecibo(dlg.resultado.codbaixa);
}

void TfrmTitulos::btnEstornarClick()
{
    if (!perfilGerente()) {
        ctx.prompter.warning(QStringLiteral("Somente o perfil gerente pode estornar uma baixa."));
        return;
    }
    const std::vector<Row> sel = selecionadas();
    // A reversal is chosen through exactly one settled title, although it undoes the whole
    // settlement, including any other titles that belong to it.
    if (sel.size() != 1 || sel.front().isNull(u"codbaixa")) {
        ctx.prompter.warning(QStringLiteral("Escolha um título quitado para estornar a sua baixa."));
        return;
    }
    const qint64 codbaixa = sel.front().integer(u"codbaixa");
    if (!ctx.prompter.ask(QStringLiteral("Estornar a baixa %1 (todos os títulos dela)?").arg(codbaixa)))
        return;
    const std::optional<QString> motivo = ctx.prompter.input(QStringLiteral("Estorno"), QStringLiteral("Motivo do estorno:"));
    // Cancelling the reason prompt gives an empty optional and nothing is written.
    if (!motivo)
        return;
    try {
        store_.estorna(codbaixa, *motivo, operador());
    } catch (const Recusa& r) {
        ctx.prompter.warning(r.mensagem());
        return;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O estorno não foi gravado."), e);
        return;
    }
    ctx.prompter.info(QStringLiteral("Baixa %1 estornada.").arg(codbaixa));
    // Searched again so the reversed titles show as open.
    btnPesquisarClick();
}

void TfrmTitulos::btnReciboClick()
{
    const std::vector<Row> sel = selecionadas();
    if (sel.size() != 1 || sel.front().isNull(u"codbaixa")) {
        ctx.prompter.warning(QStringLiteral("Escolha um título quitado para imprimir o recibo."));
        return;
    }
    imprimeRecibo(sel.front().integer(u"codbaixa"));
}

void TfrmTitulos::btnParametrosClick()
{
    if (!perfilGerente())
        return;
    TfrmParametrosFinanceiros dlg(ctx, this);
    ctx.screens.exec(dlg);
}

void TfrmTitulos::imprimeRecibo(qint64 codbaixa)
{
    DadosRecibo d;
    d.empresa = ctx.empresa;
    // The receipt is built from the settlement row and its items as stored, not from the grid
    // rows.
    d.baixa = store_.baixaRow(codbaixa);
    d.itens = store_.itensDaBaixa(codbaixa);
    d.usuario = ctx.sessao.login;
    d.agora = QDateTime::currentDateTime();
    const Row meio = ctx.db.first(u"select Tipo from cadmoeda where codmoeda=?", {d.baixa.integer(u"codmoeda")});
    // The parameters are read for the branch recorded on the settlement, not for the session's
    // branch, so the PIX receiver is the branch that took the payment.
    const Row pix = store_.parametros(int(d.baixa.integer(u"codfilial")));
    // A PIX payload is built only when the means of payment has type "PX" and that branch has
    // parameters. Without either, the receipt has no QR code.
    if (!meio.isEmpty() && meio.text(u"Tipo") == u"PX" && !pix.isEmpty())
        d.pixPayload = Pix::payload({pix.text(u"pixchave"), pix.text(u"pixnome"), pix.text(u"pixcidade"),
                                     d.baixa.decimal(u"vlrecebido"), d.baixa.text(u"txid")});
    // When the thermal screen takes the receipt, no text report or PDF is produced.
    if (reciboTermico(d))
        return;
    TextReport rep(&ctx.prompter);
    const AreaQr area = ImprimeReciboBaixa(rep, d);
    if (!d.pixPayload.isEmpty()) {
        // The preview has no pictures: the receipt with its QR code is a PDF.
        const QString path = ctx.settings.rootPath(QStringLiteral("c:\\bkp\\Recibo %1.pdf").arg(codbaixa));
        QString erro;
        // ultimoReciboPdf changes only when the PDF is written. On failure the error is shown and
        // the previous path stays.
        if (SalvaReciboPdf(path, rep, area, Pix::qrCode(d.pixPayload, 8), &erro)) {
            ultimoReciboPdf = path;
            ctx.prompter.info(QStringLiteral("Recibo com o QR Code do PIX gravado em %1.").arg(path));
        } else {
            ctx.prompter.warning(erro);
        }
    }
    // The text preview is shown even after a PDF was written.
    rep.show(ctx, this);
}

// With an ESC/POS receipt printer at this workstation the receipt goes there
// raw (the PIX charge as the printer's own QR code), through the printing
// screen opened by name; otherwise it stays a page.
bool TfrmTitulos::reciboTermico(const DadosRecibo& d)
{
    const QString tela = QStringLiteral("TfrmCupomTermico");
    // Both conditions must hold: a screen registered as TfrmCupomTermico and the receipt printer
    // language set to "ESC/POS" at this workstation.
    if (!ctx.screens.has(tela) || ctx.settings.value(QStringLiteral("impressoras_cupom/linguagem")) != u"ESC/POS")
        return false;
    // The receipt data are set as dynamic properties on this form, which is passed as the parent
    // to the screen opened below.
    setProperty("cupomTitulo", d.empresa.text(u"fantasia"));
    setProperty("cupomLinhas", LinhasReciboTermico(d));
    setProperty("cupomNumero", QString());
    setProperty("cupomPix", d.pixPayload);
    // The result of open decides whether imprimeRecibo skips the page report.
    return ctx.screens.open(tela, ctx, this);
}
