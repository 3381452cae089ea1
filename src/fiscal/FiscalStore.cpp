/*
 * Persistence for the NF-e module over Db, with every statement kept as a constant and read back
 * through Row accessors. It loads and saves each branch's configuration and turns a sales order,
 * its items, company and client into a Documento. It reserves numbers per series under a row lock
 * and records sending and authorization, authorization also writing the nfsaidas rows. It also
 * keeps the event rows Eventos uses. nfe_documento.situacao moves from 'reservado' to 'em
 * processamento' (marcaEnviado), then to a result or 'autorizado', and finally may become
 * 'cancelado' through marcaEvento.
 */
#include "FiscalStore.h"

#include "Chave.h"

#include <QHash>
#include <QXmlStreamReader>
#include <stdexcept>

namespace nfe {

namespace {

constexpr auto kConfiguracao = u"SELECT * FROM nfe_config WHERE codfilial = ?";
// Sixteen placeholders, in the order salvaConfiguracao passes them. A duplicate key turns the
// insert into an update of every other column.
constexpr auto kSalvaConfiguracao =
    u"INSERT INTO nfe_config (codfilial, crt, ambiente, serie, natop, pcredsn, certificado, senha_cert,"
    u" ws_status_h, ws_autorizacao_h, ws_consulta_h, ws_evento_h, ws_status_p, ws_autorizacao_p, ws_consulta_p, ws_evento_p)"
    u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
    u" ON DUPLICATE KEY UPDATE crt = VALUES(crt), ambiente = VALUES(ambiente), serie = VALUES(serie),"
    u" natop = VALUES(natop), pcredsn = VALUES(pcredsn), certificado = VALUES(certificado),"
    u" senha_cert = VALUES(senha_cert), ws_status_h = VALUES(ws_status_h), ws_autorizacao_h = VALUES(ws_autorizacao_h),"
    u" ws_consulta_h = VALUES(ws_consulta_h), ws_evento_h = VALUES(ws_evento_h), ws_status_p = VALUES(ws_status_p),"
    u" ws_autorizacao_p = VALUES(ws_autorizacao_p), ws_consulta_p = VALUES(ws_consulta_p), ws_evento_p = VALUES(ws_evento_p)";

// aberto is 1 while faturado is 'N' and no confpedido row exists; documentoDoPedido refuses such
// orders. tipomoeda feeds TipoPagamento.
constexpr auto kPedido =
    u"SELECT p.numped, p.codcli, p.codfilial, p.ModFrete, p.vltotal, p.vldesconto, p.vlliquido, p.obs1,"
    u" p.tipopedido, p.faturado = 'N' AND NOT EXISTS (SELECT 1 FROM confpedido k WHERE k.numped = p.numped) AS aberto,"
    u" m.Tipo AS tipomoeda, m.moeda"
    u" FROM pedido p LEFT JOIN cadmoeda m ON m.codmoeda = p.codmoeda WHERE p.numped = ?";
// Ordered by coditem so the items keep the order's sequence. The TW columns are read only when
// Veiculo is set.
constexpr auto kItens =
    u"SELECT i.codprod, i.qt, i.punit, i.xUND, pr.descricao, pr.ean13, pr.NomenclaturaMercosul, pr.CFOPVenda,"
    u" pr.und, pr.cst, pr.percdebicms, pr.PercRedBC, pr.CSTPisSai, pr.CSTCofinsSai, pr.CSTIPISai,"
    u" pr.percdebpiscofins, pr.percofins, pr.percipi, pr.Veiculo, pr.TWchassi, pr.TWnMotor, pr.TWanoFab,"
    u" pr.TWanoMod, pr.TWcilin, pr.TWcMod, pr.TWCMT, pr.TWcondVeic, pr.TWdist, pr.TWespVeic, pr.TWlota,"
    u" pr.TWnSerie, pr.TWpesoB, pr.TWpesoL, pr.TWpot, pr.TWtpComb, pr.TWtpOp, pr.TWtpPint, pr.TWtpRest,"
    u" pr.TWtpVeic, pr.TWVIN, pr.TWcCor, pr.TWcCorDENATRAN, pr.TWxCor"
    u" FROM pedidoitens i JOIN cadprod pr ON pr.codprod = i.codprod WHERE i.numped = ? ORDER BY i.coditem";
// A LEFT JOIN, so a company without a municipality still loads, with municipio NULL.
constexpr auto kEmpresa =
    u"SELECT e.*, m.nome AS municipio FROM cadempresa e LEFT JOIN u_nfe_municipios m ON m.id = e.codmunicipio"
    u" WHERE e.codempresa = ?";
constexpr auto kCliente =
    u"SELECT c.codcli, c.cliente, c.tipofj, c.cnpj, c.cpf, c.ie, c.endereco, c.numero, c.complemento, c.bairro,"
    u" c.cidade, c.uf, c.cep, c.tel1, c.email, m.id AS ibge, m.nome AS municipio"
    u" FROM cadcliente c LEFT JOIN u_nfe_municipios m ON m.id = c.codmunicipio WHERE c.codcli = ?";
// Fallback when the client has no municipality code: exact name and UF, first match.
constexpr auto kMunicipioPorNome = u"SELECT id, nome FROM u_nfe_municipios WHERE nome = ? AND uf = ? LIMIT 1";

// An authorized or denied document blocks any new number for the order.
constexpr auto kAutorizadoDoPedido =
    u"SELECT numero FROM nfe_documento WHERE numped = ? AND codfilial = ? AND ambiente = ?"
    u" AND situacao IN ('autorizado', 'denegado') LIMIT 1";
// The newest unfinished document of the order, locked FOR UPDATE so concurrent reservations wait
// and then reuse it.
constexpr auto kAbertoDoPedido =
    u"SELECT id, numero, situacao, chave FROM nfe_documento WHERE numped = ? AND codfilial = ? AND ambiente = ?"
    u" AND situacao IN ('reservado', 'rejeitado', 'em processamento') ORDER BY id DESC LIMIT 1 FOR UPDATE";
// INSERT IGNORE starts a new series at 1 and does nothing when the row exists.
constexpr auto kCriaSerie =
    u"INSERT IGNORE INTO nfe_serie (codfilial, modelo, serie, ambiente, proximo) VALUES (?, 55, ?, ?, 1)";
constexpr auto kProximo =
    u"SELECT proximo FROM nfe_serie WHERE codfilial = ? AND modelo = 55 AND serie = ? AND ambiente = ? FOR UPDATE";
constexpr auto kAvanca =
    u"UPDATE nfe_serie SET proximo = proximo + 1 WHERE codfilial = ? AND modelo = 55 AND serie = ? AND ambiente = ?";
constexpr auto kNovoDocumento =
    u"INSERT INTO nfe_documento (codfilial, modelo, serie, ambiente, numero, numped, codcli, destinatario, situacao)"
    u" VALUES (?, 55, ?, ?, ?, ?, ?, ?, 'reservado')";

// Clears the previous attempt's cstat and xmotivo. The guard leaves authorized rows untouched.
constexpr auto kEnviado =
    u"UPDATE nfe_documento SET chave = ?, xml = ?, dtemissao = ?, vltotal = ?, situacao = 'em processamento',"
    u" cstat = NULL, xmotivo = NULL WHERE id = ? AND situacao <> 'autorizado'";
// No guard: writes whatever situation it is given.
constexpr auto kResultado = u"UPDATE nfe_documento SET situacao = ?, cstat = ?, xmotivo = ? WHERE id = ?";
// The guard makes a second authorization update affect 0 rows, which marcaAutorizado uses to stop.
constexpr auto kAutorizado =
    u"UPDATE nfe_documento SET situacao = 'autorizado', cstat = ?, xmotivo = ?, protocolo = ?, dtautorizacao = ?,"
    u" xml_proc = ? WHERE id = ? AND situacao <> 'autorizado'";
constexpr auto kNfSaida =
    u"INSERT INTO nfsaidas (numnota, codcli, codfilial, EntSai, dtsaida, vltotal) VALUES (?, ?, ?, 'S', ?, ?)";
constexpr auto kLigaNfSaida = u"UPDATE nfe_documento SET numtranssaida = ? WHERE id = ?";

// Counts only registered events, so with none the next sequence is 1.
constexpr auto kSequencia =
    u"SELECT IFNULL(MAX(sequencia), 0) + 1 FROM nfe_evento WHERE iddocumento = ? AND tipo = ? AND situacao = 'registrado'";
// Removes a pending or rejected row of the same sequence, never a registered one.
constexpr auto kApagaPendente =
    u"DELETE FROM nfe_evento WHERE iddocumento = ? AND tipo = ? AND sequencia = ? AND situacao <> 'registrado'";
constexpr auto kNovoEvento =
    u"INSERT INTO nfe_evento (iddocumento, tipo, sequencia, dtevento, texto, situacao, xml) VALUES (?, ?, ?, ?, ?, 'pendente', ?)";
constexpr auto kMarcaEvento =
    u"UPDATE nfe_evento SET situacao = ?, cstat = ?, xmotivo = ?, protocolo = ?, xml_proc = ? WHERE id = ?";
constexpr auto kCancelaDocumento = u"UPDATE nfe_documento SET situacao = 'cancelado', dtcancel = ? WHERE id = ?";
// Reaches the nfsaidas row through the numtranssaida stored on the document.
constexpr auto kCancelaSaida =
    u"UPDATE nfsaidas SET dtcancel = ? WHERE numtranssaida = (SELECT numtranssaida FROM nfe_documento WHERE id = ?)";

constexpr auto kDocumento = u"SELECT * FROM nfe_documento WHERE id = ?";
constexpr auto kDocumentoPorChave = u"SELECT * FROM nfe_documento WHERE chave = ?";
// xml and xml_proc come back NULL to keep the list light. Documents never emitted are always
// listed, and the date range is half-open.
constexpr auto kDocumentos =
    u"SELECT id, codfilial, serie, ambiente, numero, numped, codcli, destinatario, chave, situacao, cstat, xmotivo,"
    u" protocolo, dtemissao, dtautorizacao, vltotal, NULL AS xml, NULL AS xml_proc FROM nfe_documento"
    u" WHERE codfilial = ? AND (dtemissao IS NULL OR dtemissao >= ? AND dtemissao < ?)"
    u" ORDER BY numero DESC";

// numtranssaida is read only when the row has that column; kDocumentos does not select it, so
// listed documents carry 0.
DocumentoFiscal leDocumento(const Row& r)
{
    DocumentoFiscal d;
    d.id = int(r.integer(u"id"));
    d.codfilial = int(r.integer(u"codfilial"));
    d.serie = int(r.integer(u"serie"));
    d.ambiente = int(r.integer(u"ambiente"));
    d.numero = int(r.integer(u"numero"));
    d.numped = int(r.integer(u"numped"));
    d.codcli = int(r.integer(u"codcli"));
    d.numtranssaida = r.has(u"numtranssaida") ? int(r.integer(u"numtranssaida")) : 0;
    d.destinatario = r.text(u"destinatario");
    d.chave = r.text(u"chave");
    d.situacao = r.text(u"situacao");
    d.cstat = int(r.integer(u"cstat"));
    d.xmotivo = r.text(u"xmotivo");
    d.protocolo = r.text(u"protocolo");
    d.dtemissao = r.value(u"dtemissao").toDateTime();
    d.dtautorizacao = r.value(u"dtautorizacao").toDateTime();
    d.vltotal = r.decimal(u"vltotal");
    d.xml = r.text(u"xml");
    d.xmlProc = r.text(u"xml_proc");
    return d;
}

// Trimmed text of a column, used for every name, address and code field.
QString texto(const Row& r, QStringView c) { return r.text(c).trimmed(); }

} // namespace

// Reads in one streaming pass. Each <det> opens a new item, and later cProd, uCom, qCom and vUnCom
// fill the last one; those before the first det are ignored. vNF counts only between <total> and
// </total>. Parsing stops at <Signature>. dhEmi keeps just its first 10 characters as an ISO date.
ResumoNFe ResumoDoXml(const QByteArray& xmlNFe)
{
    ResumoNFe r;
    QXmlStreamReader x(xmlNFe);
    bool emTotal = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == u"total") emTotal = false;
        if (!x.isStartElement()) continue;
        const auto n = x.name();
        if (n == u"total") emTotal = true;
        else if (n == u"nNF") r.nNF = x.readElementText().toLongLong();
        else if (n == u"dhEmi") r.dtEmissao = QDate::fromString(x.readElementText().left(10), Qt::ISODate);
        else if (n == u"det") r.itens.emplace_back();
        else if (n == u"cProd" && !r.itens.empty()) r.itens.back().codprod = x.readElementText().toInt();
        else if (n == u"uCom" && !r.itens.empty()) r.itens.back().uCom = x.readElementText();
        else if (n == u"qCom" && !r.itens.empty()) r.itens.back().qCom = Decimal::fromSql(x.readElementText());
        else if (n == u"vUnCom" && !r.itens.empty()) r.itens.back().vUnCom = Decimal::fromSql(x.readElementText());
        else if (n == u"vNF" && emTotal) r.vNF = Decimal::fromSql(x.readElementText());
        else if (n == u"Signature") break;
    }
    return r;
}

