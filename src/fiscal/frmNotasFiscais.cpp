/*
 * Lists the branch's fiscal documents issued within a date range and runs the actions each
 * document's state allows. Every action that talks to the authority first builds a Conexao through
 * conecta and hands it to Emissao (generation and query) or Eventos (cancellation and correction
 * letter). It then reloads the list with AtualizaLista and reports the result. docs_ holds the
 * rows in grid order, so a grid row is also an index into it, and pointers from atual stay valid
 * only until the next reload. Permission is checked with PodeEmitirNFe both when enabling buttons
 * and again inside each action.
 */
#include "frmNotasFiscais.h"

#include "Campos.h"
#include "Emissao.h"
#include "Evento.h"
#include "Grade.h"
#include "Segredo.h"
#include "frmDanfe.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTableView>
#include <functional>

namespace {
const QString kTitulo = QStringLiteral("Notas Fiscais Eletrônicas");

// What talking to the authority takes on this workstation: the settings, the
// certificate (its password opened with the installation's key) and the
// connection. `erro` says what is missing.
struct Conexao {
    // The settings of the session's branch, as read from the store.
    nfe::ConfiguracaoFiscal cfg;
    std::shared_ptr<nfe::Certificado> cert;
    std::unique_ptr<nfe::Sefaz> sefaz;
};

// Checks in order: stored settings exist, the certificate file is readable on this workstation,
// the password decrypts with the installation's key, the certificate loads, and it has not
// expired. The first failure fills erro and returns nothing.
std::optional<Conexao> conecta(AppContext& ctx, QString& erro)
{
    nfe::FiscalStore st(ctx.db);
    Conexao c;
    c.cfg = st.configuracao(ctx.sessao.codempresa.toInt());
    if (!c.cfg.existe) {
        erro = QStringLiteral("Configuração fiscal da empresa não cadastrada (Gerência > Configuração Fiscal).");
        return std::nullopt;
    }
    QFile f(c.cfg.certificado);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Certificado A1 não encontrado nesta estação: %1").arg(c.cfg.certificado);
        return std::nullopt;
    }
    const QByteArray pfx = f.readAll();
    const auto senha = nfe::DecifraSegredo(c.cfg.senhaCifrada, nfe::ChaveDoCertificado(ctx.settings));
    if (!senha) {
        erro = QStringLiteral("Senha do certificado ilegível nesta estação: digite-a de novo na configuração fiscal.");
        return std::nullopt;
    }
    // On failure Certificado::carrega writes erro itself, so no message is set here.
    c.cert = nfe::Certificado::carrega(pfx, *senha, &erro);
    if (!c.cert) return std::nullopt;
    // Compared in UTC against the certificate's validity end; the message shows the date in local
    // time.
    if (c.cert->validoAte() < QDateTime::currentDateTimeUtc()) {
        erro = QStringLiteral("Certificado A1 vencido em %1.").arg(c.cert->validoAte().toLocalTime().toString(u"dd/MM/yyyy"));
        return std::nullopt;
    }
    // The connection gets the raw certificate bytes and the decrypted password, not the loaded
    // certificate object.
    c.sefaz = std::make_unique<nfe::Sefaz>(nfe::ConexaoSefaz{pfx, *senha, ctx.settings.value(QStringLiteral("nfe/ca")), 30});
    return c;
}

// The folder for NF-e files, as rootPath resolves it from the settings. Emissao receives it, and
// arquivoXml builds file names in it.
QString pastaNFe(AppContext& ctx) { return ctx.settings.rootPath(QStringLiteral("C:\\bkp\\NFe")); }

