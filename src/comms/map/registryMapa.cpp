#include "registryMapa.h"

#include "frmDirections.h"
#include "frmMain.h"

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside the browser engine frees some of its objects through a base
// of another size when a page closes; that is not this program's code, and in
// a sanitized build it would end the program at every map screen closed.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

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