// Expects the code already uppercased, as documentoDoPedido passes it.
bool TipoPedidoDeVenda(const QString& tipo)
{
    // An order saved before the type existed counts as the default, Interna.
    return tipo.isEmpty() || tipo == u"I" || tipo == u"E" || tipo == u"P";
}

QString NomeTipoPedido(const QString& tipo)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("I"), QStringLiteral("Interna")},     {QStringLiteral("E"), QStringLiteral("Externa")},
        {QStringLiteral("P"), QStringLiteral("Pré-Venda")},   {QStringLiteral("O"), QStringLiteral("Orçamento")},
        {QStringLiteral("C"), QStringLiteral("Consignada")},  {QStringLiteral("R"), QStringLiteral("Produção")},
        {QStringLiteral("B"), QStringLiteral("Bonificação")}, {QStringLiteral("M"), QStringLiteral("Mostruário")},
        {QStringLiteral("D"), QStringLiteral("Devolução")}};
    // An unknown code is shown as itself.
    return nomes.value(tipo, tipo);
}

// Trimmed and uppercased first, so " cc " gives "03". Anything unlisted, empty included, gives
// "99".
QString TipoPagamento(const QString& tipoMoeda)
{
    const QString t = tipoMoeda.trimmed().toUpper();
    if (t == u"BD") return QStringLiteral("01");
    if (t == u"CH") return QStringLiteral("02");
    if (t == u"CC") return QStringLiteral("03");
    if (t == u"CD") return QStringLiteral("04");
    if (t == u"CR") return QStringLiteral("05");
    if (t == u"BL") return QStringLiteral("15");
    if (t == u"PX") return QStringLiteral("17");
    return QStringLiteral("99");
}

