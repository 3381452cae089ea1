/*
 * Implements the base search dialog: montar builds the bar, search box, filter area, grid and
 * limit line once from each constructor; typing restarts a single-shot timer whose timeout runs
 * Pesquisar, which asks the subclass's buscar, trims to limite and refills the model. linhas_
 * keeps the rows in the grid's order, so a grid row index maps straight to its Row. A pick copies
 * the current row, hands it to the callback the constructor stored, and accepts.
 */
#include "PesquisaLista.h"

#include "Formato.h"
#include "Grade.h"
#include "Prompter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

PesquisaLista::PesquisaLista(AppContext& context, const QString& caption, const QString& rotulo,
                             QVector<Coluna> colunas, EscolhaLinha escolha, QWidget* parent)
    : TfrmModelo(context, caption, parent), colunas_(std::move(colunas)), escolha_(std::move(escolha))
{
    // montar runs no search; the subclass starts the first one from its own constructor, where its
    // buscar can be reached.
    montar(rotulo);
}

PesquisaLista::PesquisaLista(AppContext& context, const QString& caption, const QString& rotulo,
                             QVector<Coluna> colunas, Escolha escolha, QWidget* parent)
    : TfrmModelo(context, caption, parent), colunas_(std::move(colunas))
{
    // value(0) gives an empty Coluna when there are no columns, so the key becomes an empty column
    // name rather than an out-of-range read.
    const QString chave = colunas_.value(0).campo;
    // A null callback leaves escolha_ empty, and a pick then only closes the dialog.
    if (escolha)
        escolha_ = [escolha, chave](const Row& r) { escolha(int(r.integer(chave))); };
    montar(rotulo);
}

PesquisaLista::PesquisaLista(AppContext& context, const QString& caption, const QString& rotulo,
                             QVector<Coluna> colunas, EscolhaTexto escolha, QWidget* parent)
    : TfrmModelo(context, caption, parent), colunas_(std::move(colunas))
{
    const QString chave = colunas_.value(0).campo;
    if (escolha)
        escolha_ = [escolha, chave](const Row& r) { escolha(r.text(chave)); };
    montar(rotulo);
}

void PesquisaLista::montar(const QString& rotulo)
{
    btnSair = new QPushButton(QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // Neither default nor focusable: Enter is left to the search box and the grid, and Esc reaches
    // Sair through bindKey.
    btnSair->setAutoDefault(false);
    btnSair->setFocusPolicy(Qt::NoFocus);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnSair);
    bindKey(Qt::Key_Escape, btnSair);

    linhaPesquisa = new QHBoxLayout;
    auto* busca = new QVBoxLayout;
    lblPesquisa = new QLabel(rotulo, Panel2);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    edtPesquisa = new QLineEdit(Panel2);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMaxLength(60);
    lblPesquisa->setBuddy(edtPesquisa);
    busca->addWidget(lblPesquisa);
    busca->addWidget(edtPesquisa);
    linhaPesquisa->addLayout(busca, 1);
    Panel2Layout->addLayout(linhaPesquisa);
    areaFiltros = new QVBoxLayout;
    Panel2Layout->addLayout(areaFiltros);

    modelo_ = new QStandardItemModel(this);
    QStringList titulos;
    int esticada = -1;
    QList<int> larguras;
    // When several columns have width 0, the last of them is stretched, since esticada is
    // overwritten.
    for (int i = 0; i < colunas_.size(); ++i) {
        titulos << colunas_[i].titulo;
        if (colunas_[i].largura == 0)
            esticada = i;
    }
    modelo_->setHorizontalHeaderLabels(titulos);
    DBGrid1 = CriaGrade(Panel2, modelo_, QStringLiteral("DBGrid1"), {}, esticada);
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].largura > 0)
            DBGrid1->setColumnWidth(i, colunas_[i].largura);
    // With no 0-width column the last section takes the spare width instead.
    if (esticada < 0)
        DBGrid1->horizontalHeader()->setStretchLastSection(true);
    Panel2Layout->addWidget(DBGrid1, 1);
    lblLimite = new QLabel(Panel2);
    lblLimite->setObjectName(QStringLiteral("lblLimite"));
    lblLimite->setStyleSheet(QStringLiteral("color: #a00000"));
    lblLimite->hide();
    Panel2Layout->addWidget(lblLimite);
    // Enter on the grid never reaches this filter: the one EscolhaNaGrade installs below runs
    // first, being installed later, and consumes it.
    DBGrid1->installEventFilter(this);
    edtPesquisa->installEventFilter(this);
    resize(560, 420);

    espera_ = new QTimer(this);
    espera_->setSingleShot(true);
    espera_->setInterval(kPausaDigitacaoMs);
    connect(espera_, &QTimer::timeout, this, &PesquisaLista::Pesquisar);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires only for the user's typing, so the setText below does not loop back here;
    // setText moves the cursor to the end, and pos puts it back where the user was typing.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (maiusculas && t != t.toUpper()) {
            const int pos = edtPesquisa->cursorPosition();
            edtPesquisa->setText(t.toUpper());
            edtPesquisa->setCursorPosition(pos);
        }
    });
    // Text set from code, the uppercasing included, also arrives here; while the dialog is hidden
    // the search runs at once, so a box filled before show already has its list.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] {
        // On screen the list waits for a pause in the typing, so that a
        // fast typist does not send a search per keystroke.
        if (isVisible())
            espera_->start();
        else
            Pesquisar();
    });
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
}

