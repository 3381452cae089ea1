/*
 * Dialog that settles the chosen titles of one customer. The grid shows each title's value and the
 * interest and fine for the typed payment date, with totals and a note on what the typed amount
 * would do. Recalcula fills the grid and labels, then asks pedido to turn the fields into a
 * PedidoBaixa and Liquidacao::planeja to plan it; the same pedido feeds the PIX charge and
 * FinanceStore::baixa. Model rows and titulos_ keep the same order, and the carregando flag stops
 * itemChanged and Recalcula from re-entering while the code writes cells. Profile 1 may overwrite
 * charges, and edited cells are flagged in Qt::UserRole so recalculation keeps them.
 */
#include "frmBaixaTitulos.h"

#include "Campos.h"
#include "Formato.h"
#include "Grade.h"
#include "Pix.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Column order of the grid model; it matches the header labels and widths given in the
// constructor.
enum Coluna { cTitulo, cPedido, cParcela, cVencimento, cAtraso, cValor, cJuros, cMulta, cTotal };

// Cells are right aligned and read-only unless editavel is set; only juros and multa pass it, and
// only for profile 1.
QStandardItem* item(const QString& t, bool editavel = false)
{
    auto* i = new QStandardItem(t);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    i->setEditable(editavel);
    return i;
}

// A blank cell counts as zero. Any other text must parse, or the result is nullopt, which pedido
// reports as an invalid charge.
std::optional<Decimal> valorDe(const QString& t)
{
    if (t.trimmed().isEmpty())
        return Decimal();
    return LerNumero(t);
}
}  // namespace

