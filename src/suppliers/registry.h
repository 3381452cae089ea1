#pragma once

class Screens;

// The supplier and workshop registers, opened from the main window by name.
void registerSupplierScreens(Screens& screens);
