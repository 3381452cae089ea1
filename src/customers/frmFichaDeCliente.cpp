/*
 * Read-only customer sheet. The constructor builds the labels, the filter row and the item grid,
 * then reads the customer and the last order date through ContaClienteStore and fills the labels.
 * listar reloads the grid from the store whenever the date filter is toggled, Pesquisar is pressed
 * or the product text changes. Printing reads all orders and their items again and passes them
 * with the customer row and the next-visit date to ImprimeFichaCliente. The store is given the
 * database of the context passed in.
 */
#include "frmFichaDeCliente.h"

#include "Campos.h"
#include "Grade.h"
#include "ImpressoesCliente.h"

#include "Formato.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

TfrmFichaDeCliente::TfrmFichaDeCliente(AppContext& context, int codcli, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Ficha de Cliente"), parent), conta_(context.db), codcli_(codcli)
{
    setObjectName(QStringLiteral("TfrmFichaDeCliente"));
    // Buttons are not auto-default, so Enter typed in the product field does not press Imprimir or
    // Sair.
    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto) {
        b = new QPushButton(texto, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        Panel1Layout->addWidget(b);
    };
    botao(btnImprimir, "btnImprimir", QStringLiteral("Imprimir [F9]"));
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_F9, btnImprimir);
    bindKey(Qt::Key_Escape, btnSair);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    // Each field puts its caption at column c and the bold value at c + 1. With c at 0 or 2 the
    // grid has four columns, and columns 1 and 3, the values, take the extra width.
    auto campo = [&](const QString& rotulo, const char* nome, int l, int c, int span = 1) {
        QLabel* v = valor(Panel2, QString::fromLatin1(nome));
        v->setStyleSheet(QStringLiteral("font-weight: bold;"));
        g->addWidget(new QLabel(rotulo), l, c, Qt::AlignRight);
        g->addWidget(v, l, c + 1, 1, span);
        return v;
    };
    lblCliente = campo(QStringLiteral("Cliente:"), "lblCliente", 0, 0, 3);
    lblEndereco = campo(QStringLiteral("Endereço:"), "lblEndereco", 1, 0, 3);
    lblCidade = campo(QStringLiteral("Cidade:"), "lblCidade", 2, 0);
    lblUF = campo(QStringLiteral("UF:"), "lblUF", 2, 2);
    lblCEP = campo(QStringLiteral("CEP:"), "lblCEP", 3, 0);
    lblFone = campo(QStringLiteral("Fone:"), "lblFone", 3, 2);
    lblCpfCnpj = campo(QStringLiteral("CPF/CNPJ:"), "lblCpfCnpj", 4, 0);
    lblIE = campo(QStringLiteral("IE:"), "lblIE", 4, 2);
    lblProxVisita = campo(QStringLiteral("Data Prox. Visita:"), "lblProxVisita", 5, 0);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    Panel2Layout->addLayout(g);

    auto* f = new QHBoxLayout;
    chkEspecificarData = new QCheckBox(QStringLiteral("Especificar Data"));
    chkEspecificarData->setObjectName(QStringLiteral("chkEspecificarData"));
    f->addWidget(chkEspecificarData);
    auto data = [&](QDateEdit*& d, const char* nome, const QString& rotulo) {
        f->addWidget(new QLabel(rotulo));
        d = new QDateEdit(QDate::currentDate());
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        // Both dates start at today and stay disabled until Especificar Data is ticked.
        d->setEnabled(false);
        f->addWidget(d);
    };
    data(dtDe, "dtDe", QStringLiteral("De:"));
    data(dtAte, "dtAte", QStringLiteral("até:"));
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"));
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setAutoDefault(false);
    btnPesquisar->setEnabled(false);
    f->addWidget(btnPesquisar);
    f->addSpacing(16);
    f->addWidget(new QLabel(QStringLiteral("O nome do produro:")));
    edtProduto = new QLineEdit;
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    f->addWidget(edtProduto, 1);
    Panel2Layout->addLayout(f);

    // Four columns, in the order listar fills them: date, description, quantity, value.
    itens = new QStandardItemModel(0, 4, this);
    itens->setHorizontalHeaderLabels({QStringLiteral("Data Visita"), QStringLiteral("Descrição"), QStringLiteral("Qnt"),
                                      QStringLiteral("Valor")});
    DBGrid1 = CriaGrade(Panel2, itens, QStringLiteral("DBGrid1"), {95, 0, 80, 100}, 1);
    Panel2Layout->addWidget(DBGrid1, 1);
    lblCorte = new QLabel;
    lblCorte->setObjectName(QStringLiteral("lblCorte"));
    lblCorte->setStyleSheet(QStringLiteral("color: #a00;"));
    lblCorte->setVisible(false);
    Panel2Layout->addWidget(lblCorte);

    // Sair accepts rather than rejects; the sheet changes nothing, so there is no result for the
    // caller to discard.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmFichaDeCliente::btnImprimirClick);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmFichaDeCliente::btnPesquisarClick);
    connect(chkEspecificarData, &QCheckBox::clicked, this, &TfrmFichaDeCliente::chkEspecificarDataClick);
    connect(edtProduto, &QLineEdit::textChanged, this, &TfrmFichaDeCliente::edtProdutoChange);
    resize(900, 600);

    // If either read fails the error is shown through the prompter; cliente_ and proxima_ keep
    // whatever they held before.
    try {
        cliente_ = conta_.cliente(codcli_);
        // The customer's periodicidade is read as a whole number of days and added to the last
        // order date.
        proxima_ = proximaVisita(conta_.ultimoPedido(codcli_), int(cliente_.integer(u"periodicidade")));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o cliente."), e);
    }
    auto t = [&](const char16_t* c) { return cliente_.text(c); };
    lblCliente->setText(t(u"cliente"));
    // The number is appended only when present: "Rua A" and "12" give "Rua A, 12", and "Rua A"
    // with no number stays as it is.
    lblEndereco->setText(t(u"numero").isEmpty() ? t(u"endereco") : t(u"endereco") + QStringLiteral(", ") + t(u"numero"));
    lblCidade->setText(t(u"cidade"));
    lblUF->setText(t(u"uf"));
    lblCEP->setText(t(u"cep"));
    lblFone->setText(t(u"tel1"));
    lblCpfCnpj->setText(CpfOuCnpj(cliente_));
    lblIE->setText(t(u"ie"));
    lblProxVisita->setText(FormatarData(proxima_));
    listar();
}

