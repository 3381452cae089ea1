#pragma once
// The screens of the material flow that the main window opens by name.

class Screens;

// Adds "TfrmInserirMateriaPrima", "TfrmEnvioMaterial", "TfrmLocalizaMateriaPrima",
// "TfrmRetornoMaterial", "TfrmPerdaMaterial" and "TfrmControleMateriaisNovo"
// (the main window's "Operações" entries).
void registerMaterialScreens(Screens& screens);
