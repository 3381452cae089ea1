/*
 * Searches models by name through ProductStore::pesquisarModelos and keeps Escape from reaching
 * the base dialog.
 */
#include "frmProcModelo.h"

#include <QKeyEvent>

TfrmProcModelo::TfrmProcModelo(AppContext& context, Escolha escolha, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Localiza Modelo"), QStringLiteral("Digite o nome o modelo desejado:"),
                    {{QStringLiteral("Código"), QStringLiteral("CodModelo"), 70},
                     {QStringLiteral("Descrição"), QStringLiteral("Modelo"), 300}},
                    std::move(escolha), parent),
      store_(context.db)
{
    setObjectName(QStringLiteral("TfrmProcModelo"));
    limite = ProductStore::kLimitePesquisa - 1;
    setaParaGrade = false;
    Pesquisar();
}

Rows TfrmProcModelo::buscar(const QString& texto) { return store_.pesquisarModelos(texto); }

void TfrmProcModelo::keyPressEvent(QKeyEvent* e)
{
    // Escape is accepted and never passed to PesquisaLista::keyPressEvent. Every other key goes on
    // to the base unchanged.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    PesquisaLista::keyPressEvent(e);
}
