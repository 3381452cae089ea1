// The settlement of a bag: scans of what came back (nothing written until
// the confirmation), live figures, and the confirmation in one unit of work.

#include "frmMaletas.h"

#include "Campos.h"
#include "Formato.h"
#include "ImpressosMaleta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace {
// The title shared by the warnings of this tab.
const QString kAtencao = QStringLiteral("Atenção");

QStandardItem* numero(const QString& t)
{
    auto* i = new QStandardItem(t);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Adds one item per row, with the texto column as the label and the chave column as item data;
// ConfirmaAcerto reads that data back as the code.
void encheCombo(QComboBox* cb, const Rows& rows, QStringView chave, QStringView texto)
{
    cb->clear();
    for (const Row& r : rows)
        cb->addItem(r.text(texto), QVariant::fromValue(r.integer(chave)));
}
}  // namespace

// Unloads the bag and resets the inputs to one installment due today. carregando is true only
// while these fields are filled by code.
void TfrmMaletas::limpaAcerto()
{
    codmaleta_ = 0;
    codcliAcerto_ = 0;
    itens_.clear();
    faixas_.clear();
    carregando = true;
    edtMaleta->clear();
    edtCodCliAcerto->clear();
    edtDevolucao->clear();
    chkPerdida->setChecked(false);
    edtParcelas->setText(QStringLiteral("1"));
    edtPrimeiroVenc->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    carregando = false;
    lblMaleta->clear();
    // The payment lists are read only while the combo is empty, so later clears keep them and the
    // current choice.
    if (cbForma->count() == 0) {
        try {
            encheCombo(cbForma, store_.formasPagamento(), u"CodForma", u"descricao");
            encheCombo(cbMoeda, store_.moedas(), u"codmoeda", u"moeda");
        } catch (const DbError&) {
            // the lists stay empty; the receivables then carry no means
        }
    }
    mostraAcerto();
}

