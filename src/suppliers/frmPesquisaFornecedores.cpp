/*
 * Builds the supplier search on PesquisaLista: the constructor fixes the title, prompt and six
 * grid columns and runs a first search, while buscar and contar share one contains-pattern over
 * the supplier name.
 */
#include "frmPesquisaFornecedores.h"

#include "Texto.h"

#include <QLineEdit>

namespace {
// buscar binds this limit as limite + 1, fetching one row past limite; rows come ordered by name,
// then code.
constexpr auto kProcura = u"select codfornec, fornecedor, fantasia, cidade, uf, tel1 from cadfornec"
                          " where fornecedor like ? order by fornecedor, codfornec limit ?";
constexpr auto kConta = u"select count(*) from cadfornec where fornecedor like ?";
}  // namespace

TfrmPesquisaFornecedores::TfrmPesquisaFornecedores(AppContext& context, EscolhaLinha escolha, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Pesquisa de Fornecedor"), QStringLiteral("Digite o nome do fornecedor:"),
                    {{QStringLiteral("Código"), QStringLiteral("codfornec"), 60, true},
                     {QStringLiteral("Fornecedor"), QStringLiteral("fornecedor"), 0},
                     {QStringLiteral("Fantasia"), QStringLiteral("fantasia"), 160},
                     {QStringLiteral("Cidade"), QStringLiteral("cidade"), 130},
                     {QStringLiteral("UF"), QStringLiteral("uf"), 35},
                     {QStringLiteral("Telefone"), QStringLiteral("tel1"), 110}},
                    std::move(escolha), parent)
{
    setObjectName(QStringLiteral("TfrmPesquisaFornecedores"));
    edtPesquisa->setMaxLength(100);
    resize(820, 480);
    // A search runs as soon as the dialog is built, before any text is typed.
    Pesquisar();
}

Rows TfrmPesquisaFornecedores::buscar(const QString& texto)
{
    // The text is wrapped in % on both sides, so it matches anywhere within the name.
    return ctx.db.query(kProcura, {u'%' + EscaparLike(texto) + u'%', limite + 1});
}

std::optional<qint64> TfrmPesquisaFornecedores::contar(const QString& texto)
{
    return ctx.db.scalar(kConta, {u'%' + EscaparLike(texto) + u'%'}).toLongLong();
}
