// Issuing against a stand-in of the authority's services (sefaz_stub.py:
// HTTPS with client-certificate checking, SOAP 1.2, the documented answers).
#include "Emissao.h"
#include "Evento.h"
#include "Esquema.h"
#include "FiscalTeste.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmConfiguracaoFiscal.h"
#include "frmNotasFiscais.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace nfe;
using namespace fiscalteste;

namespace {
class EmissaoTest : public DbSuite<TestDb::WithDemo> {
protected:
    static inline QProcess* stub = nullptr;
    static inline QTemporaryDir* pasta = nullptr;
    static inline int porta = 0;

    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        db().exec(u"UPDATE cadprod SET NomenclaturaMercosul = '71171900', CFOPVenda = '5102', cst = '0102',"
                  u" CSTPisSai = '99', CSTCofinsSai = '99', und = IFNULL(NULLIF(und, ''), 'UN')");
        pasta = new QTemporaryDir;
        stub = new QProcess;
        stub->start(QStringLiteral("python3"), {QStringLiteral(FISCAL_TEST_DIR "/sefaz_stub.py"), pki().servidorPem,
                                                pki().servidorKey, pki().caPem, pasta->path()});
        stub->waitForReadyRead(10000);
        porta = stub->readLine().trimmed().toInt();
    }
    static void TearDownTestSuite()
    {
        stub->kill();
        stub->waitForFinished();
        delete stub;
        delete pasta;
        DbSuite::TearDownTestSuite();
    }
    static void modo(const char* m)
    {
        QFile f(pasta->path() + "/modo");
        f.open(QIODevice::WriteOnly);
        f.write(m);
    }
    static QJsonObject estado()
    {
        return QJsonDocument::fromJson(le(pasta->path() + "/estado.json")).object();
    }
    static ConfiguracaoFiscal cfg()
    {
        ConfiguracaoFiscal c;
        c.codfilial = 1;
        const QString base = QStringLiteral("https://127.0.0.1:%1/ws/").arg(porta);
        c.wsStatus[0] = base + "NFeStatusServico4.asmx";
        c.wsAutorizacao[0] = base + "NFeAutorizacao4.asmx";
        c.wsConsulta[0] = base + "NFeConsultaProtocolo4.asmx";
        c.wsEvento[0] = base + "NFeRecepcaoEvento4.asmx";
        return c;
    }
    static ConexaoSefaz conexao()
    {
        return {le(pki().p12), pki().senha, pki().caPem, 3};
    }
    void SetUp() override { modo("normal"); }
};
} // namespace

TEST_F(EmissaoTest, StatusExigeCertificadoDoCliente)
{
    ASSERT_GT(porta, 0);
    Sefaz s(conexao());
    const RespostaSefaz r = s.status(cfg().wsStatus[0], 2, 35);
    EXPECT_TRUE(r.respondeu) << r.falha.toStdString();
    EXPECT_EQ(r.cStat, 107);
    EXPECT_EQ(r.xMotivo, u"Serviço em Operação");

    Sefaz semCertificado({QByteArray(), QString(), pki().caPem, 3});
    EXPECT_FALSE(semCertificado.status(cfg().wsStatus[0], 2, 35).respondeu);
    Sefaz http({le(pki().p12), pki().senha, pki().caPem, 3});
    EXPECT_EQ(http.status(QStringLiteral("http://127.0.0.1:%1/").arg(porta), 2, 35).falha,
              u"Endereço do serviço deve começar com https:// (configuração fiscal).");
}

