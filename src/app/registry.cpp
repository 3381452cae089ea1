#include "registry.h"

#include "Screens.h"

#include "../analytics/registry.h"
#include "../catalogue/registry.h"
#include "../comms/map/registryMapa.h"
#include "../comms/registry.h"
#include "../customers/registry.h"
#include "../materials/registry.h"
#include "../queries/registry.h"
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
    registerMaterialScreens(screens);
    registerQueryScreens(screens);
    registerSalesScreens(screens);
    registerSupplierScreens(screens);
}
