/*
 * Registers the customer register under "TfrmCadClientes", built from a context and a parent.
 */
#include "registry.h"

#include "frmCadClientes.h"

#include <memory>

void registerCustomerScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmCadClientes"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmCadClientes>(ctx, parent);
    });
}
