/*
 * Shows one product's stock movements for a period, optionally in one branch, and prints them.
 * HistoricoModel holds the rows and reads them a page at a time through QueryStore, continuing
 * after its last row as the grid scrolls. The dialog builds a FiltroHistorico from its boxes and
 * hands it to the model. It then asks for the period's totals on a later turn of the event loop,
 * so the first page shows before the sums arrive. A product comes from the code box or, when that
 * is empty or unknown, from the search dialog, and each product found starts a search.
 */
#include "frmHistoricoEstoqueFilial.h"

#include "Campos.h"
#include "Formato.h"
#include "Grade.h"
#include "Impressos.h"
#include "frmBuscaProdHistorico.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>

HistoricoModel::HistoricoModel(QueryStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}

void HistoricoModel::recarregar(const FiltroHistorico& f)
{
    // One row more than a page is asked for only to learn whether another page exists. Reading
    // before beginResetModel means a DbError leaves the rows, the filter and the grid untouched.
    Rows primeira = store_.historicoPagina(f, std::nullopt, kPagina + 1);
    beginResetModel();
    filtro_ = f;
    // With kPagina 200, a reply of 201 rows leaves fim_ false and drops the extra row. A reply of
    // 200 or fewer is the whole history, so fim_ is true.
    fim_ = int(primeira.size()) <= kPagina;
    if (!fim_)
        primeira.pop_back();
    rows_ = std::move(primeira);
    endResetModel();
}

void HistoricoModel::limpar()
{
    beginResetModel();
    rows_.clear();
    // Marking the end stops canFetchMore, so the emptied grid never asks for a page with no row to
    // continue from.
    fim_ = true;
    endResetModel();
}

bool HistoricoModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !fim_; }

void HistoricoModel::fetchMore(const QModelIndex& parent)
{
    // The next page starts after rows_.back(), so with no rows there is nothing to continue from.
    if (parent.isValid() || fim_ || rows_.empty())
        return;
    Rows mais;
    try {
        mais = store_.historicoPagina(filtro_, rows_.back(), kPagina + 1);
    } catch (const DbError& e) {
        // Setting fim_ keeps the grid from asking again at every scroll. aoFalhar is told how many
        // rows are still shown.
        fim_ = true;  // what is shown stays; "Pesquisar" starts again
        if (aoFalhar)
            aoFalhar(e, rowCount());
        return;
    }
    // This uses the same extra-row test as recarregar: 201 rows means more remain, and the extra
    // one is dropped so the next call starts after the 200th.
    fim_ = int(mais.size()) <= kPagina;
    if (!fim_)
        mais.pop_back();
    // The last page can come back empty when the previous page ended exactly on the last row;
    // inserting an empty range would be invalid.
    if (mais.empty())
        return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + mais.size()) - 1);
    for (Row& r : mais)
        rows_.push_back(std::move(r));
    endInsertRows();
}

int HistoricoModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int HistoricoModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : NColunas; }

QVariant HistoricoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& r = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Codigo: return r.text(u"codestoque");
        case Data: return FormatarData(r.date(u"dtestoque"));
        case Origem: return r.text(u"codorig");
        case Entrada: return qtTexto(r.decimal(u"entrada"));
        case Saida: return qtTexto(r.decimal(u"saida"));
        // A null unit price shows as blank rather than as a zero amount.
        case Preco: return r.isNull(u"punit") ? QString() : moeda(r.decimal(u"punit"));
        case Historico: return r.text(u"historico");
        case Tipo: return r.text(u"tipo");
        case Usuario: return r.text(u"usuario");
        default: return {};
        }
    case Qt::BackgroundRole:
        // Any row with an exit quantity above zero gets the yellow background; entries keep the
        // default.
        return r.decimal(u"saida") > Decimal(0) ? QVariant(QColor(Qt::yellow)) : QVariant();
    case Qt::TextAlignmentRole:
        // Quantities, price and the movement code are right-aligned; the text columns are
        // left-aligned.
        if (index.column() == Entrada || index.column() == Saida || index.column() == Preco || index.column() == Codigo)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant HistoricoModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= NColunas)
        return {};
    // The titles are indexed by Coluna, so their order must follow the enum from Codigo to
    // Usuario.
    static const char* const titulos[] = {"codestoque", "Data", "codorig", "entrada", "saida",
                                          "punit", "Histórico", "tipo", "usuario"};
    return QString::fromUtf8(titulos[section]);
}

