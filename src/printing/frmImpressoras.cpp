/*
 * Builds the dialog that edits this workstation's two printer profiles, one for tags and one for
 * receipts, each on its own tab made by the same page builder. The constructor reads both stored
 * profiles from the settings and copies them into the fields. Save turns each page back into a
 * profile, checks both, and writes them only when both pass. Test print builds a small job for the
 * visible tab's profile and gives it to the sender. The sender's finished signal then re-enables
 * the button and reports the outcome.
 */
#include "frmImpressoras.h"
#include "BotaoDoPainel.h"

#include "Campos.h"
#include "EscPos.h"
#include "Etiqueta.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {
// Title of every warning and information box this dialog shows.
const QString kAtencao = QStringLiteral("Atenção");

// Spin box limited to [min, max] with an optional unit suffix. The capped width keeps short
// numbers from stretching their grid column.
QSpinBox* numero(QWidget* pai, const QString& nome, int min, int max, const QString& sufixo = {})
{
    auto* s = new QSpinBox(pai);
    s->setObjectName(nome);
    s->setRange(min, max);
    s->setSuffix(sufixo);
    s->setMaximumWidth(120);
    return s;
}

// Combo whose items pair a display text with a stored value kept as item data. Profiles read and
// write only the stored value, through currentData and findData.
QComboBox* lista(QWidget* pai, const QString& nome, const QList<std::pair<QString, QString>>& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    for (const auto& [texto, valor] : itens)
        c->addItem(texto, valor);
    return c;
}

// Selects the item whose data equals valor. findData gives -1 for an unknown value, such as a
// setting edited by hand, and the first item is chosen then instead of leaving the combo with no
// selection.
void escolher(QComboBox* c, const QString& valor)
{
    const int i = c->findData(valor);
    c->setCurrentIndex(i >= 0 ? i : 0);
}
}  // namespace

TfrmImpressoras::TfrmImpressoras(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Impressoras desta Estação"), parent), envio_(context.settings)
{
    setObjectName(QStringLiteral("TfrmImpressoras"));
    // Each button goes on the side panel with its own shortcut key. The stretch added before Sair
    // separates it from the other two.
    auto botao = [this](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, texto, tecla);
    };
    botao(btnSalvar, "btnSalvar", QStringLiteral("Salvar [F5]"), Qt::Key_F5);
    botao(btnImprimirTeste, "btnImprimirTeste", QStringLiteral("Imprimir Teste [F9]"), Qt::Key_F9);
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"), Qt::Key_Escape);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tag page must be index 0 and the receipt page index 1. paginaEtiqueta and the error path
    // of perfilDaTela rely on that order.
    PageControl1->addTab(montarPagina(true, etq_), QStringLiteral("Etiquetas"));
    PageControl1->addTab(montarPagina(false, cup_), QStringLiteral("Cupom"));
    Panel2Layout->addWidget(PageControl1, 1);
    lblSituacao = valor(Panel2, QStringLiteral("lblSituacao"));
    lblSituacao->setWordWrap(true);
    Panel2Layout->addWidget(lblSituacao);

    // Runs only after both pages exist, because mostrar writes into every widget of a field set.
    mostrar(perfis::ler(ctx.settings, perfis::kEtiqueta), etq_);
    mostrar(perfis::ler(ctx.settings, perfis::kCupom), cup_);

    connect(btnSalvar, &QPushButton::clicked, this, &TfrmImpressoras::btnSalvarClick);
    connect(btnImprimirTeste, &QPushButton::clicked, this, &TfrmImpressoras::btnImprimirTesteClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmImpressoras::btnSairClick);
    // The test send reports back through this signal, which is the only place the test button is
    // enabled again.
    connect(&envio_, &EnvioImpressao::terminado, this, &TfrmImpressoras::envioTerminado);
    resize(820, 560);
    etq_.cbLinguagem->setFocus();
}

