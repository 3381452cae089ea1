/*
 * A screen that gathers a list of products, each with a number of tags, from typed or scanned
 * codes, from an order, from a reseller's bag or from items passed in at opening. itens_ holds the
 * list and atualizarLista rebuilds the grid from it, so a grid row number is always an index into
 * itens_. The selected row is drawn with etiquetas::previa from the same Etiqueta that is printed.
 * Printing joins every item's ZPL or EPL into one job and sends it through EnvioImpressao;
 * envioTerminado then re-enables the button.
 */
#include "frmEtiquetas.h"
#include "BotaoDoPainel.h"

#include "Campos.h"
#include "Grade.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// The cap on tags per line, used both as the spin box range and when quantities are added
// together.
constexpr int kMaxQuantidade = 9999;
// The widest the preview may be, in pixels, and still be drawn at twice the printer's dots.
constexpr int kLarguraPrevia = 900;
}  // namespace

// The profile is read once; the first atualizarLista runs with an empty list and so starts with
// Imprimir, Remover and Limpar disabled.
TfrmEtiquetas::TfrmEtiquetas(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Etiquetas de Produtos"), parent), store_(context.db),
      perfil_(perfis::ler(context.settings, perfis::kEtiqueta)), envio_(context.settings)
{
    setObjectName(QStringLiteral("TfrmEtiquetas"));
    montarTela();
    connect(&envio_, &EnvioImpressao::terminado, this, &TfrmEtiquetas::envioTerminado);
    atualizarLista();
    resize(1000, 620);
    edtCodProd->setFocus();
}

void TfrmEtiquetas::montarTela()
{
    auto botao = [this](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, texto, tecla);
    };
    botao(btnImprimir, "btnImprimir", QStringLiteral("Imprimir [F5]"), Qt::Key_F5);
    botao(btnPedido, "btnPedido", QStringLiteral("Itens do Pedido [F9]"), Qt::Key_F9);
    botao(btnMaleta, "btnMaleta", QStringLiteral("Itens da Maleta [F7]"), Qt::Key_F7);
    botao(btnRemover, "btnRemover", QStringLiteral("Remover [F8]"), Qt::Key_F8);
    botao(btnLimpar, "btnLimpar", QStringLiteral("Limpar [F6]"), Qt::Key_F6);
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"), Qt::Key_Escape);

    auto* g = new QGridLayout;
    edtQuantidade = new QSpinBox(Panel2);
    edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
    edtQuantidade->setRange(1, kMaxQuantidade);
    edtQuantidade->setMaximumWidth(100);
    rotulado(g, 0, 0, QStringLiteral("&Quantidade:"), edtQuantidade);
    edtCodProd = campo(Panel2, QStringLiteral("edtCodProd"), 20, 180);
    edtCodProd->setToolTip(QStringLiteral("Código do produto ou código de barras, e ENTER"));
    rotulado(g, 0, 2, QStringLiteral("&Produto:"), edtCodProd);
    lblProduto = valorDestacado(Panel2, QStringLiteral("lblProduto"));
    g->addWidget(lblProduto, 0, 4);
    g->setColumnStretch(4, 1);
    Panel2Layout->addLayout(g);

    modelo_ = new QStandardItemModel(0, 5, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Referência"), QStringLiteral("Descrição"),
                                        QStringLiteral("Preço"), QStringLiteral("Etiquetas")});
    DBGrid1 = CriaGrade(Panel2, modelo_, QStringLiteral("DBGrid1"), {70, 110, 0, 90, 80}, 2);
    Panel2Layout->addWidget(DBGrid1, 1);

    lblPerfil = valor(Panel2, QStringLiteral("lblPerfil"));
    Panel2Layout->addWidget(lblPerfil);
    imgPrevia = new QLabel(Panel2);
    imgPrevia->setObjectName(QStringLiteral("imgPrevia"));
    imgPrevia->setAlignment(Qt::AlignCenter);
    imgPrevia->setMinimumHeight(170);
    imgPrevia->setStyleSheet(QStringLiteral("background: #d8d8d8;"));
    Panel2Layout->addWidget(imgPrevia);
    lblSituacao = valor(Panel2, QStringLiteral("lblSituacao"));
    lblSituacao->setWordWrap(true);
    Panel2Layout->addWidget(lblSituacao);

    // Any modelo other than "retangular" is shown as "borboleta".
    lblPerfil->setText(perfil_.bruto()
                           ? QStringLiteral("Impressora: %1, %2, etiqueta %3 x %4 mm (%5).")
                                 .arg(perfis::nomeLinguagem(perfil_.linguagem), perfil_.destino.descricao())
                                 .arg(perfil_.larguraMm).arg(perfil_.alturaMm)
                                 .arg(perfil_.modelo == u"retangular" ? QStringLiteral("retangular") : QStringLiteral("borboleta"))
                           : QStringLiteral("Nenhuma impressora de etiquetas configurada nesta estação (Gerência > Impressoras)."));

    onExit(edtCodProd, [this] { edtCodProdExit(); });
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmEtiquetas::btnImprimirClick);
    connect(btnPedido, &QPushButton::clicked, this, &TfrmEtiquetas::btnPedidoClick);
    connect(btnMaleta, &QPushButton::clicked, this, &TfrmEtiquetas::btnMaletaClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmEtiquetas::btnRemoverClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmEtiquetas::btnLimparClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmEtiquetas::btnSairClick);
    // The preview follows the grid's current row, so every change of selection draws a new one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmEtiquetas::mostrarPrevia);
}

