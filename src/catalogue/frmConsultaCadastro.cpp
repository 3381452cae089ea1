/*
 * Shows a searchable grid of products with their fiscal fields (barcode, unit, ICMS, PIS and
 * COFINS CST codes and percentages), lets the user edit them, and saves all edits at once.
 * ConsultaCadastroModel holds the rows of the last search plus a map of pending edits keyed by
 * product code. Display prefers the pending value over the stored one and tints it.
 * TfrmConsultaCadastro searches again on each edit of the search box. On save it turns pending
 * edits into per-product change records, checks them again and writes them through store_.
 * Refusals from the model and from the store both go through recusar.
 */
#include "frmConsultaCadastro.h"

#include "PesquisaLista.h"

#include "Formato.h"
#include "Prompter.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <array>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kMascaraPerc = QStringLiteral("#,##0.00##");

// Both arrays are indexed by the model's column number, so their order must match those numbers
// and each other: coluna() gives the database field and headerData the title for the same index.
const char* const kColunas[] = {"codprod", "ean13", "descricao", "und", "cst", "percdebicms",
                                "CSTPisSai", "percdebpiscofins", "CSTCofinsSai", "percofins"};
const char* const kTitulos[] = {"CODIGO", "BARRAS", "DESCRICAO", "UND", "CST ICMS", "% ICMS",
                                "CST PIS", "% PIS", "CST COFINS", "% COFINS"};

// The percentage columns: they are right-aligned, formatted with kMascaraPerc on load and turned
// back into numbers on save.
bool percentual(int c)
{
    return c == ConsultaCadastroModel::PercIcms || c == ConsultaCadastroModel::PercPis
           || c == ConsultaCadastroModel::PercCofins;
}

bool cst(int c)
{
    return c == ConsultaCadastroModel::CstIcms || c == ConsultaCadastroModel::CstPis
           || c == ConsultaCadastroModel::CstCofins;
}

}  // namespace

QString ConsultaCadastroModel::coluna(int c) { return QString::fromLatin1(kColunas[c]); }

// Returns the reason a text is refused in a column, or nullopt when it is accepted; code and
// description columns are never checked. The same check runs while typing (setData) and again
// before writing (alteracoes).
std::optional<QString> ConsultaCadastroModel::recusa(int coluna, const QString& texto)
{
    using catalogo::CampoFiscal;
    if (percentual(coluna))
        return catalogo::RecusaCampoFiscal(CampoFiscal::Percentual, texto);
    if (cst(coluna))
        return catalogo::RecusaCampoFiscal(CampoFiscal::Cst, texto);
    if (coluna == Und)
        return catalogo::RecusaCampoFiscal(CampoFiscal::Und, texto);
    if (coluna == Barras)
        return catalogo::RecusaCampoFiscal(CampoFiscal::Barras, texto);
    return std::nullopt;
}

void ConsultaCadastroModel::carregar(const Rows& rows)
{
    // The names once, in lower case, for 500 rows of ten cells.
    static const auto nomes = [] {
        std::array<QString, NColunas> n;
        for (int c = 0; c < NColunas; ++c)
            n[size_t(c)] = coluna(c).toLower();
        return n;
    }();
    // pendentes_ is not touched by the reset, so edits survive a new search and show again
    // whenever their product comes back into the list.
    beginResetModel();
    linhas_.clear();
    linhas_.reserve(rows.size());
    for (const Row& r : rows) {
        Linha l;
        // The product code is kept as an int because pending edits and linhaDoProduto look rows up
        // by it.
        l.codprod = int(r.integer(u"codprod"));
        for (int c = 0; c < NColunas; ++c) {
            const QString& col = nomes[size_t(c)];
            // A NULL percentage becomes an empty string and other columns are taken as text; on
            // save an empty text is written back as NULL.
            l.valores[c] = percentual(c) ? (r.isNull(col) ? QString() : FormatFloat(kMascaraPerc, r.decimal(col)))
                                         : r.text(col);
        }
        linhas_.push_back(std::move(l));
    }
    endResetModel();
}

