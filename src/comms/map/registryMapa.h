#pragma once
// The map screens others open by name: "TfrmDirections" (route to a
// customer) and "TfrmMain" (route between two addresses). The customer is
// AppContext::codcli, set by the opener.

class Screens;

void registerMapScreens(Screens& screens);
