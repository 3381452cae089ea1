#include "registryMapa.h"

#include "frmDirections.h"
#include "frmMain.h"

void registerMapScreens(Screens& screens)
{
    // One geocoding cache for the whole run, shared by both screens.
    auto cache = std::make_shared<CacheGeocodificacao>();
    screens.add(QStringLiteral("TfrmDirections"), [cache](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmDirections>(ctx, ctx.codcli, cache, parent);
    });
    screens.add(QStringLiteral("TfrmMain"), [cache](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmMain>(ctx, ctx.codcli, cache, parent);
    });
}