void informa(AppContext& ctx, const nfe::ResultadoEmissao& r)
{
    using E = nfe::ResultadoEmissao::Estado;
    switch (r.estado) {
    case E::Autorizado:
        ctx.prompter.info(QStringLiteral("NF-e nº %1 autorizada.\nProtocolo: %2\nChave: %3")
                              .arg(r.numero).arg(r.protocolo, r.chave), kTitulo);
        break;
    case E::Rejeitado:
        ctx.prompter.warning(QStringLiteral("NF-e nº %1 rejeitada pela SEFAZ:\n%2 - %3\n\nCorrija e gere de novo: o número é mantido.")
                                 .arg(r.numero).arg(r.cStat).arg(r.xMotivo), kTitulo);
        break;
    case E::EmProcessamento:
        // When erros is not empty, it replaces the authority's code and reason in the message.
        ctx.prompter.warning(QStringLiteral("NF-e nº %1 em processamento. %2\nUse Consultar para saber o resultado.")
                                 .arg(r.numero).arg(r.erros.isEmpty() ? QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo) : r.erros.join(u' ')), kTitulo);
        break;
    case E::Invalido:
        // Invalido means nothing was sent; every error is listed, one per line.
        ctx.prompter.warning(QStringLiteral("A NF-e não foi enviada:\n\n") + r.erros.join(u'\n'), kTitulo);
        break;
    }
}

bool podeEmitir(AppContext& ctx)
{
    // This version tells the user why an action is refused; atualizaBotoes makes the same check
    // without a message.
    if (nfe::PodeEmitirNFe(ctx.usuario)) return true;
    ctx.prompter.warning(QStringLiteral("Seu perfil não tem permissão para emitir, cancelar ou corrigir NF-e."), kTitulo);
    return false;
}
} // namespace

TfrmNotasFiscais::TfrmNotasFiscais(AppContext& context, QWidget* parent)
    : TfrmModelo(context, kTitulo, parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmNotasFiscais"));
    montaTela();
    AtualizaLista();
}

void TfrmNotasFiscais::montaTela()
{
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        Panel1Layout->addWidget(b);
        return b;
    };
    btnGerar = botao("btnGerar", QStringLiteral("F2 - Gerar NF-e"));
    btnConsultar = botao("btnConsultar", QStringLiteral("F3 - Consultar"));
    btnDanfe = botao("btnDanfe", QStringLiteral("F6 - DANFE"));
    btnXml = botao("btnXml", QStringLiteral("F8 - Salvar XML"));
    btnCarta = botao("btnCarta", QStringLiteral("F4 - Carta de Correção"));
    btnCancelar = botao("btnCancelar", QStringLiteral("F9 - Cancelar NF-e"));
    btnAtualizar = botao("btnAtualizar", QStringLiteral("F5 - Atualizar"));
    btnFechar = botao("btnFechar", QStringLiteral("Esc - Fechar"));
    Panel1Layout->addStretch();

    auto* filtros = new QHBoxLayout;
    // The default range is the last 30 days up to today.
    dtInicio = new QDateEdit(QDate::currentDate().addDays(-30), Panel2);
    dtInicio->setObjectName(QStringLiteral("dtInicio"));
    dtFim = new QDateEdit(QDate::currentDate(), Panel2);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    for (auto* d : {dtInicio, dtFim}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    filtros->addWidget(new QLabel(QStringLiteral("Emissão de:"), Panel2));
    filtros->addWidget(dtInicio);
    filtros->addWidget(new QLabel(QStringLiteral("até:"), Panel2));
    filtros->addWidget(dtFim);
    filtros->addStretch();
    Panel2Layout->addLayout(filtros);

    modelo_ = new QStandardItemModel(0, 8, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Série"), QStringLiteral("Emissão"),
                                        QStringLiteral("Pedido"), QStringLiteral("Destinatário"), QStringLiteral("Valor"),
                                        QStringLiteral("Situação"), QStringLiteral("Retorno")});
    // Column widths are in header order, one for each of the eight labels above.
    grdNotas = CriaGrade(Panel2, modelo_, QStringLiteral("grdNotas"), {70, 45, 125, 60, 0, 90, 210, 250}, 4);
    Panel2Layout->addWidget(grdNotas, 1);
    resize(1200, 600);

    bindKey(Qt::Key_F2, btnGerar);
    bindKey(Qt::Key_F3, btnConsultar);
    bindKey(Qt::Key_F4, btnCarta);
    bindKey(Qt::Key_F5, btnAtualizar);
    bindKey(Qt::Key_F6, btnDanfe);
    bindKey(Qt::Key_F8, btnXml);
    bindKey(Qt::Key_F9, btnCancelar);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmNotasFiscais::btnGerarClick);
    connect(btnConsultar, &QPushButton::clicked, this, &TfrmNotasFiscais::btnConsultarClick);
    connect(btnDanfe, &QPushButton::clicked, this, &TfrmNotasFiscais::btnDanfeClick);
    connect(btnXml, &QPushButton::clicked, this, &TfrmNotasFiscais::btnXmlClick);
    connect(btnCarta, &QPushButton::clicked, this, &TfrmNotasFiscais::btnCartaClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmNotasFiscais::btnCancelarClick);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmNotasFiscais::AtualizaLista);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Changing either date reloads the list at once.
    connect(dtInicio, &QDateEdit::dateChanged, this, &TfrmNotasFiscais::AtualizaLista);
    connect(dtFim, &QDateEdit::dateChanged, this, &TfrmNotasFiscais::AtualizaLista);
    // Buttons follow the selection, since the allowed actions depend on the selected document's
    // state.
    connect(grdNotas->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmNotasFiscais::atualizaBotoes);
}

