/*
 * Size-grade search dialog built on PesquisaLista: the base class supplies the search box, the
 * three-column grid and the choice callback, while this class fetches rows through
 * ProductStore::pesquisarGrades and formats the quantity column.
 */
#include "frmBuscaGrade.h"

#include "Formato.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

TfrmBuscaGrade::TfrmBuscaGrade(AppContext& context, Escolha escolha, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Procura Grade"), QStringLiteral("Código da Grade:"),
                    {{QStringLiteral("Código"), QStringLiteral("codgrade"), 70},
                     {QStringLiteral("Grade"), QStringLiteral("Grade"), 300},
                     {QStringLiteral("Quantidade"), QStringLiteral("qtGrade"), 90}},
                    std::move(escolha), parent),
      store_(context.db)
{
    setObjectName(QStringLiteral("TfrmBuscaGrade"));
    limite = ProductStore::kLimitePesquisa - 1;
    // Grades are searched by their code.
    edtPesquisa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtPesquisa));
    // Runs one search at construction so the grid is filled before anything is typed.
    Pesquisar();
}

Rows TfrmBuscaGrade::buscar(const QString& texto) { return store_.pesquisarGrades(texto); }

QString TfrmBuscaGrade::textoDaCelula(const Row& r, const Coluna& c) const
{
    // A null quantity stays blank instead of showing 0; other columns use the base formatting.
    if (c.campo == u"qtGrade")
        return r.isNull(c.campo) ? QString() : FormatFloat(QStringLiteral("#,##0.##"), r.decimal(c.campo));
    return PesquisaLista::textoDaCelula(r, c);
}
