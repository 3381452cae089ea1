#pragma once

class Screens;

// The fiscal settings and the list of electronic invoices.
void registerFiscalScreens(Screens& screens);
