#pragma once

class Screens;

// The quotations and the repricing screens, opened from the main window by name.
void registerRepricingScreens(Screens& screens);
