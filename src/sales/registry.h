#pragma once
// The screens of the sales subsystem that others open by name.

class Screens;

// Adds "TfrmVendaDeProdutos" (the main window's "Venda de Produtos").
void registerSalesScreens(Screens& screens);