TEST_F(EmissaoTest, AutorizadaGravaProcNFeNoBancoENoArquivo)
{
    QTemporaryDir raiz;
    Sefaz s(conexao());
    Emissao e(db(), cfg(), Certificado::carrega(le(pki().p12), pki().senha, nullptr), s, raiz.path() + "/bkp/NFe");
    const ResultadoEmissao r = e.emite(3);
    ASSERT_EQ(r.estado, ResultadoEmissao::Estado::Autorizado) << r.erros.join(u'\n').toStdString() << r.xMotivo.toStdString();
    EXPECT_EQ(r.cStat, 100);
    EXPECT_FALSE(r.protocolo.isEmpty());
    EXPECT_EQ(r.arquivo, raiz.path() + "/bkp/NFe/" + r.chave + "-procNFe.xml");
    const QByteArray proc = le(r.arquivo);
    EXPECT_EQ(xmllint(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(xmlsecVerifica(proc), QString());
    const Row d = db().first(u"SELECT situacao, protocolo, xml_proc, numtranssaida FROM nfe_documento WHERE id = ?", {r.id});
    EXPECT_EQ(d.text(u"situacao"), u"autorizado");
    EXPECT_EQ(d.text(u"protocolo"), r.protocolo);
    EXPECT_EQ(d.text(u"xml_proc").toUtf8(), proc);
    EXPECT_GT(d.integer(u"numtranssaida"), 0);

    // The order has its document: asking again sends nothing.
    const ResultadoEmissao de = e.emite(3);
    EXPECT_EQ(de.estado, ResultadoEmissao::Estado::Invalido);
    EXPECT_EQ(estado()[u"recebidas"].toArray().size(), 1);
}

TEST_F(EmissaoTest, RejeicaoMostraCodigoEMantemONumero)
{
    QTemporaryDir raiz;
    Sefaz s(conexao());
    Emissao e(db(), cfg(), Certificado::carrega(le(pki().p12), pki().senha, nullptr), s, raiz.path());
    modo("rejeita 778 Rejeição: Informado NCM inexistente [nItem:1]");
    const ResultadoEmissao r = e.emite(4);
    EXPECT_EQ(r.estado, ResultadoEmissao::Estado::Rejeitado);
    EXPECT_EQ(r.cStat, 778);
    EXPECT_EQ(r.xMotivo, u"Rejeição: Informado NCM inexistente [nItem:1]");
    EXPECT_EQ(db().scalar(u"SELECT situacao FROM nfe_documento WHERE id = ?", {r.id}).toString(), u"rejeitado");

    modo("normal");
    const ResultadoEmissao de = e.emite(4);
    EXPECT_EQ(de.estado, ResultadoEmissao::Estado::Autorizado) << de.xMotivo.toStdString();
    EXPECT_EQ(de.numero, r.numero);
    EXPECT_EQ(de.id, r.id);
}

TEST_F(EmissaoTest, RespostaPerdidaSeResolvePelaConsultaSemOutroNumero)
{
    QTemporaryDir raiz;
    Sefaz s(conexao());
    Emissao e(db(), cfg(), Certificado::carrega(le(pki().p12), pki().senha, nullptr), s, raiz.path());
    modo("perde");
    const ResultadoEmissao r = e.emite(2);
    EXPECT_EQ(r.estado, ResultadoEmissao::Estado::EmProcessamento);
    EXPECT_TRUE(r.erros.join(u' ').contains(u"não respondeu a tempo")) << r.erros.join(u' ').toStdString();
    EXPECT_EQ(db().scalar(u"SELECT situacao FROM nfe_documento WHERE id = ?", {r.id}).toString(), u"em processamento");

    modo("normal");
    const int antes = db().scalar(u"SELECT MAX(numero) FROM nfe_documento").toInt();
    const ResultadoEmissao de = e.emite(2);   // asks by key first; nothing is sent again
    EXPECT_EQ(de.estado, ResultadoEmissao::Estado::Autorizado) << de.xMotivo.toStdString();
    EXPECT_EQ(de.numero, r.numero);
    EXPECT_EQ(de.chave, r.chave);
    EXPECT_EQ(db().scalar(u"SELECT MAX(numero) FROM nfe_documento").toInt(), antes);
    int vezes = 0;
    for (const auto v : estado()[u"recebidas"].toArray()) vezes += v.toString() == r.chave;
    EXPECT_EQ(vezes, 1);
}

TEST_F(EmissaoTest, TelasConfiguracaoEGeracaoPeloUsuario)
{
    TestApp app(db());
    app.settings().setValue(QStringLiteral("nfe/ca"), pki().caPem);
    {
        TfrmConfiguracaoFiscal tela(app.ctx());
        ASSERT_TRUE(tela.btnSalvar->isEnabled());
        EXPECT_TRUE(tela.edtWs[0][1]->text().startsWith(u"https://homologacao.nfe.fazenda.sp.gov.br/ws/"));
        // Production only after a confirmation.
        app.prompter().answer(false);
        tela.cbAmbiente->setCurrentIndex(1);
        tela.cbAmbienteChange();
        EXPECT_EQ(tela.cbAmbiente->currentData().toInt(), 2);
        const ConfiguracaoFiscal c = cfg();
        const QString ws[4] = {c.wsStatus[0], c.wsAutorizacao[0], c.wsConsulta[0], c.wsEvento[0]};
        for (int s = 0; s < 4; ++s) tela.edtWs[0][s]->setText(ws[s]);
        tela.edtCertificado->setText(pki().p12);
        tela.edtSenha->setText(QStringLiteral("errada"));
        tela.btnSalvarClick();
        EXPECT_EQ(app.prompter().texts().last(), u"Senha do certificado incorreta ou certificado sem chave privada.");
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM nfe_config").toInt(), 0);
        tela.edtSenha->setText(pki().senha);
        tela.btnSalvarClick();
        EXPECT_EQ(app.prompter().texts().last(), u"Configuração fiscal gravada.");
        EXPECT_EQ(tela.lblCNPJ->text(), u"11222333000181");
        EXPECT_TRUE(tela.lblValidade->text().contains(u"vence em")) << tela.lblValidade->text().toStdString();
        EXPECT_TRUE(tela.edtSenha->text().isEmpty());
    }
    const QString guardada = db().scalar(u"SELECT senha_cert FROM nfe_config WHERE codfilial = 1").toString();
    EXPECT_TRUE(guardada.startsWith(u"v1:"));
    EXPECT_FALSE(guardada.contains(pki().senha));

    TfrmNotasFiscais lista(app.ctx());
    lista.GeraDoPedido(1);
    ASSERT_TRUE(app.prompter().texts().last().startsWith(u"NF-e nº ")) << app.prompter().texts().last().toStdString();
    EXPECT_TRUE(app.prompter().texts().last().contains(u"autorizada"));
    const QString chave = db().scalar(u"SELECT chave FROM nfe_documento WHERE numped = 1").toString();
    EXPECT_TRUE(QFile::exists(app.root() + "/bkp/NFe/" + chave + "-procNFe.xml"));
    ASSERT_GE(lista.grdNotas->model()->rowCount(), 1);
    EXPECT_EQ(lista.grdNotas->model()->index(0, 6).data().toString(), u"autorizado (homologação)");

    // An order without products' fiscal data is refused before sending, saying what to fix.
    const int prod = db().scalar(u"SELECT MIN(codprod) FROM cadprod").toInt();
    db().exec(u"INSERT INTO pedido (numped, codcli, codfilial, vltotal, vlliquido, ModFrete) VALUES (90, 2, 1, 10, 10, 'FOB')");
    db().exec(u"INSERT INTO pedidoitens (numped, codprod, qt, punit) VALUES (90, ?, 1, 10)", {prod});
    db().exec(u"UPDATE cadprod SET NomenclaturaMercosul = NULL WHERE codprod = ?", {prod});
    lista.GeraDoPedido(90);
    EXPECT_TRUE(app.prompter().texts().last().startsWith(u"A NF-e não foi enviada:")) << app.prompter().texts().last().toStdString();
    EXPECT_TRUE(app.prompter().texts().last().contains(u"NCM \"\" inválido"));
}

TEST_F(EmissaoTest, CancelamentoECartaDeCorrecao)
{
    const int prod = db().scalar(u"SELECT MAX(codprod) FROM cadprod").toInt();
    db().exec(u"UPDATE cadprod SET NomenclaturaMercosul = '71171900' WHERE codprod = ?", {prod});
    db().exec(u"INSERT INTO pedido (numped, codcli, codfilial, vltotal, vlliquido, ModFrete) VALUES (91, 2, 1, 25, 25, 'FOB')");
    db().exec(u"INSERT INTO pedidoitens (numped, codprod, qt, punit) VALUES (91, ?, 1, 25)", {prod});
    QTemporaryDir raiz;
    Sefaz s(conexao());
    auto cert = Certificado::carrega(le(pki().p12), pki().senha, nullptr);
    Emissao e(db(), cfg(), cert, s, raiz.path());
    const ResultadoEmissao nf = e.emite(91);
    ASSERT_EQ(nf.estado, ResultadoEmissao::Estado::Autorizado) << nf.erros.join(u'\n').toStdString();

    Eventos ev(db(), cfg(), cert, s);
    EXPECT_EQ(ev.corrige(nf.id, QStringLiteral("curto")).erros, QStringList{QStringLiteral("O texto da carta de correção deve ter de 15 a 1000 caracteres.")});
    EXPECT_EQ(ev.cancela(nf.id, QStringLiteral("  erro   ")).erros,
              QStringList{QStringLiteral("A justificativa do cancelamento deve ter de 15 a 255 caracteres.")});
    for (int seq = 1; seq <= 2; ++seq) {
        const ResultadoEvento cc = ev.corrige(nf.id, QStringLiteral("Complemento do endereço de entrega: fundos, portão azul"));
        EXPECT_TRUE(cc.registrado) << cc.erros.join(u'\n').toStdString() << cc.xMotivo.toStdString();
        EXPECT_EQ(cc.cStat, 135);
    }
    EXPECT_EQ(db().scalar(u"SELECT MAX(sequencia) FROM nfe_evento WHERE iddocumento = ? AND tipo = 110110", {nf.id}).toInt(), 2);

    ev.agora = [] { return QDateTime::currentDateTime().addSecs(25 * 3600); };
    EXPECT_EQ(ev.cancela(nf.id, QStringLiteral("Pedido desistido pelo cliente")).erros,
              QStringList{QStringLiteral("Prazo de cancelamento (24 horas após a autorização) encerrado.")});
    ev.agora = [] { return QDateTime::currentDateTime(); };
    const ResultadoEvento c = ev.cancela(nf.id, QStringLiteral("Pedido desistido pelo cliente"));
    ASSERT_TRUE(c.registrado) << c.erros.join(u'\n').toStdString() << c.xMotivo.toStdString();
    const Row d = db().first(u"SELECT f.situacao, f.dtcancel, n.dtcancel saida FROM nfe_documento f"
                             u" JOIN nfsaidas n ON n.numtranssaida = f.numtranssaida WHERE f.id = ?", {nf.id});
    EXPECT_EQ(d.text(u"situacao"), u"cancelado");
    EXPECT_FALSE(d.isNull(u"dtcancel"));
    EXPECT_EQ(d.date(u"saida"), QDate::currentDate());
    const QByteArray proc = db().scalar(u"SELECT xml_proc FROM nfe_evento WHERE iddocumento = ? AND tipo = 110111", {nf.id})
                                .toString().toUtf8();
    EXPECT_EQ(xmllint(proc, QStringLiteral("procEventoCancNFe_v1.00.xsd")), QString());
    EXPECT_EQ(xmlsecVerifica(proc, QStringLiteral("Id"), QStringLiteral("infEvento")), QString());
    EXPECT_FALSE(ev.cancela(nf.id, QStringLiteral("Pedido desistido pelo cliente")).registrado);
}