void TfrmEtiquetas::showEvent(QShowEvent* e)
{
    TfrmModelo::showEvent(e);
    // perguntou_ makes sure the count is asked only once for inicial_, even if the dialog is shown
    // again.
    if (inicial_ && !perguntou_) {
        perguntou_ = true;
        QTimer::singleShot(0, this, &TfrmEtiquetas::PerguntaQuantidade);
    }
}

void TfrmEtiquetas::PerguntaQuantidade()
{
    // Cancelling adds nothing; the answer starts at 1.
    const auto texto = ctx.prompter.input(QStringLiteral("Etiquetas"), QStringLiteral("Quantidade de etiquetas:"), QStringLiteral("1"));
    if (!texto)
        return;
    bool ok = false;
    const int n = texto->trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kMaxQuantidade) {
        ctx.prompter.warning(QStringLiteral("Informe uma quantidade de 1 a %1.").arg(kMaxQuantidade), kAtencao);
        return;
    }
    // inicial_ goes through the same code-or-bar-code lookup as a typed code.
    Adicionar(QString::number(inicial_), n);
}

void TfrmEtiquetas::edtCodProdExit()
{
    // Leaving the field empty does nothing, so moving the focus away from a blank field is
    // harmless.
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty())
        return;
    // Only a product that was found clears the field and resets the count to 1; a code that was
    // not found stays in the field to be corrected.
    if (Adicionar(codigo, edtQuantidade->value())) {
        edtCodProd->clear();
        edtQuantidade->setValue(1);
    }
    edtCodProd->setFocus();
}

// A database error and a product that was not found each give their own message and return false,
// and nothing is added to the list.
bool TfrmEtiquetas::Adicionar(const QString& codigo, int quantidade)
{
    std::optional<DadosEtiqueta> d;
    try {
        d = store_.produto(codigo, perfil_.preco == u"atacado");
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto não pôde ser lido."), e);
        return false;
    }
    if (!d) {
        ctx.prompter.warning(QStringLiteral("Produto não encontrado: %1").arg(codigo), kAtencao);
        return false;
    }
    lblProduto->setText(d->descricao);
    Adicionar(*d, quantidade);
    return true;
}

void TfrmEtiquetas::Adicionar(const DadosEtiqueta& d, int quantidade)
{
    // The same product again adds to its line instead of making a second one.
    auto it = std::find_if(itens_.begin(), itens_.end(), [&](const Item& i) { return i.dados.codprod == d.codprod; });
    int linha = 0;
    if (it != itens_.end()) {
        // Adding past the cap stops at it: 9000 tags plus 2000 more give 9999.
        it->quantidade = std::min(kMaxQuantidade, it->quantidade + quantidade);
        linha = int(it - itens_.begin());
    } else {
        itens_.push_back({d, std::min(kMaxQuantidade, quantidade)});
        linha = int(itens_.size()) - 1;
    }
    atualizarLista();
    // Selecting the line also shows its preview, so the user sees the tag they just added.
    DBGrid1->setCurrentIndex(modelo_->index(linha, 0));
    mostrarPrevia();
}

