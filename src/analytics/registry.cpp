/*
 * Registers the dashboard under the name TfrmPainel; each request builds a new dialog.
 */
#include "registry.h"

#include "Screens.h"
#include "frmPainel.h"

#include <memory>

void registerAnalyticsScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmPainel"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmPainel>(ctx, parent);
    });
}
