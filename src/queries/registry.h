#pragma once
// Screens of the stock and product queries that other subsystems open by name.

#include "Screens.h"

void registerQueryScreens(Screens& screens);