QString PesquisaLista::textoDaCelula(const Row& r, const Coluna& c) const { return r.text(c.campo); }

void PesquisaLista::Pesquisar()
{
    // Stopping the timer keeps a pending pause from running the same search again after Enter or
    // Down.
    espera_->stop();
    const QString texto = edtPesquisa->text().trimmed();
    Rows rows;
    try {
        rows = buscar(texto);
    } catch (const DbError& e) {
        // A search the server stopped for its time is no fault to report:
        // the line says what to do.
        if (e.isTimeout())
            lblLimite->setText(TextoDaPesquisaDemorada());
        else {
            ctx.prompter.dbError(QStringLiteral("A pesquisa não pôde ser feita."), e);
            lblLimite->setText(QStringLiteral("A pesquisa não pôde ser feita; a lista pode estar incompleta."));
        }
        lblLimite->show();
        return;  // the list stays as it was
    }
    // With limite 200 and 201 rows back, the list is cut: 200 are shown and the line asks contar
    // for a total.
    const bool cortada = int(rows.size()) > limite;
    if (cortada)
        rows.resize(limite);
    // The rows are replaced only after a successful search, and the model is rebuilt from them, so
    // grid row i is linhas_[i].
    linhas_ = std::move(rows);
    modelo_->removeRows(0, modelo_->rowCount());
    for (const Row& r : linhas_) {
        QList<QStandardItem*> linha;
        for (const Coluna& c : colunas_) {
            auto* it = new QStandardItem(textoDaCelula(r, c));
            if (c.aDireita)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << it;
        }
        // pintarLinha styles the items before they enter the model.
        pintarLinha(r, linha);
        modelo_->appendRow(linha);
    }
    if (modelo_->rowCount() > 0)
        DBGrid1->selectRow(0);
    if (cortada)
        mostrarLimite(texto, int(linhas_.size()));
    else
        lblLimite->hide();
}

void PesquisaLista::mostrarLimite(const QString& texto, int mostradas)
{
    std::optional<qint64> total;
    try {
        // contar runs only for a cut list, so a short list costs no count query.
        total = contar(texto);
    } catch (const DbError&) {
        total.reset();  // the line still says that the list was cut
    }
    lblLimite->setText(TextoDaListaCortada(mostradas, total));
    lblLimite->show();
}

QString TextoDaListaCortada(int mostradas, std::optional<qint64> total)
{
    // With 200 shown and a total of 1234 the line reads "Mostrando os primeiros 200 de 1.234...";
    // with no total it says only that there are more.
    const QString n = FormatFloat(QStringLiteral("#,##0"), Decimal(mostradas));
    if (total)
        return QStringLiteral("Mostrando os primeiros %1 de %2. Refine a pesquisa para ver os demais.")
            .arg(n, FormatFloat(QStringLiteral("#,##0"), Decimal(*total)));
    return QStringLiteral("Mostrando os primeiros %1; há mais. Refine a pesquisa para ver os demais.").arg(n);
}

QString TextoDaPesquisaDemorada()
{
    return QStringLiteral("A pesquisa demorou demais e foi interrompida. Refine o texto da pesquisa.");
}

int PesquisaLista::linhas() const { return modelo_->rowCount(); }

const Row* PesquisaLista::linhaAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    // An index past linhas_ gives nullptr rather than a row.
    if (!i.isValid() || i.row() >= int(linhas_.size()))
        return nullptr;
    return &linhas_[size_t(i.row())];
}

void PesquisaLista::DBGrid1DblClick()
{
    const Row* r = linhaAtual();
    if (!r)
        return;  // a pick on an empty list does nothing
    if (!podeEscolher(*r))
        return;
    // The caller fills its fields while the dialog is still up, then the
    // focus goes back to the screen with the choice already in place.
    const Row escolhida = *r;  // the callback may search again
    if (escolha_)
        escolha_(escolhida);
    // accept comes after the callback, so a callback that throws leaves the dialog open.
    accept();
}

void PesquisaLista::showEvent(QShowEvent* e)
{
    TfrmModelo::showEvent(e);
    // The keyboard belongs to the dialog from the start, even when it opens
    // from a field's exit step and no window manager hands it over.
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        raise();
        if (!DBGrid1->hasFocus())
            edtPesquisa->setFocus();
    });
}

bool PesquisaLista::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A pending search runs first, so the grid holds the rows for the text typed and not for
        // the previous text.
        if (watched == edtPesquisa && k->key() == Qt::Key_Down && setaParaGrade) {
            if (espera_->isActive())
                Pesquisar();
            DBGrid1->setFocus();
            // Keeps a current row so the next Enter has something to pick.
            if (!DBGrid1->currentIndex().isValid() && modelo_->rowCount() > 0)
                DBGrid1->selectRow(0);
            return true;
        }
        // Enter searches at once instead of waiting out the pause, and is consumed so it does not
        // close the dialog.
        if (watched == edtPesquisa && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Pesquisar();
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}
