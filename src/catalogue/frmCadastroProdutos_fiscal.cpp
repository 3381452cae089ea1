// Keys of the product register and the fiscal picks: tax situation codes, units, CFOP, NCM, grade, vehicle fields.
#include "frmCadastroProdutos.h"

#include "Campos.h"
#include "Grade.h"

#include "Formato.h"
#include "Prompter.h"
#include "frmPesquiPerfilProducao.h"
#include "frmPesquisaDepartamento.h"
#include "frmBuscaGrade.h"
#include "frmConsultaCadastro.h"
#include "frmProcModelo.h"
#include "frmProcNomenclatura.h"
#include "frmProcuraCFOP2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include "frmCadastroProdutos_p.h"

// ------------------------------------------------------------------ keys

void TfrmCadastroProdutos::FormKeyDown(int key)
{
    // F2 to F6, F8 and F9 each open one page of "Detalhes"; F7, F10 and any other key do nothing
    // here.
    switch (key) {
    case Qt::Key_F2: MostrarPagina(DadosFiscais); break;
    case Qt::Key_F3: MostrarPagina(DadosNCM); break;
    case Qt::Key_F4: MostrarPagina(DadosECF); break;
    case Qt::Key_F5: MostrarPagina(DetalhesEstoques); break;
    case Qt::Key_F6: MostrarPagina(Foto); break;
    case Qt::Key_F8: MostrarPagina(DadosVeiculo); break;
    case Qt::Key_F9: MostrarPagina(Precificacao); break;
    case Qt::Key_F11:
        // The duplicate screen opens only on a "yes"; it is opened by name through ctx.screens
        // with this form as its parent, and a "no" leaves everything as it was.
        if (ctx.prompter.ask(QStringLiteral("Deseja duplicar um item?"), kAtencao))
            ctx.screens.open(QStringLiteral("TfrmDuplicaProduto"), ctx, this);
        break;
    default: break;
    }
}

bool TfrmCadastroProdutos::eventFilter(QObject* watched, QEvent* e)
{
    // qobject_cast gives null for a watched object that is not a widget, and the test below then
    // passes the event straight to the base filter.
    auto* w = qobject_cast<QWidget*>(watched);
    // Only key presses in widgets whose top-level window is this form are handled, so keys in
    // other windows that share the filter are left alone.
    if (e->type() == QEvent::KeyPress && w && w->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Any modifier other than the keypad one turns the shortcuts off, so Shift+F2 or
        // Ctrl+Enter pass through, while the keypad Enter, which carries KeypadModifier, still
        // counts.
        if (!(k->modifiers() & ~Qt::KeypadModifier)) {
            switch (k->key()) {
            case Qt::Key_F2: case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F5: case Qt::Key_F6:
            case Qt::Key_F8: case Qt::Key_F9: case Qt::Key_F11:
                FormKeyDown(k->key());
                // Returning true consumes the key, so the focused control never also receives the
                // F-key.
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter opens the current product when the grid has the focus and runs the search
                // when the search box has it; elsewhere it falls through to the base filter.
                if (w == DBGrid1) {
                    DBGrid1DblClick();
                    return true;
                }
                if (w == edtLocalizaProduto) {
                    AtualizaLista();
                    return true;
                }
                break;
            // Down in the search box moves the focus into the grid, so the user can type a search
            // and then walk the results.
            case Qt::Key_Down:
                if (w == edtLocalizaProduto) {
                    DBGrid1->setFocus();
                    return true;
                }
                break;
            default: break;
            }
        }
    }
    // Every event not consumed above, of any type, reaches TfrmModelo's filter.
    return TfrmModelo::eventFilter(watched, e);
}

// ------------------------------------------------------------------ fiscal picks

void TfrmCadastroProdutos::EscolheCstIcmsEntrada(const QString& cst)
{
    // Each pick is ignored while browsing, so a menu entry can never change a product that is only
    // being shown.
    if (estado_ != Estado::Navegando)
        edtcstEnt->setText(cst);
}

void TfrmCadastroProdutos::EscolheCstIcmsSaida(const QString& cst)
{
    if (estado_ == Estado::Navegando)
        return;
    edtcst->setText(cst);
    // findData returns -1 when the CST is not an entry of the ECF combo; the combo then falls back
    // to its first entry.
    const int i = cbCST->findData(cst);
    cbCST->setCurrentIndex(i >= 0 ? i : 0);
    // The effect depends on the CST, on whether rdRevenda holds "N", and on own production; each
    // of its two parts is optional and is applied only when present.
    const catalogo::EfeitoCstIcms e =
        catalogo::EfeitoCstIcmsSaida(cst, rdRevenda->valor() == u"N", cbProducaoPropria->isChecked());
    if (e.tributEcf) {
        const int t = cbTributECF->findData(*e.tributEcf);
        cbTributECF->setCurrentIndex(t >= 0 ? t : 0);
    }
    if (e.cfopVenda) {
        edtCFOPVenda->setText(*e.cfopVenda);
        // Running the exit handler looks the new CFOP up, shows its description and may offer the
        // search list, just as leaving the field would.
        edtCFOPVendaExit();
    }
}