TfrmHistoricoEstoqueFilial::TfrmHistoricoEstoqueFilial(AppContext& context, int codprod, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Histórico de Estoque por Filiais"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmHistoricoEstoqueFilial"));
    const auto botao = [this](const char* nome, const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setFocusPolicy(Qt::NoFocus);
        Panel1Layout->addWidget(b);
        return b;
    };
    btnPesquisa = botao("btnPesquisa", QStringLiteral("Pesquisar [F1]"));
    btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir [F5]"));
    Panel1Layout->addStretch();
    btnSair = botao("btnSair", QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_F1, btnPesquisa);
    bindKey(Qt::Key_F5, btnImprimir);
    bindKey(Qt::Key_Escape, btnSair);

    // The filter grid puts product, branch and period on rows 0 to 2; column 5 stretches so the
    // fields stay at the left.
    auto* g = new QGridLayout;
    edtCodprod = campo(Panel2, QStringLiteral("edtCodprod"), 11, 90);
    // The validator admits up to 11 digits and nothing else, so the exit handler only ever sees
    // digits or an empty box.
    edtCodprod->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,11}")), edtCodprod));
    DBText1 = valorDestacado(Panel2, QStringLiteral("DBText1"));
    rotulado(g, 0, 0, QStringLiteral("Produto:"), edtCodprod);
    g->addWidget(DBText1, 0, 2, 1, 4);
    cbFilial = new QCheckBox(QStringLiteral("Filtrar por Filial"), Panel2);
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    cbFilial->setChecked(true);
    lkpFIlial = new QComboBox(Panel2);
    lkpFIlial->setObjectName(QStringLiteral("lkpFIlial"));
    lkpFIlial->setMinimumWidth(220);
    g->addWidget(cbFilial, 1, 0);
    rotulado(g, 1, 1, QStringLiteral("Filial:"), lkpFIlial);
    cbDatas = new QCheckBox(QStringLiteral("Filtrar por data"), Panel2);
    cbDatas->setObjectName(QStringLiteral("cbDatas"));
    cbDatas->setChecked(true);
    const auto data = [this](const char* nome) {
        auto* d = new QDateEdit(Panel2);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    dt1 = data("dt1");
    dt2 = data("dt2");
    g->addWidget(cbDatas, 2, 0);
    g->addWidget(dt1, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("a"), Panel2), 2, 3);
    g->addWidget(dt2, 2, 4);
    g->setColumnStretch(5, 1);
    Panel2Layout->addLayout(g);

    qryHistorico = new HistoricoModel(store_, this);
    // A page that fails while scrolling is reported through aoFalhar, since fetchMore runs inside
    // the grid and cannot throw to a handler.
    qryHistorico->aoFalhar = AvisaPaginaQueFalhou(ctx, this);
    // Width 0 for the Historico column, which is also the column passed last, leaves that column
    // to take the free width.
    DBGrid1 = CriaGrade(Panel2, qryHistorico, QStringLiteral("DBGrid1"), {80, 80, 80, 80, 80, 80, 0, 50, 100},
                        HistoricoModel::Historico);
    Panel2Layout->addWidget(DBGrid1, 1);

    auto* totais = new QGridLayout;
    totalentrada = valorDestacado(Panel2, QStringLiteral("totalentrada"));
    totalsaidas = valorDestacado(Panel2, QStringLiteral("totalsaidas"));
    total = valorDestacado(Panel2, QStringLiteral("total"));
    diferencial = valorDestacado(Panel2, QStringLiteral("diferencial"));
    rotulado(totais, 0, 0, QStringLiteral("Total Entradas:"), totalentrada);
    rotulado(totais, 0, 2, QStringLiteral("Total Saídas:"), totalsaidas);
    rotulado(totais, 0, 4, QStringLiteral("Total:"), total);
    rotulado(totais, 0, 6, QStringLiteral("Diferencial:"), diferencial);
    totais->setColumnStretch(8, 1);
    Panel2Layout->addLayout(totais);
    resize(1000, 620);

    connect(btnPesquisa, &QPushButton::clicked, this, &TfrmHistoricoEstoqueFilial::btnPesquisaClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmHistoricoEstoqueFilial::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // While "Filtrar por Filial" is off the branch box is disabled; filtro() ignores it then.
    connect(cbFilial, &QCheckBox::toggled, lkpFIlial, &QWidget::setEnabled);
    onExit(edtCodprod, [this] { edtCodprodExit(); });

    // The period: the last 30 days; the branch: the one logged in, else the first.
    carregando = true;
    // These dates and the branch are set with carregando raised, so handlers that check it do not
    // react to the initial values.
    dt1->setDate(QDate::currentDate().addDays(-30));
    dt2->setDate(QDate::currentDate());
    try {
        // If the branches cannot be read the box stays empty; the checks below then leave it with
        // no selection.
        for (const Filial& f : store_.filiais())
            lkpFIlial->addItem(f.nome, f.codigo);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as filiais."), e);
    }
    // The logged-in branch is chosen when it is in the list; otherwise the first, or -1 when the
    // list is empty.
    const int atual = lkpFIlial->findData(ctx.sessao.codempresa.toInt());
    lkpFIlial->setCurrentIndex(atual >= 0 ? atual : (lkpFIlial->count() > 0 ? 0 : -1));
    carregando = false;
    // A product given by the caller is looked up and searched at once, as if typed and left.
    if (codprod > 0) {
        edtCodprod->setText(QString::number(codprod));
        edtCodprodExit();
    }
}

