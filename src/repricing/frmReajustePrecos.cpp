/*
 * Builds a price adjustment rule, previews it a page at a time with totals, and applies it as a
 * numbered batch that can be continued after a stop or undone later. The rule covers filters
 * (department or section, brand, supplier, description text, stock only), percentage changes for
 * gold, plating and labour, the price columns to change and a rounding mode. lerRegra validates
 * the widgets into a RegraReajuste. btnVisualizarClick stores the rule in previa_, shows the first
 * page through mostrarPagina and then fills resumo_. btnAplicarClick needs both of these before it
 * creates a batch and hands it to executar. executar holds the store's turn and calls aplicarBloco
 * or desfazerBloco block by block under a progress dialog, until the store reports the end or the
 * user cancels. The Lotes tab is filled by AtualizaLotes, and Continuar and Desfazer act on the
 * selected row through loteEscolhido.
 */
#include "frmReajustePrecos.h"

#include "Campos.h"
#include "Formato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// AtualizaLotes fetches one batch more than this, only to know whether the list was cut.
constexpr int kLotesListados = 200;

// direita right-aligns the text; it is used for numbers and prices.
QStandardItem* item(const QString& texto, bool direita = false)
{
    auto* i = new QStandardItem(texto);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Turns a fraction into a percentage with two to four decimals: 0.05 shows as 5 with two decimal
// places.
QString percentual(Decimal fracao) { return FormatFloat(QStringLiteral("0.00##"), fracao * Decimal(100)); }

QString indice(Decimal v) { return FormatFloat(QStringLiteral("0.00##"), v); }

// Linear search of the store's column list; an unknown code is shown as stored.
QString rotuloDaColuna(const QString& coluna)
{
    for (const auto& [c, rotulo] : RepricingStore::colunasDePreco())
        if (c == coluna)
            return rotulo;
    return coluna;
}

// A batch still marked as running or undoing is reported as stopped midway when alguemRodando says
// nobody is adjusting now. Unknown states are shown raw.
QString situacaoDoLote(const QString& s, bool alguemRodando)
{
    if (s == u"ANDAMENTO")
        return alguemRodando ? QStringLiteral("Em andamento") : QStringLiteral("Interrompido (parou no meio)");
    if (s == u"INTERROMPIDO")
        return QStringLiteral("Interrompido (cancelado)");
    if (s == u"CONCLUIDO")
        return QStringLiteral("Concluído");
    if (s == u"DESFAZENDO")
        return alguemRodando ? QStringLiteral("Desfazendo") : QStringLiteral("Desfazendo (parou no meio)");
    if (s == u"DESFEITO")
        return QStringLiteral("Desfeito");
    return s;
}
}  // namespace

TfrmReajustePrecos::TfrmReajustePrecos(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Reajuste de Preços"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmReajustePrecos"));
    montarTela();
    // edtFornecedorExit returns at once while carregando is set, so filling the filters does not
    // trigger supplier lookups.
    carregando = true;
    carregarFiltros();
    carregando = false;
    // Starts with no preview, so Aplicar and the paging buttons are disabled.
    invalidarPrevia();
    AtualizaLotes();
    PageControl1->setCurrentWidget(tsReajuste);
    cbDepartamento->setFocus();
}

TfrmReajustePrecos::~TfrmReajustePrecos() = default;

void TfrmReajustePrecos::carregarFiltros()
{
    try {
        cbDepartamento->clear();
        // The first entry carries no data. lerRegra and cbDepartamentoChange read an invalid
        // currentData as "all".
        cbDepartamento->addItem(QStringLiteral("(todos)"));
        for (const Row& r : store_.departamentos())
            cbDepartamento->addItem(r.text(u"departamento"), int(r.integer(u"coddepto")));
        cbMarca->clear();
        cbMarca->addItem(QStringLiteral("(todas)"));
        for (const Row& r : store_.marcas())
            cbMarca->addItem(r.text(u"marca"), int(r.integer(u"codmarca")));
        cbDepartamentoChange();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os departamentos, seções e marcas."), e);
    }
}

