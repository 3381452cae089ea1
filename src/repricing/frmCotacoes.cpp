/*
 * Shows the latest quotation of gold, plating and labour with its date and user, lets a permitted
 * user type new values beside them, and lists up to 500 past quotations, each with its change from
 * the previous quotation of the same component. The constructor builds the widgets, loads them
 * through Carregar, and only then enables editing if PodeAlterar passes. btnGravarClick validates
 * the typed values, sends the non-empty ones to store_ in a single call, clears the fields and
 * calls Carregar again so the labels and history include what was just written. Database errors
 * are caught here and reported through the context's prompter.
 */
#include "frmCotacoes.h"
#include "BotaoDoPainel.h"

#include "Campos.h"
#include "Formato.h"
#include "Grade.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// Carregar asks the store for one row more than this, to learn whether older rows exist.
constexpr int kLinhasHistorico = 500;

// Component codes other than these three are shown exactly as stored.
QString nomeDoComponente(const QString& c)
{
    if (c == componente::Ouro)
        return QStringLiteral("Ouro (R$/g)");
    if (c == componente::Banho)
        return QStringLiteral("Banho");
    if (c == componente::MaoDeObra)
        return QStringLiteral("Mão de obra");
    return c;
}

// Two places at least, up to the six a quotation keeps.
QString valorTexto(Decimal v)
{
    // A value with at most two decimal places gets exactly two. Otherwise six are printed and
    // trailing zeros are dropped: 3.1415 prints with six places, then loses its two final zeros.
    // The loop cannot reach the separator, because a value failing the test above has a non-zero
    // digit past the second place.
    if (v.rounded(2) == v)
        return FormatFloat(QStringLiteral("##,##0.00"), v);
    QString s = FormatFloat(QStringLiteral("##,##0.000000"), v);
    while (s.endsWith(u'0'))
        s.chop(1);
    return s;
}
}  // namespace

TfrmCotacoes::TfrmCotacoes(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Cotações"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmCotacoes"));
    montarTela();
    Carregar();
    // This result only enables or disables the widgets; btnGravarClick checks the profile again,
    // since it is public and can be called directly.
    const bool pode = PodeAlterar(ctx);
    for (QLineEdit* e : {edtOuro, edtBanho, edtMaoDeObra})
        e->setEnabled(pode);
    btnGravar->setEnabled(pode);
    if (!pode)
        statusPanel(0)->setText(QStringLiteral("Somente consulta: seu perfil não altera cotações"));
    edtOuro->setFocus();
}

TfrmCotacoes::~TfrmCotacoes() = default;

bool TfrmCotacoes::PodeAlterar(const AppContext& ctx)
{
    // codperfil wins over perfil. A user with neither key gets an empty profile and is refused,
    // because only the text "1" passes.
    const QString perfil = ctx.usuario.has(u"codperfil") ? ctx.usuario.text(u"codperfil")
                           : ctx.usuario.has(u"perfil")  ? ctx.usuario.text(u"perfil")
                                                         : QString();
    return perfil == u"1";
}

void TfrmCotacoes::montarTela()
{
    // Each button is created by BotaoDoPainel and stored in the member pointer passed by
    // reference.
    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, texto, tecla);
    };
    botao(btnGravar, "btnGravar", QStringLiteral("Gravar [F5]"), Qt::Key_F5);
    // The stretch pushes Sair to the far end of the panel, away from Gravar.
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"), Qt::Key_Escape);

    auto* grupo = new QGroupBox(QStringLiteral("Cotação atual e nova cotação"), Panel2);
    auto* g = new QGridLayout(grupo);
    g->addWidget(new QLabel(QStringLiteral("<b>Atual</b>")), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("<b>Nova</b>")), 0, 2);
    // Each row puts the caption and the current-value label through rotulado, and the edit in
    // column 2 under "Nova". The buddy makes the caption's & mnemonic move focus to the edit, so
    // Alt+O reaches the gold field.
    auto linha = [&](int row, const QString& rotulo, const char* nomeEdt, QLineEdit*& edt, const char* nomeLbl, QLabel*& lbl) {
        lbl = valorDestacado(grupo, QString::fromLatin1(nomeLbl));
        lbl->setMinimumWidth(320);
        edt = campo(grupo, QString::fromLatin1(nomeEdt), 20, 140);
        edt->setAlignment(Qt::AlignRight);
        auto* r = rotulado(g, row, 0, rotulo, lbl);
        r->setBuddy(edt);
        g->addWidget(edt, row, 2);
    };
    linha(1, QStringLiteral("&Ouro (R$ por grama):"), "edtOuro", edtOuro, "lblOuro", lblOuro);
    linha(2, QStringLiteral("&Banho:"), "edtBanho", edtBanho, "lblBanho", lblBanho);
    linha(3, QStringLiteral("&Mão de obra:"), "edtMaoDeObra", edtMaoDeObra, "lblMaoDeObra", lblMaoDeObra);
    // The empty column 3 takes any extra width, so the value columns keep their size.
    g->setColumnStretch(3, 1);
    Panel2Layout->addWidget(grupo);

    Panel2Layout->addWidget(new QLabel(QStringLiteral("Histórico das cotações:"), Panel2));
    modelo_ = new QStandardItemModel(0, 5, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Data/Hora"), QStringLiteral("Componente"), QStringLiteral("Valor"),
                                        QStringLiteral("Variação"), QStringLiteral("Usuário")});
    DBGrid1 = CriaGrade(Panel2, modelo_, QStringLiteral("DBGrid1"), {140, 160, 130, 100, 120}, 4);
    Panel2Layout->addWidget(DBGrid1, 1);

    connect(btnGravar, &QPushButton::clicked, this, &TfrmCotacoes::btnGravarClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmCotacoes::btnSairClick);
    resize(900, 600);
}

