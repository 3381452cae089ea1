/*
 * Builds the product list report as text pages. exec never shows the dialog itself: it runs
 * imprimir, which asks first, takes the filters and the department from the register that opened
 * it, reads all matching rows in one query through produtos, lays them out with monta and shows
 * the result. produtos and monta are static, so they work without a screen.
 */
#include "frmRelProdutos.h"

#include "AppContext.h"
#include "Campos.h"
#include "Largura.h"
#include "TextReport.h"
#include "frmCadastroProdutos.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

const QString kTitulo = QStringLiteral("RELAÇÃO DE PRODUTOS");
// Rows 1 to 4 are drawn by the page header, so the body of every page starts at row 5.
constexpr int kPrimeiraLinha = 5;
constexpr int kUltimaLinha = 60;

}  // namespace

TfrmRelProdutos::TfrmRelProdutos(AppContext& ctx, TfrmCadastroProdutos* cadastro, QWidget* parent)
    : QDialog(parent), ctx_(ctx), cadastro_(cadastro)
{
    setObjectName(QStringLiteral("TfrmRelProdutos"));
    setWindowTitle(kTitulo);
}

int TfrmRelProdutos::exec()
{
    imprimir();
    // Answers Accepted in every case, also when the user declined or the query failed.
    return QDialog::Accepted;
}

Rows TfrmRelProdutos::produtos(ProductStore& store, const FiltroLista& f)
{
    Params params;
    // condicoes returns the WHERE text for the filters and fills params with their values; sorting
    // by section first keeps each section's rows together, which monta needs to print one heading
    // per section.
    const QString sql = QStringLiteral("select p.codprod, p.Referencia, p.TWchassi, p.descricao, p.qtestoque, p.codsecao, s.secao"
                                       " from cadprod p join cadsecao s on s.codsecao = p.codsecao where ")
                        + store.condicoes(f, params) + QStringLiteral(" order by s.secao, p.codsecao, p.descricao, p.codprod");
    return store.db().query(sql, params);
}

void TfrmRelProdutos::monta(TextReport& rep, const Rows& produtos, const QString& departamento)
{
    rep.title = rep.caption = kTitulo;
    rep.lines = 66;
    rep.columns = 96;
    rep.linesPerInch = 6;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.onPageHeader = [&rep, departamento](int page) {
        rep.printCentered(1, 48, kTitulo, Font::Expanded);
        rep.printRight(2, 96, QStringLiteral("   Página: ") + QString::number(page) + QStringLiteral(" de &page&"), Font::Cpi12);
        rep.printCentered(2, 48, QStringLiteral("Departamento: ") + (departamento.isEmpty() ? QStringLiteral("TODOS") : departamento),
                          Font::Bold | Font::Cpi12);
        rep.print(4, 1, QString(96, u'-'));
    };
    rep.open();
    int linha = kPrimeiraLinha;
    // Every step past the last row starts a new page.
    auto avanca = [&](int n) {
        for (int i = 0; i < n; ++i)
            if (++linha > kUltimaLinha) {
                rep.newPage();
                linha = kPrimeiraLinha;
            }
    };
    std::optional<qint64> secao;
    for (const Row& r : produtos) {
        // A heading opens on the first row and whenever codsecao differs from the row before.
        if (!secao || *secao != r.integer(u"codsecao")) {
            if (secao)
                avanca(1);  // a blank row between sections
            secao = r.integer(u"codsecao");
            rep.print(linha, 1, NaLargura(QStringLiteral("Seção: ") + r.text(u"secao"), CabemEntre(rep, 1, 96, Font::Expanded)),
                      Font::Bold | Font::Expanded);
            avanca(2);
            const FontFlags t = Font::Bold | Font::Cpi12;
            rep.print(linha, 1, QStringLiteral("CÓDIGO"), t);
            rep.print(linha, 15, QStringLiteral("REFERÊNCIA."), t);
            rep.print(linha, 35, QStringLiteral("DESCRIÇÃO"), t);
            rep.print(linha, 90, QStringLiteral("ESTOQUE"), t);
            avanca(1);
            rep.print(linha, 1, QString(96, u'-'));
            avanca(1);
        }
        const QString chassi = r.text(u"TWchassi").trimmed();
        const QString estoque = qtTexto(r.decimal(u"qtestoque"));
        rep.print(linha, 1, QString::number(r.integer(u"codprod")), Font::Cpi12);
        // The chassis text takes the place of the reference whenever it is not blank.
        rep.print(linha, 15, NaLargura(chassi.isEmpty() ? r.text(u"Referencia") : chassi, CabemEntre(rep, 15, 33, Font::Cpi12)),
                  Font::Cpi12);
        // The description up to a blank before the stock, which ends at column 90.
        rep.print(linha, 35, NaLargura(r.text(u"descricao"), CabemEntre(rep, 35, 90 - int(estoque.size()) - 1, Font::Cpi12)),
                  Font::Cpi12);
        // With a 4-character stock text, the description above was limited to column 90 - 4 - 1 =
        // 85, and the stock is aligned to end at column 90.
        rep.printRight(linha, 90, estoque, Font::Cpi12);
        avanca(1);
    }
    rep.close();
}

void TfrmRelProdutos::imprimir()
{
    if (!ctx_.prompter.ask(QStringLiteral("Deseja imprimir a relação de produtos agora?"), QStringLiteral("Atenção")))
        return;
    FiltroLista f;
    QString departamento;
    if (cadastro_) {
        f = cadastro_->filtroDaTela();
        if (cadastro_->CheckBox3->isChecked())
            departamento = cadastro_->DBLookupComboBox2->currentText();
    }
    Rows rows;
    try {
        ProductStore store(ctx_.db);
        rows = produtos(store, f);
    } catch (const DbError& e) {
        // A database error is shown and nothing is printed.
        ctx_.prompter.dbError(QStringLiteral("A relação de produtos não pôde ser impressa."), e);
        return;
    }
    // The page header lambda holds a reference to rep, so the same object must be built by monta
    // and then shown.
    TextReport rep(&ctx_.prompter);
    monta(rep, rows, departamento);
    rep.mail = MailAction::OpenMailScreen;
    rep.show(ctx_, parentWidget());
}
