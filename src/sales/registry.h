#pragma once
// The screens of the sales subsystem that others open by name.

class Screens;

// Adds "TfrmVendaDeProdutos" (the main window's "Venda de Produtos") and
// "TfrmPedidoConsulta" (the order view; the caller puts the order number in
// its widget's dynamic property "numped" before opening it).
void registerSalesScreens(Screens& screens);
