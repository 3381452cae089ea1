#pragma once

class Screens;

// Reseller bags and the reseller profile, opened from the main window and
// from the bag screen by name.
void registerResellerScreens(Screens& screens);