ConfiguracaoFiscal FiscalStore::configuracao(int codfilial)
{
    ConfiguracaoFiscal c;
    c.codfilial = codfilial;
    const Row r = db_.first(kConfiguracao, {codfilial});
    // No configuration row: defaults with existe false and only codfilial set.
    if (r.isEmpty()) return c;
    c.existe = true;
    c.crt = int(r.integer(u"crt"));
    c.ambiente = int(r.integer(u"ambiente"));
    c.serie = int(r.integer(u"serie"));
    c.natop = r.text(u"natop");
    c.pcredsn = r.decimal(u"pcredsn");
    c.certificado = r.text(u"certificado");
    c.senhaCifrada = r.text(u"senha_cert");
    // Index 0 reads the _h columns and index 1 the _p columns. This matches salvaConfiguracao and
    // the wsEvento index used by Eventos.
    const char16_t* sufixo[2] = {u"_h", u"_p"};
    for (int k = 0; k < 2; ++k) {
        const QString s = QString::fromUtf16(sufixo[k]);
        c.wsStatus[k] = r.text(QStringLiteral("ws_status") + s);
        c.wsAutorizacao[k] = r.text(QStringLiteral("ws_autorizacao") + s);
        c.wsConsulta[k] = r.text(QStringLiteral("ws_consulta") + s);
        c.wsEvento[k] = r.text(QStringLiteral("ws_evento") + s);
    }
    return c;
}