void TfrmNotasFiscais::AtualizaLista()
{
    const auto* antes = atual();
    // The id is taken before reloading because docs_ is replaced, and the pointer from atual would
    // no longer be valid.
    const int idAntes = antes ? antes->id : 0;
    try {
        docs_ = store_.documentos(ctx.sessao.codempresa.toInt(), dtInicio->date(), dtFim->date());
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("A lista de notas não pôde ser lida."), kTitulo, e.detail());
        return;
    }
    modelo_->setRowCount(0);
    for (const auto& d : docs_) {
        auto item = [](const QString& t, bool direita = false) {
            auto* i = new QStandardItem(t);
            if (direita) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return i;
        };
        QString situacao = d.situacao;
        // Documents from environment 2 get a marker after their state.
        if (d.ambiente == 2) situacao += QStringLiteral(" (homologação)");
        // A zero order number and a zero cStat show as blank, and the value is shown only when the
        // emission date is valid.
        modelo_->appendRow({item(QString::number(d.numero), true), item(QString::number(d.serie), true),
                            item(d.dtemissao.isValid() ? d.dtemissao.toString(u"dd/MM/yyyy HH:mm") : QString()),
                            item(d.numped ? QString::number(d.numped) : QString(), true), item(d.destinatario),
                            item(d.dtemissao.isValid() ? moeda(d.vltotal) : QString(), true), item(situacao),
                            item(d.cstat ? QStringLiteral("%1 - %2").arg(d.cstat).arg(d.xmotivo) : QString())});
    }
    statusPanel(0)->setText(QStringLiteral("%1 nota(s)").arg(docs_.size()));
    // The newest is at hand from the keyboard: its actions work at once.
    if (!(idAntes && seleciona(idAntes)) && !(!docs_.empty() && seleciona(docs_.front().id))) atualizaBotoes();
}

bool TfrmNotasFiscais::seleciona(int idDocumento)
{
    // Row i of the grid is docs_[i], because AtualizaLista appends rows in docs_ order.
    for (size_t i = 0; i < docs_.size(); ++i)
        if (docs_[i].id == idDocumento) {
            grdNotas->selectRow(int(i));
            // Setting the current index as well makes keyboard navigation start from the selected
            // row.
            grdNotas->setCurrentIndex(modelo_->index(int(i), 0));
            atualizaBotoes();
            return true;
        }
    return false;
}

