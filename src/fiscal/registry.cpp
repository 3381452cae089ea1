#include "registry.h"

#include "Screens.h"
#include "frmConfiguracaoFiscal.h"
#include "frmNotasFiscais.h"

#include <memory>

void registerFiscalScreens(Screens& screens)
{
    // An order screen asks for its order's document by putting the order's
    // number in its property "gerarNFe" before opening this screen: the
    // document is generated first, then the list shows it. The property is
    // consumed, so the list opened later from the same window generates nothing.
    screens.add(QStringLiteral("TfrmNotasFiscais"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        const qint64 numped = parent ? parent->property("gerarNFe").toLongLong() : 0;
        if (parent) parent->setProperty("gerarNFe", QVariant());
        auto tela = std::make_unique<TfrmNotasFiscais>(ctx, parent);
        if (numped > 0) tela->GeraDoPedido(int(numped));
        return tela;
    });
    screens.add(QStringLiteral("TfrmConfiguracaoFiscal"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmConfiguracaoFiscal>(ctx, parent);
    });
}
