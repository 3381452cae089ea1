/*
 * Builds the read-only whole-row grids and wires a pick to them: one call sets the view up around
 * a model, another makes a double click and Enter run the same callback, and the third builds the
 * callback a paged list calls when a page fails, deferring the message to the event loop.
 */
#include "Grade.h"

#include "AppContext.h"

#include <QPointer>
#include <QTimer>

#include <QHeaderView>
#include <QKeyEvent>

QTableView* CriaGrade(QWidget* parent, QAbstractItemModel* model, const QString& objectName,
                      std::initializer_list<int> larguras, int colunaEsticada)
{
    auto* grade = new QTableView(parent);
    grade->setObjectName(objectName);
    grade->setModel(model);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->setWordWrap(false);
    grade->setAlternatingRowColors(false);
    // A negative colunaEsticada leaves every section in the header's default resize mode.
    if (colunaEsticada >= 0)
        grade->horizontalHeader()->setSectionResizeMode(colunaEsticada, QHeaderView::Stretch);
    // Widths go to columns by position: {80, 0, 120} sets column 0 to 80 and column 2 to 120 and
    // leaves column 1 to the style.
    int c = 0;
    for (int largura : larguras) {
        if (largura > 0)
            grade->setColumnWidth(c, largura);
        ++c;
    }
    return grade;
}

namespace {
class EnterEscolhe : public QObject {
public:
    // Parented to the grid, the filter is deleted with it.
    EnterEscolhe(QTableView* grade, std::function<void()> escolhe) : QObject(grade), escolhe_(std::move(escolhe)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Other keys pass on, so the arrows still move the grid's cursor.
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            return false;
        escolhe_();
        // Returning true keeps the grid, and through it the dialog, from also handling the key.
        return true;
    }

private:
    std::function<void()> escolhe_;
};
}  // namespace

void EscolhaNaGrade(QTableView* grade, std::function<void()> escolhe)
{
    QObject::connect(grade, &QTableView::doubleClicked, grade, [escolhe] { escolhe(); });
    grade->installEventFilter(new EnterEscolhe(grade, escolhe));
}

std::function<void(const DbError&, int)> AvisaPaginaQueFalhou(AppContext& ctx, QObject* dono)
{
    // ctx is captured by reference, so the AppContext must outlive every list that holds this
    // callback.
    return [&ctx, dono = QPointer<QObject>(dono)](const DbError& e, int linhas) {
        // e and linhas are copied into the inner lambda because it runs from the event loop after
        // the failing read has returned.
        QTimer::singleShot(0, dono.data(), [&ctx, e, linhas] {
            ctx.prompter.dbError(QStringLiteral("A lista parou nas primeiras %1 linhas: as seguintes não puderam ser "
                                                "lidas. Pesquise de novo para continuar.")
                                     .arg(linhas),
                                 e);
        });
    };
}