void FiscalStore::salvaConfiguracao(const ConfiguracaoFiscal& c)
{
    db_.exec(kSalvaConfiguracao,
             {c.codfilial, c.crt, c.ambiente, c.serie, c.natop, c.pcredsn, c.certificado, c.senhaCifrada,
              c.wsStatus[0], c.wsAutorizacao[0], c.wsConsulta[0], c.wsEvento[0],
              c.wsStatus[1], c.wsAutorizacao[1], c.wsConsulta[1], c.wsEvento[1]});
}

// Throws std::runtime_error with a Portuguese message, checked in this order: missing order, open
// order, non-sale type, no items, missing company, missing client.
Documento FiscalStore::documentoDoPedido(int numped, const ConfiguracaoFiscal& cfg)
{
    const Row p = db_.first(kPedido, {numped});
    if (p.isEmpty()) throw std::runtime_error(QStringLiteral("Pedido %1 não encontrado.").arg(numped).toStdString());
    // An order still being typed is not the sale yet; quotations, consignments,
    // bonuses, showcases and returns are not sales and need other operations.
    if (p.integer(u"aberto") == 1)
        throw std::runtime_error(QStringLiteral("O pedido %1 ainda está aberto: salve-o antes de gerar a NF-e.").arg(numped).toStdString());
    if (const QString tipo = texto(p, u"tipopedido").toUpper(); !TipoPedidoDeVenda(tipo))
        throw std::runtime_error(QStringLiteral("O pedido %1 é do tipo \"%2\": a NF-e de venda só é gerada de pedidos "
                                                "Interna, Externa ou Pré-Venda.")
                                     .arg(numped).arg(NomeTipoPedido(tipo)).toStdString());
    const Rows itens = db_.query(kItens, {numped});
    if (itens.empty()) throw std::runtime_error(QStringLiteral("Pedido %1 não tem itens.").arg(numped).toStdString());

    Documento d;
    d.numped = numped;
    d.codfilial = int(p.integer(u"codfilial"));
    d.tpAmb = cfg.ambiente;
    d.serie = cfg.serie;
    // A blank natop keeps Documento's own default.
    if (!cfg.natop.trimmed().isEmpty()) d.natOp = cfg.natop.trimmed();
    d.pCredSN = cfg.pcredsn;
    d.infCpl = texto(p, u"obs1");
    const QString frete = texto(p, u"ModFrete").toUpper();
    // CIF gives 0, FOB gives 1, anything else or empty gives 9.
    d.modFrete = frete == u"CIF" ? 0 : frete == u"FOB" ? 1 : 9;

    const Row e = db_.first(kEmpresa, {int(p.integer(u"codfilial"))});
    if (e.isEmpty())
        throw std::runtime_error(QStringLiteral("Empresa %1 do pedido não cadastrada.").arg(p.integer(u"codfilial")).toStdString());
    d.emitente.CNPJ = SoCaracteresId(e.text(u"cnpj"));
    d.emitente.xNome = texto(e, u"razaosocial");
    d.emitente.xFant = texto(e, u"fantasia");
    d.emitente.IE = SoCaracteresId(e.text(u"ie"));
    d.emitente.CRT = cfg.crt;
    // The municipality code is empty when codmunicipio is NULL. Its name comes from the join,
    // falling back to cidade.
    d.emitente.ender = {texto(e, u"endereco"), texto(e, u"numero"), texto(e, u"complemento"), texto(e, u"bairro"),
                    e.isNull(u"codmunicipio") ? QString() : QString::number(e.integer(u"codmunicipio")),
                    e.text(u"municipio").isEmpty() ? texto(e, u"cidade") : texto(e, u"municipio"),
                    texto(e, u"uf").toUpper(), SoDigitos(e.text(u"cep")), e.text(u"telefone")};

    const Row c = db_.first(kCliente, {int(p.integer(u"codcli"))});
    if (c.isEmpty())
        throw std::runtime_error(QStringLiteral("Cliente %1 do pedido não cadastrado.").arg(p.integer(u"codcli")).toStdString());
    d.dest.codcli = int(c.integer(u"codcli"));
    d.dest.xNome = texto(c, u"cliente");
    // CNPJ wins; CPF is used only when there is no CNPJ.
    const QString cnpj = SoCaracteresId(c.text(u"cnpj"));
    if (!cnpj.isEmpty()) d.dest.CNPJ = cnpj;
    else d.dest.CPF = SoDigitos(c.text(u"cpf"));
    const QString ie = SoCaracteresId(c.text(u"ie"));
    // "ISENTO" gives 2, any other value 1 with the IE kept, empty 9. indFinal is 1 only in the
    // last case.
    if (ie == u"ISENTO") d.dest.indIEDest = 2;
    else if (!ie.isEmpty()) { d.dest.indIEDest = 1; d.dest.IE = ie; }
    else d.dest.indIEDest = 9;
    d.indFinal = d.dest.indIEDest == 9 ? 1 : 0;
    d.dest.email = texto(c, u"email");
    // Without a joined code, the name lookup may supply both code and name; failing that, cidade
    // is the name.
    QString cMun = c.isNull(u"ibge") ? QString() : QString::number(c.integer(u"ibge"));
    QString xMun = texto(c, u"municipio");
    if (cMun.isEmpty()) {
        const Row m = db_.first(kMunicipioPorNome, {texto(c, u"cidade"), texto(c, u"uf")});
        if (!m.isEmpty()) { cMun = QString::number(m.integer(u"id")); xMun = m.text(u"nome"); }
    }
    d.dest.ender = {texto(c, u"endereco"), texto(c, u"numero"), texto(c, u"complemento"), texto(c, u"bairro"),
                    cMun, xMun.isEmpty() ? texto(c, u"cidade") : xMun, texto(c, u"uf").toUpper(),
                    SoDigitos(c.text(u"cep")), c.text(u"tel1")};

    Decimal bruto;
    for (const Row& r : itens) {
        Item i;
        i.codprod = int(r.integer(u"codprod"));
        i.xProd = texto(r, u"descricao");
        i.cEAN = texto(r, u"ean13");
        i.NCM = texto(r, u"NomenclaturaMercosul");
        i.cfopProduto = texto(r, u"CFOPVenda");
        // The order item's unit wins over the product's.
        i.uCom = texto(r, u"xUND").isEmpty() ? texto(r, u"und") : texto(r, u"xUND");
        i.qCom = r.decimal(u"qt");
        i.vUnCom = r.decimal(u"punit");
        i.cstProduto = texto(r, u"cst");
        i.pICMS = r.decimal(u"percdebicms");
        i.pRedBC = r.decimal(u"PercRedBC");
        i.cstPIS = SoDigitos(r.text(u"CSTPisSai"));
        i.cstCOFINS = SoDigitos(r.text(u"CSTCofinsSai"));
        i.cstIPI = SoDigitos(r.text(u"CSTIPISai"));
        i.pPIS = r.decimal(u"percdebpiscofins");
        i.pCOFINS = r.decimal(u"percofins");
        i.pIPI = r.decimal(u"percipi");
        if (r.isS(u"Veiculo")) {
            Veiculo v;
            v.tpOp = texto(r, u"TWtpOp"); v.chassi = texto(r, u"TWchassi"); v.cCor = texto(r, u"TWcCor");
            v.xCor = texto(r, u"TWxCor"); v.pot = texto(r, u"TWpot"); v.cilin = texto(r, u"TWcilin");
            v.pesoL = texto(r, u"TWpesoL"); v.pesoB = texto(r, u"TWpesoB"); v.nSerie = texto(r, u"TWnSerie");
            v.tpComb = texto(r, u"TWtpComb"); v.nMotor = texto(r, u"TWnMotor"); v.CMT = texto(r, u"TWCMT");
            v.dist = texto(r, u"TWdist"); v.anoMod = texto(r, u"TWanoMod"); v.anoFab = texto(r, u"TWanoFab");
            v.tpPint = texto(r, u"TWtpPint"); v.tpVeic = texto(r, u"TWtpVeic"); v.espVeic = texto(r, u"TWespVeic");
            v.VIN = texto(r, u"TWVIN"); v.condVeic = texto(r, u"TWcondVeic"); v.cMod = texto(r, u"TWcMod");
            v.cCorDENATRAN = texto(r, u"TWcCorDENATRAN"); v.lota = texto(r, u"TWlota"); v.tpRest = texto(r, u"TWtpRest");
            i.veiculo = v;
        }
        // Each line is rounded to 2 places before summing. For example, lines of 10.00 and 5.50
        // give bruto 15.50.
        bruto += (i.qCom * i.vUnCom).rounded(2);
        d.itens.push_back(std::move(i));
    }
    // The document's total is the order's net value: what the items add up
    // to beyond it is the order's discount, what falls short a surcharge.
    const Decimal liquido = p.decimal(u"vlliquido").rounded(2);
    // With bruto 15.50, a net of 15.00 gives vDescPedido 0.50 and a net of 16.00 gives
    // vOutroPedido 0.50. An equal net leaves vOutroPedido 0.
    if (liquido < bruto) d.vDescPedido = bruto - liquido;
    else d.vOutroPedido = liquido - bruto;

    // A single payment, typed from the order's currency.
    d.pag.push_back({TipoPagamento(p.text(u"tipomoeda")), texto(p, u"moeda"), {}});
    return d;
}

