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
    // This only acts while entering or editing, and only when the name is empty. It then reports
    // the problem and puts the cursor back in the name field.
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
    // The field is blanked inside carregando, so the clearing is done by the form itself and not
    // by the user.
    carregando = true;
    ficha_.setTexto(coluna, QString());
    carregando = false;
    return false;
}

bool TfrmCadastroFornecedores::passoPendente(const char* coluna)
{
    // This reads a dynamic property. A field that was never marked has no such property, which
    // reads as false.
    return ficha_.edit(QString::fromLatin1(coluna))->property(kPassoPendente).toBool();
}

void TfrmCadastroFornecedores::edtCnpjExit()
{
    // The mark is cleared first, so the step counts as run even when it returns early.
    ficha_.edit(QStringLiteral("cgc"))->setProperty(kPassoPendente, false);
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
    // An empty CNPJ turns Salvar back on, which lifts an earlier duplicate block.
    if (cnpj.isEmpty()) {
        btnSalvar->setEnabled(true);
        return;
    }
    bool duplicado = false;
    try {
        // When editing, the supplier's own code is left out of the duplicate search, so its stored
        // CNPJ does not count against it.
        duplicado = store_.cnpjEmOutroFornecedor(cnpj, modo_ == 1 ? std::nullopt : std::optional(codfornec_));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível verificar o CNPJ."), e);
        // A database error leaves Salvar as it was and skips the registry lookup.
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
    // The registry's CEP is formatted before it is shown in the field.
    ficha_.setTexto(QStringLiteral("cep"), FormatarCEP(d.cep));
    ficha_.setTexto(QStringLiteral("bairro"), d.bairro);
    ficha_.setTexto(QStringLiteral("cidade"), d.municipio);
    ficha_.setTexto(QStringLiteral("uf"), d.uf);
    carregando = antes;
    // The municipality code is written after carregando is restored, unlike the fields above. If
    // no municipality matches that name and UF, the code stays as it was.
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
    ficha_.edit(QStringLiteral("cpf"))->setProperty(kPassoPendente, false);
    if (modo_ == 0)
        return;
    QString cpf = ficha_.texto(QStringLiteral("cpf"));
    // Same pattern as the CNPJ: either the cursor stays in the field, or the invalid CPF is
    // dropped and treated as empty.
    if (!cpf.isEmpty() && !ValidarCPF(cpf).valido) {
        if (perguntaDocumentoInvalido(QStringLiteral("cpf"),
                                      QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?")))
            return;
        cpf.clear();
    }
    ficha_.widget(QStringLiteral("cgc"))->setEnabled(cpf.size() < 8);
    if (cpf.isEmpty()) {
        // An empty CPF turns Salvar on only if the user confirms. Answering no leaves Salvar in
        // whatever state it was.
        if (ctx.prompter.ask(QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o fornecedor "
                                            "mesmo assim?"),
                             kAtencao))
            btnSalvar->setEnabled(true);
        return;
    }
    // A CPF of 1 to 7 characters skips the duplicate search and leaves Salvar untouched.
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
    // Salvar follows the result: off for a duplicate, on otherwise.
    btnSalvar->setEnabled(!duplicado);
}

bool TfrmCadastroFornecedores::edtCodMunicipioExit()
{
    ficha_.edit(QStringLiteral("codmunicipio"))->setProperty(kPassoPendente, false);
    if (modo_ == 0)
        return false;
    const QString texto = ficha_.texto(QStringLiteral("codmunicipio"));
    const auto codigo = Ficha::inteiro(texto);
    // Text that is not an integer is refused with the field's own message. The cursor goes back to
    // the field and no lookup runs.
    if (!texto.isEmpty() && !codigo) {
        ctx.prompter.info(Ficha::mensagemInteiro(*ficha_.campo(QStringLiteral("codmunicipio")), texto), kAtencao);
        PageControl1->setCurrentWidget(tsDados);
        ficha_.widget(QStringLiteral("codmunicipio"))->setFocus();
        return false;
    }
    Row m;
    try {
        // An empty box is looked up as code 0.
        m = store_.municipio(codigo.value_or(0));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
        return false;
    }
    if (!m.isEmpty()) {
        const bool antes = carregando;
        carregando = true;
        // The name found by code is stored without accents and in capitals. A name chosen in the
        // search is written as stored.
        ficha_.setTexto(QStringLiteral("cidade"), TirarAcentos(m.text(u"nome")).toUpper());
        ficha_.setTexto(QStringLiteral("codpais"), m.text(u"codpais"));
        ficha_.setTexto(QStringLiteral("uf"), m.text(u"uf"));
        ficha_.setTexto(QStringLiteral("pais"), m.text(u"pais"));
        carregando = antes;
        return true;
    }
    // If the code is not found, the user may search. Declining returns false, which stops
    // btnSalvarClick.
    if (!ctx.prompter.ask(QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?"), kAtencao))
        return false;
    bool escolheu = false;
    TfrmProcMunicipios::Opcoes op;
    op.caption = QStringLiteral("Município");
    op.rotulo = QStringLiteral("Digite o nome do Município do Fornecedor:");
    op.prefixo = true;
    op.semAcentos = true;
    // The callback sets escolheu. escolheu is read once the dialog has run, so closing without a
    // choice returns false.
    TfrmProcMunicipios dlg(ctx, op, [this, &escolheu](const Row& r) { onMunicipioEscolhido(r); escolheu = true; }, this);
    dlg.setObjectName(QStringLiteral("TfrmProcMunicipiosFornec"));
    ctx.screens.exec(dlg);
    return escolheu;
}

// Salvar's own check of the tax ids: whatever the boxes hold, only a valid
// CNPJ or CPF (or none) is written.
bool TfrmCadastroFornecedores::documentosValidos()
{
    // Each entry pairs a column with its message, and they are checked in order. The first invalid
    // one stops the check, so a bad CNPJ is reported before the CPF is looked at.
    const std::pair<const char*, const char*> docs[] = {{"cgc", "O CNPJ informado está incorreto."},
                                                        {"cpf", "O CPF informado está incorreto."}};
    for (const auto& [coluna, msg] : docs) {
        const QString t = ficha_.texto(QString::fromLatin1(coluna));
        // The second letter tells "cgc" from "cpf". An empty box always passes.
        const bool ok = t.isEmpty() || (coluna[1] == 'g' ? ValidarCNPJ(t).valido : ValidarCPF(t).valido);
        if (ok)
            continue;
        ctx.prompter.warning(QString::fromUtf8(msg) + QStringLiteral(" Corrija-o ou apague-o para gravar."), kAtencao);
        PageControl1->setCurrentWidget(tsDados);
        ficha_.widget(QString::fromLatin1(coluna))->setFocus();
        return false;
    }
    return true;
}

void TfrmCadastroFornecedores::onMunicipioEscolhido(const Row& m)
{
    const bool antes = carregando;
    carregando = true;
    // Every field, the code included, is written inside carregando. The name is kept exactly as
    // the search returned it.
    ficha_.setTexto(QStringLiteral("cidade"), m.text(u"nome"));
    ficha_.setTexto(QStringLiteral("codpais"), m.text(u"codpais"));
    ficha_.setTexto(QStringLiteral("uf"), m.text(u"uf"));
    ficha_.setTexto(QStringLiteral("pais"), m.text(u"pais"));
    ficha_.setTexto(QStringLiteral("codmunicipio"), m.text(u"id"));
    carregando = antes;
}