// An empty or invalid code only moves the focus to the bag number. With several open bags, the
// first row returned is loaded, and the status message reports it as the oldest.
void TfrmMaletas::edtCodCliAcertoEnter()
{
    bool ok = false;
    const int codcli = edtCodCliAcerto->text().trimmed().toInt(&ok);
    if (!ok || codcli <= 0) {
        edtMaleta->setFocus();
        return;
    }
    try {
        const Rows abertas = store_.maletasAbertas(codcli);
        if (abertas.empty()) {
            ctx.prompter.warning(QStringLiteral("Esta revendedora não tem maleta em aberto."), kAtencao);
            return;
        }
        if (abertas.size() > 1)
            statusPanel(0)->setText(QStringLiteral("%1 maletas em aberto: a mais antiga foi carregada").arg(abertas.size()));
        carregaMaleta(abertas.front().integer(u"codmaleta"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as maletas da revendedora."), e);
    }
}

void TfrmMaletas::edtMaletaEnter()
{
    bool ok = false;
    const qint64 cod = edtMaleta->text().trimmed().toLongLong(&ok);
    if (!ok || cod <= 0) {
        ctx.prompter.warning(QStringLiteral("Informe o número da maleta."), kAtencao);
        return;
    }
    carregaMaleta(cod);
}

// Refuses an unknown bag and one whose status is not "A", naming who settled it and when.
// Otherwise it replaces itens_ with the bag's pieces, each with nothing returned or lost yet. The
// tiers and parameters come from the bag's branch and customer, not from the form's branch.
void TfrmMaletas::carregaMaleta(qint64 codmaleta)
{
    try {
        const Row m = store_.maleta(codmaleta);
        if (m.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Maleta %1 não encontrada.").arg(codmaleta), kAtencao);
            return;
        }
        if (m.text(u"status") != u"A") {
            ctx.prompter.warning(QStringLiteral("Esta maleta já foi acertada por %1 em %2 às %3.")
                                     .arg(m.text(u"usuarioacerto"), FormatarData(m.date(u"dtacerto")),
                                          m.time(u"hracerto").toString(QStringLiteral("HH:mm"))),
                                 kAtencao);
            return;
        }
        itens_.clear();
        for (const Row& r : store_.itensDaMaleta(codmaleta))
            itens_.push_back({int(r.integer(u"codprod")), r.text(u"Referencia"), r.text(u"descricao"), r.text(u"ean13"),
                              r.decimal(u"qt"), {}, {}, r.decimal(u"punit")});
        codmaleta_ = codmaleta;
        codcliAcerto_ = int(m.integer(u"codcli"));
        faixas_ = store_.faixas(int(m.integer(u"codfilial")), codcliAcerto_);
        par_ = store_.parametros(int(m.integer(u"codfilial")));
        carregando = true;
        edtMaleta->setText(QString::number(codmaleta));
        edtCodCliAcerto->setText(QString::number(codcliAcerto_));
        carregando = false;
        // Reads as the customer, then "emitida em" with the issue date and "vence em" with the due
        // date, followed by " (VENCIDA)" when revenda::Vencida finds the due date past as of
        // today.
        lblMaleta->setText(QStringLiteral("%1 - emitida em %2, vence em %3%4")
                               .arg(m.text(u"cliente"), FormatarData(m.date(u"dtemissao")), FormatarData(m.date(u"dtvencimento")),
                                    revenda::Vencida(m.date(u"dtvencimento"), QDate::currentDate()) ? QStringLiteral(" (VENCIDA)")
                                                                                                    : QString()));
        mostraAcerto();
        edtDevolucao->setFocus();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a maleta."), e);
    }
}

// A linear search of the loaded pieces; it returns -1 when the product is not in the bag.
int TfrmMaletas::linhaDoProduto(int codprod) const
{
    for (size_t k = 0; k < itens_.size(); ++k)
        if (itens_[k].codprod == codprod)
            return int(k);
    return -1;
}

// Each read counts one unit. The field is cleared before anything else, so the next scan starts
// empty even after a refusal.
void TfrmMaletas::edtDevolucaoEnter()
{
    const QString codigo = edtDevolucao->text().trimmed();
    edtDevolucao->clear();
    if (codigo.isEmpty())
        return;
    if (!codmaleta_) {
        recusaLeitura(QStringLiteral("Carregue a maleta antes de ler as peças."));
        return;
    }
    // The bag's own pieces answer first, without a round trip.
    int l = -1;
    // A barcode must match exactly, while a reference matches ignoring case; the first matching
    // line wins.
    for (size_t k = 0; k < itens_.size() && l < 0; ++k)
        if (itens_[k].ean13 == codigo || itens_[k].referencia.compare(codigo, Qt::CaseInsensitive) == 0)
            l = int(k);
    bool existe = l >= 0;
    // Only without a local match is the catalogue searched. A product found there but not in the
    // bag leaves l at -1 with existe true, so the refusal can tell "not in this bag" apart from
    // "unknown code".
    if (l < 0) {
        try {
            const ProdutoMaleta p = store_.produto(codigo, codfilial_);
            existe = p.achado();
            if (existe)
                l = linhaDoProduto(p.codprod);
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível procurar a peça."), e);
            return;
        }
    }
    const ItemTela* i = l >= 0 ? &itens_[size_t(l)] : nullptr;
    // The refusal rule gets whether the product exists, whether it is in the bag, how many were
    // sent and how many are already counted back. A non-empty text refuses the read and is shown
    // followed by the code in parentheses.
    const QString recusa = revenda::RecusaDevolucao(existe, i != nullptr, i ? i->enviado : Decimal(),
                                                    i ? i->devolvido + i->perdido : Decimal());
    if (!recusa.isEmpty()) {
        recusaLeitura(recusa + QStringLiteral(" (%1)").arg(codigo));
        return;
    }
    ItemTela& item = itens_[size_t(l)];
    (chkPerdida->isChecked() ? item.perdido : item.devolvido) += Decimal(1);
    chkPerdida->setChecked(false);
    mostraAcerto();
    gradeAcerto->setCurrentIndex(modeloAcerto->index(l, 0));
}

revenda::Acerto TfrmMaletas::acertoAtual() const
{
    std::vector<revenda::ItemAcerto> conta;
    for (const ItemTela& i : itens_)
        conta.push_back({i.codprod, i.enviado, i.devolvido, i.perdido, i.punit});
    return revenda::CalculaAcerto(conta, faixas_, par_.perdaComoVenda);
}

// Rebuilds the grid from itens_ on every call. Each line's sold count comes from VendidoDoItem,
// and its value is that count times the price rounded to 2 places: 3 sold at 19.90 shows 59.70.
// The totals below come from one CalculaAcerto over all the lines.
void TfrmMaletas::mostraAcerto()
{
    modeloAcerto->removeRows(0, modeloAcerto->rowCount());
    for (const ItemTela& i : itens_) {
        const revenda::ItemAcerto x{i.codprod, i.enviado, i.devolvido, i.perdido, i.punit};
        const Decimal vendido = revenda::VendidoDoItem(x, par_.perdaComoVenda);
        modeloAcerto->appendRow({new QStandardItem(i.referencia), new QStandardItem(i.descricao), numero(qtTexto(i.enviado)),
                                 numero(qtTexto(i.devolvido)), numero(qtTexto(i.perdido)), numero(qtTexto(vendido)),
                                 numero(moeda(i.punit)), numero(moeda((vendido * i.punit).rounded(2)))});
    }
    const revenda::Acerto a = acertoAtual();
    lblEnviadas->setText(qtTexto(a.enviado));
    lblDevolvidas->setText(qtTexto(a.devolvido));
    Decimal perdidas;
    for (const ItemTela& i : itens_)
        perdidas += i.perdido;
    // When losses are charged as sales the count is marked " (cobradas)", otherwise " (baixadas)".
    lblPerdidas->setText(qtTexto(perdidas) + (par_.perdaComoVenda ? QStringLiteral(" (cobradas)") : QStringLiteral(" (baixadas)")));
    lblVendidas->setText(qtTexto(a.vendido));
    lblVlVendido->setText(moeda(a.valorVendido));
    lblFaixa->setText(FormatFloat(QStringLiteral("0.##"), a.percentual) + QStringLiteral("%"));
    lblFaixa->setToolTip(revenda::DescreveFaixas(faixas_));
    lblComissao->setText(moeda(a.comissao));
    lblLiquido->setText(moeda(a.liquido));
}

// Checks that a bag is loaded, that there are 1 to 12 installments and that the first due date is
// valid, then asks with the figures as they stand. Only the lines with some return or loss are
// sent. A refusal from the store, such as a bag settled meanwhile, clears the tab.
bool TfrmMaletas::ConfirmaAcerto()
{
    if (!codmaleta_) {
        ctx.prompter.warning(QStringLiteral("Carregue a maleta a acertar."), kAtencao);
        return false;
    }
    PagamentoAcerto pg;
    bool ok = false;
    pg.parcelas = edtParcelas->text().trimmed().toInt(&ok);
    if (!ok || pg.parcelas < 1 || pg.parcelas > 12) {
        ctx.prompter.warning(QStringLiteral("Informe de 1 a 12 parcelas."), kAtencao);
        edtParcelas->setFocus();
        return false;
    }
    const auto venc = LerData(edtPrimeiroVenc->text());
    if (!venc) {
        ctx.prompter.warning(QStringLiteral("Informe uma data válida para o primeiro vencimento."), kAtencao);
        edtPrimeiroVenc->setFocus();
        return false;
    }
    pg.primeiroVencimento = *venc;
    // With an empty combo, currentData is invalid and toInt gives 0.
    pg.codforma = cbForma->currentData().toInt();
    pg.codmoeda = cbMoeda->currentData().toInt();
    const revenda::Acerto a = acertoAtual();
    if (!ctx.prompter.ask(QStringLiteral("Confirmar o acerto da maleta %1?\n\nVendidas: %2 peças, %3\nComissão: %4\nA pagar: %5")
                              .arg(codmaleta_)
                              .arg(qtTexto(a.vendido), moeda(a.valorVendido), moeda(a.comissao), moeda(a.liquido)),
                          QStringLiteral("Confirmação")))
        return false;
    std::vector<DevolucaoMaleta> devs;
    for (const ItemTela& i : itens_)
        if (!i.devolvido.isZero() || !i.perdido.isZero())
            devs.push_back({i.codprod, i.devolvido, i.perdido});
    ResultadoAcerto res;
    try {
        res = store_.acertaMaleta(codmaleta_, devs, pg, quem());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O acerto da maleta não foi gravado."), e);
        return false;
    }
    if (!res.recusa.isEmpty()) {
        ctx.prompter.warning(res.recusa, kAtencao);
        limpaAcerto();
        return false;
    }
    // The code and customer are kept before limpaAcerto zeroes them, for the receipt and the next
    // bag.
    const qint64 cod = codmaleta_;
    const int codcli = codcliAcerto_;
    ultimoAcerto_ = cod;
    limpaAcerto();
    statusPanel(0)->setText(QStringLiteral("Maleta %1 acertada").arg(cod));
    if (ctx.prompter.ask(QStringLiteral("Acerto gravado. Imprimir o recibo?"), QStringLiteral("Confirmação")))
        imprimeRecibo(cod);
    // Offers the next bag at once: it switches to the issue tab and loads the same reseller there.
    if (ctx.prompter.ask(QStringLiteral("Emitir a próxima maleta desta revendedora agora?"), QStringLiteral("Confirmação"))) {
        PageControl1->setCurrentWidget(tsEmissao);
        edtCodCli->setText(QString::number(codcli));
        edtCodCliExit();
        edtCodigo->setFocus();
    }
    return true;
}

// Reads the bag and its pieces from the database again, so it works after the tab was cleared; the
// losses rule passed is that of the bag's branch.
void TfrmMaletas::imprimeRecibo(qint64 codmaleta)
{
    try {
        TextReport rep(&ctx.prompter);
        rep.mail = MailAction::OpenMailScreen;
        const Row m = store_.maleta(codmaleta);
        ImprimeReciboAcerto(rep, ctx.empresa, m, store_.itensDaMaleta(codmaleta),
                            store_.parametros(int(m.integer(u"codfilial"))).perdaComoVenda);
        rep.show(ctx, this);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível imprimir o recibo."), e);
    }
}
