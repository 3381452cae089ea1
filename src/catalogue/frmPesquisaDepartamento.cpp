/*
 * Searches sections by name. When the combo box above the search has a department chosen, the
 * results are narrowed to it. Each buscar reads the combo's current entry afresh.
 */
#include "frmPesquisaDepartamento.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmPesquisaDepartamento::TfrmPesquisaDepartamento(AppContext& context, Escolha escolha, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Pesquisa de Seções"), QStringLiteral("Digite o nome da Seção"),
                    {{QStringLiteral("Código"), QStringLiteral("codsecao"), 70},
                     {QStringLiteral("Seção"), QStringLiteral("secao"), 300}},
                    std::move(escolha), parent),
      store_(context.db)
{
    setObjectName(QStringLiteral("TfrmPesquisaDepartamento"));
    limite = ProductStore::kLimitePesquisa - 1;
    auto* lbl = new QLabel(QStringLiteral("Se Preferir Selecione o Departamento"), Panel2);
    cbDepartamento = new QComboBox(Panel2);
    cbDepartamento->setObjectName(QStringLiteral("cbDepartamento"));
    // This blank first entry carries an invalid QVariant, and buscar turns that into no department
    // filter.
    cbDepartamento->addItem(QString(), QVariant());
    try {
        for (const Row& r : store_.departamentos())
            cbDepartamento->addItem(r.text(u"departamento"), r.integer(u"coddepto"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A lista de departamentos não pôde ser lida."), e);
    }
    Panel2Layout->insertWidget(0, lbl);
    Panel2Layout->insertWidget(1, cbDepartamento);
    // Choosing a department reruns the search at once.
    connect(cbDepartamento, &QComboBox::activated, this, [this] { Pesquisar(); });
    Pesquisar();
}

Rows TfrmPesquisaDepartamento::buscar(const QString& texto)
{
    const QVariant d = cbDepartamento->currentData();
    return store_.pesquisarSecoes(texto, d.isValid() ? std::optional<int>(d.toInt()) : std::nullopt);
}