void TfrmCotacoes::Carregar()
{
    try {
        for (auto [c, lbl] : {std::pair{componente::Ouro, lblOuro}, std::pair{componente::Banho, lblBanho},
                              std::pair{componente::MaoDeObra, lblMaoDeObra}}) {
            const Row u = store_.ultimaCotacao(c);
            lbl->setText(u.isEmpty() ? QStringLiteral("(sem cotação)")
                                     : valorTexto(u.decimal(u"valor")) + QStringLiteral("  em ")
                                           + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), u.value(u"DataHora").toDateTime())
                                           + QStringLiteral(" por ") + u.text(u"Usuario"));
        }
        // The extra row is never displayed, but the inner search below can still use it as the
        // previous value for the last shown row.
        const Rows h = store_.historicoCotacoes(kLinhasHistorico + 1);
        // Clearing first keeps a reload after saving from appending duplicates.
        modelo_->removeRows(0, modelo_->rowCount());
        // The change of each row from the previous row of its component
        // (the list runs latest first, so that one comes further down).
        for (size_t i = 0; i < h.size() && i < size_t(kLinhasHistorico); ++i) {
            const Row& r = h[i];
            QString variacao;
            // Rows run latest first, so the first later row with the same component is its
            // previous quotation. When none is fetched, or variacaoEntre gives nothing, the cell
            // stays empty. Otherwise the result is multiplied by 100 and shown with two places and
            // a percent sign. The scan covers at most 501 rows.
            for (size_t j = i + 1; j < h.size(); ++j)
                if (h[j].text(u"componente") == r.text(u"componente")) {
                    if (auto v = reajuste::variacaoEntre(h[j].decimal(u"valor"), r.decimal(u"valor")))
                        variacao = FormatFloat(QStringLiteral("0.00"), *v * Decimal(100)) + u'%';
                    break;
                }
            auto* valor = new QStandardItem(valorTexto(r.decimal(u"valor")));
            valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* var = new QStandardItem(variacao);
            var->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            modelo_->appendRow({new QStandardItem(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"),
                                                                 r.value(u"DataHora").toDateTime())),
                                new QStandardItem(nomeDoComponente(r.text(u"componente"))), valor, var,
                                new QStandardItem(r.text(u"Usuario"))});
        }
        if (h.size() > size_t(kLinhasHistorico))
            statusPanel(1)->setText(QStringLiteral("Mostrando as %1 últimas cotações").arg(kLinhasHistorico));
    } catch (const DbError& e) {
        // A failure stops loading where it happened; labels and rows already filled stay as they
        // are.
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as cotações."), e);
    }
}

void TfrmCotacoes::btnGravarClick()
{
    if (!PodeAlterar(ctx)) {
        ctx.prompter.warning(QStringLiteral("Seu usuário não tem acesso à esta operação"), kAtencao);
        return;
    }
    std::vector<std::pair<QString, Decimal>> novos;
    for (auto [c, edt] : {std::pair{componente::Ouro, edtOuro}, std::pair{componente::Banho, edtBanho},
                          std::pair{componente::MaoDeObra, edtMaoDeObra}}) {
        // A blank field is skipped, so one component can be updated alone.
        const QString texto = edt->text().trimmed();
        if (texto.isEmpty())
            continue;
        const std::optional<Decimal> v = LerNumero(texto);
        // The first field that fails to parse, is zero or negative, or fails CabeNaColuna with 15
        // and 6 aborts the whole save before anything is written. The field is focused with its
        // text selected so the user can retype it.
        if (!v || *v <= Decimal() || !CabeNaColuna(*v, 15, 6)) {
            ctx.prompter.warning(QStringLiteral("Informe um valor maior que zero em \"%1\".").arg(nomeDoComponente(c)),
                                 kAtencao);
            edt->setFocus();
            edt->selectAll();
            return;
        }
        novos.emplace_back(c, *v);
    }
    if (novos.empty()) {
        ctx.prompter.warning(QStringLiteral("Informe ao menos uma cotação nova."), kAtencao);
        edtOuro->setFocus();
        return;
    }
    try {
        // All new values go in one call with the session's user code and login.
        store_.gravarCotacoes(novos, ctx.sessao.codusur.toInt(), ctx.sessao.login);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A cotação não foi gravada."), e);
        // On failure the fields keep what was typed, so the user can simply try again.
        return;
    }
    // The fields are cleared only after a successful write; Carregar then shows the new values as
    // current.
    for (QLineEdit* e : {edtOuro, edtBanho, edtMaoDeObra})
        e->clear();
    Carregar();
    statusPanel(0)->setText(QStringLiteral("Cotação gravada"));
    edtOuro->setFocus();
}

void TfrmCotacoes::btnSairClick() { close(); }
