/*
 * Registers the three printing screens by name, each with a factory that builds its dialog for a
 * context and a parent. The tag screen takes its start data from the opener's properties "codprod"
 * and "etiquetasItens". With no opener, or a property left unset, it keeps 0 and no items. The
 * receipt screen is handed the opener itself.
 */
#include "registry.h"

#include "Screens.h"
#include "frmCupomTermico.h"
#include "frmEtiquetas.h"
#include "frmImpressoras.h"

#include <memory>

void registerPrintingScreens(Screens& screens)
{
    screens.add(QStringLiteral("TfrmImpressoras"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmImpressoras>(ctx, parent);
    });
    screens.add(QStringLiteral("TfrmEtiquetas"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        auto f = std::make_unique<TfrmEtiquetas>(ctx, parent);
        if (parent) {
            f->produtoInicial(parent->property("codprod").toLongLong());
            f->itensIniciais(parent->property("etiquetasItens").toStringList());
        }
        return f;
    });
    screens.add(QStringLiteral("TfrmCupomTermico"), [](AppContext& ctx, QWidget* parent) -> std::unique_ptr<QDialog> {
        auto f = std::make_unique<TfrmCupomTermico>(ctx, parent);
        f->reciboDoChamador(parent);
        return f;
    });
}