void TfrmEtiquetas::btnPedidoClick()
{
    pecasDe(QStringLiteral("pedido"), QStringLiteral("Número do pedido:"), QStringLiteral("O pedido %1 não existe ou não tem itens."),
            QStringLiteral("Os itens do pedido não puderam ser lidos."), QStringLiteral("Pedido"),
            [this](qint64 n) { return store_.itensDoPedido(n, perfil_.preco == u"atacado"); });
}

// Asks for an order's or a bag's number and adds its pieces.
void TfrmEtiquetas::pecasDe(const QString& nome, const QString& pergunta, const QString& naoHa, const QString& falhou, const QString& rotulo,
                            const std::function<std::vector<std::pair<DadosEtiqueta, Decimal>>(qint64)>& ler)
{
    // A cancelled or blank answer ends without a message.
    const auto texto = ctx.prompter.input(QStringLiteral("Etiquetas"), pergunta, QString());
    if (!texto || texto->trimmed().isEmpty())
        return;
    bool ok = false;
    const qint64 numero = texto->trimmed().toLongLong(&ok);
    // Non-numeric or non-positive numbers get a warning naming the kind of list (pedido or
    // maleta).
    if (!ok || numero <= 0) {
        ctx.prompter.warning(QStringLiteral("Número de %1 inválido: %2").arg(nome, texto->trimmed()), kAtencao);
        return;
    }
    std::vector<std::pair<DadosEtiqueta, Decimal>> itens;
    try {
        itens = ler(numero);
    } catch (const DbError& e) {
        ctx.prompter.dbError(falhou, e);
        return;
    }
    // An order or bag that has no pieces left gets the same message as one that does not exist.
    if (itens.empty()) {
        ctx.prompter.warning(naoHa.arg(numero), kAtencao);
        return;
    }
    lblProduto->setText(QStringLiteral("%1 %2: %3 produto(s)").arg(rotulo).arg(numero).arg(itens.size()));
    adicionarPecas(itens);
}

// Each product becomes one line; the quantity is rounded up to whole tags and capped at
// kMaxQuantidade.
void TfrmEtiquetas::adicionarPecas(const std::vector<std::pair<DadosEtiqueta, Decimal>>& itens)
{
    for (const auto& [d, qt] : itens) {
        // A fraction of a piece still gets its tag.
        qint64 pecas = qt.toInt();
        // 2.5 pieces become 3 tags, while 3 pieces stay 3.
        if (Decimal(pecas) < qt)
            ++pecas;
        // Zero or negative quantities add no line.
        if (pecas > 0)
            Adicionar(d, int(std::min<qint64>(pecas, kMaxQuantidade)));
    }
}

void TfrmEtiquetas::btnMaletaClick()
{
    pecasDe(QStringLiteral("maleta"), QStringLiteral("Número da maleta:"), QStringLiteral("A maleta %1 não existe ou não tem peças com a revendedora."),
            QStringLiteral("As peças da maleta não puderam ser lidas."), QStringLiteral("Maleta"),
            [this](qint64 n) { return store_.itensDaMaleta(n, perfil_.preco == u"atacado"); });
}

// Each entry is "code=quantity"; entries with no code or with a quantity that does not parse are
// skipped quietly, and a product that is not found is warned about and skipped.
void TfrmEtiquetas::itensIniciais(const QStringList& itens)
{
    std::vector<std::pair<DadosEtiqueta, Decimal>> lidos;
    for (const QString& i : itens) {
        const QString codigo = i.section(u'=', 0, 0).trimmed();
        const std::optional<Decimal> qt = Decimal::parse(i.section(u'=', 1, 1).trimmed());
        if (codigo.isEmpty() || !qt)
            continue;
        std::optional<DadosEtiqueta> d;
        try {
            d = store_.produto(codigo, perfil_.preco == u"atacado");
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("O produto não pôde ser lido."), e);
            // A database error stops the whole batch, and even the products already read are not
            // added.
            return;
        }
        if (!d) {
            ctx.prompter.warning(QStringLiteral("Produto não encontrado: %1").arg(codigo), kAtencao);
            continue;
        }
        lblProduto->setText(d->descricao);
        lidos.emplace_back(*d, *qt);
    }
    adicionarPecas(lidos);
}