TfrmBaixaTitulos::TfrmBaixaTitulos(AppContext& context, const Rows& titulos, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Baixa de Títulos"), parent), store_(context.db), titulos_(titulos)
{
    setObjectName(QStringLiteral("TfrmBaixaTitulos"));
    // Profile 1 decides whether the charge cells can be edited.
    gerente_ = ctx.usuario.has(u"perfil") && ctx.usuario.integer(u"perfil") == 1;
    encargos_ = store_.encargos(ctx.sessao.codempresa.toInt());
    hoje_ = store_.hoje();

    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = new QPushButton(texto, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        Panel1Layout->addWidget(b);
        bindKey(tecla, b);
    };
    botao(btnConfirmar, "btnConfirmar", QStringLiteral("Confirmar [F5]"), Qt::Key_F5);
    botao(btnPix, "btnPix", QStringLiteral("PIX [F10]"), Qt::Key_F10);
    Panel1Layout->addStretch();
    botao(btnCancelar, "btnCancelar", QStringLiteral("Cancelar [ESC]"), Qt::Key_Escape);

    // Code and name come from the first title and stay blank when no titles were passed.
    auto* cab = new QLabel(QStringLiteral("Cliente: %1 - %2   Juros ao dia: %3%   Multa: %4%")
                               .arg(titulos_.empty() ? QString() : titulos_.front().text(u"codcli"),
                                    titulos_.empty() ? QString() : titulos_.front().text(u"cliente"),
                                    qtTexto(encargos_.jurosDia), qtTexto(encargos_.multa)),
                           Panel2);
    cab->setObjectName(QStringLiteral("lblCabecalho"));
    cab->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Panel2Layout->addWidget(cab);

    mdl = new QStandardItemModel(0, 9, this);
    mdl->setHorizontalHeaderLabels({QStringLiteral("Título"), QStringLiteral("Pedido"), QStringLiteral("Parcela"),
                                    QStringLiteral("Vencimento"), QStringLiteral("Atraso"), QStringLiteral("Valor"),
                                    QStringLiteral("Juros"), QStringLiteral("Multa"), QStringLiteral("Total")});
    DBGrid1 = CriaGrade(Panel2, mdl, QStringLiteral("DBGrid1"), {70, 70, 70, 90, 60, 100, 90, 90, 100}, -1);
    // Profile 1 may change the charges before confirming.
    if (gerente_)
        DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    Panel2Layout->addWidget(DBGrid1, 1);

    auto* g = new QGridLayout;
    edtValor = campo(Panel2, QStringLiteral("edtValor"), 18, 140);
    edtData = campo(Panel2, QStringLiteral("edtData"), 10, 110);
    edtData->setText(FormatarData(hoje_));
    cbMoeda = new QComboBox(Panel2);
    cbMoeda->setObjectName(QStringLiteral("cbMoeda"));
    // Each means keeps its code at index 0 and its type at index 1. pedido reads the code;
    // moedaEhPix and btnPixClick look for type "PX".
    for (const Row& m : store_.moedas())
        cbMoeda->addItem(m.text(u"moeda"), QStringList{m.text(u"codmoeda"), m.text(u"Tipo")});
    chkCredito = new QCheckBox(QStringLiteral("Guardar o excedente como &crédito do cliente"), Panel2);
    chkCredito->setObjectName(QStringLiteral("chkCredito"));
    rotulado(g, 0, 0, QStringLiteral("&Valor recebido:"), edtValor);
    rotulado(g, 1, 0, QStringLiteral("&Data do pagamento:"), edtData);
    rotulado(g, 2, 0, QStringLiteral("&Meio de pagamento:"), cbMoeda);
    g->addWidget(chkCredito, 3, 1, 1, 2);
    lblPrincipal = valorDestacado(Panel2, QStringLiteral("lblPrincipal"));
    lblJuros = valorDestacado(Panel2, QStringLiteral("lblJuros"));
    lblMulta = valorDestacado(Panel2, QStringLiteral("lblMulta"));
    lblDevido = valorDestacado(Panel2, QStringLiteral("lblDevido"));
    rotulado(g, 0, 3, QStringLiteral("Principal:"), lblPrincipal);
    rotulado(g, 1, 3, QStringLiteral("Juros:"), lblJuros);
    rotulado(g, 2, 3, QStringLiteral("Multa:"), lblMulta);
    rotulado(g, 3, 3, QStringLiteral("Total devido:"), lblDevido);
    lblSituacao = valor(Panel2, QStringLiteral("lblSituacao"));
    lblSituacao->setWordWrap(true);
    g->addWidget(lblSituacao, 4, 0, 1, 5);
    lblQr = new QLabel(Panel2);
    lblQr->setObjectName(QStringLiteral("lblQr"));
    lblQr->setFixedSize(220, 220);
    lblQr->setAlignment(Qt::AlignCenter);
    g->addWidget(lblQr, 0, 5, 5, 1);
    edtPix = campo(Panel2, QStringLiteral("edtPix"), 0);
    edtPix->setReadOnly(true);
    btnCopiar = new QPushButton(QStringLiteral("C&opiar (copia e cola)"), Panel2);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    btnCopiar->setAutoDefault(false);
    btnCopiar->setEnabled(false);
    g->addWidget(edtPix, 5, 0, 1, 5);
    g->addWidget(btnCopiar, 5, 5);
    g->setColumnStretch(2, 1);
    Panel2Layout->addLayout(g);
    resize(1000, 640);

    // While carregando is set, appending rows fires itemChanged without marking cells or
    // recalculating. juros, multa and total start blank for Recalcula to fill.
    carregando = true;
    for (const Row& r : titulos_) {
        // A title without a due date shows no delay, and a negative delay shows 0.
        const qint64 atraso = r.isNull(u"dtvencimento") ? 0 : std::max<qint64>(0, r.integer(u"atraso"));
        mdl->appendRow({item(r.text(u"codrec")), item(r.text(u"numped")), item(r.text(u"parcela")),
                        item(FormatarData(r.date(u"dtvencimento"))), item(QString::number(atraso)),
                        item(moeda(r.decimal(u"vlliq"))), item(QString(), gerente_), item(QString(), gerente_), item(QString())});
    }
    carregando = false;
    // The first pass fills the charges and the amount owed so that total can seed the amount
    // field; the second pass then judges that amount.
    Recalcula();
    // The amount starts as everything owed.
    edtValor->setText(lblDevido->text());
    Recalcula();

    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmBaixaTitulos::btnConfirmarClick);
    connect(btnPix, &QPushButton::clicked, this, &TfrmBaixaTitulos::btnPixClick);
    connect(btnCopiar, &QPushButton::clicked, this, &TfrmBaixaTitulos::btnCopiarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(mdl, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        if (carregando || (i->column() != cJuros && i->column() != cMulta))
            return;
        // Setting the marker with carregando raised keeps this setData from re-entering the
        // handler.
        carregando = true;
        i->setData(true, Qt::UserRole);
        carregando = false;
        Recalcula();
    });
    onExit(edtData, [this] { Recalcula(); });
    onExit(edtValor, [this] { Recalcula(); });
}

