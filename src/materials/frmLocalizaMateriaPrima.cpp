/*
 * Searches raw materials by the typed text and shows where the material on the current row of the
 * left grid sits: each workshop's stock row and their total. Typing uppercases the text and
 * restarts a 250 ms single-shot timer, whose timeout runs Edit1Change. Edit1Change refills
 * materias_ and the left grid and empties the right one. Moving the current row runs
 * DBGrid1CellClick, which reads the locations of that row's codprod. materias_ must stay in step
 * with the left grid, because the view's row numbers index it directly.
 */
#include "frmLocalizaMateriaPrima.h"

#include "Campos.h"
#include "Escolhas.h"
#include "Formato.h"
#include "Grade.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

namespace {
// Each entry gives a header, the row key the grid reads, and a format. codprod is also the key
// DBGrid1CellClick reads from the chosen row.
const QVector<ColunaGrade> kMaterias{{QStringLiteral("Código"), QStringLiteral("codprod"), ColunaGrade::Numero},
                                     {QStringLiteral("Referencia"), QStringLiteral("Referencia")},
                                     {QStringLiteral("Descrição"), QStringLiteral("descricao")}};
// Columns of the location grid. Estoque is also summed into lblTotal.
const QVector<ColunaGrade> kLocal{{QStringLiteral("Oficina"), QStringLiteral("fornecedor")},
                                  {QStringLiteral("Data"), QStringLiteral("dtestoque"), ColunaGrade::Data},
                                  {QStringLiteral("Qtde"), QStringLiteral("Estoque"), ColunaGrade::Quantidade},
                                  {QStringLiteral("Hora"), QStringLiteral("hora"), ColunaGrade::Hora},
                                  {QStringLiteral("Login"), QStringLiteral("login")}};
}  // namespace

TfrmLocalizaMateriaPrima::TfrmLocalizaMateriaPrima(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Procura Materia Prima"), parent), store_(context.db, context.indiceProdutos.get())
{
    setObjectName(QStringLiteral("TfrmLocalizaMateriaPrima"));
    Panel1Layout->addStretch();
    btnSair = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_Escape, btnSair);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);

    auto* busca = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Digite o nome da matéria-prima desejada:"), Panel2);
    Edit1 = campo(Panel2, QStringLiteral("Edit1"), 120);
    rotulo->setBuddy(Edit1);
    busca->addWidget(rotulo);
    busca->addWidget(Edit1, 1);
    Panel2Layout->addLayout(busca);

    auto* grades = new QHBoxLayout;
    materiasModel = new QStandardItemModel(this);
    preparaGrade(materiasModel, kMaterias);
    DBGrid1 = CriaGrade(Panel2, materiasModel, QStringLiteral("DBGrid1"), {60, 90, 0}, 2);
    localModel = new QStandardItemModel(this);
    preparaGrade(localModel, kLocal);
    DBGridLocal = CriaGrade(Panel2, localModel, QStringLiteral("DBGridLocal"), {0, 82, 60, 64, 70}, 0);
    grades->addWidget(DBGrid1, 4);
    grades->addWidget(DBGridLocal, 6);
    Panel2Layout->addLayout(grades, 1);
    auto* rodape = new QHBoxLayout;
    lblLimite = valor(Panel2, QStringLiteral("lblLimite"));
    lblTotal = valorDestacado(Panel2, QStringLiteral("lblTotal"));
    rodape->addWidget(lblLimite, 1);
    rodape->addWidget(lblTotal);
    Panel2Layout->addLayout(rodape);

    // Every edit restarts this single-shot timer, so the search runs once, 250 ms after the last
    // keystroke, instead of once per key.
    espera_ = new QTimer(this);
    espera_->setSingleShot(true);
    espera_->setInterval(250);
    connect(espera_, &QTimer::timeout, this, &TfrmLocalizaMateriaPrima::Edit1Change);
    // textEdited comes only from the user, so the setText below does not re-enter this lambda. The
    // cursor position is saved first because setText moves the cursor to the end.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = Edit1->cursorPosition();
        Edit1->setText(t.toUpper());
        Edit1->setCursorPosition(pos);
        espera_->start();
    });
    // currentRowChanged fires for arrow keys as well as clicks, so the locations follow the
    // keyboard too.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { DBGrid1CellClick(); });
    Edit1->installEventFilter(this);
    resize(1000, 560);
    // Runs the search once with the empty box, so the grid is already filled when the screen
    // opens.
    Edit1Change();
}

bool TfrmLocalizaMateriaPrima::eventFilter(QObject* watched, QEvent* e)
{
    // The down arrow in the box moves to the grid and consumes the key, but only when there are
    // results. With no rows the key falls through to the base filter.
    if (watched == Edit1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down &&
        materiasModel->rowCount() > 0) {
        DBGrid1->setFocus();
        if (!DBGrid1->currentIndex().isValid())
            DBGrid1->selectRow(0);
        return true;
    }
    return TfrmModelo::eventFilter(watched, e);
}

void TfrmLocalizaMateriaPrima::Edit1Change()
{
    // Stops a pending timer, so a direct call does not search a second time.
    espera_->stop();
    try {
        // Asks for one row more than is shown. A 201st row (kLimite 200) proves the list was cut,
        // and only then is the slower count run. For example, 201 rows and a count of 1234 show
        // "Mostrando os primeiros 200 de 1.234".
        materias_ = store_.procurarMateriaPrima(Edit1->text().trimmed(), kLimite + 1);
        lblLimite->clear();
        if (int(materias_.size()) > kLimite) {
            materias_.resize(kLimite);
            const qint64 total = store_.contarMateriaPrima(Edit1->text().trimmed());
            lblLimite->setText(QStringLiteral("Mostrando os primeiros %1 de %2").arg(kLimite).arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total)));
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar as matérias-primas."), e);
        // On a failure the grid is emptied rather than left holding the previous search.
        materias_.clear();
    }
    preencheGrade(materiasModel, materias_, kMaterias);
    // The location rows belonged to a row of the previous list, so they are dropped until a row
    // becomes current again.
    localModel->removeRows(0, localModel->rowCount());
    lblTotal->clear();
}

void TfrmLocalizaMateriaPrima::DBGrid1CellClick()
{
    // Cleared first, so an invalid row or a failed lookup leaves no stale locations behind.
    localModel->removeRows(0, localModel->rowCount());
    lblTotal->clear();
    const QModelIndex i = DBGrid1->currentIndex();
    // Ignores a current index that has no matching entry in materias_.
    if (!i.isValid() || i.row() >= int(materias_.size()))
        return;
    const Row& m = materias_[size_t(i.row())];
    try {
        const Rows local = store_.localizacao(m.integer(u"codprod"));
        preencheGrade(localModel, local, kLocal);
        // Sum of Estoque over every location row, shown with the material row's und. For example,
        // rows of 3 and 4.5 total 7.5.
        Decimal total;
        for (const Row& r : local)
            total += r.decimal(u"Estoque");
        lblTotal->setText(QStringLiteral("Nas oficinas: %1 %2").arg(qtTexto(total), m.text(u"und")));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível localizar a matéria-prima."), e);
    }
}