// The authorized check runs outside the transaction. Inside it, an unfinished document is returned
// with its situacao and chave so the caller can resume it. Otherwise the next number is taken, the
// series advanced and a 'reservado' row inserted, with the recipient's name cut to 100 characters.
Reserva FiscalStore::reservaNumero(int codfilial, int serie, int ambiente, int numped, int codcli,
                                   const QString& destinatario)
{
    const QVariant autorizada = db_.scalar(kAutorizadoDoPedido, {numped, codfilial, ambiente});
    if (autorizada.isValid())
        throw std::runtime_error(QStringLiteral("O pedido %1 já tem a NF-e nº %2 autorizada.")
                                     .arg(numped).arg(autorizada.toInt()).toStdString());
    // The series row exists before the unit of work locks it, so that two
    // workstations meet on one FOR UPDATE instead of two inserts.
    db_.exec(kCriaSerie, {codfilial, serie, ambiente});
    return db_.transact([&] {
        Reserva r;
        const Row aberto = db_.first(kAbertoDoPedido, {numped, codfilial, ambiente});
        if (!aberto.isEmpty()) {
            r.id = int(aberto.integer(u"id"));
            r.numero = int(aberto.integer(u"numero"));
            r.situacao = aberto.text(u"situacao");
            r.chave = aberto.text(u"chave");
            return r;
        }
        // The row exists because kCriaSerie ran just before.
        const Row s = db_.first(kProximo, {codfilial, serie, ambiente});
        r.numero = int(s.integer(u"proximo"));
        db_.exec(kAvanca, {codfilial, serie, ambiente});
        db_.exec(kNovoDocumento, {codfilial, serie, ambiente, r.numero, numped, codcli, destinatario.left(100)});
        r.id = int(db_.lastInsertId());
        r.situacao = QStringLiteral("reservado");
        return r;
    });
}