std::optional<QDate> TfrmBaixaTitulos::data() const { return LerData(edtData->text()); }

bool TfrmBaixaTitulos::moedaEhPix() const { return cbMoeda->currentData().toStringList().value(1) == u"PX"; }

// The charges of each title on the payment date; a charge profile 1 typed stays.
void TfrmBaixaTitulos::Recalcula()
{
    // Re-entry guard: the setText calls below fire itemChanged, whose handler calls Recalcula.
    if (carregando)
        return;
    const std::optional<QDate> d = data();
    // An invalid date leaves the grid and totals as they were; only the message changes.
    if (!d) {
        lblSituacao->setText(QStringLiteral("Data do pagamento inválida."));
        return;
    }
    carregando = true;
    Decimal principal, juros, multa;
    for (int i = 0; i < mdl->rowCount(); ++i) {
        // Model row i is titulos_[i]. Rows are appended once, in the constructor, and never
        // removed.
        const Row& r = titulos_[size_t(i)];
        const Liquidacao::Titulo t{r.integer(u"codrec"), r.date(u"dtvencimento"), r.decimal(u"vlliq")};
        const Liquidacao::Devido dv = Liquidacao::encargos(t, *d, encargos_);
        // A marked charge is kept unless its cell was cleared; a cleared cell gets the computed
        // value back.
        QStandardItem* ij = mdl->item(i, cJuros);
        QStandardItem* im = mdl->item(i, cMulta);
        // Typed charges are marked so a new date does not overwrite them.
        if (!ij->data(Qt::UserRole).toBool() || ij->text().isEmpty())
            ij->setText(moeda(dv.juros));
        if (!im->data(Qt::UserRole).toBool() || im->text().isEmpty())
            im->setText(moeda(dv.multa));
        // The delay column follows the typed payment date, not the stored atraso.
        mdl->item(i, cAtraso)->setText(QString::number(dv.dias));
        // Unreadable charges count as zero in the shown totals, while pedido below turns them into
        // an error message instead.
        const Decimal vj = valorDe(ij->text()).value_or(Decimal());
        const Decimal vm = valorDe(im->text()).value_or(Decimal());
        mdl->item(i, cTotal)->setText(moeda(t.valor + vj + vm));
        principal += t.valor;
        juros += vj;
        multa += vm;
    }
    carregando = false;
    lblPrincipal->setText(moeda(principal));
    lblJuros->setText(moeda(juros));
    lblMulta->setText(moeda(multa));
    lblDevido->setText(moeda(principal + juros + multa));
    QString erro;
    const std::optional<PedidoBaixa> p = pedido(&erro);
    if (!p) {
        lblSituacao->setText(erro);
        return;
    }
    std::vector<Liquidacao::Titulo> ts = p->titulos;
    const Liquidacao::Plano plano = Liquidacao::planeja(ts, p->valorRecebido, *d, p->encargos, p->juros, p->multas);
    if (!plano.erro.isEmpty())
        lblSituacao->setText(plano.erro);
    else if (plano.excedente > Decimal())
        lblSituacao->setText(QStringLiteral("Excedente de %1: marque \"crédito do cliente\" para guardá-lo.").arg(moeda(plano.excedente)));
    else {
        // With no error and no surplus, a positive sum of the parts' resto means the payment
        // leaves a balance open on a new instalment.
        Decimal resto;
        for (const auto& pt : plano.partes)
            resto += pt.resto;
        lblSituacao->setText(resto > Decimal()
                                 ? QStringLiteral("Pagamento parcial: fica em aberto %1 (nova parcela).").arg(moeda(resto))
                                 : QStringLiteral("Quita todos os títulos escolhidos."));
    }
}