// Negative intervals count as zero. Example: last order on a Wednesday with an interval of 3 gives
// Saturday, and that becomes Monday with 2 more days. An invalid last order date gives an invalid
// date.
QDate TfrmFichaDeCliente::proximaVisita(const QDate& ultimoPedido, int periodicidade)
{
    if (!ultimoPedido.isValid())
        return {};
    QDate d = ultimoPedido.addDays(std::max(0, periodicidade));
    if (d.dayOfWeek() == Qt::Saturday)
        d = d.addDays(2);
    else if (d.dayOfWeek() == Qt::Sunday)
        d = d.addDays(1);
    return d;
}

// Rebuilds the grid from scratch on every call. The period is passed only while the checkbox is
// ticked, and the product text is trimmed, so spaces alone do not filter.
void TfrmFichaDeCliente::listar()
{
    itens->removeRows(0, itens->rowCount());
    std::optional<std::pair<QDate, QDate>> periodo;
    if (chkEspecificarData->isChecked())
        periodo = std::pair{dtDe->date(), dtAte->date()};
    Rows rows;
    try {
        rows = conta_.itensComprados(codcli_, periodo, edtProduto->text().trimmed(), kLimite);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os itens comprados."), e);
        // The grid stays empty after a failed read.
        return;
    }
    // More than kLimite rows back from the store means the list is cut. The extra rows are
    // dropped, and the note below says so.
    const bool cortada = int(rows.size()) > kLimite;
    if (cortada)
        rows.resize(kLimite);
    for (const Row& r : rows) {
        // Date, description, quantity and net value, in the grid's column order. The two numbers
        // are right-aligned.
        QList<QStandardItem*> l{new QStandardItem(FormatarData(r.date(u"dtpedido"))), new QStandardItem(r.text(u"descricao")),
                                new QStandardItem(qtTexto(r.decimal(u"qt"))), new QStandardItem(moeda(r.decimal(u"vlliq")))};
        l[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        itens->appendRow(l);
    }
    // The text is set every time but shown only when the list was cut.
    lblCorte->setText(QStringLiteral("Mostrando os primeiros %1 itens; estreite a pesquisa para ver os outros.").arg(kLimite));
    lblCorte->setVisible(cortada);
}

// Ticking the box resets both dates to today. The list is reloaded either way, so unticking drops
// the period filter at once.
void TfrmFichaDeCliente::chkEspecificarDataClick()
{
    const bool on = chkEspecificarData->isChecked();
    if (on) {
        dtDe->setDate(QDate::currentDate());
        dtAte->setDate(QDate::currentDate());
    }
    dtDe->setEnabled(on);
    dtAte->setEnabled(on);
    btnPesquisar->setEnabled(on);
    listar();
    if (on)
        dtDe->setFocus();
}

void TfrmFichaDeCliente::btnPesquisarClick()
{
    // A reversed range is refused before any query. Equal dates are accepted and give a single
    // day.
    if (dtDe->date() > dtAte->date()) {
        ctx.prompter.warning(QStringLiteral("A data inicial é maior que a data final."), QStringLiteral("Atenção"));
        dtDe->setFocus();
        return;
    }
    listar();
}

// Every change to the text, each keystroke included, runs a new query.
void TfrmFichaDeCliente::edtProdutoChange() { listar(); }

void TfrmFichaDeCliente::btnImprimirClick()
{
    // Both reads must succeed before anything is printed. A failure in either shows one message
    // and prints nothing.
    Rows pedidos, todos;
    try {
        pedidos = conta_.pedidosDaFicha(codcli_);
        todos = conta_.itensDaFicha(codcli_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os pedidos do cliente."), e);
        return;
    }
    TextReport rep(&ctx.prompter);
    // The report also gets the logged-in user's login and the next-visit date computed when the
    // sheet opened.
    ImprimeFichaCliente(rep, cliente_, pedidos, todos, proxima_, {ctx.sessao.login});
    rep.show(ctx, this);
}