void TfrmCadastroProdutos::EscolheCstIpiEntrada(const QString& cst)
{
    if (estado_ != Estado::Navegando)
        edtCSTIPIEnt->setText(cst);
}

void TfrmCadastroProdutos::EscolheCstIpiSaida(const QString& cst)
{
    if (estado_ != Estado::Navegando)
        edtCSTIPISai->setText(cst);
}

void TfrmCadastroProdutos::EscolheCstPisCofinsEntrada(const QString& cst)
{
    if (estado_ == Estado::Navegando)
        return;
    edtCSTPisEnt->setText(cst);  // PIS and COFINS always go together
    edtCSTCofinsEnt->setText(cst);
}

void TfrmCadastroProdutos::EscolheCstPisCofinsSaida(const QString& cst)
{
    if (estado_ == Estado::Navegando)
        return;
    edtCSTPisSai->setText(cst);
    edtCSTCofinsSai->setText(cst);
    const catalogo::EfeitoPisCofins efeito = catalogo::EfeitoCstPisCofinsSaida(cst);
    // Manter leaves both rates exactly as they are.
    if (efeito == catalogo::EfeitoPisCofins::Manter)
        return;
    // For an effect other than Manter or DosParametros, the fields get these default-constructed
    // values.
    Decimal pis, cofins;
    if (efeito == catalogo::EfeitoPisCofins::DosParametros) {
        // The rates may have changed since the screen opened.
        Row par;
        try {
            // The rates are read again for the session's company at each pick rather than taken
            // from the screen's start.
            par = store_.parametros(ctx.sessao.codempresa.toInt());
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Os percentuais de PIS e Cofins não puderam ser lidos."), e);
            // On a read failure the CST fields already hold the new code, but the rates keep their
            // old values.
            return;
        }
        pis = par.decimal(u"PercPis");
        cofins = par.decimal(u"PercCofins");
    }
    edtPercPis->setText(FormatFloat(kMascaraValor, pis));
    edtPercCofins->setText(FormatFloat(kMascaraValor, cofins));
}

void TfrmCadastroProdutos::EscolheUnidadeVenda(const QString& und)
{
    if (estado_ != Estado::Navegando)
        DBText24->setText(und);
}

void TfrmCadastroProdutos::EscolheUnidadeCompra(const QString& und)
{
    if (estado_ != Estado::Navegando)
        edtUnCompra->setText(und);
}

void TfrmCadastroProdutos::edtCFOPVendaChange()
{
    // Nothing is derived while the screen is loading, or once the entry CFOP has four characters,
    // so an entry CFOP already filled in is never overwritten; a sale CFOP with no mapping leaves
    // it unchanged too.
    if (carregando || edtCFOPEntrada->text().size() == 4)
        return;
    if (const auto entrada = catalogo::CfopEntradaDaVenda(edtCFOPVenda->text()))
        edtCFOPEntrada->setText(*entrada);
}

void TfrmCadastroProdutos::edtCFOPVendaExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    // An empty field becomes "0" so the lookup always gets a code; text that is not a number also
    // reaches toInt as 0.
    if (edtCFOPVenda->text().trimmed().isEmpty())
        edtCFOPVenda->setText(QStringLiteral("0"));
    Row r;
    try {
        r = store_.cfopVenda(edtCFOPVenda->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O CFOP não pôde ser lido."), e);
        return;
    }
    // The description is cleared when the CFOP is not found, so a stale one is never shown.
    lblCFOPVenda->setText(r.isEmpty() ? QString() : r.text(u"descricao"));
    if (r.isEmpty()
        && ctx.prompter.ask(QStringLiteral("Este CFOP não foi encontrado em nossos registros. Deseja pesquisá-lo em uma lista?"),
                            kAtencao))
        btnProcuraCFOPClick();
}