// erro must point to a string, since each failure writes it without a null check. Checks run in
// order (date, then amount, then each row's charges) and stop at the first failure.
std::optional<PedidoBaixa> TfrmBaixaTitulos::pedido(QString* erro) const
{
    PedidoBaixa p;
    const std::optional<QDate> d = data();
    if (!d) {
        *erro = QStringLiteral("Data do pagamento inválida.");
        return std::nullopt;
    }
    const std::optional<Decimal> v = LerNumero(edtValor->text());
    // Text that does not parse, or an amount CabeNaColuna refuses, is rejected.
    if (!v || !CabeNaColuna(*v)) {
        *erro = QStringLiteral("Valor recebido inválido.");
        return std::nullopt;
    }
    p.data = *d;
    p.valorRecebido = *v;
    // With no titles the customer is 0 and no txid is set.
    p.codcli = titulos_.empty() ? 0 : titulos_.front().integer(u"codcli");
    // An empty combo gives currency code 0.
    p.codmoeda = cbMoeda->currentData().toStringList().value(0).toInt();
    p.encargos = encargos_;
    p.excedenteComoCredito = chkCredito->isChecked();
    for (int i = 0; i < mdl->rowCount(); ++i) {
        const Row& r = titulos_[size_t(i)];
        p.titulos.push_back({r.integer(u"codrec"), r.date(u"dtvencimento"), r.decimal(u"vlliq")});
        const std::optional<Decimal> j = valorDe(mdl->item(i, cJuros)->text());
        const std::optional<Decimal> m = valorDe(mdl->item(i, cMulta)->text());
        if (!j || !m) {
            *erro = QStringLiteral("Juros ou multa inválidos no título %1.").arg(r.text(u"codrec"));
            return std::nullopt;
        }
        // Charges are rounded to two decimals here, so the plan and the settlement use cents even
        // when a cell holds more digits.
        p.juros.push_back(j->rounded(2));
        p.multas.push_back(m->rounded(2));
    }
    // The txid is built from "RC", the customer code and "T", together with the first title's
    // code.
    if (!titulos_.empty())
        p.txid = Pix::txid(QStringLiteral("RC%1T").arg(p.codcli), titulos_.front().integer(u"codrec"));
    return p;
}

void TfrmBaixaTitulos::btnPixClick()
{
    QString erro;
    const std::optional<PedidoBaixa> p = pedido(&erro);
    if (!p) {
        ctx.prompter.warning(erro);
        return;
    }
    const Row par = store_.parametros(ctx.sessao.codempresa.toInt());
    // A missing parameter row and a blank key both stop the charge here.
    if (par.isEmpty() || par.text(u"pixchave").isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Esta filial não tem chave PIX cadastrada."));
        return;
    }
    pixPayload = Pix::payload({par.text(u"pixchave"), par.text(u"pixnome"), par.text(u"pixcidade"), p->valorRecebido, p->txid}, &erro);
    // An empty payload means Pix::payload refused the data, and erro tells why.
    if (pixPayload.isEmpty()) {
        ctx.prompter.warning(erro);
        return;
    }
    edtPix->setText(pixPayload);
    // The QR image is scaled to the 220×220 label, keeping its proportions.
    lblQr->setPixmap(QPixmap::fromImage(Pix::qrCode(pixPayload, 4)).scaled(lblQr->size(), Qt::KeepAspectRatio));
    btnCopiar->setEnabled(true);
    // Switches the means to the PIX entry so pedido sends its code; if more than one entry is
    // "PX", the last one wins.
    for (int i = 0; i < cbMoeda->count(); ++i)
        if (cbMoeda->itemData(i).toStringList().value(1) == u"PX")
            cbMoeda->setCurrentIndex(i);
}

void TfrmBaixaTitulos::btnCopiarClick()
{
    QApplication::clipboard()->setText(edtPix->text());
}

void TfrmBaixaTitulos::btnConfirmarClick()
{
    // Recalcula runs first so the grid and the situation follow the fields as they are now, even
    // if an exit handler has not run yet.
    Recalcula();
    QString erro;
    const std::optional<PedidoBaixa> p = pedido(&erro);
    if (!p) {
        ctx.prompter.warning(erro);
        return;
    }
    const OperadorFinanceiro op{ctx.sessao.codusur.toInt(), ctx.sessao.login, ctx.sessao.codempresa.toInt()};
    // Recusa carries a message for the user, and DbError is reported as a database failure. Either
    // way the dialog stays open and resultado keeps its previous value.
    try {
        resultado = store_.baixa(*p, op);
    } catch (const Recusa& r) {
        ctx.prompter.warning(r.mensagem());
        return;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A baixa não foi gravada."), e);
        return;
    }
    accept();
}
