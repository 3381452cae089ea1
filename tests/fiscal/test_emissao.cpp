// Issuing against a stand-in of the authority's services (sefaz_stub.py:
// HTTPS with client-certificate checking, SOAP 1.2, the documented answers).
#include "Emissao.h"
#include "Evento.h"
#include "Esquema.h"
#include "FiscalTeste.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmConfiguracaoFiscal.h"
#include "frmDanfe.h"
#include "frmNotasFiscais.h"
#include "Segredo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// Drives NF-e issuing, events and the fiscal screens end to end against a local HTTPS service
// started from sefaz_stub.py, which checks client certificates and answers SOAP calls. The suite
// starts that process once, reads the port it prints, and steers it through a shared temporary
// folder. Before a call the test writes a mode file, and afterwards it reads estado.json to see
// which keys arrived. cfg points the four service URLs at that port and conexao supplies the test
// certificate and CA. Results, database rows, saved files and prompts are then checked.
class Screens;
// Declared here so the end-to-end test can register the fiscal and mail screens that
// TfrmNotasFiscais opens by name.
void registerFiscalScreens(Screens& screens);
void registerCommsScreens(Screens& screens);

using namespace nfe;
using namespace fiscalteste;

namespace {
// The service process, its folder and port are static and set up once for the whole suite, so
// tests use distinct order numbers and several compare counts taken before and after a call.
class EmissaoTest : public DbSuite<TestDb::WithDemo> {
protected:
    static inline QProcess* stub = nullptr;
    static inline QTemporaryDir* pasta = nullptr;
    static inline int porta = 0;

    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // Every product gets an NCM, CFOP, CST, PIS and COFINS codes and a unit, with an empty or
        // null unit becoming UN, so demo orders pass the checks made before sending; single tests
        // later change one product to provoke a refusal.
        db().exec(u"UPDATE cadprod SET NomenclaturaMercosul = '71171900', CFOPVenda = '5102', cst = '0102',"
                  u" CSTPisSai = '99', CSTCofinsSai = '99', und = IFNULL(NULLIF(und, ''), 'UN')");
        pasta = new QTemporaryDir;
        stub = new QProcess;
        stub->start(QStringLiteral("python3"), {QStringLiteral(FISCAL_TEST_DIR "/sefaz_stub.py"), pki().servidorPem,
                                                pki().servidorKey, pki().caPem, pasta->path()});
        // The service prints its port as its first line; if nothing arrives within ten seconds,
        // toInt on an empty line leaves porta at 0, which the status test asserts against.
        stub->waitForReadyRead(10000);
        porta = stub->readLine().trimmed().toInt();
    }
    static void TearDownTestSuite()
    {
        // The process is killed and reaped before the folder it writes into is deleted.
        stub->kill();
        stub->waitForFinished();
        delete stub;
        delete pasta;
        DbSuite::TearDownTestSuite();
    }
    static void modo(const char* m)
    {
        QFile f(pasta->path() + "/modo");
        // WriteOnly truncates the file, so only the latest mode remains for the service to read.
        f.open(QIODevice::WriteOnly);
        f.write(m);
    }
    static QJsonObject estado()
    {
        // The tests read its recebidas array, the keys sent for authorization, to prove a document
        // was not sent twice.
        return QJsonDocument::fromJson(le(pasta->path() + "/estado.json")).object();
    }
    static ConfiguracaoFiscal cfg()
    {
        ConfiguracaoFiscal c;
        c.codfilial = 1;
        // Only index 0 of each service table is set, and that is the entry every test passes to
        // Sefaz or reads back.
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
    // Reset before each test so a rejeita or perde mode left by an earlier test does not carry
    // over.
    void SetUp() override { modo("normal"); }
};
} // namespace

