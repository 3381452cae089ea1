#include "registry.h"

#include "DocumentosDoPedido.h"
#include "frmPedidoConsulta.h"
#include "frmVendaDeProdutos.h"

#include <QVariant>
#include <memory>

void registerSalesScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmVendaDeProdutos"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        auto tela = std::make_unique<TfrmVendaDeProdutos>(ctx, parent);
        tela->setDocumentos(std::make_shared<DocumentosDoPedido>());
        return tela;
    });
    // The order number travels in the caller's "numped" property: the
    // customer account page sets it before opening the screen by name.
    screens.add(QStringLiteral("TfrmPedidoConsulta"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        const qint64 numped = parent ? parent->property("numped").toLongLong() : 0;
        return std::make_unique<TfrmPedidoConsulta>(ctx, numped, parent);
    });
}
