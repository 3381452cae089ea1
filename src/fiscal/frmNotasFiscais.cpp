#include "frmNotasFiscais.h"

#include "Campos.h"
#include "Emissao.h"
#include "Grade.h"
#include "Segredo.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
const QString kTitulo = QStringLiteral("Notas Fiscais Eletrônicas");

// The emission with this workstation's certificate, or the reason it cannot be.
std::unique_ptr<nfe::Emissao> preparaEmissao(AppContext& ctx, nfe::Sefaz*& sefaz, QString& erro)
{
    nfe::FiscalStore st(ctx.db);
    const nfe::ConfiguracaoFiscal cfg = st.configuracao(ctx.sessao.codempresa.toInt());
    if (!cfg.existe) {
        erro = QStringLiteral("Configuração fiscal da empresa não cadastrada (Gerência > Configuração Fiscal).");
        return nullptr;
    }
    QFile f(cfg.certificado);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Certificado A1 não encontrado nesta estação: %1").arg(cfg.certificado);
        return nullptr;
    }
    const QByteArray pfx = f.readAll();
    const auto senha = nfe::DecifraSegredo(cfg.senhaCifrada, ctx.settings.aesKey());
    if (!senha) {
        erro = QStringLiteral("Senha do certificado ilegível nesta estação: digite-a de novo na configuração fiscal.");
        return nullptr;
    }
    auto cert = nfe::Certificado::carrega(pfx, *senha, &erro);
    if (!cert) return nullptr;
    if (cert->validoAte() < QDateTime::currentDateTimeUtc()) {
        erro = QStringLiteral("Certificado A1 vencido em %1.").arg(cert->validoAte().toLocalTime().toString(u"dd/MM/yyyy"));
        return nullptr;
    }
    sefaz = new nfe::Sefaz({pfx, *senha, ctx.settings.value(QStringLiteral("nfe/ca")), 30});
    return std::make_unique<nfe::Emissao>(ctx.db, cfg, cert, *sefaz, ctx.settings.rootPath(QStringLiteral("C:\\bkp\\NFe")));
}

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
        ctx.prompter.warning(QStringLiteral("NF-e nº %1 em processamento. %2\nUse Consultar para saber o resultado.")
                                 .arg(r.numero).arg(r.erros.isEmpty() ? QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo) : r.erros.join(u' ')), kTitulo);
        break;
    case E::Invalido:
        ctx.prompter.warning(QStringLiteral("A NF-e não foi enviada:\n\n") + r.erros.join(u'\n'), kTitulo);
        break;
    }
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
    btnGerar = new QPushButton(QStringLiteral("F2 - Gerar NF-e"), Panel1);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnConsultar = new QPushButton(QStringLiteral("F3 - Consultar"), Panel1);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    btnAtualizar = new QPushButton(QStringLiteral("F5 - Atualizar"), Panel1);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnFechar = new QPushButton(QStringLiteral("Esc - Fechar"), Panel1);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (auto* b : {btnGerar, btnConsultar, btnAtualizar, btnFechar}) Panel1Layout->addWidget(b);
    Panel1Layout->addStretch();

    auto* filtros = new QHBoxLayout;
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
    grdNotas = CriaGrade(Panel2, modelo_, QStringLiteral("grdNotas"), {80, 50, 130, 70, 0, 100, 120, 0}, 4);
    Panel2Layout->addWidget(grdNotas, 1);
    resize(1200, 600);

    bindKey(Qt::Key_F2, btnGerar);
    bindKey(Qt::Key_F3, btnConsultar);
    bindKey(Qt::Key_F5, btnAtualizar);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmNotasFiscais::btnGerarClick);
    connect(btnConsultar, &QPushButton::clicked, this, &TfrmNotasFiscais::btnConsultarClick);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmNotasFiscais::AtualizaLista);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dtInicio, &QDateEdit::dateChanged, this, &TfrmNotasFiscais::AtualizaLista);
    connect(dtFim, &QDateEdit::dateChanged, this, &TfrmNotasFiscais::AtualizaLista);
}

void TfrmNotasFiscais::AtualizaLista()
{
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
        if (d.ambiente == 2) situacao += QStringLiteral(" (homologação)");
        modelo_->appendRow({item(QString::number(d.numero), true), item(QString::number(d.serie), true),
                            item(d.dtemissao.isValid() ? d.dtemissao.toString(u"dd/MM/yyyy HH:mm") : QString()),
                            item(d.numped ? QString::number(d.numped) : QString(), true), item(d.destinatario),
                            item(d.dtemissao.isValid() ? moeda(d.vltotal) : QString(), true), item(situacao),
                            item(d.cstat ? QStringLiteral("%1 - %2").arg(d.cstat).arg(d.xmotivo) : QString())});
    }
    statusPanel(0)->setText(QStringLiteral("%1 nota(s)").arg(docs_.size()));
}

int TfrmNotasFiscais::selecionado() const
{
    const auto linhas = grdNotas->selectionModel() ? grdNotas->selectionModel()->selectedRows() : QModelIndexList();
    if (linhas.isEmpty()) return -1;
    return linhas.first().row();
}

void TfrmNotasFiscais::btnGerarClick()
{
    const auto texto = ctx.prompter.input(QStringLiteral("Gerar NF-e"), QStringLiteral("Número do pedido:"), QString());
    if (!texto) return;
    bool ok = false;
    const int numped = texto->trimmed().toInt(&ok);
    if (!ok || numped <= 0) {
        ctx.prompter.warning(QStringLiteral("Número de pedido inválido."), kTitulo);
        return;
    }
    GeraDoPedido(numped);
}

void TfrmNotasFiscais::GeraDoPedido(int numped)
{
    QString erro;
    nfe::Sefaz* sefaz = nullptr;
    auto emissao = preparaEmissao(ctx, sefaz, erro);
    std::unique_ptr<nfe::Sefaz> dono(sefaz);
    if (!emissao) {
        ctx.prompter.warning(erro, kTitulo);
        return;
    }
    nfe::ResultadoEmissao r;
    try {
        r = emissao->emite(numped);
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("A NF-e do pedido %1 não foi gerada.").arg(numped), kTitulo, e.detail());
        AtualizaLista();
        return;
    }
    AtualizaLista();
    informa(ctx, r);
}

void TfrmNotasFiscais::btnConsultarClick()
{
    const int linha = selecionado();
    if (linha < 0 || size_t(linha) >= docs_.size()) {
        ctx.prompter.warning(QStringLiteral("Selecione uma nota na lista."), kTitulo);
        return;
    }
    QString erro;
    nfe::Sefaz* sefaz = nullptr;
    auto emissao = preparaEmissao(ctx, sefaz, erro);
    std::unique_ptr<nfe::Sefaz> dono(sefaz);
    if (!emissao) {
        ctx.prompter.warning(erro, kTitulo);
        return;
    }
    nfe::ResultadoEmissao r;
    try {
        r = emissao->consulta(docs_[size_t(linha)].id);
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("A consulta não foi registrada."), kTitulo, e.detail());
        return;
    }
    AtualizaLista();
    informa(ctx, r);
}
