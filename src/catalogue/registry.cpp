#include "registry.h"

#include "frmCadastroProdutos.h"

void registerCatalogueScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmCadastroProdutos"),
                [](AppContext& c, QWidget* p) { return std::make_unique<TfrmCadastroProdutos>(c, p); });
}