void TfrmReajustePrecos::cbDepartamentoChange()
{
    const QVariant depto = cbDepartamento->currentData();
    try {
        cbSecao->clear();
        cbSecao->addItem(QStringLiteral("(todas)"));
        // With no department chosen, sections of every department are listed.
        for (const Row& r : store_.secoes(depto.isValid() ? std::optional<int>(depto.toInt()) : std::nullopt))
            cbSecao->addItem(r.text(u"secao"), int(r.integer(u"codsecao")));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as seções."), e);
    }
}

void TfrmReajustePrecos::edtFornecedorExit()
{
    if (carregando)
        return;
    const QString texto = edtFornecedor->text().trimmed();
    // The label is cleared before the lookup. lerRegra treats an empty label with a filled code as
    // a supplier that was not found.
    lblFornecedor->clear();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int cod = texto.toInt(&ok);
    Row f;
    try {
        // A non-numeric or non-positive code is not queried; f stays empty and is reported as not
        // found.
        if (ok && cod > 0)
            f = store_.fornecedor(cod);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o fornecedor."), e);
        return;
    }
    if (f.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Fornecedor não encontrado."), kAtencao);
        edtFornecedor->clear();
        edtFornecedor->setFocus();
        return;
    }
    // The trade name is shown when present, otherwise the registered name.
    lblFornecedor->setText(f.text(u"fantasia").isEmpty() ? f.text(u"fornecedor") : f.text(u"fantasia"));
}