const nfe::DocumentoFiscal* TfrmNotasFiscais::atual() const
{
    // Returns nothing while the grid is not yet built or no row is selected; with several rows
    // selected, the first one counts.
    const auto linhas = grdNotas && grdNotas->selectionModel() ? grdNotas->selectionModel()->selectedRows() : QModelIndexList();
    if (linhas.isEmpty()) return nullptr;
    const int linha = linhas.first().row();
    return linha >= 0 && size_t(linha) < docs_.size() ? &docs_[size_t(linha)] : nullptr;
}

// The actions a document's state allows: its DANFE and XML once authorized
// (a cancelled one keeps them, for the records), events only while authorized,
// the query while its fate is unknown.
void TfrmNotasFiscais::atualizaBotoes()
{
    const auto* d = atual();
    const QString s = d ? d->situacao : QString();
    const bool temProtocolo = s == u"autorizado" || s == u"cancelado";
    // Generating depends only on the permission, not on the selection.
    const bool pode = nfe::PodeEmitirNFe(ctx.usuario);
    btnGerar->setEnabled(pode);
    btnDanfe->setEnabled(temProtocolo);
    btnXml->setEnabled(temProtocolo);
    btnCancelar->setEnabled(pode && s == u"autorizado");
    btnCarta->setEnabled(pode && s == u"autorizado");
    btnConsultar->setEnabled(s == u"em processamento" || s == u"rejeitado");
}

QString TfrmNotasFiscais::arquivoXml(const QString& chave) const
{
    // The file name is the access key plus "-procNFe.xml", the same file the DANFE screen writes
    // for mailing when it is missing.
    return QDir(pastaNFe(ctx)).filePath(chave + QStringLiteral("-procNFe.xml"));
}

void TfrmNotasFiscais::btnGerarClick()
{
    if (!podeEmitir(ctx)) return;
    const auto texto = ctx.prompter.input(QStringLiteral("Gerar NF-e"), QStringLiteral("Número do pedido:"), QString());
    if (!texto) return;
    bool ok = false;
    // Anything that is not a positive integer is rejected, such as "12a" or "0".
    const int numped = texto->trimmed().toInt(&ok);
    if (!ok || numped <= 0) {
        ctx.prompter.warning(QStringLiteral("Número de pedido inválido."), kTitulo);
        return;
    }
    GeraDoPedido(numped);
}

void TfrmNotasFiscais::GeraDoPedido(int numped)
{
    // Checked again because GeraDoPedido is public and can be reached without going through
    // btnGerarClick.
    if (!podeEmitir(ctx)) return;
    QString erro;
    auto c = conecta(ctx, erro);
    if (!c) {
        ctx.prompter.warning(erro, kTitulo);
        return;
    }
    nfe::Emissao emissao(ctx.db, c->cfg, c->cert, *c->sefaz, pastaNFe(ctx));
    nfe::ResultadoEmissao r;
    try {
        r = emissao.emite(numped);
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("A NF-e do pedido %1 não foi gerada.").arg(numped), kTitulo, e.detail());
        // The list is reloaded even after a database error, so the screen shows what the store
        // holds now.
        AtualizaLista();
        return;
    }
    AtualizaLista();
    // The new document must be selected first, because btnDanfeClick below acts on the selection.
    if (r.id) seleciona(r.id);
    informa(ctx, r);
    if (r.estado == nfe::ResultadoEmissao::Estado::Autorizado
        && ctx.prompter.ask(QStringLiteral("Visualizar o DANFE da NF-e nº %1 agora?").arg(r.numero), kTitulo))
        btnDanfeClick();
}

