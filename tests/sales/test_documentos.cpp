// The printed documents of a saved order: golden text pages, the choice of
// documents by the branch's parameters, the laser PDF.
#include "DocumentoLaser.h"
#include "DocumentosDoPedido.h"
#include "DocumentosStore.h"
#include "DocumentosTexto.h"
#include "TestApp.h"
#include "TestDb.h"
#include "TextReport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

struct Item {
    QString descricao;
    QString und = QStringLiteral("UN");
    const char* qt = "1";
    const char* punit = "10";
    const char* peso = "0";
    QString dimensao = {};
    const char* largura = "0";
    const char* altura = "0";
};

struct Pedido {
    QString tipo = QStringLiteral("O");
    std::vector<Item> itens;
    const char* desconto = "0";
    const char* liquido = nullptr;  // null: gross − discount
    const char* origin = nullptr;   // null: the net
    QString obs = QStringLiteral("Entregar pela manhã");
};

const QDateTime kAgora(QDate(2026, 3, 9), QTime(10, 30, 0));

}  // namespace

class Documentos : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        db().exec(u"INSERT INTO cadcliente (codcli, cliente, fantasia, endereco, numero, bairro, cidade, uf, cep, tel1, cnpj, cpf, ie,"
                  u" PontoReferencia) VALUES (9001, 'JOIAS BRILHO LTDA', 'BRILHO', 'RUA DAS FLORES', '45', 'CENTRO', 'LIMEIRA',"
                  u" 'SP', '13480-000', '(19) 3441-2233', '11.222.333/0001-81', NULL, '417.000.111.222', 'AO LADO DO BANCO')");
    }

    // An order of customer 9001 with its items (each a product of its own),
    // dated 09/03/2026, seller 2, typed by ADMIN.
    static qint64 cria(const Pedido& p)
    {
        static int seq = 0;
        Decimal bruto;
        for (const Item& i : p.itens)
            bruto += d(i.qt) * d(i.punit);
        const Decimal liquido = p.liquido ? d(p.liquido) : bruto - d(p.desconto);
        const Decimal origin = p.origin ? d(p.origin) : liquido;
        qint64 numped = 0;
        db().transact([&] {
            db().exec(u"INSERT INTO pedido (codcli, cliente, codfunc, codusur, usuariodig, codfilial, tipopedido, dtpedido, dtprevisao,"
                      u" CodForma, codmoeda, ModFrete, vltotal, vldesconto, vlliquido, vlorigin, obs2)"
                      u" VALUES (9001, 'MARIA DO BALCAO', 2, 1, 'ADMIN', 1, ?, '2026-03-09', '2026-03-16', 2, 1, '9', ?, ?, ?, ?, ?)",
                      {p.tipo, bruto.toString(), QString::fromLatin1(p.desconto), liquido.toString(), origin.toString(), p.obs});
            numped = db().scalar(u"SELECT LAST_INSERT_ID()").toLongLong();
            for (const Item& i : p.itens) {
                ++seq;
                db().exec(u"INSERT INTO cadprod (descricao, Referencia, und, peso, Veiculo) VALUES (?, ?, ?, ?, 'N')",
                          {i.descricao, QStringLiteral("REF-%1").arg(seq), i.und, QString::fromLatin1(i.peso)});
                const qint64 codprod = db().scalar(u"SELECT LAST_INSERT_ID()").toLongLong();
                db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq, dimensao, largura, altura)"
                          u" VALUES (?, 9001, ?, ?, ?, ?, ?, ?, ?)",
                          {numped, codprod, QString::fromLatin1(i.qt), QString::fromLatin1(i.punit),
                           (d(i.qt) * d(i.punit)).toString(), i.dimensao.isEmpty() ? QVariant() : QVariant(i.dimensao),
                           QString::fromLatin1(i.largura), QString::fromLatin1(i.altura)});
            }
        });
        return numped;
    }

    static DadosDocumento dados(qint64 numped)
    {
        DocumentosStore s(db());
        DadosDocumento r;
        r.cab = s.cabecalho(numped);
        r.itens = s.itens(numped, true);
        r.formas = s.formasPagamento(numped);
        r.empresa = db().first(u"SELECT * FROM cadempresa WHERE codempresa = 1");
        r.login = QStringLiteral("ADMIN");
        r.agora = kAgora;
        return r;
    }

    // Line n (1-based) of a page as plain text.
    static QString linha(const TextReport& rep, int page, int n)
    {
        const QStringList l = rep.toText(page).split(u'\n');
        return n <= l.size() ? l[n - 1] : QString();
    }
    static void dump(const TextReport& rep)
    {
        for (int p = 1; p <= rep.pageCount(); ++p) {
            const QStringList l = rep.toText(p).split(u'\n');
            for (int i = 0; i < l.size(); ++i)
                printf("%d:%02d|%s\n", p, i + 1, qPrintable(l[i]));
        }
    }
};

TEST_F(Documentos, Dump)
{
    Pedido p;
    for (int i = 1; i <= 14; ++i)
        p.itens.push_back({QStringLiteral("ANEL SOLITARIO %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("UN"), "2", "10", "0.005"});
    p.desconto = "28";
    const qint64 n = cria(p);
    const DadosDocumento dd = dados(n);
    for (auto f : {documentos::orcamento, documentos::romaneio, documentos::pedidoEntrega, documentos::orcamentoOS, documentos::cupom}) {
        TextReport rep;
        f(rep, dd);
        dump(rep);
        EXPECT_TRUE(rep.refusals().isEmpty());
    }
}