void FiscalStore::marcaEnviado(int id, const QString& chave, const QByteArray& xml, const QDateTime& dhEmi, Decimal vNF)
{
    // The XML is stored as UTF-8 text and the emission time in local time.
    db_.exec(kEnviado, {chave, QString::fromUtf8(xml), dhEmi.toLocalTime(), vNF, id});
}

void FiscalStore::marcaResultado(int id, const QString& situacao, int cstat, const QString& xmotivo)
{
    // xmotivo is cut to 255 characters, as in every answer stored here.
    db_.exec(kResultado, {situacao, cstat, xmotivo.left(255), id});
}

void FiscalStore::marcaAutorizado(int id, int cstat, const QString& xmotivo, const QString& protocolo,
                                  const QDateTime& dhRecbto, const QByteArray& nfeProc, const ResumoNFe& d)
{
    // A single transaction. Once the guarded update affects a row, the document is marked, the
    // nfsaidas row and items are created and the link is written together.
    db_.transact([&] {
        if (db_.exec(kAutorizado, {cstat, xmotivo.left(255), protocolo, dhRecbto.toLocalTime(),
                                   QString::fromUtf8(nfeProc), id}) == 0)
            return;  // already recorded by another answer
        const Row doc = db_.first(kDocumento, {id});
        // Number, date and total come from the authorized XML; client and branch come from the
        // document row.
        db_.exec(kNfSaida, {int(d.nNF), Param(doc.value(u"codcli")), Param(doc.value(u"codfilial")), d.dtEmissao, d.vNF});
        const qint64 numtrans = db_.lastInsertId();
        QString sql = QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, codprod, und, qt, punit, Devolvido) VALUES ");
        Params params;
        for (size_t k = 0; k < d.itens.size(); ++k) {
            const auto& i = d.itens[k];
            // One placeholder group and five parameters per item. The unit is cut to 6 characters
            // and Devolvido is fixed at 'N'.
            sql += (k ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, ?, ?, 'N')");
            params.insert(params.end(), {qlonglong(numtrans), i.codprod, i.uCom.left(6), i.qCom, i.vUnCom});
        }
        db_.exec(sql, params);
        db_.exec(kLigaNfSaida, {qlonglong(numtrans), id});
    });
}

