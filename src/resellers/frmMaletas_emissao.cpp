// Issuing a bag: the reseller, the pieces by scanner, the refusals and the
// confirmation that moves the pieces out of the branch stock.

#include "frmMaletas.h"

#include "Campos.h"
#include "Formato.h"
#include "ImpressosMaleta.h"

#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace {
const QString kAtencao = QStringLiteral("Atenção");

// Right-aligned cell for numeric columns; the model owns it once the row is appended.
QStandardItem* numero(const QString& t)
{
    auto* i = new QStandardItem(t);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}
}  // namespace

void TfrmMaletas::limpaEmissao()
{
    codcli_ = 0;
    pecas_.clear();
    // carregando is raised while the fields are cleared, because edtCodCliExit returns at once
    // while it is set and so does not react to the change.
    carregando = true;
    edtCodCli->clear();
    edtVencimento->clear();
    edtCodigo->clear();
    carregando = false;
    lblCliente->clear();
    lblSituacao->clear();
    // Redrawing from the emptied pecas_ leaves an empty grid and zero totals.
    mostraEmissao();
}

QDate TfrmMaletas::vencimentoPadrao()
{
    // Starts from the branch cycle and takes the profile's only when it is positive; e.g. branch
    // 30 and profile 15 give today + 15, while a profile of 0, no profile or a database error give
    // today + 30.
    int ciclo = par_.ciclodias;
    try {
        const Row p = store_.perfil(codcli_);
        if (!p.isEmpty() && p.integer(u"ciclodias") > 0)
            ciclo = int(p.integer(u"ciclodias"));
    } catch (const DbError&) {
    }
    return QDate::currentDate().addDays(ciclo);
}

void TfrmMaletas::revendedoraInicial(int codcli)
{
    // Zero comes from an opener that set no customer, and is ignored.
    if (codcli <= 0)
        return;
    PageControl1->setCurrentWidget(tsEmissao);
    carregando = true;
    edtCodCli->setText(QString::number(codcli));
    carregando = false;
    // Runs the lookup once, explicitly; afterwards codcli_ equals codcli only if the customer was
    // found.
    edtCodCliExit();
    // With her on screen the first scan can come at once.
    if (codcli_ == codcli)
        edtCodigo->setFocus();
}

void TfrmMaletas::edtCodCliExit()
{
    if (carregando)
        return;
    const QString t = edtCodCli->text().trimmed();
    // Clearing the field drops the selected reseller without any warning.
    if (t.isEmpty()) {
        codcli_ = 0;
        lblCliente->clear();
        lblSituacao->clear();
        return;
    }
    bool ok = false;
    const int codcli = t.toInt(&ok);
    try {
        // Text that is not a number is treated as not found, without querying.
        const Row c = ok ? store_.cliente(codcli) : Row();
        if (c.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Cliente não encontrado."), kAtencao);
            codcli_ = 0;
            lblCliente->clear();
            edtCodCli->setFocus();
            edtCodCli->selectAll();
            return;
        }
        codcli_ = codcli;
        lblCliente->setText(c.text(u"cliente"));
        const auto s = store_.situacao(codcli);
        // A zero value for the new bag means the label shows only blocks, overdue bags and an open
        // total already above the maximum.
        const auto r = revenda::RecusasDaEmissao(s, Decimal());
        QStringList linhas;
        if (!r.definitiva.isEmpty())
            linhas << r.definitiva;
        linhas << r.liberaveis;
        if (s.cadastrada)
            linhas << QStringLiteral("Em consignação: %1%2").arg(moeda(s.emAberto),
                                                                 s.maximo ? QStringLiteral(" de no máximo %1").arg(moeda(*s.maximo)) : QString());
        lblSituacao->setText(linhas.join(u'\n'));
        // Red bold whenever any refusal, final or overridable, applies.
        lblSituacao->setStyleSheet(r.vazia() ? QString() : QStringLiteral("color: red; font-weight: bold;"));
        // The due date is reset every time a customer is confirmed, replacing any date typed
        // before.
        edtVencimento->setText(vencimentoPadrao().toString(QStringLiteral("dd/MM/yyyy")));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a revendedora."), e);
    }
}

