/*
 * Fills the Screens table that main creates once and hands to every screen through AppContext, by
 * calling each subsystem's registration function in turn. main calls it before the main window is
 * created, so any lookup by name that the window makes while it is built already finds the
 * entries.
 */
#include "registry.h"

#include "Screens.h"

#include "../analytics/registry.h"
#include "../catalogue/registry.h"
#include "../comms/map/registryMapa.h"
#include "../comms/registry.h"
#include "../customers/registry.h"
#include "../finance/registry.h"
#include "../fiscal/registry.h"
#include "../materials/registry.h"
#include "../printing/registry.h"
#include "../queries/registry.h"
#include "../resellers/registry.h"
#include "../repricing/registry.h"
#include "../sales/registry.h"
#include "../suppliers/registry.h"

void registerScreens(Screens& screens)
{
    // Each subsystem registers the screens that others open by name.
    registerAnalyticsScreens(screens);
    registerCatalogueScreens(screens);
    registerMapScreens(screens);
    registerCommsScreens(screens);
    registerCustomerScreens(screens);
    registerFinanceScreens(screens);
    registerFiscalScreens(screens);
    registerMaterialScreens(screens);
    registerPrintingScreens(screens);
    registerQueryScreens(screens);
    registerResellerScreens(screens);
    registerRepricingScreens(screens);
    registerSalesScreens(screens);
    registerSupplierScreens(screens);
}
