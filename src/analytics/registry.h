#pragma once

class Screens;

// The management dashboard, opened from the main window by name.
void registerAnalyticsScreens(Screens& screens);
