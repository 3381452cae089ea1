#pragma once
// What the source files of the sales screen share: its constants and small
// helpers. Only the screen's own .cpp files include it.

#include "frmVendaDeProdutos.h"

#include <QComboBox>
#include <QStringList>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QStringList kTiposVenda = {QStringLiteral("Interna"),    QStringLiteral("Externa"),     QStringLiteral("Pré-Venda"),
                                 QStringLiteral("Orçamento"),  QStringLiteral("Consignada"),  QStringLiteral("Produção"),
                                 QStringLiteral("Bonificação"), QStringLiteral("Mostruário"), QStringLiteral("Devolução")};
const QString kLetrasTipo = QStringLiteral("IEPOCRBMD");
constexpr int kOrcamento = 3;


// The seller list asks to be reloaded each time it opens.
class ListaVendedores : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> aoAbrir;
    void showPopup() override
    {
        if (aoAbrir)
            aoAbrir();
        QComboBox::showPopup();
    }
};

inline pricing::CustoProduto custoDe(const Row& p)
{
    pricing::CustoProduto c;
    c.pcusto = p.decimal(u"pcusto");
    c.prconcorrente = p.decimal(u"prconcorrente");
    c.iss = p.decimal(u"iss");
    c.perinss = p.decimal(u"perinss");
    c.percsll = p.decimal(u"percsll");
    c.perirpj = p.decimal(u"perirpj");
    c.percofins = p.decimal(u"percofins");
    c.percdebpiscofins = p.decimal(u"percdebpiscofins");
    if (!p.text(u"percustoop").trimmed().isEmpty())
        c.vlcustooperacional = p.decimal(u"vlcustooperacional");
    if (!p.text(u"percdebicms").trimmed().isEmpty())
        c.vldebicms = p.decimal(u"vldebicms");
    return c;
}

}  // namespace
