/*
 * Registers three query dialogs with the screen registry by name. Each entry is a factory that
 * builds a new dialog for the given context and parent whenever that name is opened.
 */
#include "registry.h"

#include "frmConsultaEstoque.h"
#include "frmConsultaProdutos.h"
#include "frmHistoricoEstoqueFilial.h"

#include <QVariant>
#include <memory>

void registerQueryScreens(Screens& screens)
{
    // F7 of every screen.
    screens.add(QStringLiteral("TfrmConsultaProdutos"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmConsultaProdutos>(ctx, parent);
    });
    screens.add(QStringLiteral("TfrmConsultaEstoque"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmConsultaEstoque>(ctx, parent);
    });
    // The product travels in the caller's "codprod" property.
    screens.add(QStringLiteral("TfrmHistoricoEstoqueFilial"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        // Without a parent, or when the parent has no "codprod" property, toInt() yields 0 and the
        // history opens for product 0.
        const int codprod = parent ? parent->property("codprod").toInt() : 0;
        return std::make_unique<TfrmHistoricoEstoqueFilial>(ctx, codprod, parent);
    });
}
