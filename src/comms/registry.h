#pragma once
// The communication screens that other parts of the program open by name.

class Screens;

void registerCommsScreens(Screens& screens);