int FiscalStore::proximaSequenciaEvento(int idDocumento, int tipo)
{
    return db_.scalar(kSequencia, {idDocumento, tipo}).toInt();
}

int FiscalStore::novoEvento(int idDocumento, int tipo, int sequencia, const QDateTime& dh, const QString& texto,
                            const QByteArray& xml)
{
    // Delete and insert share one transaction, and the new row's id is returned for marcaEvento.
    return db_.transact([&] {
        // An earlier attempt of the same sequence that got no answer is replaced.
        db_.exec(kApagaPendente, {idDocumento, tipo, sequencia});
        db_.exec(kNovoEvento, {idDocumento, tipo, sequencia, dh, texto, QString::fromUtf8(xml)});
        return int(db_.lastInsertId());
    });
}

void FiscalStore::marcaEvento(int idEvento, int idDocumento, int tipo, bool registrado, int cstat, const QString& xmotivo,
                              const QString& protocolo, const QByteArray& proc, const QDateTime& dh)
{
    db_.transact([&] {
        // Anything not registered is stored as 'rejeitado'.
        db_.exec(kMarcaEvento, {registrado ? QStringLiteral("registrado") : QStringLiteral("rejeitado"), cstat,
                                xmotivo.left(255), protocolo, QString::fromUtf8(proc), idEvento});
        // 110111 is the cancellation type. The document gets the event time and nfsaidas its date.
        if (registrado && tipo == 110111) {
            db_.exec(kCancelaDocumento, {dh, idDocumento});
            db_.exec(kCancelaSaida, {dh.date(), idDocumento});
        }
    });
}

std::optional<DocumentoFiscal> FiscalStore::documento(int id)
{
    const Row r = db_.first(kDocumento, {id});
    // std::nullopt when no row has that id.
    if (r.isEmpty()) return std::nullopt;
    return leDocumento(r);
}

std::optional<DocumentoFiscal> FiscalStore::documentoPorChave(const QString& chave)
{
    const Row r = db_.first(kDocumentoPorChave, {chave});
    // std::nullopt when no document has that key.
    if (r.isEmpty()) return std::nullopt;
    return leDocumento(r);
}

std::vector<DocumentoFiscal> FiscalStore::documentos(int codfilial, const QDate& de, const QDate& ate)
{
    std::vector<DocumentoFiscal> v;
    // ate plus one day at midnight as the exclusive end makes both dates inclusive. de equal to
    // ate covers that whole day.
    for (const Row& r : db_.query(kDocumentos, {codfilial, QDateTime(de, QTime(0, 0)), QDateTime(ate.addDays(1), QTime(0, 0))}))
        v.push_back(leDocumento(r));
    return v;
}

} // namespace nfe
