// Field steps of the customer register (CPF, CNPJ and its registry lookup, municipality) and its extras (supplier copy, phone carriers, outside pages).
#include "frmCadClientes.h"

#include "Grade.h"

#include "Formato.h"
#include "Rotinas.h"
#include "TaxId.h"
#include "Texto.h"
#include "frmConsultaCNPJ.h"
#include "frmProcMunicipios.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include "frmCadClientes_p.h"

// ---------------------------------------------------------------- field steps

// The validator's question; true when the user chose to correct the field.
bool TfrmCadClientes::perguntaDocumentoInvalido(const QString& coluna, const QString& pergunta, bool valido)
{
    // A valid document asks nothing and returns false, so the caller goes on with its checks as if
    // the user had declined to correct it.
    if (valido)
        return false;
    if (ctx.prompter.ask(pergunta, kAtencao)) {
        widget(coluna)->setFocus();
        return true;
    }
    // Declining the correction empties the field, so an invalid number is not left on the record.
    setTexto(coluna, QString());
    return false;
}

void TfrmCadClientes::edtCpfExit()
{
    edit(QStringLiteral("cpf"))->setProperty(kPassoPendente, false);
    perguntaDocumentoInvalido("cpf", QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?"),
                              ValidarCPF(textoGravado("cpf")).valido);
    // Once preenchido reports 8 or more for the CPF, the CNPJ box is disabled; edtCNPJExit does
    // the mirror image for the CPF, so typing one document locks the other.
    setCampoHabilitado("cnpj", preenchido("cpf") < 8);
    const QString visto = edit("cpf")->displayText().trimmed();
    // A display text that is blank or starts with '.' is treated as no CPF typed; answering No
    // leaves the save button as it was.
    if (visto.isEmpty() || visto.startsWith(u'.')) {
        if (ctx.prompter.ask(QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o cliente mesmo assim?"), kAtencao))
            btnSalvar->setEnabled(true);
        return;
    }
    // With 7 or fewer filled the duplicate check is skipped, and the save button keeps its current
    // state.
    if (preenchido("cpf") <= 7)
        return;
    bool duplicado = false;
    try {
        // When modo_ is 1 no key is passed to the store; in any other mode codcli_ is passed along
        // with the CPF.
        duplicado = store_.cpfEmOutroCliente(textoGravado("cpf"), modo_ == 1 ? std::nullopt : std::optional(codcli_));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível verificar o CPF."), e);
        // On a database error the method returns before touching the save button, so it keeps its
        // previous state.
        return;
    }
    if (duplicado)
        ctx.prompter.warning(QStringLiteral("Este CPF já está cadastrado em outro cliente, não posso permitir a gravação."), kAtencao);
    // Save stays blocked after a duplicate until the field is left again and this check finds
    // none.
    btnSalvar->setEnabled(!duplicado);
}

void TfrmCadClientes::edtCNPJExit()
{
    edit(QStringLiteral("cnpj"))->setProperty(kPassoPendente, false);
    perguntaDocumentoInvalido("cnpj", QStringLiteral("O CNPJ informado está incorreto. Deseja corrigi-lo agora?"),
                              ValidarCNPJ(textoGravado("cnpj")).valido);
    setCampoHabilitado("cpf", preenchido("cnpj") < 8);
    const QString cnpj = textoGravado("cnpj");
    bool duplicado = false;
    try {
        // An empty CNPJ skips the query and counts as no duplicate, so the save button is enabled
        // again.
        duplicado = !cnpj.isEmpty()
            && store_.cnpjEmOutroCliente(cnpj, modo_ == 1 ? std::nullopt : std::optional(codcli_));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível verificar o CNPJ."), e);
        return;
    }
    if (duplicado) {
        ctx.prompter.warning(QStringLiteral("Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação."), kAtencao);
        btnSalvar->setEnabled(false);
        return;
    }
    // Saving is allowed before the registry question; the lookup goes through
    // btnSiteSintegraClick, with its own empty-CNPJ check.
    btnSalvar->setEnabled(true);
    if (ctx.prompter.ask(QStringLiteral("Deseja buscar dados do cliente na RECEITA FEDERAL?"), QStringLiteral("Pergunta")))
        btnSiteSintegraClick();
}

void TfrmCadClientes::btnSiteSintegraClick()
{
    if (textoGravado("cnpj").isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Digite o CNPJ do Cliente primeiro!"), QStringLiteral("Atenção!"));
        widget("cnpj")->setFocus();
        return;
    }
    // The lookup dialog hands its result back through onDadosCnpj, which writes the fields.
    TfrmConsultaCNPJ dlg(ctx, textoGravado("cnpj"), [this](const DadosCnpj& d) { onDadosCnpj(d); }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadClientes::onDadosCnpj(const DadosCnpj& d)
{
    // carregando is true while the looked-up values are written and is false again before the
    // municipality search.
    carregando = true;
    setTexto("cliente", d.razaoSocial);
    setTexto("fantasia", d.fantasia);
    setTexto("endereco", d.logradouro);
    setTexto("numero", d.numero);
    setTexto("complemento", d.complemento);
    setTexto("cep", d.cep);
    setTexto("bairro", d.bairro);
    setTexto("cidade", d.municipio);
    setTexto("uf", d.uf);
    // An invalid opening date leaves DtFundacao as it was.
    if (d.abertura.isValid())
        setTexto("DtFundacao", FormatarData(d.abertura));
    // Contacts only fill what is still empty: the customer's own may be newer.
    if (textoGravado("tel1").isEmpty())
        setTexto("tel1", d.telefone);
    if (textoGravado("email").isEmpty())
        setTexto("email", d.email);
    carregando = false;
    try {
        // The municipality code is written only when a row is found by name and UF; a database
        // error is shown after the other fields are already filled.
        const Row m = store_.municipioPorNome(d.municipio, d.uf);
        if (!m.isEmpty())
            setTexto("codmunicipio", m.text(u"id"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
    }
}

bool TfrmCadClientes::edtCodMunicipioExit()
{
    // An empty code is written back as "0", so the box shows the value that is looked up.
    if (textoGravado("codmunicipio").isEmpty())
        setTexto("codmunicipio", QStringLiteral("0"));
    edit(QStringLiteral("codmunicipio"))->setProperty(kPassoPendente, false);
    Row m;
    try {
        m = store_.municipio(textoGravado("codmunicipio").toLongLong());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
        return false;
    }
    if (!m.isEmpty()) {
        // The name is stored without accents and upper-cased, while onMunicipioEscolhido only
        // upper-cases it.
        setTexto("cidade", TirarAcentos(m.text(u"nome")).toUpper());
        setTexto("codpais", m.text(u"codpais"));
        setTexto("uf", m.text(u"uf"));
        setTexto("pais", m.text(u"pais"));
        // A municipality without a general CEP leaves the typed one alone.
        if (!m.text(u"cepmu").trimmed().isEmpty())
            setTexto("cep", m.text(u"cepmu"));
        return true;
    }
    // If the code is not found, No returns false; Yes opens the search, and the result is true
    // only if the dialog called back with a choice.
    if (!ctx.prompter.ask(QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?"), kAtencao))
        return false;
    bool escolheu = false;
    // escolheu is captured by reference and read after ctx.screens.exec returns, which tells a
    // choice apart from a closed dialog.
    TfrmProcMunicipios dlg(ctx, [this, &escolheu](const Row& r) { onMunicipioEscolhido(r); escolheu = true; }, this);
    ctx.screens.exec(dlg);
    return escolheu;
}

void TfrmCadClientes::onMunicipioEscolhido(const Row& m)
{
    // The previous carregando is restored rather than cleared, so a choice made while a load is
    // running does not end that load's flag early.
    const bool antes = carregando;
    carregando = true;
    setTexto("cidade", m.text(u"nome").toUpper());
    setTexto("codpais", m.text(u"codpais"));
    setTexto("uf", m.text(u"uf"));
    setTexto("pais", m.text(u"pais"));
    setTexto("codmunicipio", m.text(u"id"));
    carregando = antes;
}

// ---------------------------------------------------------------- extras

void TfrmCadClientes::btnFornecedorClick()
{
    // The copy takes these 17 columns, each as its stored text from textoGravado.
    QHash<QString, QVariant> c;
    for (const char* col : {"cliente", "fantasia", "endereco", "bairro", "uf", "cidade", "cep", "cnpj", "ie", "cpf",
                            "tel1", "tel2", "tel3", "contato", "codmunicipio", "insc_municipal", "email"})
        c.insert(QString::fromLatin1(col), textoGravado(QString::fromLatin1(col)));
    try {
        // The store names a column too long for the supplier register, with its width; an empty
        // name means every column fits. The warning shows the field's label without its colon, or
        // the column name when no field has it.
        if (const auto [longo, largura] = store_.campoLongoParaFornecedor(c); !longo.isEmpty()) {
            const Campo* cp = campo(longo);
            const QString rotulo = cp ? QString(cp->rotulo).remove(u':').trimmed() : longo;
            ctx.prompter.warning(QStringLiteral("O campo \"%1\" tem mais de %2 caracteres, o que o cadastro de "
                                                "fornecedores aceita; o cliente não foi copiado.")
                                     .arg(rotulo)
                                     .arg(largura),
                                 kAtencao);
            return;
        }
        // A false result is reported as the CNPJ already being a supplier, and the success message
        // is not shown.
        if (!store_.copiarParaFornecedor(c)) {
            ctx.prompter.info(QStringLiteral("Este CNPJ já está cadastrado como fornecedor"));
            return;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O cliente não foi copiado para o cadastro de fornecedores."), e);
        return;
    }
    ctx.prompter.info(QStringLiteral("Este cliente agora também é um fornecedor!"));
}

void TfrmCadClientes::escolherOperadora(int telefone, const QString& operadora)
{
    // The carrier goes to column OpTel plus the number; for example, telefone 2 writes OpTel2.
    setTexto(QStringLiteral("OpTel%1").arg(telefone), operadora);
}

void TfrmCadClientes::menuOperadora(int telefone)
{
    QMenu menu(this);
    for (const char* op : {"Claro", "Embratel", "Nextel", "Oi", "TIM", "Vivo"})
        menu.addAction(QString::fromLatin1(op));
    // A menu closed without a choice returns null and leaves the field unchanged.
    if (QAction* a = menu.exec(QCursor::pos()))
        escolherOperadora(telefone, a->text());
}

void TfrmCadClientes::DBCheckBox1Click()
{
    // Unchecking keeps the stored date; each new check overwrites it with today's date.
    if (DBCheckBox1->isChecked())
        setTexto("dtadesaoprogpontos", FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDate::currentDate()));
}

void TfrmCadClientes::abrirSite(const QString& chave, const QString& padrao)
{
    // The address comes from setting web/<chave>, or padrao when that is unset; only valid http or
    // https URLs are opened, and anything else is silently ignored.
    const QUrl url(ctx.settings.value(QStringLiteral("web/") + chave, padrao));
    if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http"))
        abrirNavegador(url);
}

void TfrmCadClientes::btnCheckSincoClick()
{
    // The bureau's own program when it is installed, its site otherwise.
    const QString programa = ctx.settings.value(QStringLiteral("web/checksincoPrograma"),
                                                QStringLiteral("C:\\Program Files (x86)\\SincoNet\\SincoNet.exe"));
    const QString caminho = ctx.settings.rootPath(programa);
    // The program is tried only when the path is an existing file; if it is missing or
    // ExecutarArquivo fails, the web page opens instead.
    if (QFileInfo(caminho).isFile() && ExecutarArquivo(caminho))
        return;
    abrirSite("checksinco", "https://www.checksinco.com.br/");
}
