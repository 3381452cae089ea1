/*
 * Registers both supplier dialogs under their class names, each factory making a new dialog for
 * the given context and parent.
 */
#include "registry.h"

#include "Screens.h"
#include "frmCadastroFornecedores.h"
#include "frmCadastroOficina.h"

#include <memory>

void registerSupplierScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmCadastroFornecedores"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmCadastroFornecedores>(ctx, parent);
    });
    screens.add(QStringLiteral("TfrmCadastroOficina"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmCadastroOficina>(ctx, parent);
    });
}