QVariant ConsultaCadastroModel::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= int(linhas_.size()))
        return {};
    const Linha& l = linhas_[i.row()];
    const auto p = pendentes_.constFind(l.codprod);
    const bool mudou = p != pendentes_.cend() && p->valores.contains(i.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The edit role also returns the pending value, so an editor reopened on a changed cell
        // starts from the unsaved text.
        return mudou ? p->valores.value(i.column()) : l.valores[i.column()];
    case Qt::TextAlignmentRole:
        return percentual(i.column()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::BackgroundRole:
        if (mudou)
            return QColor(255, 255, 200);  // not saved yet
        // Code and description are grey because flags makes them read-only.
        return i.column() == Codigo || i.column() == Descricao ? QVariant(QColor(240, 240, 240)) : QVariant();
    default:
        return {};
    }
}

bool ConsultaCadastroModel::setData(const QModelIndex& i, const QVariant& v, int role)
{
    if (role != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable))
        return false;
    const Linha& l = linhas_[i.row()];
    // Trimming and upper-casing come before validation, so " un " is checked and kept as "UN".
    QString t = v.toString().trimmed();
    if (i.column() == Und || cst(i.column()))
        t = t.toUpper();
    // A refused value leaves pendentes_ unchanged and returns false, so the view keeps the
    // previous text.
    if (const auto motivo = recusa(i.column(), t)) {
        if (aoRecusar)
            aoRecusar(l.codprod, l.valores[Descricao], i.column(), t, *motivo);
        return false;
    }
    // operator[] creates the entry when missing. The description is copied so the save and its
    // messages can name the product even after a later search has dropped its row.
    Pendente& p = pendentes_[l.codprod];
    p.descricao = l.valores[Descricao];
    // Example: stored "UN", typed "CX" gives {Und: "CX"}; typing "UN" again removes the key. An
    // emptied map removes the product, so pendentes_ holds only products that really differ from
    // what is stored.
    if (t == l.valores[i.column()])
        p.valores.remove(i.column());  // back to what is stored
    else
        p.valores.insert(i.column(), t);
    if (p.valores.isEmpty())
        pendentes_.remove(l.codprod);
    emit dataChanged(index(i.row(), 0), index(i.row(), NColunas - 1));
    return true;
}

Qt::ItemFlags ConsultaCadastroModel::flags(const QModelIndex& i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() != Codigo && i.column() != Descricao)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ConsultaCadastroModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NColunas)
        return QString::fromLatin1(kTitulos[section]);
    return {};
}

void ConsultaCadastroModel::descartarPendentes()
{
    // The reset repaints every cell, dropping all pending values and their tint.
    beginResetModel();
    pendentes_.clear();
    endResetModel();
}

int ConsultaCadastroModel::linhaDoProduto(int codprod) const
{
    // Linear scan; -1 when the product is not among the current rows, as with an edit made under
    // an earlier search.
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].codprod == codprod)
            return int(i);
    return -1;
}

// ------------------------------------------------------------------ the screen

