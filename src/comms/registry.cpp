#include "registry.h"

#include "frmEnvioEmail.h"

#include <memory>

void registerCommsScreens(Screens& screens)
{
    // Opened by every report preview's mail button.
    screens.add(QStringLiteral("TfrmEnvioEmail"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmEnvioEmail>(ctx, parent);
    });
}
