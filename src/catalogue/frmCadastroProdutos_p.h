#pragma once
// What the source files of the product register share: its constants and
// small helpers. Only the register's own .cpp files include it.

#include "frmCadastroProdutos.h"

#include <QColor>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kMascaraValor = QStringLiteral("#,##0.00##;-#,##0.00##");    // 4 places stored
const QString kMascaraPeso = QStringLiteral("#,##0.00####;-#,##0.00####");  // 6 places stored

// Installation switches by the company's tax id (settings firms/<name>).
const QString kFirmaSemCodFabricante = QStringLiteral("CadastroProdutosSemCodFabricante");
const QString kFirmaSemChecarReferencia = QStringLiteral("CadastroProdutosSemChecarReferencia");
const QString kFirmaUnidadeKilometro = QStringLiteral("CadastroProdutosUnidadeKilometro");

const QColor kAqua(0, 255, 255);

inline Decimal comoDecimal(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Decimal::fromDouble(v.toDouble());
    return Decimal::fromSql(v.toString());
}

inline QVariant valorCi(const Produto& p, const QString& coluna)
{
    const auto it = p.constFind(coluna);
    if (it != p.cend())
        return *it;
    for (auto i = p.cbegin(); i != p.cend(); ++i)
        if (i.key().compare(coluna, Qt::CaseInsensitive) == 0)
            return i.value();
    return {};
}

inline void definirCi(Produto& p, const QString& coluna, const QVariant& v)
{
    for (auto i = p.begin(); i != p.end(); ++i)
        if (i.key().compare(coluna, Qt::CaseInsensitive) == 0) {
            i.value() = v;
            return;
        }
    p.insert(coluna, v);
}

inline QString textoDe(const Produto& p, const QString& coluna) { return valorCi(p, coluna).toString(); }


}  // namespace
