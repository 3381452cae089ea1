#include "registry.h"

#include "Screens.h"
#include "frmMaletas.h"
#include "frmPerfilRevendedora.h"

#include <memory>

void registerResellerScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmMaletas"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        auto f = std::make_unique<TfrmMaletas>(ctx, parent);
        // The opener may name the reseller (the sales screen's "Consignada").
        if (parent)
            f->revendedoraInicial(parent->property("codcliMaleta").toInt());
        return f;
    });
    // The customer a profile opens on is ctx.codcli, set by the opener.
    screens.add(QStringLiteral("TfrmPerfilRevendedora"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmPerfilRevendedora>(ctx, parent);
    });
}
