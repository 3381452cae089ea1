#pragma once
// The catalogue's screens that other parts of the program open by name.

class Screens;

void registerCatalogueScreens(Screens& screens);
