/*
 * Raw-material search dialog built on PesquisaLista, with code, reference, description and unit
 * columns. The chosen row is handed to escolha. Each query builds its own MaterialStore on the
 * shared database and product index.
 */
#include "frmProcMateriaPrima.h"

#include "MaterialStore.h"

#include <QLineEdit>

TfrmProcMateriaPrima::TfrmProcMateriaPrima(AppContext& context, EscolhaLinha escolha, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Procura Materia Prima"), QStringLiteral("Digite o nome do produto desejado:"),
                    {{QStringLiteral("Código"), QStringLiteral("codprod"), 70, true},
                     {QStringLiteral("Referencia"), QStringLiteral("Referencia"), 110},
                     {QStringLiteral("Descrição"), QStringLiteral("descricao"), 0},
                     {QStringLiteral("UND"), QStringLiteral("und"), 45}},
                    std::move(escolha), parent)
{
    setObjectName(QStringLiteral("TfrmProcMateriaPrima"));
    Edit1 = edtPesquisa;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(120);
    resize(680, 480);
    // Runs the first search as the dialog opens, so the list is not empty.
    Pesquisar();
}

Rows TfrmProcMateriaPrima::buscar(const QString& texto)
{
    // Asks for one row past limite, so a cut list can be told apart from a full one.
    return MaterialStore(ctx.db, ctx.indiceProdutos.get()).procurarMateriaPrima(texto, limite + 1);
}

std::optional<qint64> TfrmProcMateriaPrima::contar(const QString& texto)
{
    return MaterialStore(ctx.db, ctx.indiceProdutos.get()).contarMateriaPrima(texto);
}