void TfrmNotasFiscais::btnConsultarClick()
{
    const auto* d = atual();
    if (!d) {
        ctx.prompter.warning(QStringLiteral("Selecione uma nota na lista."), kTitulo);
        return;
    }
    // The id is copied because AtualizaLista replaces docs_, which invalidates d.
    const int id = d->id;
    QString erro;
    auto c = conecta(ctx, erro);
    if (!c) {
        ctx.prompter.warning(erro, kTitulo);
        return;
    }
    nfe::Emissao emissao(ctx.db, c->cfg, c->cert, *c->sefaz, pastaNFe(ctx));
    nfe::ResultadoEmissao r;
    try {
        // Queries by the stored id; the result is reported with the same messages as an emission.
        r = emissao.consulta(id);
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("A consulta não foi registrada."), kTitulo, e.detail());
        return;
    }
    AtualizaLista();
    informa(ctx, r);
}

// The selected document read again whole (with its authorized XML), or
// nothing after telling the user why.
std::optional<nfe::DocumentoFiscal> TfrmNotasFiscais::autorizadaSelecionada(const QString& semAutorizacao)
{
    const auto* sel = atual();
    if (!sel) return std::nullopt;
    std::optional<nfe::DocumentoFiscal> d;
    try {
        // The list row may not carry the authorized XML, so the document is read again by id.
        d = store_.documento(sel->id);
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("A nota não pôde ser lida."), kTitulo, e.detail());
        return std::nullopt;
    }
    // A missing document and one without authorized XML get the same message, supplied by the
    // caller.
    if (!d || d->xmlProc.isEmpty()) {
        ctx.prompter.warning(semAutorizacao, kTitulo);
        return std::nullopt;
    }
    return d;
}

void TfrmNotasFiscais::btnDanfeClick()
{
    const auto d = autorizadaSelecionada(QStringLiteral("Esta nota não tem autorização: não há DANFE a mostrar."));
    if (!d) return;
    // The title also names the print job and, through MailHandOver, the PDF, for example "DANFE
    // NF-e 123 série 1".
    TfrmDanfe dlg(ctx, d->xmlProc.toUtf8(), QStringLiteral("DANFE NF-e %1 série %2").arg(d->numero).arg(d->serie),
                  arquivoXml(d->chave), this);
    ctx.screens.exec(dlg);
}

void TfrmNotasFiscais::btnXmlClick()
{
    const auto d = autorizadaSelecionada(QStringLiteral("Esta nota não tem XML autorizado."));
    if (!d) return;
    const QString path = ctx.prompter.saveFile(QStringLiteral("Salvar XML da NF-e"), arquivoXml(d->chave),
                                               QStringLiteral("XML (*.xml)"));
    if (path.isEmpty()) return;
    const QByteArray xml = d->xmlProc.toUtf8();
    QSaveFile f(path);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
    // file intact.
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit()) {
        ctx.prompter.warning(QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(path)), kTitulo);
        return;
    }
    statusPanel(1)->setText(QStringLiteral("XML gravado em %1").arg(QDir::toNativeSeparators(path)));
}

namespace {
void informaEvento(AppContext& ctx, const QString& registrado, const QString& naoEnviado, const QString& recusado,
                   const nfe::ResultadoEvento& r)
{
    // Three outcomes: registered, with a protocol; errors found before sending, so nothing was
    // sent; or refused by the authority, with its code and reason.
    if (r.registrado)
        ctx.prompter.info(QStringLiteral("%1 pela SEFAZ.\nProtocolo: %2").arg(registrado, r.protocolo), kTitulo);
    else if (!r.erros.isEmpty())
        ctx.prompter.warning(QStringLiteral("%1:\n\n%2").arg(naoEnviado, r.erros.join(u'\n')), kTitulo);
    else
        ctx.prompter.warning(QStringLiteral("%1 pela SEFAZ:\n%2 - %3").arg(recusado).arg(r.cStat).arg(r.xMotivo), kTitulo);
}

// Sends one event (cancellation, correction letter), shows the list again and
// tells how it went; the words agree with the event's gender.
void enviaEvento(AppContext& ctx, Conexao& c, const std::function<nfe::ResultadoEvento(nfe::Eventos&)>& envia,
                 const std::function<void()>& atualiza, const QString& oEvento, const QString& evento,
                 const QString& registrado, const QString& enviado, const QString& recusado)
{
    nfe::Eventos ev(ctx.db, c.cfg, c.cert, *c.sefaz);
    nfe::ResultadoEvento r;
    try {
        r = envia(ev);
    } catch (const DbError& e) {
        // For a cancellation this reads "O cancelamento não foi registrado."
        ctx.prompter.error(QStringLiteral("%1 não foi %2.").arg(oEvento, registrado), kTitulo, e.detail());
        return;
    }
    // The list is reloaded before the message, so it already shows the new state while the message
    // is up.
    atualiza();
    // For a cancellation this builds "Cancelamento registrado", "Cancelamento não enviado" and
    // "Cancelamento recusado".
    informaEvento(ctx, evento + u' ' + registrado, QStringLiteral("%1 não %2").arg(evento, enviado),
                  evento + u' ' + recusado, r);
}
} // namespace