void TfrmReajustePrecos::rbCotacoesClick()
{
    QStringList faltam;
    try {
        for (auto [c, edt, nome] : {std::tuple{componente::Ouro, edtVarOuro, QStringLiteral("ouro")},
                                    std::tuple{componente::Banho, edtVarBanho, QStringLiteral("banho")},
                                    std::tuple{componente::MaoDeObra, edtVarMaoDeObra, QStringLiteral("mão de obra")}}) {
            // Compares the latest quotation with the one before it (offset 1). If either is
            // missing, or variacaoEntre yields nothing, the field is set to zero and the component
            // is named in one message after the loop.
            const auto atual = store_.cotacao(c), anterior = store_.cotacao(c, 1);
            const auto v = atual && anterior ? reajuste::variacaoEntre(*anterior, *atual) : std::nullopt;
            if (!v)
                faltam << nome;
            edt->setText(percentual(v.value_or(Decimal())));
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as cotações."), e);
        return;
    }
    if (!faltam.isEmpty())
        ctx.prompter.info(QStringLiteral("Sem duas cotações de %1: a variação fica em zero.").arg(faltam.join(QStringLiteral(", "))),
                          QStringLiteral("Informação"));
}

std::optional<RegraReajuste> TfrmReajustePrecos::lerRegra()
{
    RegraReajuste r;
    // A chosen section replaces the department in the filter; the department is used only when no
    // section is picked.
    if (cbSecao->currentData().isValid())
        r.filtro.secao = cbSecao->currentData().toInt();
    else if (cbDepartamento->currentData().isValid())
        r.filtro.departamento = cbDepartamento->currentData().toInt();
    if (cbMarca->currentData().isValid())
        r.filtro.marca = cbMarca->currentData().toInt();
    const QString forn = edtFornecedor->text().trimmed();
    if (!forn.isEmpty()) {
        bool ok = false;
        r.filtro.fornecedor = forn.toInt(&ok);
        // The code must parse and must already have a name from edtFornecedorExit, so a code typed
        // without leaving the field is refused.
        if (!ok || lblFornecedor->text().isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Fornecedor não encontrado."), kAtencao);
            edtFornecedor->setFocus();
            return std::nullopt;
        }
    }
    r.filtro.texto = edtDescricao->text().trimmed();
    r.filtro.soComEstoque = chkEstoque->isChecked();
    Decimal* destino[] = {&r.variacao.ouro, &r.variacao.banho, &r.variacao.maoDeObra};
    QLineEdit* campos[] = {edtVarOuro, edtVarBanho, edtVarMaoDeObra};
    const QString nomes[] = {QStringLiteral("Ouro %"), QStringLiteral("Banho %"), QStringLiteral("Mão de obra %")};
    for (int i = 0; i < 3; ++i) {
        const QString texto = campos[i]->text().trimmed();
        // A blank field means zero. A typed 12.5 is stored below as the fraction 0.125.
        const std::optional<Decimal> v = texto.isEmpty() ? std::optional(Decimal()) : LerNumero(texto);
        // A component's price cannot fall by more than all of it.
        if (!v || *v < Decimal(-100) || *v > Decimal(1000)) {
            ctx.prompter.warning(QStringLiteral("Informe em \"%1\" um percentual entre -100 e 1000.").arg(nomes[i]), kAtencao);
            campos[i]->setFocus();
            return std::nullopt;
        }
        *destino[i] = *v / Decimal(100);
    }
    // A rule that changes no component is refused.
    if (r.variacao.ouro.isZero() && r.variacao.banho.isZero() && r.variacao.maoDeObra.isZero()) {
        ctx.prompter.warning(QStringLiteral("Informe a variação de ao menos um componente."), kAtencao);
        edtVarOuro->setFocus();
        return std::nullopt;
    }
    const auto& colunas = RepricingStore::colunasDePreco();
    // chkColumns follows the order of colunasDePreco, so index i of both names the same column.
    for (size_t i = 0; i < colunas.size(); ++i)
        if (chkColunas[i]->isChecked())
            r.colunas << colunas[i].first;
    if (r.colunas.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Escolha ao menos um preço para reajustar."), kAtencao);
        return std::nullopt;
    }
    // An empty or unknown rounding code falls back to Centavo.
    r.arredondamento = reajuste::deCodigo(cbArredondamento->currentData().toString()).value_or(reajuste::Arredondamento::Centavo);
    return r;
}

void TfrmReajustePrecos::invalidarPrevia()
{
    // With previa_ and resumo_ empty, btnAplicarClick refuses to run, and paging stops.
    previa_.reset();
    resumo_.reset();
    btnAplicar->setEnabled(false);
    btnProxima->setEnabled(false);
    btnAnterior->setEnabled(false);
}

void TfrmReajustePrecos::btnVisualizarClick()
{
    const std::optional<RegraReajuste> r = lerRegra();
    if (!r)
        return;
    invalidarPrevia();
    previa_ = r;
    // inicios_ holds the starting key of each page discovered so far; page 0 starts at key 0.
    inicios_ = {0};
    pagina_ = 0;
    mostrarPagina();
    // mostrarPagina resets previa_ when the read fails; in that case no summary is computed.
    if (!previa_)
        return;
    // The count and totals after the first page is on screen: they read
    // every product the rule picks.
    lblResumo->setText(QStringLiteral("Calculando o total..."));
    // Lets the "Calculando" text paint before the long summary query. The callback keeps the
    // window responsive and returns true every time.
    QCoreApplication::processEvents();
    try {
        resumo_ = store_.resumo(*previa_, [](qint64) {
            QCoreApplication::processEvents();
            return true;
        });
    } catch (const DbError& e) {
        lblResumo->clear();
        ctx.prompter.dbError(QStringLiteral("Não foi possível calcular o total do reajuste."), e);
        return;
    }
    const ResumoReajuste& s = *resumo_;
    QString texto = QStringLiteral("%1 produtos: %2 com preço novo; %3 sem índices (ficam como estão)")
                        .arg(s.produtos)
                        .arg(s.reajustados)
                        .arg(s.semIndices);
    // Each optional count is added only when it is non-zero.
    if (s.semPreco)
        texto += QStringLiteral("; %1 sem algum dos preços").arg(s.semPreco);
    if (s.negativos)
        texto += QStringLiteral("; %1 ficariam com preço zero ou negativo (ficam como estão)").arg(s.negativos);
    if (s.excessivos)
        texto += QStringLiteral("; %1 passariam do maior preço aceito (ficam como estão)").arg(s.excessivos);
    // The old and new totals are indexed in the same order as previa_->colunas.
    for (qsizetype i = 0; i < previa_->colunas.size(); ++i)
        texto += QStringLiteral(" — %1: %2 → %3")
                     .arg(rotuloDaColuna(previa_->colunas[i]), moeda(s.totalAntigo[size_t(i)]), moeda(s.totalNovo[size_t(i)]));
    lblResumo->setText(texto);
    // Aplicar is enabled only when at least one product would get a new price.
    btnAplicar->setEnabled(s.reajustados > 0);
}

void TfrmReajustePrecos::mostrarPagina()
{
    std::vector<LinhaPrevia> linhas;
    try {
        // Reads one page of up to kPagina products, starting at the key recorded for the current
        // page. A timeout gets its own hint to narrow the filters.
        linhas = store_.pagina(*previa_, inicios_[size_t(pagina_)], kPagina);
    } catch (const DbError& e) {
        previa_.reset();
        ctx.prompter.dbError(e.isTimeout() ? QStringLiteral("A busca demorou demais; escolha filtros mais estreitos.")
                                           : QStringLiteral("Não foi possível ler os produtos do reajuste."),
                             e);
        return;
    }
    QStringList titulos{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Ind. ouro"),
                        QStringLiteral("Ind. banho"), QStringLiteral("Ind. M.O.")};
    for (const QString& c : previa_->colunas)
        titulos << rotuloDaColuna(c) + QStringLiteral(" atual") << rotuloDaColuna(c) + QStringLiteral(" novo");
    // clear() also removes the headers, which is why they are set again from the current rule.
    modelo_->clear();
    modelo_->setHorizontalHeaderLabels(titulos);
    for (const LinhaPrevia& l : linhas) {
        QList<QStandardItem*> row{item(QString::number(l.codprod), true), item(l.descricao),
                                  item(indice(l.indices.ouro), true), item(indice(l.indices.banho), true),
                                  item(indice(l.indices.maoDeObra), true)};
        for (size_t i = 0; i < l.calculos.size(); ++i) {
            row << item(l.antigos[i] ? moeda(*l.antigos[i]) : QString(), true);
            QStandardItem* novo = nullptr;
            switch (l.calculos[i].situacao) {
            case reajuste::Situacao::Reajustado: novo = item(moeda(l.calculos[i].novo), true); break;
            case reajuste::Situacao::SemIndices: novo = item(QStringLiteral("sem índices")); break;
            case reajuste::Situacao::SemPreco: novo = item(QStringLiteral("sem preço")); break;
            case reajuste::Situacao::Negativo:
                novo = item(QStringLiteral("ficaria ≤ 0"));
                novo->setForeground(Qt::red);
                break;
            case reajuste::Situacao::Excessivo:
                novo = item(QStringLiteral("grande demais"));
                novo->setForeground(Qt::red);
                break;
            }
            // A price that actually changes is drawn in dark blue; one computed equal to the old
            // price keeps the default colour.
            if (l.calculos[i].situacao == reajuste::Situacao::Reajustado && l.antigos[i] && l.calculos[i].novo != *l.antigos[i])
                novo->setForeground(QColor(0, 0, 128));
            row << novo;
        }
        modelo_->appendRow(row);
    }
    DBGrid1->setColumnWidth(0, 70);
    DBGrid1->setColumnWidth(1, 380);
    // Columns 2–4 are the three indices, 75 wide; every price column after them is 115.
    for (int c = 2; c < titulos.size(); ++c)
        DBGrid1->setColumnWidth(c, c < 5 ? 75 : 115);
    const bool cheia = int(linhas.size()) == kPagina;
    // A full page suggests more rows, so the last product code becomes the next page's start key.
    // It is pushed only while this is the last known page, so revisiting a page adds nothing. A
    // full final page leads to an empty next page.
    if (cheia && inicios_.size() == size_t(pagina_) + 1)
        inicios_.push_back(linhas.back().codprod);
    btnProxima->setEnabled(cheia);
    btnAnterior->setEnabled(pagina_ > 0);
    lblPagina->setText(QStringLiteral("Página %1").arg(pagina_ + 1));
}

void TfrmReajustePrecos::btnProximaClick()
{
    // Next moves only to a page whose start key is already known.
    if (!previa_ || size_t(pagina_) + 1 >= inicios_.size())
        return;
    ++pagina_;
    mostrarPagina();
}

void TfrmReajustePrecos::btnAnteriorClick()
{
    if (!previa_ || pagina_ == 0)
        return;
    --pagina_;
    mostrarPagina();
}

void TfrmReajustePrecos::btnAplicarClick()
{
    if (!previa_ || !resumo_) {
        ctx.prompter.warning(QStringLiteral("Visualize o reajuste antes de aplicá-lo."), kAtencao);
        return;
    }
    if (!ctx.prompter.ask(QStringLiteral("Reajustar os preços de %1 produtos?\nO lote poderá ser desfeito depois.")
                              .arg(resumo_->reajustados),
                          kAtencao))
        return;
    int lote = 0;
    try {
        // Only one station may run a batch at a time. If batch creation fails, the turn taken here
        // is released.
        if (!store_.tomarVez()) {
            ctx.prompter.warning(QStringLiteral("Há um reajuste em andamento em outra estação. Aguarde o fim dele."), kAtencao);
            return;
        }
        lote = store_.criarLote(*previa_, ctx.sessao.codusur.toInt(), ctx.sessao.login);
    } catch (const DbError& e) {
        store_.liberarVez();
        ctx.prompter.dbError(QStringLiteral("O reajuste não foi iniciado."), e);
        return;
    }
    // executar takes the turn again and releases it before returning.
    const bool terminou = executar(lote, false);
    invalidarPrevia();
    // Its "current" prices are no longer current: nothing stale stays shown.
    modelo_->removeRows(0, modelo_->rowCount());
    lblResumo->clear();
    AtualizaLotes();
    if (terminou) {
        // The count comes from the batch row, so the message reports what was written rather than
        // the preview's estimate.
        const qint64 alterados = store_.lote(lote).integer(u"Alterados");
        ctx.prompter.info(alterados == 1 ? QStringLiteral("Reajuste concluído: lote %1, 1 preço alterado.").arg(lote)
                                         : QStringLiteral("Reajuste concluído: lote %1, %2 preços alterados.").arg(lote).arg(alterados),
                          QStringLiteral("Informação"));
    }
}

bool TfrmReajustePrecos::executar(int codlote, bool desfazer)
{
    // The caller may already hold the turn (a new batch); taking it again is free.
    if (!store_.tomarVez()) {
        ctx.prompter.warning(QStringLiteral("Há um reajuste em andamento em outra estação. Aguarde o fim dele."), kAtencao);
        return false;
    }
    // The tuning values are copied to the store before each run, so changes to them apply to the
    // next run.
    store_.tamanhoDoBloco = tamanhoDoBloco;
    store_.alvoBlocoMs = alvoBlocoMs;
    store_.folgaPct = folgaPct;
    qint64 total = 0;
    try {
        const Row l = store_.lote(codlote);
        // Undo measures progress in prices (the batch's Alterados), apply in products from the
        // summary. When btnContinuarClick has reset resumo_, total is 0 and the dialog's range is
        // 0 to 0, which Qt shows as a busy indicator.
        total = desfazer ? l.integer(u"Alterados") : (resumo_ ? resumo_->produtos : 0);
    } catch (const DbError&) {
        // without the total the bar simply shows that work goes on
    }
    QProgressDialog barra(desfazer ? QStringLiteral("Desfazendo o lote %1...").arg(codlote)
                                   : QStringLiteral("Reajustando os preços (lote %1)...").arg(codlote),
                          QStringLiteral("Cancelar"), 0, int(std::min<qint64>(total, 1'000'000'000)), this);
    barra.setObjectName(QStringLiteral("barraReajuste"));
    barra.setWindowTitle(QStringLiteral("Reajuste de Preços"));
    barra.setWindowModality(Qt::WindowModal);
    barra.setMinimumDuration(0);
    barra.setMinimumWidth(480);
    barra.setValue(0);
    qint64 feitos = 0, precos = 0;
    QElapsedTimer relogio;
    relogio.start();
    bool fim = false;
    try {
        while (!fim) {
            // Cancel is noticed only between blocks, since each block is a single store call.
            QCoreApplication::processEvents();
            if (barra.wasCanceled()) {
                // Cancelling an apply marks the batch interrupted; cancelling an undo just stops,
                // leaving the batch to be continued. In both cases fim stays false.
                if (!desfazer)
                    store_.interromper(codlote);
                break;
            }
            const PassoLote p = desfazer ? store_.desfazerBloco(codlote, ctx.sessao.codusur.toInt(), ctx.sessao.login)
                                         : store_.aplicarBloco(codlote, ctx.sessao.codusur.toInt(), ctx.sessao.login);
            // Progress uses the same unit as total, while precos always counts prices for the
            // status line.
            feitos += desfazer ? p.precos : p.produtos;
            precos += p.precos;
            fim = p.fim;
            if (total > 0)
                barra.setValue(int(std::min(feitos, total)));
            barra.setLabelText(desfazer ? QStringLiteral("Desfazendo o lote %1: %2 de %3 preços restaurados")
                                              .arg(codlote)
                                              .arg(feitos)
                                              .arg(total)
                                        : QStringLiteral("Lote %1: %2 de %3 produtos").arg(codlote).arg(feitos).arg(total));
        }
    } catch (const DbError& e) {
        // On error the turn is released and the dialog closed. Whatever blocks were written stay
        // in the batch for Continuar or Desfazer.
        store_.liberarVez();
        barra.reset();
        ctx.prompter.dbError(QStringLiteral("O lote %1 parou no meio; o que foi gravado está no lote. "
                                            "Use Continuar na aba Lotes para terminá-lo ou Desfazer para voltar atrás.")
                                 .arg(codlote),
                             e);
        return false;
    }
    store_.liberarVez();
    barra.reset();
    // Elapsed time in seconds with one decimal and a comma: 12345 ms shows as 12,3.
    statusPanel(0)->setText(QStringLiteral("Lote %1: %2 preços em %3 s")
                                .arg(codlote)
                                .arg(precos)
                                .arg(QString::number(double(relogio.elapsed()) / 1000.0, 'f', 1).replace(u'.', u',')));
    // Reaching here without fim means the user cancelled.
    if (!fim)
        ctx.prompter.info(QStringLiteral("O lote %1 foi interrompido. Use Continuar na aba Lotes para terminá-lo ou Desfazer "
                                         "para voltar atrás.")
                              .arg(codlote),
                          QStringLiteral("Informação"));
    return fim;
}

int TfrmReajustePrecos::loteEscolhido() const
{
    const int row = DBGridLotes->currentIndex().row();
    // Grid rows and lotes_ share their order and length, since AtualizaLotes trims lotes_ to the
    // rows it shows. Returns 0 when no row is selected.
    return row >= 0 && row < int(lotes_.size()) ? int(lotes_[size_t(row)].integer(u"CodLote")) : 0;
}

void TfrmReajustePrecos::btnContinuarClick()
{
    const int lote = loteEscolhido();
    if (!lote) {
        PageControl1->setCurrentWidget(tsLotes);
        ctx.prompter.warning(QStringLiteral("Escolha na aba Lotes o lote a continuar."), kAtencao);
        return;
    }
    QString situacao;
    try {
        situacao = store_.lote(lote).text(u"Situacao");
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o lote."), e);
        return;
    }
    // Only a stopped apply or undo can be continued. DESFAZENDO resumes the undo; the other two
    // resume the apply.
    if (situacao != u"ANDAMENTO" && situacao != u"INTERROMPIDO" && situacao != u"DESFAZENDO") {
        ctx.prompter.warning(QStringLiteral("O lote %1 não está interrompido.").arg(lote), kAtencao);
        return;
    }
    resumo_.reset();  // the bar counts what this run does
    const bool desfazer = situacao == u"DESFAZENDO";
    const bool terminou = executar(lote, desfazer);
    AtualizaLotes();
    if (terminou && desfazer)
        mostrarAlteradosDepois(lote);
    else if (terminou)
        ctx.prompter.info(QStringLiteral("Reajuste concluído: lote %1.").arg(lote), QStringLiteral("Informação"));
}

void TfrmReajustePrecos::btnDesfazerClick()
{
    const int lote = loteEscolhido();
    if (!lote) {
        PageControl1->setCurrentWidget(tsLotes);
        ctx.prompter.warning(QStringLiteral("Escolha na aba Lotes o lote a desfazer."), kAtencao);
        return;
    }
    try {
        // Any state other than DESFEITO may be undone, including a batch that stopped midway.
        if (store_.lote(lote).text(u"Situacao") == u"DESFEITO") {
            ctx.prompter.warning(QStringLiteral("O lote %1 já foi desfeito.").arg(lote), kAtencao);
            return;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o lote."), e);
        return;
    }
    if (!ctx.prompter.ask(QStringLiteral("Desfazer o lote %1?\nCada preço volta ao que era onde ainda está com o preço do "
                                         "lote; os alterados depois por outro usuário ficam como estão.")
                              .arg(lote),
                          kAtencao))
        return;
    const bool terminou = executar(lote, true);
    AtualizaLotes();
    if (terminou)
        mostrarAlteradosDepois(lote);
}

void TfrmReajustePrecos::mostrarAlteradosDepois(int codlote)
{
    // Lists the batch's prices that someone else changed afterwards, which the undo left as they
    // were.
    std::vector<AlteradoDepois> outros;
    qint64 restaurados = 0;
    try {
        outros = store_.alteradosDepois(codlote);
        restaurados = store_.lote(codlote).integer(u"Restaurados");
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os preços alterados depois do lote."), e);
        return;
    }
    modeloOutros_->removeRows(0, modeloOutros_->rowCount());
    for (const AlteradoDepois& a : outros)
        modeloOutros_->appendRow({item(QString::number(a.codprod), true),
                                  item(a.descricao.isEmpty() && !a.precoAtual ? QStringLiteral("(produto excluído)") : a.descricao),
                                  item(rotuloDaColuna(a.coluna)), item(moeda(a.precoDoLote), true),
                                  item(a.precoAtual ? moeda(*a.precoAtual) : QString(), true)});
    PageControl1->setCurrentWidget(tsLotes);
    QString texto = restaurados == 1 ? QStringLiteral("Lote %1 desfeito: 1 preço restaurado.").arg(codlote)
                                     : QStringLiteral("Lote %1 desfeito: %2 preços restaurados.").arg(codlote).arg(restaurados);
    if (outros.size() == 1)
        texto += QStringLiteral("\n1 preço alterado depois por outro usuário ficou como está (veja a lista).");
    else if (!outros.empty())
        texto += QStringLiteral("\n%1 preços alterados depois por outro usuário ficaram como estão (veja a lista).")
                     .arg(outros.size());
    ctx.prompter.info(texto, QStringLiteral("Informação"));
}

void TfrmReajustePrecos::AtualizaLotes()
{
    // The selected batch is remembered by code, so it stays selected after the list is reloaded.
    const int antes = loteEscolhido();
    try {
        lotes_ = store_.lotes(kLotesListados + 1);
        // Decides whether a batch marked as running is shown as in progress or as stopped midway.
        const bool rodando = store_.alguemReajustando();
        modeloLotes_->removeRows(0, modeloLotes_->rowCount());
        for (size_t i = 0; i < lotes_.size() && i < size_t(kLotesListados); ++i) {
            const Row& l = lotes_[i];
            QStringList colunas;
            // The batch keeps its columns as comma-separated codes; each is shown by its label.
            for (const QString& c : l.text(u"colunas").split(u',', Qt::SkipEmptyParts))
                colunas << rotuloDaColuna(c);
            modeloLotes_->appendRow(
                {item(l.text(u"CodLote"), true),
                 item(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), l.value(u"DataHora").toDateTime())),
                 item(l.text(u"Usuario")), item(situacaoDoLote(l.text(u"Situacao"), rodando)),
                 item(percentual(l.decimal(u"VarOuro")), true), item(percentual(l.decimal(u"VarBanho")), true),
                 item(percentual(l.decimal(u"VarMaoDeObra")), true), item(colunas.join(QStringLiteral(", "))),
                 item(reajuste::nome(reajuste::deCodigo(l.text(u"arredondamento")).value_or(reajuste::Arredondamento::Centavo))),
                 item(l.text(u"Alterados"), true), item(l.text(u"Restaurados"), true)});
        }
        if (lotes_.size() > size_t(kLotesListados)) {
            // The extra row is dropped, so lotes_ matches the grid for loteEscolhido.
            lotes_.resize(size_t(kLotesListados));
            lblLotes->setText(QStringLiteral("Mostrando os %1 lotes mais recentes").arg(kLotesListados));
        } else {
            lblLotes->clear();
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os lotes de reajuste."), e);
        return;
    }
    for (size_t i = 0; i < lotes_.size(); ++i)
        if (int(lotes_[i].integer(u"CodLote")) == antes)
            DBGridLotes->setCurrentIndex(modeloLotes_->index(int(i), 0));
}

void TfrmReajustePrecos::btnSairClick() { close(); }
