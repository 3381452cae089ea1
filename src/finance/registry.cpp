/*
 * Registers the two finance screens with Screens under their class names, each factory building a
 * new dialog owned by the returned unique_ptr.
 */
#include "registry.h"

#include "Screens.h"
#include "frmCaixa.h"
#include "frmTitulos.h"

#include <memory>

void registerFinanceScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmTitulos"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmTitulos>(ctx, parent);
    });
    screens.add(QStringLiteral("TfrmCaixa"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmCaixa>(ctx, parent);
    });
}