void TfrmMaletas::edtCodigoEnter()
{
    const QString codigo = edtCodigo->text().trimmed();
    // The field is cleared first so the next scan starts empty, even when this one is refused.
    edtCodigo->clear();
    if (codigo.isEmpty())
        return;
    if (codcli_ <= 0) {
        recusaLeitura(QStringLiteral("Informe a revendedora antes das peças."));
        edtCodCli->setFocus();
        return;
    }
    ProdutoMaleta p;
    try {
        p = store_.produto(codigo, codfilial_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar a peça."), e);
        return;
    }
    if (!p.achado()) {
        recusaLeitura(QStringLiteral("Produto não encontrado: %1").arg(codigo));
        return;
    }
    // Repeated scans add up on the product's row; a new product comes in at
    // the top. Only that row is drawn again, whatever the bag's size.
    auto it = std::find_if(pecas_.begin(), pecas_.end(), [&](const PecaTela& x) { return x.produto.codprod == p.codprod; });
    // pecas_ and the model rows are kept in the same order, so a vector index is also a grid row;
    // a new product is inserted at index 0 and keeps linha at 0. E.g. a third scan of the product
    // at index 2 makes its quantity 3 and redraws row 2.
    int linha = 0;
    if (it != pecas_.end()) {
        it->qt += Decimal(1);
        linha = int(it - pecas_.begin());
    } else {
        pecas_.insert(pecas_.begin(), PecaTela{p, Decimal(1)});
        // The product goes to the front of both the vector and the model, keeping their indices
        // aligned.
        modeloEmissao->insertRow(0, linhaEmissao(pecas_.front()));
    }
    const PecaTela& peca = pecas_[size_t(linha)];
    // Columns 2 and 4 are quantity and line total; for a new row this rewrites the values
    // linhaEmissao just put there.
    modeloEmissao->item(linha, 2)->setText(qtTexto(peca.qt));
    // Each line is rounded to cents, as in totaisEmissao and ConfirmaEmissao, so the screen total
    // matches the value checked on confirmation; e.g. 3 × 19.99 gives 59.97.
    modeloEmissao->item(linha, 4)->setText(moeda((peca.qt * peca.produto.preco).rounded(2)));
    totaisEmissao();
    gradeEmissao->setCurrentIndex(modeloEmissao->index(linha, 0));
}

QList<QStandardItem*> TfrmMaletas::linhaEmissao(const PecaTela& p)
{
    return {new QStandardItem(p.produto.referencia), new QStandardItem(p.produto.descricao), numero(qtTexto(p.qt)),
            numero(moeda(p.produto.preco)), numero(moeda((p.qt * p.produto.preco).rounded(2)))};
}

void TfrmMaletas::totaisEmissao()
{
    // Recomputed from every piece on each call rather than adjusted by the last scan.
    Decimal pecas, valor;
    for (const PecaTela& p : pecas_) {
        pecas += p.qt;
        valor += (p.qt * p.produto.preco).rounded(2);
    }
    lblPecas->setText(qtTexto(pecas));
    lblValor->setText(moeda(valor));
}

void TfrmMaletas::mostraEmissao()
{
    modeloEmissao->removeRows(0, modeloEmissao->rowCount());
    for (const PecaTela& p : pecas_)
        modeloEmissao->appendRow(linhaEmissao(p));
    totaisEmissao();
}

bool TfrmMaletas::ConfirmaEmissao()
{
    if (codcli_ <= 0) {
        ctx.prompter.warning(QStringLiteral("Informe a revendedora."), kAtencao);
        edtCodCli->setFocus();
        return false;
    }
    if (pecas_.empty()) {
        ctx.prompter.warning(QStringLiteral("Nenhuma peça na maleta."), kAtencao);
        edtCodigo->setFocus();
        return false;
    }
    const auto venc = LerData(edtVencimento->text());
    // A due date of today is accepted; only earlier dates or unreadable text are refused.
    if (!venc || *venc < QDate::currentDate()) {
        ctx.prompter.warning(QStringLiteral("Informe um vencimento válido, a partir de hoje."), kAtencao);
        edtVencimento->setFocus();
        return false;
    }
    NovaMaleta m;
    m.codcli = codcli_;
    m.vencimento = *venc;
    Decimal valor;
    for (const PecaTela& p : pecas_) {
        m.pecas.push_back({p.produto.codprod, p.qt, p.produto.preco});
        // The bag's value is the sum of the rounded line totals and is the amount checked against
        // the reseller's maximum.
        valor += (p.qt * p.produto.preco).rounded(2);
    }
    try {
        // The situation is read again here, with this bag's value, so the maximum check includes
        // the new bag and reflects changes since the customer was chosen.
        const auto r = revenda::RecusasDaEmissao(store_.situacao(codcli_), valor);
        if (!r.definitiva.isEmpty()) {
            ctx.prompter.warning(r.definitiva, kAtencao);
            return false;
        }
        if (!r.liberaveis.isEmpty()) {
            const QString texto = r.liberaveis.join(u'\n');
            // Overridable refusals stop a non-administrator; an administrator must still confirm,
            // and the reasons are then stored with the bag.
            if (!administrador()) {
                ctx.prompter.warning(texto + QStringLiteral("\n\nSomente um administrador pode liberar esta maleta."), kAtencao);
                return false;
            }
            if (!ctx.prompter.ask(texto + QStringLiteral("\n\nLiberar a maleta mesmo assim?"), kAtencao))
                return false;
            m.liberacao = r.liberaveis.join(QStringLiteral("; "));
        }
        // The store can still refuse the bag, which is reported like any other refusal.
        const ResultadoEmissao res = store_.emiteMaleta(m, quem());
        if (!res.recusa.isEmpty()) {
            ctx.prompter.warning(res.recusa, kAtencao);
            return false;
        }
        ultimaMaleta_ = res.codmaleta;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A maleta não foi emitida."), e);
        return false;
    }
    const qint64 cod = ultimaMaleta_;
    // The screen is cleared before the print question, so the list is read back from the stored
    // bag by its code.
    limpaEmissao();
    statusPanel(0)->setText(QStringLiteral("Maleta %1 emitida").arg(cod));
    if (ctx.prompter.ask(QStringLiteral("Maleta %1 emitida. Imprimir a lista da maleta?").arg(cod), QStringLiteral("Confirmação")))
        imprimeLista(cod);
    edtCodCli->setFocus();
    return true;
}

void TfrmMaletas::imprimeLista(qint64 codmaleta)
{
    try {
        TextReport rep(&ctx.prompter);
        rep.mail = MailAction::OpenMailScreen;
        // The printed list is built from the saved bag and its items, not from the screen.
        ImprimeListaMaleta(rep, ctx.empresa, store_.maleta(codmaleta), store_.itensDaMaleta(codmaleta));
        rep.show(ctx, this);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível imprimir a maleta."), e);
    }
}
