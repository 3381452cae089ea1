#pragma once
// The screens the main window and the other screens open by name.

class Screens;

// Registers every screen that has been built so far. The main window enables
// a button or menu entry only when its screen is registered here.
void registerScreens(Screens& screens);
