// The supplier's payables ("Lançamentos"), the credit-analysis printout, the
// list's spreadsheet export and the copy into the customer register.
#include "frmCadastroFornecedores_p.h"

#include "Campos.h"
#include "Formato.h"
#include "Largura.h"
#include "Spreadsheet.h"
#include "TextReport.h"
#include "Texto.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Money mask shared by every value column of the credit-analysis printout and by its summary.
const QString kMascaraValor = QStringLiteral("##,##0.00");
// The lowest line a payable is printed on before the page turns.
constexpr int kUltimaLinha = 62;
// Overdue is unpaid and due before today (what is due today can still be
// paid on time): the one rule of the grid's and the printout's red and of
// the store's "Total em Atraso" and "Qt. Títulos Atrasados".
bool atrasado(const Row& titulo, bool pago) { return !pago && titulo.integer(u"dias") > 0; }
}  // namespace

// Refills both payable grids and the six total labels for the supplier in codfornec_. Both models
// are emptied first, so with no saved supplier the grids stay empty. Open titles are read first,
// then paid ones; each pass picks its model and the second date column (the launch date when open,
// the payment date when paid). If any read fails, t is never assigned and the labels show a
// default-constructed TotaisPagar.
void TfrmCadastroFornecedores::AtualizaLancamentos()
{
    modeloAberto_->removeRows(0, modeloAberto_->rowCount());
    modeloQuitado_->removeRows(0, modeloQuitado_->rowCount());
    TotaisPagar t;
    if (codfornec_ > 0) {
        try {
            for (bool pagos : {false, true}) {
                QStandardItemModel* m = pagos ? modeloQuitado_ : modeloAberto_;
                for (const Row& r : store_.titulos(codfornec_, pagos)) {
                    QList<QStandardItem*> linha = {
                        new QStandardItem(FormatarData(r.date(u"dtvencimento"))),
                        new QStandardItem(FormatarData(r.date(pagos ? u"dtpagamento" : u"dtlancamento"))),
                        new QStandardItem(r.text(u"dias")),
                        new QStandardItem(moeda(r.decimal(u"valor"))),
                        new QStandardItem(r.text(u"descricao")),
                        new QStandardItem(r.text(u"historico"))};
                    // Atraso and Valor (cells 2 and 3) are right-aligned so the numbers line up.
                    linha[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    linha[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    // Only open rows can turn red, since atrasado is false for every paid title,
                    // and the whole row is coloured rather than just the Atraso cell.
                    if (atrasado(r, pagos))
                        for (QStandardItem* it : linha)
                            it->setForeground(Qt::red);
                    m->appendRow(linha);
                }
            }
            // The totals come from the store, not from the rows above, so these labels and the
            // printout's summary share one source.
            t = store_.totais(codfornec_);
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível ler as contas a pagar do fornecedor."), e);
        }
    }
    lblTotalAberto->setText(moeda(t.aberto));
    lblTotalQuitado->setText(moeda(t.quitado));
    lblTotalCompras->setText(moeda(t.compras));
    lblTotalAtraso->setText(moeda(t.atraso));
    lblQtAtrasados->setText(QString::number(t.qtAtrasados));
    lblMaxAtraso->setText(QString::number(t.maxAtraso));
    // Printing needs a saved supplier; btnImprimirClick checks the same condition again.
    btnImprimir->setEnabled(codfornec_ > 0);
}

// Builds the credit-analysis report and then shows it; the answer to the question decides whether
// paid titles are read at all. The report lives in relatorio_, so each new print replaces and
// destroys the previous one. If building fails, the error is shown and nothing is displayed.
void TfrmCadastroFornecedores::btnImprimirClick()
{
    if (codfornec_ <= 0)
        return;
    const bool soAbertos = ctx.prompter.ask(QStringLiteral("Imprimir somente os títulos em aberto?"), kAtencao);
    relatorio_ = std::make_unique<TextReport>(&ctx.prompter);
    try {
        imprimir(*relatorio_, soAbertos);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível montar a análise de crédito."), e);
        return;
    }
    relatorio_->show(ctx, this);
}

// Reads the supplier, its open titles, its paid titles (unless soAbertos) and the totals before
// the report is opened, so a DbError stops everything before any page is started. It then fills a
// 66-line by 96-column page in this order: a header on every page, the open section, the paid
// section and a three-line summary. lin is the cursor shared by the nested lambdas.
void TfrmCadastroFornecedores::imprimir(TextReport& rep, bool soAbertos)
{
    const Row f = store_.carregar(codfornec_);
    const Rows abertos = store_.titulos(codfornec_, false);
    const Rows pagos = soAbertos ? Rows() : store_.titulos(codfornec_, true);
    const TotaisPagar t = store_.totais(codfornec_);

    rep.lines = 66;
    rep.columns = 96;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.title = QStringLiteral("Análise de Crédito do Fornecedor");
    const QString emissao = FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QDateTime::currentDateTime());
    const QString documento = !f.text(u"cgc").trimmed().isEmpty() ? QStringLiteral("CNPJ: ") + f.text(u"cgc")
                              : !f.text(u"cpf").trimmed().isEmpty() ? QStringLiteral("CPF: ") + f.text(u"cpf")
                                                                   : QString();
    rep.onPageHeader = [&](int pagina) {
        // The names are cut short of what shares their line on the right.
        const QString paginaDe = QStringLiteral("Página %1 de &page&").arg(pagina);
        const QString emitido = QStringLiteral("Emissão: ") + emissao;
        // The company name is cut to end two columns before the page counter. For "Página 3 de
        // &page&" (18 characters) it may use columns 1 to 76.
        rep.print(1, 1, NaLargura(ctx.sessao.nomeempresa, CabemEntre(rep, 1, 96 - int(paginaDe.size()) - 2, Font::Bold)),
                  Font::Bold);
        rep.printRight(1, 96, paginaDe);
        // Column 48 is the middle of the 96-column line.
        rep.printCentered(2, 48, QStringLiteral("ANÁLISE DE CRÉDITO DO FORNECEDOR"), Font::Bold);
        // The supplier name stops one column before the emission stamp. "Emissão: " plus the
        // 16-character date and time make 25 characters, so the name fits in columns 1 to 70.
        rep.print(4, 1, NaLargura(QStringLiteral("Fornecedor: %1 - %2").arg(codfornec_).arg(f.text(u"fornecedor")),
                                  CabemEntre(rep, 1, 96 - int(emitido.size()) - 1)));
        rep.printRight(4, 96, emitido);
        if (!documento.isEmpty())
            rep.print(5, 1, documento);
        rep.print(6, 1, LinhaSimples());
    };
    rep.open();

    // Shared cursor: titulos prints on it and secao moves it down.
    int lin = 8;
    // One section's column headings, on its first page and on each page it runs on to.
    auto titulos = [&](const QString& data) {
        rep.print(lin, 1, QStringLiteral("Vencimento"));
        rep.print(lin, 30, data);
        rep.print(lin, 45, QStringLiteral("Atraso"));
        rep.print(lin, 64, QStringLiteral("Descrição"));
        rep.print(lin, 91, QStringLiteral("Valor"));
    };
    // Prints one section: the title in expanded type, one blank line, the headings, then one row
    // per title. The cursor moves down before each row; when it passes kUltimaLinha the page turns
    // and the title, marked as a continuation, and the headings are repeated. Trace: title on 8,
    // headings on 10, first row on 11; after a page turn the next row again lands on 11.
    auto secao = [&](const QString& titulo, const QString& data, const Rows& rows, bool pagamento) {
        rep.print(lin, 1, titulo, Font::Expanded);
        lin += 2;
        titulos(data);
        for (const Row& r : rows) {
            ++lin;
            if (lin > kUltimaLinha) {
                rep.newPage();
                lin = 8;
                rep.print(lin, 1, titulo + QStringLiteral(" (continuação)"));
                lin += 2;
                titulos(data);
                ++lin;
            }
            // Red is set only for overdue open titles and goes back to black after the row, so it
            // never carries over to the next row.
            if (atrasado(r, pagamento))
                rep.color = Qt::red;
            rep.print(lin, 1, FormatarData(r.date(u"dtvencimento")));
            rep.print(lin, 30, FormatarData(r.date(pagamento ? u"dtpagamento" : u"dtlancamento")));
            // The days are right-aligned to end in column 50 and padded to two digits by the "00"
            // mask, so 5 prints as 05.
            rep.printRight(lin, 50, FormatFloat(QStringLiteral("00"), Decimal(static_cast<long long>(r.integer(u"dias")))));
            // The description is cut to columns 64–85 so it stops before the value printed at
            // column 87.
            rep.print(lin, 64, NaLargura(r.text(u"descricao"), CabemEntre(rep, 64, 85)));
            rep.printValue(lin, 87, kMascaraValor, r.decimal(u"valor"));
            rep.color = Qt::black;
        }
    };
    // An empty section prints nothing, not even its title.
    if (!abertos.empty())
        secao(QStringLiteral("Contas a Pagar em Aberto:"), QStringLiteral("Lançamento."), abertos, false);
    if (!pagos.empty()) {
        // Two lines separate the open section from the paid one.
        lin += 2;
        secao(QStringLiteral("Contas a Pagar Quitado:"), QStringLiteral("Pagamento"), pagos, true);
    }
    lin += 2;
    if (lin + 2 > kUltimaLinha + 3) {
        rep.newPage();
        lin = 8;
    }
    rep.print(lin, 1, QStringLiteral("Resumo:"), Font::Bold);
    ++lin;
    // The summary is printed condensed at 17 cpi so that three label/value pairs fit on each line.
    const FontFlags c = Font::Cpi17;
    rep.print(lin, 1, QStringLiteral("Total em Compras:"), c);
    rep.printValue(lin, 20, kMascaraValor, t.compras, c);
    rep.print(lin, 40, QStringLiteral("Total em Aberto.:"), c);
    rep.printValue(lin, 60, kMascaraValor, t.aberto, c);
    rep.print(lin, 70, QStringLiteral("Total em Atraso.:"), c);
    rep.printValue(lin, 90, kMascaraValor, t.atraso, c);
    ++lin;
    rep.print(lin, 1, QStringLiteral("Total Quitado...:"), c);
    rep.printValue(lin, 20, kMascaraValor, t.quitado, c);
    rep.print(lin, 40, QStringLiteral("Máximo Atraso...:"), c);
    rep.print(lin, 65, FormatFloat(QStringLiteral("00"), Decimal(static_cast<long long>(t.maxAtraso))), c);
    rep.print(lin, 70, QStringLiteral("Qtde. Atrasados.:"), c);
    rep.print(lin, 95, QString::number(t.qtAtrasados), c);
    // btnImprimirClick shows the report only after this close has returned.
    rep.close();
}

// Exports the whole supplier list to an .xlsx file, using the search text and filter of the
// Listagem page. Cancelling the file dialog or the progress bar writes nothing, and a failed save
// shows the spreadsheet's error text. The file is opened afterwards only if abrirArquivo holds a
// function.
void TfrmCadastroFornecedores::SpeedButton10Click()
{
    const QString arquivo = ctx.prompter.saveFile(QStringLiteral("Exportar Fornecedores"),
                                                  ctx.settings.rootPath(QStringLiteral("C:\\bkp\\Fornecedores.xlsx")),
                                                  QStringLiteral("Planilhas (*.xlsx)"));
    if (arquivo.isEmpty())
        return;
    FiltroFornecedores f;
    f.item = rgFiltro->currentIndex();
    f.texto = edtProcura->text();
    Rows rows;
    try {
        // The whole list, also what the screen does not show.
        rows = store_.listar(f, std::numeric_limits<int>::max());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os fornecedores para exportar."), e);
        return;
    }
    Spreadsheet xls(QStringLiteral("Fornecedores"));
    // Row 1 holds the headings and data starts on row 2. These arrays each have 13 entries,
    // matching columns A to M.
    const QStringList titulos = {"CNPJ", "CPF", "CLIENTE", "FANTASIA", "ENDERECO", "NUMERO", "BAIRRO",
                                 "CIDADE", "UF", "CEP", "TEL1", "TEL2", "TEL3"};
    for (int i = 0; i < titulos.size(); ++i)
        xls.setCell(1, i + 1, titulos[i]);
    const double larguras[] = {12, 12, 42, 42, 42, 12, 20, 12, 12, 12, 12, 12, 12};
    for (int i = 0; i < 13; ++i)
        xls.setColumnWidth(i + 1, larguras[i]);
    // Only the heading row, A1:M1, is styled.
    xls.range(QStringLiteral("A1:M1")).fontName(QStringLiteral("Verdana")).fontSize(10).bold().italic()
        .fontColor(Qt::yellow).fill(Qt::black);
    // Same order as titulos: column i + 1 of each data row gets the text of colunas[i].
    static const char16_t* const colunas[] = {u"cgc",    u"cpf",    u"fornecedor", u"fantasia", u"endereco",
                                              u"numero", u"bairro", u"cidade",     u"uf",       u"cep",
                                              u"tel1",   u"tel2",   u"tel3"};
    ExportProgress progresso(this, QStringLiteral("Exportando fornecedores..."), int(rows.size()), isVisible());
    int linha = 2;
    for (const Row& r : rows) {
        for (int i = 0; i < 13; ++i)
            xls.setCell(linha, i + 1, r.text(colunas[i]));
        ++linha;
        // Cancelling midway returns before save, so a partly filled sheet is never written.
        if (!progresso.step()) {
            ctx.prompter.info(QStringLiteral("Exportação cancelada; nenhum arquivo foi gravado."), kAtencao);
            return;
        }
    }
    QString erro;
    if (!xls.save(arquivo, &erro)) {
        ctx.prompter.error(QStringLiteral("A planilha não foi gravada."), kAtencao, erro);
        return;
    }
    if (abrirArquivo)
        abrirArquivo(arquivo);
}

// Copies the stored supplier into the customer register. The record is reloaded from the store
// instead of read from the form, so what gets copied is what was last saved. A false from
// copiarParaCliente is reported as a duplicate: the CPF message is chosen only when the CNPJ is
// blank and the CPF is filled, otherwise the CNPJ message.
void TfrmCadastroFornecedores::btnTransfClienteClick()
{
    if (codfornec_ <= 0) {
        ctx.prompter.info(QStringLiteral("Salve o fornecedor antes de transformá-lo em cliente."), kAtencao);
        return;
    }
    try {
        const Row f = store_.carregar(codfornec_);
        // An empty row means the code no longer exists in the store.
        if (f.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Este fornecedor não existe mais no cadastro."), kAtencao);
            return;
        }
        if (!store_.copiarParaCliente(f, ctx.sessao.login, ctx.sessao.codempresa.toInt())) {
            ctx.prompter.info(f.text(u"cgc").trimmed().isEmpty() && !f.text(u"cpf").trimmed().isEmpty()
                                  ? QStringLiteral("Já existe um cliente com este CPF!")
                                  : QStringLiteral("Já existe um cliente com este CNPJ!"));
            return;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O fornecedor não foi copiado para o cadastro de clientes."), e);
        return;
    }
    ctx.prompter.info(QStringLiteral("Este fornecedor agora também é um cliente!"));
}
