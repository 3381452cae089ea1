/*
 * Lays out the shared search dialog, fills its grid from the subclass's buscar and hands the
 * picked key back. montar builds the label, search box and grid from colunas_. Pesquisar refills
 * the model after each edit or Enter. DBGrid1DblClick reads column 0 of the current row and passes
 * it to whichever callback the constructor received. The two constructors differ only in that
 * callback's type, so one of escolha_ or escolhaTexto_ is set. Keys in the search box are handled
 * in eventFilter; all other events pass on to TfrmModelo.
 */
#include "PesquisaLista.h"

#include "Grade.h"

#include "Prompter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

PesquisaLista::PesquisaLista(AppContext& context, const QString& caption, const QString& rotulo,
                             QVector<Coluna> colunas, Escolha escolha, QWidget* parent)
    : TfrmModelo(context, caption, parent), colunas_(std::move(colunas)), escolha_(std::move(escolha))
{
    montar(rotulo);
}

PesquisaLista::PesquisaLista(AppContext& context, const QString& caption, const QString& rotulo,
                             QVector<Coluna> colunas, EscolhaTexto escolha, QWidget* parent)
    : TfrmModelo(context, caption, parent), colunas_(std::move(colunas)), escolhaTexto_(std::move(escolha))
{
    montar(rotulo);
}

void PesquisaLista::montar(const QString& rotulo)
{
    btnSair = new QPushButton(QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnSair);

    lblPesquisa = new QLabel(rotulo, Panel2);
    edtPesquisa = new QLineEdit(Panel2);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMaxLength(60);
    // With the buddy set, a mnemonic in rotulo moves focus to the search box.
    lblPesquisa->setBuddy(edtPesquisa);
    Panel2Layout->addWidget(lblPesquisa);
    Panel2Layout->addWidget(edtPesquisa);

    modelo_ = new QStandardItemModel(this);
    QStringList titulos;
    for (const Coluna& c : colunas_)
        titulos << c.titulo;
    // The header titles follow colunas_ in order, so model column i is colunas_[i]. setColumnWidth
    // and textoDaCelula rely on that same index.
    modelo_->setHorizontalHeaderLabels(titulos);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modelo_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    for (int i = 0; i < colunas_.size(); ++i)
        DBGrid1->setColumnWidth(i, colunas_[i].largura);
    // The last column takes whatever width the fixed largura values leave over.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    Panel2Layout->addWidget(DBGrid1, 1);
    // Both widgets are filtered, but eventFilter acts only on keys in the search box; the grid's
    // events go straight on to TfrmModelo.
    DBGrid1->installEventFilter(this);
    edtPesquisa->installEventFilter(this);
    resize(560, 420);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires only on the user's typing, not on the setText below, so the upper-casing
    // does not run this handler again. The cursor is restored because setText moves it to the end.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (maiusculas && t != t.toUpper()) {
            const int pos = edtPesquisa->cursorPosition();
            edtPesquisa->setText(t.toUpper());
            edtPesquisa->setCursorPosition(pos);
        }
        Pesquisar();
    });
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
}

void PesquisaLista::Pesquisar()
{
    Rows rows;
    try {
        // The text is trimmed before buscar sees it, so "  AB " searches "AB".
        rows = buscar(edtPesquisa->text().trimmed());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A pesquisa não pôde ser feita."), e);
        return;  // the list stays as it was
    }
    // The old rows go only after buscar succeeded, so a failed search leaves the previous matches
    // in place.
    modelo_->removeRows(0, modelo_->rowCount());
    for (const Row& r : rows) {
        QList<QStandardItem*> linha;
        for (const Coluna& c : colunas_)
            linha << new QStandardItem(textoDaCelula(r, c));
        modelo_->appendRow(linha);
    }
    // A non-empty result starts with its first row selected.
    if (modelo_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

int PesquisaLista::linhas() const { return modelo_->rowCount(); }

void PesquisaLista::DBGrid1DblClick()
{
    // The key is always read from model column 0, so each dialog's first Coluna must hold the
    // code.
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || modelo_->rowCount() == 0)
        return;  // a pick on an empty list does nothing
    const QString codigo = modelo_->item(i.row(), 0)->text();
    // accept() runs before the callback, so the dialog is already closed when the caller fills its
    // field and runs its lookup.
    accept();
    // The text callback takes precedence. The int one gets codigo.toInt(), which turns "0101" into
    // 101 and non-numeric text into 0.
    if (escolhaTexto_)
        escolhaTexto_(codigo);
    else if (escolha_)
        escolha_(codigo.toInt());
}

bool PesquisaLista::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Down moves focus to the grid only while setaParaGrade is set; the event is consumed so
        // the box does not also act on it.
        if (watched == edtPesquisa && k->key() == Qt::Key_Down && setaParaGrade) {
            DBGrid1->setFocus();
            return true;
        }
        // In the search box, Enter runs the search again instead of picking a row.
        if (watched == edtPesquisa && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Pesquisar();
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}
