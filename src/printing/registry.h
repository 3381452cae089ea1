#pragma once

class Screens;

// The printer profiles (Gerência > Impressoras), the tags of products
// ("TfrmEtiquetas"; the opener's property "codprod" names the product) and
// the thermal receipt ("TfrmCupomTermico"; see frmCupomTermico.h).
void registerPrintingScreens(Screens& screens);
