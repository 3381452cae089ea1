#include "registry.h"

#include "Screens.h"

#include "../catalogue/registry.h"
#include "../customers/registry.h"
#include "../queries/registry.h"
#include "../sales/registry.h"

void registerScreens(Screens& screens)
{
    // Each subsystem registers the screens that others open by name.
    registerCatalogueScreens(screens);
    registerCustomerScreens(screens);
    registerSalesScreens(screens);
    registerQueryScreens(screens);
}