// Rebuilds every row from itens_, so the grid and the list never drift apart.
void TfrmEtiquetas::atualizarLista()
{
    modelo_->setRowCount(0);
    for (const Item& i : itens_) {
        QList<QStandardItem*> l;
        l << new QStandardItem(QString::number(i.dados.codprod)) << new QStandardItem(i.dados.referencia)
          << new QStandardItem(i.dados.descricao) << new QStandardItem(moeda(i.dados.preco))
          << new QStandardItem(QString::number(i.quantidade));
        l[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modelo_->appendRow(l);
    }
    const bool algum = !itens_.empty();
    // Imprimir stays off while a job is going, even after the list changes.
    btnImprimir->setEnabled(algum && !envio_.ocupado());
    btnRemover->setEnabled(algum);
    btnLimpar->setEnabled(algum);
    // An empty list also drops the preview image, which would otherwise show a product that was
    // removed.
    if (!algum) {
        previa_ = QImage();
        imgPrevia->clear();
    }
}

void TfrmEtiquetas::mostrarPrevia()
{
    // An invalid index (row -1) or a row past the list draws nothing.
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= int(itens_.size()))
        return;
    previa_ = etiquetas::previa(etiquetas::montar(itens_[row].dados, perfil_));
    // Twice the printer's dots when it fits: each dot stays a whole block of pixels.
    const int escala = std::max(1, std::min(2, kLarguraPrevia / std::max(1, previa_.width())));
    imgPrevia->setPixmap(QPixmap::fromImage(previa_.scaled(previa_.size() * escala)));
}

// One job for all the lines, each with its own copy count; EPL only when the profile says so, ZPL
// otherwise.
QByteArray TfrmEtiquetas::trabalho() const
{
    QByteArray job;
    for (const Item& i : itens_) {
        const Etiqueta e = etiquetas::montar(i.dados, perfil_);
        job += perfil_.linguagem == Linguagem::Epl ? etiquetas::epl(e, perfil_, i.quantidade)
                                                   : etiquetas::zpl(e, perfil_, i.quantidade);
    }
    return job;
}

QString TfrmEtiquetas::situacao() const { return lblSituacao->text(); }

void TfrmEtiquetas::btnImprimirClick()
{
    // An empty list or a job already going is ignored without a message.
    if (itens_.empty() || envio_.ocupado())
        return;
    // Checked before problema, which lets a Página profile through, so a station with no tag
    // printer is stopped here.
    if (perfil_.linguagem != Linguagem::Zpl && perfil_.linguagem != Linguagem::Epl) {
        ctx.prompter.warning(QStringLiteral("Configure a impressora de etiquetas (ZPL ou EPL) desta estação em Gerência > Impressoras."),
                             kAtencao);
        return;
    }
    if (const auto erro = perfis::problema(perfil_, true)) {
        ctx.prompter.warning(*erro, kAtencao);
        return;
    }
    btnImprimir->setEnabled(false);
    lblSituacao->setText(QStringLiteral("Enviando etiquetas à %1...").arg(perfil_.destino.descricao()));
    envio_.enviar(perfil_.destino, trabalho());
}

void TfrmEtiquetas::envioTerminado(bool ok, const QString& mensagem)
{
    // Imprimir is enabled again only if there is still something to print.
    btnImprimir->setEnabled(!itens_.empty());
    lblSituacao->setText(mensagem);
    if (!ok)
        ctx.prompter.warning(mensagem, kAtencao);
}

void TfrmEtiquetas::btnRemoverClick()
{
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= int(itens_.size()))
        return;
    itens_.erase(itens_.begin() + row);
    atualizarLista();
    if (!itens_.empty()) {
        // The line that moved into the removed line's place is selected, or the new last line when
        // the last one was removed.
        DBGrid1->setCurrentIndex(modelo_->index(std::min(row, int(itens_.size()) - 1), 0));
        mostrarPrevia();
    }
}

void TfrmEtiquetas::btnLimparClick()
{
    itens_.clear();
    // atualizarLista also clears the preview and disables the buttons that need a list.
    atualizarLista();
    lblProduto->clear();
    edtCodProd->setFocus();
}

void TfrmEtiquetas::btnSairClick() { reject(); }