// Builds one tab. Both kinds get language, destination, address, port, queue, time limit and file.
// Tags add model, price, resolution, darkness, size, gap and offsets; receipts add columns and
// code page. Fields of the other kind are never created, so their pointers in c stay null, and
// mostrar uses a null cbModelo to tell the receipt set apart. The shared fields get the suffix so
// the two pages' widgets have distinct object names.
QWidget* TfrmImpressoras::montarPagina(bool etiqueta, CamposPerfil& c)
{
    const QString suf = etiqueta ? QStringLiteral("Etiqueta") : QStringLiteral("Cupom");
    auto* pg = new QWidget;
    pg->setObjectName(QStringLiteral("ts") + suf);
    auto* g = new QGridLayout(pg);
    int r = 0;
    QList<std::pair<QString, QString>> tipos;
    if (etiqueta)
        tipos = {{QStringLiteral("Página (janela de impressão)"), QStringLiteral("Página")},
                 {QStringLiteral("ZPL (Zebra, Argox em emulação)"), QStringLiteral("ZPL")},
                 {QStringLiteral("EPL (Zebra, Elgin)"), QStringLiteral("EPL")}};
    else
        tipos = {{QStringLiteral("Página (janela de impressão)"), QStringLiteral("Página")},
                 {QStringLiteral("ESC/POS (impressora de cupom)"), QStringLiteral("ESC/POS")}};
    c.cbLinguagem = lista(pg, QStringLiteral("cbLinguagem") + suf, tipos);
    rotulado(g, r++, 0, QStringLiteral("&Tipo:"), c.cbLinguagem, 3);
    // The stored values "rede", "fila" and "arquivo" are the strings that mostrar and perfilDaTela
    // map to TipoDestino.
    c.cbDestino = lista(pg, QStringLiteral("cbDestino") + suf,
                        {{QStringLiteral("Impressora de rede (porta 9100)"), QStringLiteral("rede")},
                         {QStringLiteral("Fila do CUPS (envio direto)"), QStringLiteral("fila")},
                         {QStringLiteral("Arquivo"), QStringLiteral("arquivo")}});
    rotulado(g, r++, 0, QStringLiteral("&Destino:"), c.cbDestino, 3);
    c.edtHost = campo(pg, QStringLiteral("edtHost") + suf, 120);
    // r is not advanced here: Endereço and Porta share one row, with labels at grid columns 0 and
    // 2. The same pairing is used for Fila with Tempo limite and for the tag fields below.
    rotulado(g, r, 0, QStringLiteral("Endereço:"), c.edtHost);
    c.edtPorta = numero(pg, QStringLiteral("edtPorta") + suf, 1, 65535);
    rotulado(g, r++, 2, QStringLiteral("Porta:"), c.edtPorta);
    c.edtFila = campo(pg, QStringLiteral("edtFila") + suf, 127);
    rotulado(g, r, 0, QStringLiteral("Fila:"), c.edtFila);
    c.edtTempoLimite = numero(pg, QStringLiteral("edtTempoLimite") + suf, 1, 120, QStringLiteral(" s"));
    rotulado(g, r++, 2, QStringLiteral("Tempo limite:"), c.edtTempoLimite);
    c.edtArquivo = campo(pg, QStringLiteral("edtArquivo") + suf, 200);
    c.edtArquivo->setToolTip(QStringLiteral("Gravado na pasta do sistema, ex.: bkp/etiquetas.zpl"));
    rotulado(g, r++, 0, QStringLiteral("Arquivo:"), c.edtArquivo, 3);
    if (etiqueta) {
        c.cbModelo = lista(pg, QStringLiteral("cbModelo"), {{QStringLiteral("Borboleta (duas partes)"), QStringLiteral("borboleta")},
                                                           {QStringLiteral("Retangular"), QStringLiteral("retangular")}});
        rotulado(g, r, 0, QStringLiteral("Modelo:"), c.cbModelo);
        c.cbPreco = lista(pg, QStringLiteral("cbPreco"), {{QStringLiteral("Varejo"), QStringLiteral("varejo")},
                                                         {QStringLiteral("Atacado"), QStringLiteral("atacado")}});
        rotulado(g, r++, 2, QStringLiteral("Preço:"), c.cbPreco);
        c.cbResolucao = lista(pg, QStringLiteral("cbResolucao"), {{QStringLiteral("203 dpi (8 pontos/mm)"), QStringLiteral("8")},
                                                                 {QStringLiteral("300 dpi (12 pontos/mm)"), QStringLiteral("12")}});
        rotulado(g, r, 0, QStringLiteral("Resolução:"), c.cbResolucao);
        c.edtEscurecimento = numero(pg, QStringLiteral("edtEscurecimento"), 0, 30);
        rotulado(g, r++, 2, QStringLiteral("Escurecimento:"), c.edtEscurecimento);
        c.edtLargura = numero(pg, QStringLiteral("edtLargura"), 10, 200, QStringLiteral(" mm"));
        rotulado(g, r, 0, QStringLiteral("Largura:"), c.edtLargura);
        c.edtAltura = numero(pg, QStringLiteral("edtAltura"), 5, 200, QStringLiteral(" mm"));
        rotulado(g, r++, 2, QStringLiteral("Altura:"), c.edtAltura);
        c.edtGap = numero(pg, QStringLiteral("edtGap"), 0, 20, QStringLiteral(" mm"));
        rotulado(g, r++, 0, QStringLiteral("Espaço entre etiquetas:"), c.edtGap);
        c.edtDeslocX = numero(pg, QStringLiteral("edtDeslocX"), -400, 400, QStringLiteral(" pontos"));
        rotulado(g, r, 0, QStringLiteral("Deslocamento horizontal:"), c.edtDeslocX);
        c.edtDeslocY = numero(pg, QStringLiteral("edtDeslocY"), -400, 400, QStringLiteral(" pontos"));
        rotulado(g, r++, 2, QStringLiteral("Vertical:"), c.edtDeslocY);
    } else {
        c.cbColunas = lista(pg, QStringLiteral("cbColunas"), {{QStringLiteral("48 colunas (80 mm)"), QStringLiteral("48")},
                                                             {QStringLiteral("42 colunas (80 mm, fonte maior)"), QStringLiteral("42")},
                                                             {QStringLiteral("32 colunas (58 mm)"), QStringLiteral("32")}});
        rotulado(g, r++, 0, QStringLiteral("Colunas:"), c.cbColunas);
        c.cbCodePage = lista(pg, QStringLiteral("cbCodePage"), {{QStringLiteral("CP860 - Português (ESC t 3)"), QStringLiteral("CP860")},
                                                               {QStringLiteral("WPC1252 - Windows Latin 1 (ESC t 16)"), QStringLiteral("WPC1252")}});
        rotulado(g, r++, 0, QStringLiteral("Página de código:"), c.cbCodePage, 3);
    }
    // The row after the last field takes the spare height, and columns 1 and 3, which hold the
    // fields, take the spare width.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return pg;
}