TfrmConsultaCadastro::TfrmConsultaCadastro(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Consulta Cadastros"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmConsultaCadastro"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar [F5]"), Panel1);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSair = new QPushButton(QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    Panel1Layout->addWidget(btnSalvar);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnSair);
    bindKey(Qt::Key_F5, btnSalvar);
    bindKey(Qt::Key_Escape, btnSair);

    auto* lbl = new QLabel(QStringLiteral("Descrição do Produto ou Código de Barras"), Panel2);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(120);
    lbl->setBuddy(Edit1);
    Panel2Layout->addWidget(lbl);
    Panel2Layout->addWidget(Edit1);

    qryLista = new ConsultaCadastroModel(this);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(qryLista);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    const int larguras[] = {70, 120, 360, 50, 70, 70, 70, 70, 80, 80};
    for (int c = 0; c < ConsultaCadastroModel::NColunas; ++c)
        DBGrid1->setColumnWidth(c, larguras[c]);
    DBGrid1->horizontalHeader()->setSectionResizeMode(ConsultaCadastroModel::Descricao, QHeaderView::Stretch);
    Panel2Layout->addWidget(DBGrid1, 1);
    lblLimite = new QLabel(Panel2);
    lblLimite->setObjectName(QStringLiteral("lblLimite"));
    lblLimite->setStyleSheet(QStringLiteral("color: #a00000"));
    lblLimite->hide();
    Panel2Layout->addWidget(lblLimite);
    store_.usarIndice(ctx.indiceProdutos.get());
    resize(1100, 600);

    // Refusals while typing are reported with aoGravar false, so the message does not say the save
    // failed.
    qryLista->aoRecusar = [this](int codprod, const QString& descricao, int coluna, const QString& valor,
                                 const QString& motivo) { recusar(codprod, descricao, coluna, valor, motivo, false); };
    Edit1->installEventFilter(this);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &TfrmConsultaCadastro::btnSairClick);
    // textEdited fires only on user typing, not on setText, so upper-casing here does not
    // re-enter; the cursor is restored because setText moves it to the end.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = Edit1->cursorPosition();
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(pos);
        }
        Pesquisar();
    });
    // The first search runs with the empty box.
    Pesquisar();
}

void TfrmConsultaCadastro::Pesquisar()
{
    // Each search takes a new generation; the deferred count compares it to skip a result that a
    // newer search has made stale.
    const int geracao = ++geracao_;
    Rows rows;
    const QString texto = Edit1->text().trimmed();
    try {
        rows = store_.listarFiscal(texto, ProductStore::kLimitePesquisa);
    } catch (const DbError& e) {
        // On a timeout the previous rows stay on screen and only the notice line changes.
        if (e.isTimeout()) {
            lblLimite->setText(TextoDaPesquisaDemorada());
            lblLimite->show();
        } else {
            ctx.prompter.dbError(QStringLiteral("A lista de produtos não pôde ser lida."), e);
        }
        return;
    }
    // The statement reads one row more than the grid shows: a cut list says
    // so at once, and how many there are in all right after the page is on
    // screen (counting walks every product), unless the user typed on.
    const int mostradas = ProductStore::kLimitePesquisa - 1;
    // Example: with a limit of N the store returns at most N rows and N-1 are shown, so getting N
    // rows proves there are more.
    if (int(rows.size()) > mostradas) {
        rows.resize(size_t(mostradas));
        lblLimite->setText(TextoDaListaCortada(mostradas, std::nullopt));
        lblLimite->show();
        // A zero-delay timer runs after control returns to the event loop, so the grid is painted
        // before the slow count; texto is captured by value for that reason.
        QTimer::singleShot(0, this, [this, geracao, texto, mostradas] {
            if (geracao != geracao_)
                return;
            try {
                lblLimite->setText(TextoDaListaCortada(mostradas, store_.contarFiscal(texto)));
            } catch (const DbError&) {
                // The line still says that the list was cut.
            }
        });
    } else {
        lblLimite->hide();
    }
    qryLista->carregar(rows);
    if (qryLista->rowCount() > 0)
        DBGrid1->setCurrentIndex(qryLista->index(0, ConsultaCadastroModel::Barras));
}

void TfrmConsultaCadastro::recusar(int codprod, const QString& descricao, int coluna, const QString& valor,
                                   const QString& motivo, bool aoGravar)
{
    // The save variant adds that nothing was written, since alteracoes and btnSalvarClick stop at
    // the first refused product.
    const QString texto = aoGravar ? QStringLiteral("O produto %1 - %2 não pôde ser gravado: \"%3\" em %4 %5. "
                                                    "Nenhuma alteração foi gravada.")
                                   : QStringLiteral("O produto %1 - %2 não aceita \"%3\" em %4: %5.");
    ctx.prompter.warning(texto.arg(codprod).arg(descricao, valor, QString::fromLatin1(kTitulos[coluna]), motivo),
                         kAtencao);
    // The cursor moves only when the product is in the current list.
    const int linha = qryLista->linhaDoProduto(codprod);
    if (linha >= 0)
        DBGrid1->setCurrentIndex(qryLista->index(linha, coluna));
}

