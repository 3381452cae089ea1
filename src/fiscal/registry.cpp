#include "registry.h"

#include "Screens.h"
#include "frmConfiguracaoFiscal.h"
#include "frmNotasFiscais.h"

#include <memory>

void registerFiscalScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmNotasFiscais"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmNotasFiscais>(ctx, parent);
    });
    screens.add(QStringLiteral("TfrmConfiguracaoFiscal"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmConfiguracaoFiscal>(ctx, parent);
    });
}