void TfrmNotasFiscais::btnCancelarClick()
{
    const auto* d = atual();
    // Does nothing unless an authorized document is selected and the user may emit.
    if (!d || d->situacao != u"autorizado" || !podeEmitir(ctx)) return;
    // Copied before the prompt and conecta. d itself is still read below and stays valid, because
    // nothing here reloads the list before enviaEvento.
    const int id = d->id, numero = d->numero;
    const auto texto = ctx.prompter.input(QStringLiteral("Cancelar NF-e nº %1").arg(numero),
                                          QStringLiteral("Justificativa (15 a 255 caracteres):"), QString());
    if (!texto) return;
    QString erro;
    auto c = conecta(ctx, erro);
    if (!c) {
        ctx.prompter.warning(erro, kTitulo);
        return;
    }
    // simplified trims the text and collapses internal whitespace, so the rule check and the event
    // both see the cleaned text.
    const QString j = texto->simplified();
    // The confirmation is asked only when RegraEvento returns an empty result; when it returns
    // anything, enviaEvento runs without asking.
    if (!nfe::RegraEvento(nfe::kCancelamento, j, d->dtautorizacao, QDateTime::currentDateTime()).isEmpty()
        || ctx.prompter.ask(QStringLiteral("Cancelar a NF-e nº %1? O cancelamento não pode ser desfeito.").arg(numero), kTitulo)) {
        // The lambda captures id and j by reference, which holds because enviaEvento calls it
        // before this function returns.
        enviaEvento(ctx, *c, [&](nfe::Eventos& ev) { return ev.cancela(id, j); }, [this] { AtualizaLista(); },
                    QStringLiteral("O cancelamento"),
                    QStringLiteral("Cancelamento"), QStringLiteral("registrado"), QStringLiteral("enviado"),
                    QStringLiteral("recusado"));
    }
}

void TfrmNotasFiscais::btnCartaClick()
{
    const auto* d = atual();
    if (!d || d->situacao != u"autorizado" || !podeEmitir(ctx)) return;
    // Unlike cancellation, no confirmation is asked before sending.
    const int id = d->id;
    const auto texto = ctx.prompter.input(QStringLiteral("Carta de correção da NF-e nº %1").arg(d->numero),
                                          QStringLiteral("Correção (15 a 1000 caracteres; não corrige valores, "
                                                         "impostos, destinatário nem data):"), QString());
    if (!texto) return;
    QString erro;
    auto c = conecta(ctx, erro);
    if (!c) {
        ctx.prompter.warning(erro, kTitulo);
        return;
    }
    const QString correcao = texto->simplified();
    // Same flow as cancellation, with feminine words for the letter: "Carta de correção
    // registrada", "não enviada" and "recusada".
    enviaEvento(ctx, *c, [&](nfe::Eventos& ev) { return ev.corrige(id, correcao); }, [this] { AtualizaLista(); },
                QStringLiteral("A carta de correção"),
                QStringLiteral("Carta de correção"), QStringLiteral("registrada"), QStringLiteral("enviada"),
                QStringLiteral("recusada"));
}
