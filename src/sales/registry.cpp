#include "registry.h"

#include "frmVendaDeProdutos.h"

#include <memory>

void registerSalesScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmVendaDeProdutos"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmVendaDeProdutos>(ctx, parent);
    });
}
