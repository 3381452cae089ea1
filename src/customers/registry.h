#pragma once
// The customer screens that other parts of the program open by name.

class Screens;

void registerCustomerScreens(Screens& screens);