void TfrmCadastroProdutos::btnProcuraCFOPClick()
{
    // The picked code goes through the exit handler again, which reloads its description; a code
    // the lookup still cannot find would ask once more.
    TfrmProcuraCFOP2 dlg(ctx, [this](int cfop) {
        edtCFOPVenda->setText(QString::number(cfop));
        edtCFOPVendaExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::mostrarGenero()
{
    Row g;
    try {
        g = store_.genero(edtcodgenero->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O gênero do item não pôde ser lido."), e);
        return;
    }
    edtgenero->setText(g.isEmpty() ? QString() : g.text(u"genero"));
}

void TfrmCadastroProdutos::edtNomenclaturaMercosulExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    // The trimmed text is only used to test for an empty field, which becomes "0".
    const QString codigo = edtNomenclaturaMercosul->text().trimmed();
    if (codigo.isEmpty())
        edtNomenclaturaMercosul->setText(QStringLiteral("0"));
    Row n;
    try {
        n = store_.ncm(edtNomenclaturaMercosul->text().trimmed());
        // Typed the way it is printed (7117.19.00): the table keeps the digits.
        const QString digitos = SoNumeros(edtNomenclaturaMercosul->text());
        // The digits-only retry runs only when nothing was found, the digits differ from the text
        // and are not empty; "7117.19.00" is retried as "71171900", and the field is rewritten
        // only if that lookup succeeds.
        if (n.isEmpty() && digitos != edtNomenclaturaMercosul->text().trimmed() && !digitos.isEmpty()) {
            n = store_.ncm(digitos);
            if (!n.isEmpty())
                edtNomenclaturaMercosul->setText(digitos);
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A Nomenclatura do Mercosul não pôde ser lida."), e);
        return;
    }
    // The flag reflects the final lookup, after the digits-only retry.
    ncmEncontrado_ = !n.isEmpty();
    edtNomeNCM->setText(n.isEmpty() ? QString() : n.text(u"NomeNCM"));
    edtCEST->setText(n.isEmpty() ? QString() : n.text(u"CEST"));
    if (n.isEmpty()) {
        btnProcuraNCMClick();  // the genus stays as it was
        return;
    }
    // The genus code is derived from the NCM's stored code, then its name is read into edtgenero.
    edtcodgenero->setText(catalogo::GeneroDoNcm(n.text(u"CodNCM")));
    mostrarGenero();
}

void TfrmCadastroProdutos::btnProcuraNCMClick()
{
    TfrmProcNomenclatura dlg(ctx, [this](const QString& codigo) {
        edtNomenclaturaMercosul->setText(codigo);
        edtNomenclaturaMercosulExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::edtCodGradeExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    if (edtCodGrade->text().trimmed().isEmpty())
        edtCodGrade->setText(QStringLiteral("0"));
    Row g;
    try {
        g = store_.grade(edtCodGrade->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A grade não pôde ser lida."), e);
        return;
    }
    lblGrade->setText(g.isEmpty() ? QString() : g.text(u"Grade"));
    if (!g.isEmpty()) {
        // When found, the field is rewritten with the code as the table returns it rather than as
        // typed.
        edtCodGrade->setText(g.text(u"codgrade"));
        return;
    }
    // An unknown grade opens the grade search; a pick reruns this handler, and closing without one
    // leaves the code with an empty label.
    TfrmBuscaGrade dlg(ctx, [this](int codigo) {
        edtCodGrade->setText(QString::number(codigo));
        edtCodGradeExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::edtTWchassiExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    // The chassi is checked against the other products, with the message to show when it is
    // already in use.
    checarUnico(CampoUnico::Chassi, edtTWchassi, QStringLiteral("Já existe esse Chassi para outro produto."), true);
}

void TfrmCadastroProdutos::edtTWnMotorExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    checarUnico(CampoUnico::Motor, edtTWnMotor, QStringLiteral("Já existe esse Número de Motor para outro produto."), true);
}

void TfrmCadastroProdutos::cbTWCorChange()
{
    // One pick fills the colour's name and both of its codes.
    const QString codigo = cbTWCor->currentData().toString();
    // An empty code, meaning no colour, clears the name as well instead of copying the entry's
    // text.
    findChild<QLineEdit*>(QStringLiteral("edtTWxCor"))->setText(codigo.isEmpty() ? QString() : cbTWCor->currentText());
    findChild<QLineEdit*>(QStringLiteral("edtTWcCorDENATRAN"))->setText(codigo);
}

void TfrmCadastroProdutos::Button1Click()
{
    // lerTela has already shown its message when it returns nullopt, so nothing more is said here.
    const std::optional<Produto> p = lerTela();
    if (!p)
        return;
    // When the vehicle fields are valid, nothing at all is shown; an error shows its message and
    // opens the vehicle page.
    if (const auto erro = catalogo::ValidarVeiculo(*p)) {
        ctx.prompter.warning(*erro, kAtencao);
        MostrarPagina(DadosVeiculo);
    }
}

void TfrmCadastroProdutos::AdvGlowButton6Click()
{
    TfrmConsultaCadastro dlg(ctx, this);
    ctx.screens.exec(dlg);
    // The list is refreshed after the consultation closes, so changes made there show up in the
    // grid.
    AtualizaLista();
}
