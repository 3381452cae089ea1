// Field steps of the supplier register: the name, the CNPJ with its registry
// lookup, the CPF and the municipality.
#include "frmCadastroFornecedores_p.h"

#include "TaxId.h"
#include "Texto.h"
#include "frmConsultaCNPJ.h"
#include "frmProcMunicipios.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

void TfrmCadastroFornecedores::edtFornecedorExit()
{
    if (modo_ == 0 || !ficha_.texto(QStringLiteral("fornecedor")).isEmpty())
        return;
    ctx.prompter.error(QStringLiteral("Por favor, digite o nome do fornecedor."), kAtencao, {});
    PageControl1->setCurrentWidget(tsDados);
    ficha_.widget(QStringLiteral("fornecedor"))->setFocus();
}

// The validator's question; true when the user chose to correct the field,
// which keeps the cursor there. Otherwise the wrong number is dropped.
bool TfrmCadastroFornecedores::perguntaDocumentoInvalido(const QString& coluna, const QString& pergunta)
{
    if (ctx.prompter.ask(pergunta, kAtencao)) {
        ficha_.widget(coluna)->setFocus();
        return true;
    }
    carregando = true;
    ficha_.setTexto(coluna, QString());
    carregando = false;
    return false;
}

void TfrmCadastroFornecedores::edtCnpjExit()
{
    if (modo_ == 0)
        return;
    QString cnpj = ficha_.texto(QStringLiteral("cgc"));
    // An empty or wrong CNPJ is no one's duplicate and has nothing to look up.
    if (!cnpj.isEmpty() && !ValidarCNPJ(cnpj).valido) {
        if (perguntaDocumentoInvalido(QStringLiteral("cgc"),
                                      QStringLiteral("O CNPJ informado está incorreto. Deseja corrigi-lo agora?")))
            return;
        cnpj.clear();
    }
    ficha_.widget(QStringLiteral("cpf"))->setEnabled(cnpj.size() < 8);
    if (cnpj.isEmpty()) {
        btnSalvar->setEnabled(true);
        return;
    }
    bool duplicado = false;
    try {
        duplicado = store_.cnpjEmOutroFornecedor(cnpj, modo_ == 1 ? std::nullopt : std::optional(codfornec_));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível verificar o CNPJ."), e);
        return;
    }
    if (duplicado) {
        ctx.prompter.warning(
            QStringLiteral("Este CNPJ já está cadastrado em outro fornecedor, não posso permitir a gravação."), kAtencao);
        btnSalvar->setEnabled(false);
        return;
    }
    btnSalvar->setEnabled(true);
    // The registry's data for the record being typed; closing it without a query leaves the record as typed.
    TfrmConsultaCNPJ dlg(ctx, cnpj, [this](const DadosCnpj& d) { onDadosCnpj(d); }, this);
    dlg.setObjectName(QStringLiteral("TfrmFornecConsultaCNPJ"));
    ctx.screens.exec(dlg);
}

void TfrmCadastroFornecedores::onDadosCnpj(const DadosCnpj& d)
{
    const bool antes = carregando;
    carregando = true;
    ficha_.setTexto(QStringLiteral("fornecedor"), d.razaoSocial);
    ficha_.setTexto(QStringLiteral("fantasia"), d.fantasia);
    ficha_.setTexto(QStringLiteral("endereco"), d.logradouro);
    ficha_.setTexto(QStringLiteral("numero"), d.numero);
    ficha_.setTexto(QStringLiteral("complemento"), d.complemento);
    ficha_.setTexto(QStringLiteral("cep"), FormatarCEP(d.cep));
    ficha_.setTexto(QStringLiteral("bairro"), d.bairro);
    ficha_.setTexto(QStringLiteral("cidade"), d.municipio);
    ficha_.setTexto(QStringLiteral("uf"), d.uf);
    carregando = antes;
    try {
        const Row m = store_.municipioPorNome(d.municipio, d.uf);
        if (!m.isEmpty())
            ficha_.setTexto(QStringLiteral("codmunicipio"), m.text(u"id"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
    }
}

void TfrmCadastroFornecedores::edtCpfExit()
{
    if (modo_ == 0)
        return;
    QString cpf = ficha_.texto(QStringLiteral("cpf"));
    if (!cpf.isEmpty() && !cpf.startsWith(u'.') && !ValidarCPF(cpf).valido) {
        if (perguntaDocumentoInvalido(QStringLiteral("cpf"),
                                      QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?")))
            return;
        cpf.clear();
    }
    ficha_.widget(QStringLiteral("cgc"))->setEnabled(cpf.size() < 8);
    if (cpf.isEmpty() || cpf.startsWith(u'.')) {
        if (ctx.prompter.ask(QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o fornecedor "
                                            "mesmo assim?"),
                             kAtencao))
            btnSalvar->setEnabled(true);
        return;
    }
    if (cpf.size() <= 7)
        return;
    bool duplicado = false;
    try {
        duplicado = store_.cpfEmOutroFornecedor(cpf, modo_ == 1 ? std::nullopt : std::optional(codfornec_));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível verificar o CPF."), e);
        return;
    }
    if (duplicado)
        ctx.prompter.warning(
            QStringLiteral("Este CPF já está cadastrado em outro fornecedor, não posso permitir a gravação."), kAtencao);
    btnSalvar->setEnabled(!duplicado);
}

void TfrmCadastroFornecedores::edtCodMunicipioExit()
{
    if (modo_ == 0)
        return;
    Row m;
    try {
        m = store_.municipio(ficha_.texto(QStringLiteral("codmunicipio")).toLongLong());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
        return;
    }
    if (!m.isEmpty()) {
        const bool antes = carregando;
        carregando = true;
        ficha_.setTexto(QStringLiteral("cidade"), TirarAcentos(m.text(u"nome")).toUpper());
        ficha_.setTexto(QStringLiteral("codpais"), m.text(u"codpais"));
        ficha_.setTexto(QStringLiteral("uf"), m.text(u"uf"));
        ficha_.setTexto(QStringLiteral("pais"), m.text(u"pais"));
        carregando = antes;
        return;
    }
    if (!ctx.prompter.ask(QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?"), kAtencao))
        return;
    TfrmProcMunicipios::Opcoes op;
    op.caption = QStringLiteral("Município");
    op.rotulo = QStringLiteral("Digite o nome do Município do Fornecedor:");
    op.prefixo = true;
    op.semAcentos = true;
    TfrmProcMunicipios dlg(ctx, op, [this](const Row& r) { onMunicipioEscolhido(r); }, this);
    dlg.setObjectName(QStringLiteral("TfrmProcMunicipiosFornec"));
    ctx.screens.exec(dlg);
}

void TfrmCadastroFornecedores::onMunicipioEscolhido(const Row& m)
{
    const bool antes = carregando;
    carregando = true;
    ficha_.setTexto(QStringLiteral("cidade"), m.text(u"nome"));
    ficha_.setTexto(QStringLiteral("codpais"), m.text(u"codpais"));
    ficha_.setTexto(QStringLiteral("uf"), m.text(u"uf"));
    ficha_.setTexto(QStringLiteral("pais"), m.text(u"pais"));
    ficha_.setTexto(QStringLiteral("codmunicipio"), m.text(u"id"));
    carregando = antes;
}
