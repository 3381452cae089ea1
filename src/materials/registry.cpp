/*
 * Registers each material screen under its class name, with a factory that builds the dialog only
 * when the main window opens it. Four of them, which need the returned quantity of a shipment,
 * make sure that column exists first, each time they are opened.
 */
#include "registry.h"

#include "MaterialStore.h"
#include "frmControleMateriaisNovo.h"
#include "frmEnvioMaterial.h"
#include "frmInserirMateriaPrima.h"
#include "frmLocalizaMateriaPrima.h"
#include "frmPerdaMaterial.h"
#include "frmRetornoMaterial.h"

#include <memory>

namespace {
// Builds the factory for screen type T. precisaRetornada is captured by value, so the column check
// runs at every opening and not once at registration.
template <class T>
Screens::Factory tela(bool precisaRetornada = false)
{
    return [precisaRetornada](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        // Older databases lack the returned quantity of a shipment.
        if (precisaRetornada)
            MaterialStore(ctx.db).garanteColunaRetorno();
        return std::make_unique<T>(ctx, parent);
    };
}
}  // namespace

void registerMaterialScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmInserirMateriaPrima"), tela<TfrmInserirMateriaPrima>());
    screens.add(QStringLiteral("TfrmEnvioMaterial"), tela<TfrmEnvioMaterial>(true));
    screens.add(QStringLiteral("TfrmLocalizaMateriaPrima"), tela<TfrmLocalizaMateriaPrima>(true));
    screens.add(QStringLiteral("TfrmRetornoMaterial"), tela<TfrmRetornoMaterial>(true));
    screens.add(QStringLiteral("TfrmPerdaMaterial"), tela<TfrmPerdaMaterial>(true));
    screens.add(QStringLiteral("TfrmControleMateriaisNovo"), tela<TfrmControleMateriaisNovo>());
}
