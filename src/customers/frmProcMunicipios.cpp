#include "frmProcMunicipios.h"

#include "CustomerStore.h"

#include <QLineEdit>
#include <QValidator>

namespace {
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& s, int&) const override
    {
        s = s.toUpper();
        return Acceptable;
    }
};
}  // namespace

TfrmProcMunicipios::TfrmProcMunicipios(AppContext& context, Escolha aoEscolher, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Procura de Municípios"),
                    QStringLiteral("Digite o nome do Município do Cliente:"),
                    {{QStringLiteral("CODIGO"), QStringLiteral("id"), 90},
                     {QStringLiteral("ESTADO"), QStringLiteral("nome"), 320},
                     {QStringLiteral("UF"), QStringLiteral("uf"), 40}},
                    EscolhaLinha(std::move(aoEscolher)), parent)
{
    setObjectName(QStringLiteral("TfrmProcMunicipios"));
    Edit1 = edtPesquisa;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(100);
    Edit1->setValidator(new Maiusculas(Edit1));
    maiusculas = false;  // the validator already types in capitals
    limite = 500;
    resize(560, 520);
    Pesquisar();
}

Rows TfrmProcMunicipios::buscar(const QString& texto)
{
    return CustomerStore(ctx.db).procurarMunicipios(edtPesquisa->text(), limite + 1);
}

std::optional<qint64> TfrmProcMunicipios::contar(const QString&)
{
    return CustomerStore(ctx.db).contarMunicipios(edtPesquisa->text());
}