void TfrmHistoricoEstoqueFilial::edtCodprodExit()
{
    const QString texto = edtCodprod->text().trimmed();
    // An empty code or one that matches no product opens the search instead of failing. A read
    // error only reports, keeping the previous product.
    if (texto.isEmpty()) {
        AbrirBusca();
        return;
    }
    Row p;
    try {
        p = store_.produto(texto.toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o produto."), e);
        return;
    }
    if (p.isEmpty()) {
        AbrirBusca();
        return;
    }
    // codprod_ changes only after a successful read, so a failed lookup keeps searches on the last
    // valid product.
    codprod_ = int(p.integer(u"codprod"));
    descricao_ = p.text(u"descricao");
    DBText1->setText(descricao_);
    btnPesquisaClick();
}

void TfrmHistoricoEstoqueFilial::AbrirBusca()
{
    int escolhido = 0;
    // The search dialog reports the chosen row through this callback; escolhido stays 0 when it
    // closes without a choice.
    TfrmBuscaProdHistorico busca(ctx, [&escolhido](const Row& r) { escolhido = int(r.integer(u"codprod")); }, this);
    ctx.screens.exec(busca);
    if (escolhido <= 0)
        return;
    // The chosen code goes back through edtCodprodExit, which reads the product again and runs the
    // search.
    edtCodprod->setText(QString::number(escolhido));
    edtCodprodExit();
}

FiltroHistorico TfrmHistoricoEstoqueFilial::filtro() const
{
    FiltroHistorico f;
    f.codprod = codprod_;
    // A checked box with no branch selected gives no branch filter, the same as an unchecked box.
    if (cbFilial->isChecked() && lkpFIlial->currentIndex() >= 0)
        f.filial = lkpFIlial->currentData().toInt();
    if (cbDatas->isChecked()) {
        f.de = dt1->date();
        f.ate = dt2->date();
    }
    return f;
}

void TfrmHistoricoEstoqueFilial::btnPesquisaClick()
{
    if (codprod_ <= 0) {
        ctx.prompter.warning(QStringLiteral("Informe o produto."), QStringLiteral("Atenção"));
        edtCodprod->setFocus();
        return;
    }
    // An inverted period is refused before any query; with dates off their order does not matter.
    if (cbDatas->isChecked() && dt1->date() > dt2->date()) {
        ctx.prompter.warning(QStringLiteral("A data inicial é posterior à data final."), QStringLiteral("Atenção"));
        dt1->setFocus();
        return;
    }
    const FiltroHistorico f = filtro();
    try {
        // If this throws, the totals below are not touched, so labels and grid keep the previous
        // search.
        qryHistorico->recarregar(f);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o histórico do produto: a lista ficou como estava."), e);
        return;
    }
    // The totals read every movement of the period: they follow the page.
    for (QLabel* l : {totalentrada, totalsaidas, total, diferencial})
        l->setText(QStringLiteral("..."));
    // Each search takes a new number. A deferred sum belonging to an older search sees a different
    // totaisPedidos_ and drops itself, so fast repeated searches never show stale totals.
    const int pedido = ++totaisPedidos_;
    // f is captured by value, so the totals match this search even if the boxes change before the
    // callback runs.
    QTimer::singleShot(0, this, [this, f, pedido] {
        if (pedido != totaisPedidos_)
            return;  // a newer search asks for its own
        try {
            totais_ = store_.totaisHistorico(f);
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível somar o histórico do produto."), e);
            return;
        }
        mostraTotais();
    });
}

void TfrmHistoricoEstoqueFilial::mostraTotais()
{
    totalentrada->setText(qtTexto(totais_.totalEntrada));
    totalsaidas->setText(qtTexto(totais_.totalSaidas));
    // The total is formatted with QString::number, unlike the three quantities that go through
    // qtTexto.
    total->setText(QString::number(totais_.total));
    diferencial->setText(qtTexto(totais_.diferencial));
}

void TfrmHistoricoEstoqueFilial::btnImprimirClick()
{
    if (codprod_ <= 0) {
        ctx.prompter.warning(QStringLiteral("Informe o produto."), QStringLiteral("Atenção"));
        return;
    }
    // The search runs first so the grid, labels and printout all follow the boxes as they are now.
    btnPesquisaClick();  // the printout shows what the boxes say now
    CabecalhoHistorico c;
    c.caption = QStringLiteral("Histórico de Estoque por Filiais");
    c.de = dt1->date();
    c.ate = dt2->date();
    c.codprod = codprod_;
    c.descricao = descricao_;
    if (cbFilial->isChecked())
        c.filial = lkpFIlial->currentText();
    c.login = ctx.sessao.login;
    c.agora = QDateTime::currentDateTime();
    // Every movement of the period, not only the pages scrolled through.
    Rows todas;
    try {
        // A model that has reached its end already holds every row; otherwise the full history is
        // read in one query. The totals are read again now rather than waiting for the deferred
        // sum, so the printout has them.
        todas = qryHistorico->completo() ? qryHistorico->linhas() : store_.historico(filtro());
        totais_ = store_.totaisHistorico(filtro());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o histórico do produto para imprimir."), e);
        return;
    }
    mostraTotais();
    TextReport rep(&ctx.prompter);
    ImprimeHistorico(rep, todas, totais_, c);
    rep.show(ctx, this);
}
