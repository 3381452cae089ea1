#pragma once

class Screens;

// "Títulos" and "Caixa", opened from the main window by name.
void registerFinanceScreens(Screens& screens);