TEST_F(EmissaoTest, StatusExigeCertificadoDoCliente)
{
    // A zero port means the service never reported one, and nothing below could reach it.
    ASSERT_GT(porta, 0);
    Sefaz s(conexao());
    const RespostaSefaz r = s.status(cfg().wsStatus[0], 2, 35);
    EXPECT_TRUE(r.respondeu) << r.falha.toStdString();
    // 107 with this reason is the answer the service gives an accepted client asking for status.
    EXPECT_EQ(r.cStat, 107);
    EXPECT_EQ(r.xMotivo, u"Serviço em Operação");

    // Without certificate and password the client-certificate check fails, so no answer arrives at
    // all rather than an error status.
    Sefaz semCertificado({QByteArray(), QString(), pki().caPem, 3});
    EXPECT_FALSE(semCertificado.status(cfg().wsStatus[0], 2, 35).respondeu);
    Sefaz http({le(pki().p12), pki().senha, pki().caPem, 3});
    // A plain http address is refused with this exact message, which tells the user where to
    // correct it.
    EXPECT_EQ(http.status(QStringLiteral("http://127.0.0.1:%1/").arg(porta), 2, 35).falha,
              u"Endereço do serviço deve começar com https:// (configuração fiscal).");
}

TEST_F(EmissaoTest, AutorizadaGravaProcNFeNoBancoENoArquivo)
{
    QTemporaryDir raiz;
    Sefaz s(conexao());
    // Emissao gets the database, configuration, loaded certificate, connection and the backup
    // folder where procNFe files are written.
    Emissao e(db(), cfg(), Certificado::carrega(le(pki().p12), pki().senha, nullptr), s, raiz.path() + "/bkp/NFe");
    const ResultadoEmissao r = e.emite(3);
    ASSERT_EQ(r.estado, ResultadoEmissao::Estado::Autorizado) << r.erros.join(u'\n').toStdString() << r.xMotivo.toStdString();
    EXPECT_EQ(r.cStat, 100);
    EXPECT_FALSE(r.protocolo.isEmpty());
    // The file is named after the key with -procNFe.xml appended, inside the folder given to
    // Emissao.
    EXPECT_EQ(r.arquivo, raiz.path() + "/bkp/NFe/" + r.chave + "-procNFe.xml");
    const QByteArray proc = le(r.arquivo);
    // An empty string from xmllint and xmlsecVerifica means the file passes the official schema
    // and its signature verifies.
    EXPECT_EQ(xmllint(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(xmlsecVerifica(proc), QString());
    const Row d = db().first(u"SELECT situacao, protocolo, xml_proc, numtranssaida FROM nfe_documento WHERE id = ?", {r.id});
    EXPECT_EQ(d.text(u"situacao"), u"autorizado");
    EXPECT_EQ(d.text(u"protocolo"), r.protocolo);
    // The database copy must match the saved file byte for byte, and a positive numtranssaida ties
    // the document to its exit record.
    EXPECT_EQ(d.text(u"xml_proc").toUtf8(), proc);
    EXPECT_GT(d.integer(u"numtranssaida"), 0);

    // The order has its document: asking again sends nothing.
    const ResultadoEmissao de = e.emite(3);
    EXPECT_EQ(de.estado, ResultadoEmissao::Estado::Invalido);
    // A single received key shows the repeated call returned Invalido without reaching the
    // service.
    EXPECT_EQ(estado()[u"recebidas"].toArray().size(), 1);
}

TEST_F(EmissaoTest, RejeicaoMostraCodigoEMantemONumero)
{
    QTemporaryDir raiz;
    Sefaz s(conexao());
    Emissao e(db(), cfg(), Certificado::carrega(le(pki().p12), pki().senha, nullptr), s, raiz.path());
    // In rejeita mode the service answers with the code and reason written after the word.
    modo("rejeita 778 Rejeição: Informado NCM inexistente [nItem:1]");
    const ResultadoEmissao r = e.emite(4);
    EXPECT_EQ(r.estado, ResultadoEmissao::Estado::Rejeitado);
    EXPECT_EQ(r.cStat, 778);
    EXPECT_EQ(r.xMotivo, u"Rejeição: Informado NCM inexistente [nItem:1]");
    // A rejected document keeps its row, marked rejeitado, so the order is not left without a
    // record.
    EXPECT_EQ(db().scalar(u"SELECT situacao FROM nfe_documento WHERE id = ?", {r.id}).toString(), u"rejeitado");

    modo("normal");
    const ResultadoEmissao de = e.emite(4);
    // Sending again after the rejection reuses the same row and the same number instead of taking
    // a new one from the series.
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
    // In perde mode no answer arrives in time; the document is left em processamento, not
    // rejected, since the service may have received it.
    const ResultadoEmissao r = e.emite(2);
    EXPECT_EQ(r.estado, ResultadoEmissao::Estado::EmProcessamento);
    EXPECT_TRUE(r.erros.join(u' ').contains(u"não respondeu a tempo")) << r.erros.join(u' ').toStdString();
    EXPECT_EQ(db().scalar(u"SELECT situacao FROM nfe_documento WHERE id = ?", {r.id}).toString(), u"em processamento");

    modo("normal");
    // The highest number in use is noted so the retry can be shown not to take another.
    const int antes = db().scalar(u"SELECT MAX(numero) FROM nfe_documento").toInt();
    const ResultadoEmissao de = e.emite(2);   // asks by key first; nothing is sent again
    EXPECT_EQ(de.estado, ResultadoEmissao::Estado::Autorizado) << de.xMotivo.toStdString();
    EXPECT_EQ(de.numero, r.numero);
    EXPECT_EQ(de.chave, r.chave);
    EXPECT_EQ(db().scalar(u"SELECT MAX(numero) FROM nfe_documento").toInt(), antes);
    int vezes = 0;
    // The key must appear once in recebidas: the retry learned the outcome by consulting, not by
    // sending the document again.
    for (const auto v : estado()[u"recebidas"].toArray()) vezes += v.toString() == r.chave;
    EXPECT_EQ(vezes, 1);
}

TEST_F(EmissaoTest, TelasConfiguracaoEGeracaoPeloUsuario)
{
    TestApp app(db());
    // The screens read the CA file path from settings under nfe/ca.
    app.settings().setValue(QStringLiteral("nfe/ca"), pki().caPem);
    {
        TfrmConfiguracaoFiscal tela(app.ctx());
        ASSERT_TRUE(tela.btnSalvar->isEnabled());
        // A new configuration screen starts with the homologation addresses filled in.
        EXPECT_TRUE(tela.edtWs[0][1]->text().startsWith(u"https://homologacao.nfe.fazenda.sp.gov.br/ws/"));
        // Production only after a confirmation.
        app.prompter().answer(false);
        tela.cbAmbiente->setCurrentIndex(1);
        tela.cbAmbienteChange();
        // With the confirmation refused, the combo's data is still 2 although index 1 was chosen.
        EXPECT_EQ(tela.cbAmbiente->currentData().toInt(), 2);
        const ConfiguracaoFiscal c = cfg();
        const QString ws[4] = {c.wsStatus[0], c.wsAutorizacao[0], c.wsConsulta[0], c.wsEvento[0]};
        // The screen's address fields are pointed at the local service so later emission from the
        // screens reaches it.
        for (int s = 0; s < 4; ++s) tela.edtWs[0][s]->setText(ws[s]);
        tela.edtCertificado->setText(pki().p12);
        tela.edtSenha->setText(QStringLiteral("errada"));
        tela.btnSalvarClick();
        EXPECT_EQ(app.prompter().texts().last(), u"Senha do certificado incorreta ou certificado sem chave privada.");
        // A wrong password is caught on saving, and no nfe_config row is written.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM nfe_config").toInt(), 0);
        // Under the installation's published default key the screen says so;
        // with an own key (security/nfeKey) it does not, and only that key opens it.
        tela.edtSenha->setText(pki().senha);
        tela.btnSalvarClick();
        EXPECT_TRUE(app.prompter().texts().last().startsWith(u"A senha do certificado está guardada com a chave padrão"));
        app.settings().setValue(QStringLiteral("security/nfeKey"), QStringLiteral("chave própria da loja"));
        tela.edtSenha->setText(pki().senha);
        tela.btnSalvarClick();
        EXPECT_EQ(app.prompter().texts().last(), u"Configuração fiscal gravada.");
        // The stored password opens only with the store's own key; any other key yields nullopt.
        const QString cifrada = db().scalar(u"SELECT senha_cert FROM nfe_config WHERE codfilial = 1").toString();
        EXPECT_EQ(DecifraSegredo(cifrada, QStringLiteral("chave própria da loja")), pki().senha);
        EXPECT_EQ(DecifraSegredo(cifrada, QStringLiteral("4739")), std::nullopt);
        // The CNPJ and expiry labels are filled from the accepted certificate, and the password
        // field is cleared afterwards.
        EXPECT_EQ(tela.lblCNPJ->text(), u"11222333000181");
        EXPECT_TRUE(tela.lblValidade->text().contains(u"vence em")) << tela.lblValidade->text().toStdString();
        EXPECT_TRUE(tela.edtSenha->text().isEmpty());
    }
    const QString guardada = db().scalar(u"SELECT senha_cert FROM nfe_config WHERE codfilial = 1").toString();
    // The stored text starts with v1: and does not contain the plain password.
    EXPECT_TRUE(guardada.startsWith(u"v1:"));
    EXPECT_FALSE(guardada.contains(pki().senha));

    TfrmNotasFiscais lista(app.ctx());
    // This refusal is consumed by the DANFE offer, so the authorization notice is the
    // second-to-last message.
    app.prompter().answer(false);   // the DANFE, offered once authorized: not now
    lista.GeraDoPedido(1);
    ASSERT_GE(app.prompter().texts().size(), 2);
    const QString autorizada = app.prompter().texts().at(app.prompter().texts().size() - 2);
    ASSERT_TRUE(autorizada.startsWith(u"NF-e nº ")) << autorizada.toStdString();
    EXPECT_TRUE(autorizada.contains(u"autorizada"));
    EXPECT_TRUE(app.prompter().texts().last().startsWith(u"Visualizar o DANFE da NF-e nº "));
    const QString chave = db().scalar(u"SELECT chave FROM nfe_documento WHERE numped = 1").toString();
    EXPECT_TRUE(QFile::exists(app.root() + "/bkp/NFe/" + chave + "-procNFe.xml"));
    ASSERT_GE(lista.grdNotas->model()->rowCount(), 1);
    // Column 6 shows the situation followed by the environment in parentheses.
    EXPECT_EQ(lista.grdNotas->model()->index(0, 6).data().toString(), u"autorizado (homologação)");

    // An order without products' fiscal data is refused before sending, saying what to fix.
    const int prod = db().scalar(u"SELECT MIN(codprod) FROM cadprod").toInt();
    db().exec(u"INSERT INTO pedido (numped, codcli, codfilial, vltotal, vlliquido, ModFrete) VALUES (90, 2, 1, 10, 10, 'FOB')");
    db().exec(u"INSERT INTO pedidoitens (numped, codprod, qt, punit) VALUES (90, ?, 1, 10)", {prod});
    // The product's NCM is nulled, so the refusal names an empty NCM.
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
    // Text lengths are checked before any request: a correction needs 15 to 1000 characters and a
    // justification 15 to 255.
    EXPECT_EQ(ev.corrige(nf.id, QStringLiteral("curto")).erros, QStringList{QStringLiteral("O texto da carta de correção deve ter de 15 a 1000 caracteres.")});
    EXPECT_EQ(ev.cancela(nf.id, QStringLiteral("  erro   ")).erros,
              QStringList{QStringLiteral("A justificativa do cancelamento deve ter de 15 a 255 caracteres.")});
    // Two corrections in a row are both registered with 135, and the highest sequence becomes 2,
    // one per correction.
    for (int seq = 1; seq <= 2; ++seq) {
        const ResultadoEvento cc = ev.corrige(nf.id, QStringLiteral("Complemento do endereço de entrega: fundos, portão azul"));
        EXPECT_TRUE(cc.registrado) << cc.erros.join(u'\n').toStdString() << cc.xMotivo.toStdString();
        EXPECT_EQ(cc.cStat, 135);
    }
    EXPECT_EQ(db().scalar(u"SELECT MAX(sequencia) FROM nfe_evento WHERE iddocumento = ? AND tipo = 110110", {nf.id}).toInt(), 2);

    // agora is the clock Eventos consults; moving it 25 hours ahead puts the cancellation past the
    // 24-hour limit counted from authorization.
    ev.agora = [] { return QDateTime::currentDateTime().addSecs(25 * 3600); };
    EXPECT_EQ(ev.cancela(nf.id, QStringLiteral("Pedido desistido pelo cliente")).erros,
              QStringList{QStringLiteral("Prazo de cancelamento (24 horas após a autorização) encerrado.")});
    // The real clock is restored before the cancellation that must succeed.
    ev.agora = [] { return QDateTime::currentDateTime(); };
    const ResultadoEvento c = ev.cancela(nf.id, QStringLiteral("Pedido desistido pelo cliente"));
    ASSERT_TRUE(c.registrado) << c.erros.join(u'\n').toStdString() << c.xMotivo.toStdString();
    // Cancelling marks the document and also dates the linked nfsaidas row with today's date.
    const Row d = db().first(u"SELECT f.situacao, f.dtcancel, n.dtcancel saida FROM nfe_documento f"
                             u" JOIN nfsaidas n ON n.numtranssaida = f.numtranssaida WHERE f.id = ?", {nf.id});
    EXPECT_EQ(d.text(u"situacao"), u"cancelado");
    EXPECT_FALSE(d.isNull(u"dtcancel"));
    EXPECT_EQ(d.date(u"saida"), QDate::currentDate());
    // The cancellation's stored procEvento, under type 110111, must pass its schema, with the
    // signature referencing infEvento by its Id attribute.
    const QByteArray proc = db().scalar(u"SELECT xml_proc FROM nfe_evento WHERE iddocumento = ? AND tipo = 110111", {nf.id})
                                .toString().toUtf8();
    EXPECT_EQ(xmllint(proc, QStringLiteral("procEventoCancNFe_v1.00.xsd")), QString());
    EXPECT_EQ(xmlsecVerifica(proc, QStringLiteral("Id"), QStringLiteral("infEvento")), QString());
    // Cancelling an already cancelled document is not registered again.
    EXPECT_FALSE(ev.cancela(nf.id, QStringLiteral("Pedido desistido pelo cliente")).registrado);
}

TEST_F(EmissaoTest, PedidoQueNaoPodeSerEmitidoNaoTomaNumeroNemGravaNada)
{
    const int prod = db().scalar(u"SELECT MAX(codprod) FROM cadprod").toInt();
    db().exec(u"UPDATE cadprod SET NomenclaturaMercosul = '71171900' WHERE codprod = ?", {prod});
    // A consumer in Ceará who pays no ICMS (DIFAL), a company with the
    // alphanumeric CNPJ, and two customers of São Paulo already used by the demo.
    db().exec(u"INSERT INTO cadcliente (codcli, cliente, tipofj, cpf, endereco, numero, bairro, cidade, uf, cep, codmunicipio)"
              u" VALUES (90, 'JULIANA ALVES', 'F', '275.418.630-17', 'Rua São Pedro', '10', 'Centro', 'JUAZEIRO DO NORTE',"
              u" 'CE', '63010010', 2307304),"
              u" (91, 'LOJA ALFA LTDA', 'J', NULL, 'Rua Oriente', '655', 'Brás', 'SAO PAULO', 'SP', '03016000', 3550308)");
    db().exec(u"UPDATE cadcliente SET cnpj = '12.ABC.345/01DE-35', ie = '110458227116' WHERE codcli = 91");
    // Each case is an order number, customer, tipopedido, faturado flag and the text the refusal
    // must contain.
    struct Caso { int numped, codcli; const char* tipo; const char* faturado; const char* mensagem; };
    const Caso casos[] = {
        {80, 90, "I", "S", "venda a consumidor final não contribuinte de outra UF (DIFAL)"},
        {81, 91, "I", "S", "CNPJ alfanumérico 12ABC34501DE35 ainda não é aceito pelos esquemas oficiais"},
        {82, 4, "O", "S", "O pedido 82 é do tipo \"Orçamento\""},
        {83, 4, "B", "S", "O pedido 83 é do tipo \"Bonificação\""},
        {84, 4, "I", "N", "O pedido 84 ainda está aberto: salve-o antes de gerar a NF-e."},
    };
    QTemporaryDir raiz;
    Sefaz s(conexao());
    Emissao e(db(), cfg(), Certificado::carrega(le(pki().p12), pki().senha, nullptr), s, raiz.path());
    for (const Caso& c : casos) {
        // Failures inside the loop name the order they belong to.
        SCOPED_TRACE(c.numped);
        db().exec(u"INSERT INTO pedido (numped, codcli, codfilial, tipopedido, faturado, vltotal, vlliquido, ModFrete)"
                  u" VALUES (?, ?, 1, ?, ?, 30, 30, 'CIF')", {c.numped, c.codcli, c.tipo, c.faturado});
        db().exec(u"INSERT INTO pedidoitens (numped, codprod, qt, punit) VALUES (?, ?, 1, 30)", {c.numped, prod});
        // The document count, the series' next number and the received list are taken before the
        // call; all three must stay unchanged, so refusal happens before a number is taken or
        // anything is sent.
        const int docs = db().scalar(u"SELECT COUNT(*) FROM nfe_documento").toInt();
        const QVariant proximo = db().scalar(u"SELECT MAX(proximo) FROM nfe_serie");
        const int enviadas = estado()[u"recebidas"].toArray().size();
        const ResultadoEmissao r = e.emite(c.numped);
        EXPECT_EQ(r.estado, ResultadoEmissao::Estado::Invalido);
        EXPECT_EQ(r.numero, 0);
        EXPECT_TRUE(r.erros.join(u'\n').contains(QString::fromUtf8(c.mensagem))) << r.erros.join(u'\n').toStdString();
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM nfe_documento").toInt(), docs);
        EXPECT_EQ(db().scalar(u"SELECT MAX(proximo) FROM nfe_serie"), proximo);
        EXPECT_EQ(estado()[u"recebidas"].toArray().size(), enviadas);
    }
    // Saved (its copy in confpedido), the open order goes.
    db().exec(u"INSERT INTO confpedido (numped, codcli) VALUES (84, 4)");
    // With its confpedido row the open order counts as saved and is issued.
    const ResultadoEmissao ok = e.emite(84);
    EXPECT_EQ(ok.estado, ResultadoEmissao::Estado::Autorizado) << ok.erros.join(u'\n').toStdString();
}

namespace {
// Writes the configuration the screen would save: the certificate path, the password encrypted
// with the key ChaveDoCertificado returns for these settings, and the CA path under nfe/ca.
void configura(TestApp& app, const ConfiguracaoFiscal& base)
{
    ConfiguracaoFiscal c = base;
    c.certificado = pki().p12;
    c.senhaCifrada = CifraSegredo(pki().senha, ChaveDoCertificado(app.settings()));
    FiscalStore(app.ctx().db).salvaConfiguracao(c);
    app.settings().setValue(QStringLiteral("nfe/ca"), pki().caPem);
}
// Runs pdftotext with its layout kept, waiting up to 20 seconds; a failing tool gives empty or
// partial text.
QString pdfTexto(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST_F(EmissaoTest, DoPedidoAoCancelamentoPelaTelaComDanfeXmlEEmail)
{
    const int prod = db().scalar(u"SELECT MAX(codprod) FROM cadprod").toInt();
    db().exec(u"UPDATE cadprod SET NomenclaturaMercosul = '71171900' WHERE codprod = ?", {prod});
    db().exec(u"INSERT INTO pedido (numped, codcli, codfilial, tipopedido, vltotal, vlliquido, ModFrete)"
              u" VALUES (85, 4, 1, 'E', 59.8, 59.8, 'FOB')");
    db().exec(u"INSERT INTO pedidoitens (numped, codprod, qt, punit) VALUES (85, ?, 2, 29.9)", {prod});
    TestApp app(db());
    registerFiscalScreens(app.ctx().screens);
    registerCommsScreens(app.ctx().screens);
    configura(app, cfg());

    // The order screen hands the order over by name, in its property.
    QWidget pedido;
    pedido.setProperty("gerarNFe", 85);
    app.prompter().answer(true);   // see the DANFE now
    const QString pdf = app.root() + "/danfe85.pdf";
    // The file chosen here is where the DANFE screen writes its PDF when saving.
    app.prompter().chooseFile(pdf);
    QStringList anexos;
    // Expected dialogs are consumed in the order their exec is reached: the DANFE viewer and the
    // mail screen come first, then the list's own dialog.
    app.screens().expect([&](QDialog& d) {
        auto& danfe = dynamic_cast<TfrmDanfe&>(d);
        EXPECT_EQ(danfe.paginas(), 1);
        danfe.btnSalvarPdfClick();
        danfe.btnEmailClick();
        return int(QDialog::Rejected);
    });
    app.screens().expect([&](QDialog& d) {   // the mail screen, with the DANFE and the XML
        EXPECT_EQ(d.objectName(), u"TfrmEnvioEmail");
        if (auto* lista = d.findChild<QListWidget*>(QStringLiteral("ListBox1")))
            for (int i = 0; i < lista->count(); ++i) anexos << lista->item(i)->data(Qt::UserRole).toString();
        return int(QDialog::Rejected);
    });
    TfrmNotasFiscais* tela = nullptr;
    app.screens().expect([&](QDialog& d) {
        tela = dynamic_cast<TfrmNotasFiscais*>(&d);
        // Any other dialog at this step is closed and leaves tela null.
        if (!tela) return int(QDialog::Rejected);
        // The list shows the new document chosen, with what an authorized one allows.
        EXPECT_TRUE(tela->btnDanfe->isEnabled());
        EXPECT_TRUE(tela->btnXml->isEnabled());
        EXPECT_TRUE(tela->btnCancelar->isEnabled());
        EXPECT_TRUE(tela->btnCarta->isEnabled());
        // Consulting is offered only for documents not yet settled, so it stays disabled once
        // authorized.
        EXPECT_FALSE(tela->btnConsultar->isEnabled());

        const QString xml = app.root() + "/copia.xml";
        app.prompter().chooseFile(xml);
        tela->btnXmlClick();
        EXPECT_EQ(xmllint(le(xml), QStringLiteral("procNFe_v4.00.xsd")), QString());
        EXPECT_EQ(xmlsecVerifica(le(xml)), QString());

        app.prompter().type(QStringLiteral("Entrega pelos fundos, portão azul"));
        tela->btnCartaClick();
        EXPECT_TRUE(app.prompter().last().text.startsWith(u"Carta de correção registrada pela SEFAZ."))
            << app.prompter().last().text.toStdString();

        app.prompter().type(QStringLiteral("curta"));
        tela->btnCancelarClick();   // refused before any question
        EXPECT_EQ(app.prompter().last().text,
                  u"Cancelamento não enviado:\n\nA justificativa do cancelamento deve ter de 15 a 255 caracteres.");
        // The justification is typed first, then yes answers the confirmation that follows.
        app.prompter().type(QStringLiteral("Cliente desistiu da compra")).answer(true);
        tela->btnCancelarClick();
        EXPECT_TRUE(app.prompter().last().text.startsWith(u"Cancelamento registrado pela SEFAZ."))
            << app.prompter().last().text.toStdString();
        // Cancelled: DANFE and XML stay at hand, events no more.
        EXPECT_TRUE(tela->btnDanfe->isEnabled());
        EXPECT_FALSE(tela->btnCancelar->isEnabled());
        EXPECT_FALSE(tela->btnCarta->isEnabled());
        EXPECT_EQ(tela->grdNotas->model()->index(0, 6).data().toString(), u"cancelado (homologação)");
        return int(QDialog::Rejected);
    });
    // Opening the list with the order widget as parent generates the NF-e for the order in its
    // property, then runs the queued dialog steps.
    ASSERT_TRUE(app.ctx().screens.open(QStringLiteral("TfrmNotasFiscais"), app.ctx(), &pedido));
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_TRUE(app.prompter().allAnswersUsed());
    // The property is cleared once used, which is why opening again below generates nothing.
    EXPECT_FALSE(pedido.property("gerarNFe").isValid());

    const Row doc = db().first(u"SELECT numero, chave, situacao FROM nfe_documento WHERE numped = 85");
    EXPECT_EQ(doc.text(u"situacao"), u"cancelado");
    const QString chave = doc.text(u"chave");
    // The PDF the user saved is the DANFE of this key; the mail carries it and the XML.
    const QString texto = pdfTexto(pdf);
    EXPECT_TRUE(texto.contains(u"SEM VALOR FISCAL"));
    QString agrupada;
    // Rebuilds the key in its printed form: eleven groups of four separated by single spaces, none
    // after the last.
    for (int i = 0; i < 44; i += 4) agrupada += chave.mid(i, 4) + (i < 40 ? QStringLiteral(" ") : QString());
    EXPECT_TRUE(texto.contains(agrupada)) << texto.toStdString();
    // The mail carries the saved PDF first and the procNFe file from the backup folder second.
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_TRUE(anexos[0].endsWith(u".pdf"));
    EXPECT_TRUE(pdfTexto(anexos[0]).contains(agrupada));
    EXPECT_EQ(anexos[1], app.root() + "/bkp/NFe/" + chave + "-procNFe.xml");

    // The same screen opened again from that window generates nothing.
    app.screens().expect([](QDialog&) { return int(QDialog::Rejected); });
    const int docs = db().scalar(u"SELECT COUNT(*) FROM nfe_documento").toInt();
    app.ctx().screens.open(QStringLiteral("TfrmNotasFiscais"), app.ctx(), &pedido);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM nfe_documento").toInt(), docs);
}

TEST_F(EmissaoTest, PerfilSemPermissaoNaoEmite)
{
    // VENDEDOR logs in with a profile that lacks the flag to emit.
    TestApp app(db(), QStringLiteral("VENDEDOR"));
    configura(app, cfg());
    TfrmNotasFiscais tela(app.ctx());
    EXPECT_FALSE(tela.btnGerar->isEnabled());
    const int docs = db().scalar(u"SELECT COUNT(*) FROM nfe_documento").toInt();
    // GeraDoPedido refuses with a message even though the button is disabled, so the permission is
    // checked in the call too.
    tela.GeraDoPedido(3);
    EXPECT_EQ(app.prompter().last().text, u"Seu perfil não tem permissão para emitir, cancelar ou corrigir NF-e.");
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM nfe_documento").toInt(), docs);
    // The profile's flag (the login's row joins cadperfil2) grants it.
    app.ctx().usuario = db().first(u"SELECT u.*, 'S' AS EmiteNFe FROM cadusuario u WHERE u.login = 'VENDEDOR'");
    // A new screen built after usuario gains EmiteNFe = 'S' enables generation.
    TfrmNotasFiscais liberada(app.ctx());
    EXPECT_TRUE(liberada.btnGerar->isEnabled());
}