// Copies a profile into a field set. A Fila destination becomes "fila", Arquivo becomes "arquivo",
// and any other becomes "rede". The resolution is matched as the text of pontosPorMm, so a stored
// 12 selects the 300 dpi item, while a value with no item, such as 10, shows the first one.
void TfrmImpressoras::mostrar(const PerfilImpressora& p, CamposPerfil& c)
{
    // Raised only while the fields are filled from a profile, and lowered at the end.
    carregando = true;
    escolher(c.cbLinguagem, perfis::nomeLinguagem(p.linguagem));
    escolher(c.cbDestino, p.destino.tipo == TipoDestino::Fila ? QStringLiteral("fila")
                          : p.destino.tipo == TipoDestino::Arquivo ? QStringLiteral("arquivo") : QStringLiteral("rede"));
    c.edtHost->setText(p.destino.host);
    c.edtPorta->setValue(p.destino.porta);
    c.edtFila->setText(p.destino.fila);
    c.edtTempoLimite->setValue(p.destino.tempoLimite);
    c.edtArquivo->setText(p.destino.arquivo);
    if (c.cbModelo) {
        escolher(c.cbModelo, p.modelo);
        escolher(c.cbPreco, p.preco);
        escolher(c.cbResolucao, QString::number(p.pontosPorMm));
        c.edtEscurecimento->setValue(p.escurecimento);
        c.edtLargura->setValue(p.larguraMm);
        c.edtAltura->setValue(p.alturaMm);
        c.edtGap->setValue(p.gapMm);
        c.edtDeslocX->setValue(p.deslocX);
        c.edtDeslocY->setValue(p.deslocY);
    } else {
        escolher(c.cbColunas, QString::number(p.colunas));
        escolher(c.cbCodePage, p.codePage);
    }
    carregando = false;
}

// True while the Etiquetas tab is current.
bool TfrmImpressoras::paginaEtiqueta() const { return PageControl1->currentIndex() == 0; }

QString TfrmImpressoras::situacao() const { return lblSituacao->text(); }

