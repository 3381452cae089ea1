#include "registry.h"

#include "frmCadastroProdutos.h"
#include "frmDuplicarCadastro.h"
#include "frmRelProdutos.h"

void registerCatalogueScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmCadastroProdutos"),
                [](AppContext& c, QWidget* p) { return std::make_unique<TfrmCadastroProdutos>(c, p); });
    // Both work on the register that opens them (its filters, the copy opened for editing).
    screens.add(QStringLiteral("TfrmRelProdutos"), [](AppContext& c, QWidget* p) {
        return std::make_unique<TfrmRelProdutos>(c, qobject_cast<TfrmCadastroProdutos*>(p), p);
    });
    screens.add(QStringLiteral("TfrmDuplicaProduto"), [](AppContext& c, QWidget* p) {
        return std::make_unique<TfrmDuplicarCadastro>(c, qobject_cast<TfrmCadastroProdutos*>(p), p);
    });
}
