/*
 * Registers the quotations dialog and the repricing dialog under their class names, each with a
 * factory that builds a new one for the given context and parent.
 */
#include "registry.h"

#include "Screens.h"
#include "frmCotacoes.h"
#include "frmReajustePrecos.h"

#include <memory>

void registerRepricingScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmCotacoes"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmCotacoes>(ctx, parent);
    });
    screens.add(QStringLiteral("TfrmReajustePrecos"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmReajustePrecos>(ctx, parent);
    });
}
