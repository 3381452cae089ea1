/*
 * Municipality search on top of PesquisaLista. It queries CustomerStore by the typed name, by
 * prefix or by contained text as Opcoes says, and a validator forces the typing into capitals.
 * With semAcentos the chosen row is copied, and its nome is stripped of accents and upper-cased
 * before it reaches the caller's callback.
 */
#include "frmProcMunicipios.h"

#include "CustomerStore.h"
#include "Texto.h"

#include <QLineEdit>
#include <QValidator>

namespace {
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases the text in place and accepts any input, so nothing is ever refused.
    State validate(QString& s, int&) const override
    {
        s = s.toUpper();
        return Acceptable;
    }
};
}  // namespace

namespace {
PesquisaLista::EscolhaLinha escolhaCom(const TfrmProcMunicipios::Opcoes& op, TfrmProcMunicipios::Escolha aoEscolher)
{
    if (!op.semAcentos)
        return aoEscolher;
    // The change goes into a copy, so the row in the grid keeps its accents. An empty callback is
    // ignored.
    return [aoEscolher = std::move(aoEscolher)](const Row& r) {
        Row sem = r;
        sem.set(u"nome", TirarAcentos(r.text(u"nome")).toUpper());
        if (aoEscolher)
            aoEscolher(sem);
    };
}
}  // namespace

TfrmProcMunicipios::TfrmProcMunicipios(AppContext& context, Escolha aoEscolher, QWidget* parent)
    : TfrmProcMunicipios(context, Opcoes(), std::move(aoEscolher), parent)
{
}

TfrmProcMunicipios::TfrmProcMunicipios(AppContext& context, const Opcoes& op, Escolha aoEscolher, QWidget* parent)
    : PesquisaLista(context, op.caption, op.rotulo,
                    {{QStringLiteral("CODIGO"), QStringLiteral("id"), 90},
                     {QStringLiteral("ESTADO"), QStringLiteral("nome"), 320},
                     {QStringLiteral("UF"), QStringLiteral("uf"), 40}},
                    escolhaCom(op, std::move(aoEscolher)), parent),
      prefixo_(op.prefixo)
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
    // Asks for one row more than limite.
    return CustomerStore(ctx.db).procurarMunicipios(edtPesquisa->text(), limite + 1, prefixo_);
}

std::optional<qint64> TfrmProcMunicipios::contar(const QString&)
{
    return CustomerStore(ctx.db).contarMunicipios(edtPesquisa->text(), prefixo_);
}