// Builds one change per pending product, mapping database field name to value, or nullopt after
// warning about the first refused value.
std::optional<std::vector<ProductStore::AlteracaoFiscal>> TfrmConsultaCadastro::alteracoes()
{
    std::vector<ProductStore::AlteracaoFiscal> lista;
    const auto& pendentes = qryLista->pendentes();
    for (auto it = pendentes.cbegin(); it != pendentes.cend(); ++it) {
        ProductStore::AlteracaoFiscal a{it.key(), it->descricao, {}};
        for (auto v = it->valores.cbegin(); v != it->valores.cend(); ++v) {
            const int c = v.key();
            const QString t = v.value();
            // An empty text becomes a null QVariant, so clearing a cell writes NULL.
            QVariant valor = t.isEmpty() ? QVariant() : QVariant(t);
            // The grid refuses these as they are typed; the save never writes one either.
            if (const auto motivo = ConsultaCadastroModel::recusa(c, t)) {
                recusar(a.codprod, a.descricao, c, t, *motivo, true);
                return std::nullopt;
            }
            if (percentual(c) && !t.isEmpty())
                valor = LerNumero(t)->toString();
            a.colunas.insert(ConsultaCadastroModel::coluna(c), valor);
        }
        lista.push_back(std::move(a));
    }
    return lista;
}

// Returns true when there is nothing left to save or the user declined, and false when the save
// failed; btnSairClick closes only on true.
bool TfrmConsultaCadastro::btnSalvarClick()
{
    // A cell still being typed in counts as changed.
    if (QWidget* editor = QApplication::focusWidget(); editor && DBGrid1->viewport()->isAncestorOf(editor)) {
        // commitData sends the editor's text through setData before pendentes is read; closeEditor
        // then removes the editor.
        emit DBGrid1->itemDelegate()->commitData(editor);
        emit DBGrid1->itemDelegate()->closeEditor(editor);
    }
    // Answering no returns true, so Sair then closes and the pending edits are lost.
    if (!ctx.prompter.ask(QStringLiteral("Deseja salvar as alterações feitas?"), kAtencao))
        return true;
    const auto lista = alteracoes();
    if (!lista)
        return false;
    if (lista->empty())
        return true;
    try {
        store_.gravarFiscal(*lista);
    } catch (const FiscalRecusado& r) {
        // value() gives an empty Pendente when the refused product has no pending edits, so the
        // barcode branch is skipped.
        const auto& pend = qryLista->pendentes().value(r.codprod);
        int coluna = ConsultaCadastroModel::Codigo;
        QString valor;
        // A duplicate key is blamed on the barcode only when this product has a pending barcode;
        // any other refusal shows the store's detail instead.
        if (r.erro.isDuplicateKey() && pend.valores.contains(ConsultaCadastroModel::Barras)) {
            coluna = ConsultaCadastroModel::Barras;
            valor = pend.valores.value(coluna);
            recusar(r.codprod, r.descricao, coluna, valor, QStringLiteral("já pertence a outro produto"), true);
        } else {
            ctx.prompter.error(QStringLiteral("O produto %1 - %2 não pôde ser gravado. Nenhuma alteração foi gravada.")
                                   .arg(r.codprod)
                                   .arg(r.descricao),
                               kAtencao, r.erro.detail());
        }
        return false;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("As alterações não foram gravadas."), e);
        return false;
    }
    // After a successful write the pending edits are dropped and the list is read again to show
    // the stored values.
    qryLista->descartarPendentes();
    Pesquisar();
    return true;
}

bool TfrmConsultaCadastro::eventFilter(QObject* watched, QEvent* e)
{
    // Down arrow in the search box goes to the grid.
    if (watched == Edit1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    return TfrmModelo::eventFilter(watched, e);
}

void TfrmConsultaCadastro::btnSairClick()
{
    // The window closes only when btnSalvarClick reports nothing left unsaved or the user declined
    // to save.
    if (btnSalvarClick())
        accept();
}
