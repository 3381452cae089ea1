/*
 * Decides from the branch's parameters and the order type which documents a saved order prints. It
 * reads the order once through DocumentosStore, then shows each document in turn. Laser documents
 * open TfrmPreviewLaser on a copy of the data. The others are built into a fresh TextReport, and
 * the receipt goes to a thermal printing screen when the workstation has one. A database error
 * stops everything before any document is shown.
 */
#include "DocumentosDoPedido.h"

#include "AppContext.h"
#include "DocumentoLaser.h"
#include "DocumentosStore.h"
#include "DocumentosTexto.h"
#include "TextReport.h"

#include <algorithm>

std::vector<DocumentosDoPedido::Documento> DocumentosDoPedido::escolhidos(const Row& par, const QString& tipo)
{
    // A flag counts only when the column exists and is set, so a parameter row without a column
    // asks for nothing from it.
    auto s = [&par](QStringView col) { return par.has(col) && par.isS(col); };
    std::vector<Documento> docs;
    if (s(u"ImpLaser")) {
        if (tipo == u"I")
            docs.push_back(Documento::LaserPedido);
        else if (tipo == u"O")
            docs.push_back(Documento::LaserOrcamento);
    }
    if (s(u"ImpCupom"))
        docs.push_back(Documento::Cupom);
    if (s(u"ImpMatricial"))
        docs.push_back(Documento::Orcamento);
    if (s(u"ImpRomaneio"))
        docs.push_back(Documento::Romaneio);
    if (s(u"ImpComEntrega"))
        docs.push_back(Documento::Entrega);
    if (s(u"ImpOSGrafica"))
        docs.push_back(Documento::OS);
    return docs;
}

namespace {
// With an ESC/POS receipt printer at this workstation the receipt goes there
// raw, through the printing screen opened by name; otherwise it stays a page.
bool cupomTermico(AppContext& ctx, TextReport& rep, const DadosDocumento& d, QWidget* parent)
{
    // No parent, no registered thermal screen, or a language other than ESC/POS keeps the receipt
    // as a page report.
    if (!parent || !ctx.screens.has(QStringLiteral("TfrmCupomTermico"))
        || ctx.settings.value(QStringLiteral("impressoras_cupom/linguagem")) != u"ESC/POS")
        return false;
    documentos::cupom(rep, d);
    rep.accents = Accents::Keep;  // the printer's code page has the accents
    QStringList linhas = rep.toText().split(u'\n');
    // Leading blank lines are dropped before the lines are handed over.
    while (!linhas.isEmpty() && linhas.first().trimmed().isEmpty())
        linhas.removeFirst();
    // The receipt reaches the screen as dynamic properties on parent, which is why a parent is
    // required.
    parent->setProperty("cupomTitulo", d.empresa.text(u"fantasia"));
    parent->setProperty("cupomLinhas", linhas);
    parent->setProperty("cupomNumero", QString::number(d.cab.integer(u"numped")));
    parent->setProperty("cupomPix", d.pix);
    return ctx.screens.open(QStringLiteral("TfrmCupomTermico"), ctx, parent);
}
}  // namespace

void DocumentosDoPedido::imprimir(AppContext& ctx, qint64 numped, QWidget* parent)
{
    Row par = ctx.parametros;
    DadosDocumento d;
    std::vector<Documento> docs;
    try {
        DocumentosStore store(ctx.db);
        // Read again, as the sales screen does: not the ones of the login.
        if (Row agora = store.parametros(ctx.sessao.codempresa.toInt()); !agora.isEmpty())
            par = std::move(agora);
        d.cab = store.cabecalho(numped);
        // A missing order prints nothing and shows no message.
        if (d.cab.isEmpty())
            return;
        docs = escolhidos(par, d.cab.text(u"tipopedido"));
        if (docs.empty())
            return;
        // Items are ordered by description unless OrdemDescricao is present and N.
        d.itens = store.itens(numped, !(par.has(u"OrdemDescricao") && par.isN(u"OrdemDescricao")));
        // Payment forms are read only when a receipt is asked for.
        for (Documento doc : docs)
            if (doc == Documento::Cupom)
                d.formas = store.formasPagamento(numped);
        // Only an order paid by PIX costs the receiver's statement.
        if (d.cab.text(u"tipomoeda") == u"PX")
            d.pix = documentos::pixDoPedido(d.cab, store.recebedorPix(ctx.sessao.codempresa.toInt()));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Os documentos do pedido não puderam ser impressos."), e);
        return;
    }
    d.empresa = ctx.empresa;
    d.login = ctx.sessao.login;
    d.agora = QDateTime::currentDateTime();
    d.cabecalhoEmpresa = par.has(u"ImprCabecalho") && par.isS(u"ImprCabecalho");
    for (Documento doc : docs) {
        // "With photos" turns on the typed customer name for what follows it.
        if (doc == Documento::Entrega || doc == Documento::OS)
            d.nomeDoPedido = par.has(u"ImpComFotos") && par.isS(u"ImpComFotos");
        if (doc == Documento::LaserPedido || doc == Documento::LaserOrcamento) {
            // Works on a copy, so the sort below leaves d's item order unchanged for the text
            // documents.
            DadosDocumento dl = d;
            // The laser quotation lists the items in the order typed.
            if (doc == Documento::LaserOrcamento) {
                // stable_sort keeps items with equal coditem in the order they were read.
                std::stable_sort(dl.itens.begin(), dl.itens.end(),
                                 [](const Row& a, const Row& b) { return a.integer(u"coditem") < b.integer(u"coditem"); });
            }
            DocumentoLaser laser(dl, doc == Documento::LaserOrcamento);
            TfrmPreviewLaser dlg(laser, ctx, parent);
            ctx.screens.exec(dlg);
            continue;
        }
        // A new report for each document.
        TextReport rep(&ctx.prompter);
        if (doc == Documento::Cupom && cupomTermico(ctx, rep, d, parent))
            continue;
        switch (doc) {
        case Documento::Cupom: documentos::cupom(rep, d); break;
        case Documento::Orcamento: documentos::orcamento(rep, d); break;
        case Documento::Romaneio: documentos::romaneio(rep, d); break;
        case Documento::Entrega: documentos::pedidoEntrega(rep, d); break;
        case Documento::OS: documentos::orcamentoOS(rep, d); break;
        default: break;
        }
        rep.mail = MailAction::OpenMailScreen;
        rep.show(ctx, parent);
    }
}

void DocumentosDoPedido::imprimirGrade(AppContext& ctx, qint64 numped, QWidget* parent)
{
    Rows celulas;
    try {
        celulas = DocumentosStore(ctx.db).grade(numped);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A grade de fabricação não pôde ser impressa."), e);
        return;
    }
    TextReport rep(&ctx.prompter);
    // When documentos::grade returns false, the user is asked to generate the job order again
    // instead of getting an empty report.
    if (!documentos::grade(rep, numped, celulas, ctx.sessao.login, QDateTime::currentDateTime())) {
        ctx.prompter.warning(QStringLiteral("Não há pedidos para esta \"OS\". Tente gerar esta \"OS\" novamente."), QStringLiteral("Atenção"));
        return;
    }
    rep.mail = MailAction::OpenMailScreen;
    rep.show(ctx, parent);
}