// Reads one page into a new profile. A language name with no match becomes Pagina, and texts are
// trimmed. When perfis::problema reports a fault, the offending tab is brought forward so its
// fields are in view, the message is shown, and nullopt is returned.
std::optional<PerfilImpressora> TfrmImpressoras::perfilDaTela(bool etiqueta)
{
    const CamposPerfil& c = etiqueta ? etq_ : cup_;
    PerfilImpressora p;
    p.linguagem = perfis::linguagemDoNome(c.cbLinguagem->currentData().toString()).value_or(Linguagem::Pagina);
    const QString d = c.cbDestino->currentData().toString();
    p.destino.tipo = d == u"fila" ? TipoDestino::Fila : d == u"arquivo" ? TipoDestino::Arquivo : TipoDestino::Rede;
    p.destino.host = c.edtHost->text().trimmed();
    p.destino.porta = c.edtPorta->value();
    p.destino.fila = c.edtFila->text().trimmed();
    p.destino.tempoLimite = c.edtTempoLimite->value();
    p.destino.arquivo = c.edtArquivo->text().trimmed();
    if (etiqueta) {
        p.modelo = c.cbModelo->currentData().toString();
        p.preco = c.cbPreco->currentData().toString();
        // The item data is "8" or "12", which becomes the dots per millimetre.
        p.pontosPorMm = c.cbResolucao->currentData().toInt();
        p.escurecimento = c.edtEscurecimento->value();
        p.larguraMm = c.edtLargura->value();
        p.alturaMm = c.edtAltura->value();
        p.gapMm = c.edtGap->value();
        p.deslocX = c.edtDeslocX->value();
        p.deslocY = c.edtDeslocY->value();
    } else {
        p.colunas = c.cbColunas->currentData().toInt();
        p.codePage = c.cbCodePage->currentData().toString();
    }
    if (const auto erro = perfis::problema(p, etiqueta)) {
        PageControl1->setCurrentIndex(etiqueta ? 0 : 1);
        ctx.prompter.warning(*erro, kAtencao);
        return std::nullopt;
    }
    return p;
}

// Both pages are checked before either is written. A bad receipt page therefore leaves the stored
// tag profile untouched as well.
void TfrmImpressoras::btnSalvarClick()
{
    const auto e = perfilDaTela(true);
    if (!e)
        return;
    const auto c = perfilDaTela(false);
    if (!c)
        return;
    perfis::gravar(ctx.settings, perfis::kEtiqueta, *e);
    perfis::gravar(ctx.settings, perfis::kCupom, *c);
    lblSituacao->setText(QStringLiteral("Impressoras gravadas nesta estação."));
}

// Tests the visible tab as typed. It is checked but not saved, so a setting can be tried before
// Save.
void TfrmImpressoras::btnImprimirTesteClick()
{
    const bool etiqueta = paginaEtiqueta();
    const auto p = perfilDaTela(etiqueta);
    if (!p)
        return;
    // A page printer has no raw job to send, so only a note is shown.
    if (!p->bruto()) {
        ctx.prompter.info(QStringLiteral("A impressora de página usa a janela de impressão do sistema: não há teste aqui."),
                          kAtencao);
        return;
    }
    // Only one send at a time: a click while the sender is busy does nothing.
    if (envio_.ocupado())
        return;
    QByteArray job;
    if (etiqueta) {
        // Fixed sample data whose description carries accented capitals, to show whether the
        // printer's character set prints them.
        const DadosEtiqueta d{0, QStringLiteral("TESTE-01"), QStringLiteral("ETIQUETA DE TESTE ÇÃO"),
                              *Decimal::parse(u"1234.56"), QStringLiteral("7891234500014")};
        const Etiqueta e = etiquetas::montar(d, *p);
        // Any raw tag profile that is not ZPL gets an EPL job.
        job = p->linguagem == Linguagem::Zpl ? etiquetas::zpl(e, *p, 1) : etiquetas::epl(e, *p, 1);
    } else {
        Recibo r;
        r.titulo = QStringLiteral("Teste de Impressão");
        // Prints a rule exactly as wide as the column setting, for example 48 dashes for 48
        // columns, followed by that count in words.
        r.linhas = {QStringLiteral("Acentuação: áéíóú âêô ãõ à ç"), QStringLiteral("ÁÉÍÓÚ ÂÊÔ ÃÕ À Ç"),
                    QString(p->colunas, u'-'), QStringLiteral("%1 colunas").arg(p->colunas)};
        r.numero = QStringLiteral("123456");
        job = escpos::recibo(r, p->colunas, p->codePage);
    }
    // Stays disabled until envioTerminado runs.
    btnImprimirTeste->setEnabled(false);
    lblSituacao->setText(QStringLiteral("Enviando teste à %1...").arg(p->destino.descricao()));
    envio_.enviar(p->destino, job);
}

// The message goes to the status line either way, and a failure also raises a warning box.
void TfrmImpressoras::envioTerminado(bool ok, const QString& mensagem)
{
    btnImprimirTeste->setEnabled(true);
    lblSituacao->setText(mensagem);
    if (!ok)
        ctx.prompter.warning(mensagem, kAtencao);
}

// Closes the dialog without saving.
void TfrmImpressoras::btnSairClick() { reject(); }
