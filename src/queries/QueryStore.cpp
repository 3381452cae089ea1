#include "QueryStore.h"
#include "Marcadores.h"

#include "IndiceProdutos.h"
#include "Texto.h"

#include <QHash>
#include <algorithm>
#include <QSet>
#include <QStringList>
#include <limits>
#include <memory>

namespace {

// Only finished products of the price table, not deleted, with a description
// and an existing section. Each product has one section and at most one
// brand, so the joins give one row per product and the page is read in
// description order from idx_cadprod_materiaprima without grouping; the
// products drive the join (the sections are a lookup), so the order comes
// from the index and not from a sort of every match.
constexpr auto kProdutosInicio =
    u"select p.foto, p.TWxCor, if(p.Veiculo='S', p.TWchassi, p.Referencia) referencia, p.aplicacao, p.codprod,"
    u" p.descricao, p.qtestoque, p.punit, p.codfabricante, s.secao, p.ean13, p.vlmenorpreco, p.EndProd, p.codsecao,"
    u" m.marca, datediff(current_date, p.dtcadastro) Diferenca"
    u" from cadprod p straight_join cadsecao s on s.codsecao = p.codsecao left join cadmarcas m on m.codmarca = p.CodMarca"
    u" where p.materiaprima = 'N' and p.Excluido = 'N' and p.descricao is not null and p.TabPreco = 'S'";
constexpr auto kProdutosFim = u" order by p.descricao, p.codprod limit ? offset ?";
constexpr auto kContarInicio =
    u"select count(*) from cadprod p straight_join cadsecao s on s.codsecao = p.codsecao"
    u" where p.materiaprima = 'N' and p.Excluido = 'N' and p.descricao is not null and p.TabPreco = 'S'";
// A vehicle already on a counted order item is no longer available. NOT
// EXISTS, so an item without a product does not empty the list.
constexpr auto kVeiculoDisponivel =
    u" and (ifnull(p.Veiculo, 'N') <> 'S' or not exists (select 1 from pedidoitens i join pedido pd on pd.numped = i.numped"
    u" where i.codprod = p.codprod and i.Estatistica = 'S'))";

// For the index: the sections that exist (the list joins them), and which
// of the given vehicles are on a counted order item.
constexpr auto kCodigosDasSecoes = u"select codsecao from cadsecao";
constexpr auto kVeiculosEmPedido = u"select distinct i.codprod from pedidoitens i join pedido pd on pd.numped = i.numped"
                                   u" where i.Estatistica = 'S' and i.codprod in (%1)";

constexpr auto kDepartamentos = u"select coddepto, departamento from caddepartamento order by departamento";
constexpr auto kSecoes = u"select codsecao, secao, coddepto from cadsecao order by secao";
constexpr auto kSecoesDoDepto = u"select codsecao, secao, coddepto from cadsecao where coddepto = ? order by secao";
constexpr auto kMarcas = u"select codmarca, marca from cadmarcas order by marca";
// The select inside the insert locks the gap where the name would go, so a
// second workstation waits (or deadlocks and runs again) and then finds it.
constexpr auto kSemMarca =
    u"insert into cadmarcas (marca) select 'SEM MARCA' from dual"
    u" where not exists (select 1 from cadmarcas where marca = 'SEM MARCA')";
constexpr auto kProduto = u"select * from cadprod where codprod = ?";

constexpr auto kFiliais = u"select codempresa, apelido, fantasia, cnpj from cadempresa order by codempresa";
// The stock matrix, a page at a time. From the server: the page's products
// walked in description order on idx_cadprod_descricao (the order comes from
// the index, so the first page costs what it holds, not what the catalogue
// holds), after the last product shown, each with its branch rows.
constexpr auto kMatrizCondicoes =
    u" where p.revenda = 'S' and p.Excluido = 'N' and ifnull(p.foradelinha, '') <> 'S' and p.descricao is not null";
constexpr auto kMatrizPagina =
    u"select p.codprod, p.descricao, p.qtestoque, e.codfilial, e.qt from"
    u" (select p.codprod, p.descricao, p.qtestoque from cadprod p%1%2"
    u" order by p.descricao, p.codprod limit ?) p"
    u" left join estoquef e on e.codprod = p.codprod order by p.descricao, p.codprod, e.codfilial";
constexpr auto kOrdemDaMatriz = u" force index (idx_cadprod_descricao)";
constexpr auto kMatrizContar = u"select count(*) from cadprod p%1";
// From the index: the page's products by key, with their branch rows.
constexpr auto kMatrizPorChave =
    u"select p.codprod, p.descricao, p.qtestoque, e.codfilial, e.qt from cadprod p"
    u" left join estoquef e on e.codprod = p.codprod where p.codprod in (%1)";

constexpr auto kHistorico =
    u"select codestoque, ifnull(numped, codnfentrada) codorig, punit, if(qt > 0, qt, 0) entrada,"
    u" if(qt < 0, -qt, 0) saida, Tipo tipo, usuario, historico, dtestoque, codfilial"
    u" from estoquefilial where codprod = ?";
constexpr auto kHistoricoFim = u" order by dtestoque, codestoque";
constexpr auto kTotais =
    u"select count(*) total, ifnull(sum(if(qt > 0, qt, 0)), 0) totalentrada, ifnull(sum(if(qt < 0, qt, 0)), 0) totalsaidas,"
    u" ifnull(sum(qt), 0) diferencial from estoquefilial where codprod = ?";

constexpr auto kBuscaDescricao =
    u"select codprod, descricao, Referencia, codfabricante, ean13, qtestoque, punit from cadprod"
    u" where descricao like ? order by descricao, codprod limit ?";
constexpr auto kBuscaReferencia =
    u"select codprod, descricao, Referencia, codfabricante, ean13, qtestoque, punit from cadprod"
    u" where Referencia like ? order by Referencia, codprod limit ?";

constexpr auto kBuscaPorChave =
    u"select codprod, descricao, Referencia, codfabricante, ean13, qtestoque, punit from cadprod where ";

// A "contains" search walks the whole catalogue on the server: it may not
// keep working there after its user has moved on.
constexpr int kLimiteServidorMs = 3000;

QString contem(const QString& t) { return u'%' + EscaparLike(t) + u'%'; }

// "?,?,?" for an IN list of keys, each key bound as a value.
QString ListaDeChaves(const std::vector<qint32>& chaves, Params& params)
{
    for (qint32 k : chaves)
        params.push_back(int(k));
    return Marcadores(qsizetype(chaves.size()));
}
QString comeca(const QString& t) { return EscaparLike(t) + u'%'; }

}  // namespace

QString QueryStore::condicoes(const FiltroConsulta& f, Params& params) const
{
    QString w;
    const QString texto = f.texto.trimmed();
    if (!texto.isEmpty()) {
        switch (f.campo) {
        case FiltroConsulta::Descricao:
            if (f.descricaoComVeiculo)
                w += QStringLiteral(" and concat(p.descricao, ifnull(trim(p.TWchassi), ' '), ifnull(trim(p.TWxCor), ' ')) like ?");
            else
                w += QStringLiteral(" and p.descricao like ?");
            params.push_back(contem(texto));
            break;
        case FiltroConsulta::CodInterno:
            w += QStringLiteral(" and p.codprod like ?");
            params.push_back(comeca(texto));
            break;
        case FiltroConsulta::CodFabricante:
            w += QStringLiteral(" and p.codfabricante like ?");
            params.push_back(comeca(texto));
            break;
        case FiltroConsulta::CodBarras:
            w += QStringLiteral(" and p.ean13 like ?");
            params.push_back(contem(texto));
            break;
        case FiltroConsulta::Referencia:
            w += QStringLiteral(" and p.Referencia like ?");
            params.push_back(contem(texto));
            break;
        case FiltroConsulta::Aplicacao:
            w += QStringLiteral(" and p.aplicacao like ?");
            params.push_back(contem(texto));
            break;
        case FiltroConsulta::Chassi:
            w += QStringLiteral(" and p.TWchassi like ?");
            params.push_back(contem(texto));
            break;
        case FiltroConsulta::Renavan:
            w += QStringLiteral(" and p.TWrenavam like ?");
            params.push_back(contem(texto));
            break;
        }
    }
    if (f.veiculoDisponivel)
        w += QString::fromUtf16(kVeiculoDisponivel);
    if (f.semMarca) {
        w += QStringLiteral(" and (p.CodMarca = 0 or p.CodMarca is null)");
    } else if (f.marca) {
        w += QStringLiteral(" and p.CodMarca = ?");
        params.push_back(*f.marca);
    }
    if (f.secao) {
        w += QStringLiteral(" and p.codsecao = ?");
        params.push_back(*f.secao);
    }
    if (f.comEstoque)
        w += QStringLiteral(" and p.qtestoque <> 0");
    return w;
}

std::optional<ConsultaIndice> QueryStore::consultaDoIndice(const FiltroConsulta& f, bool atualizar)
{
    using namespace IndiceProdutos;
    const QString texto = f.texto.trimmed();
    // The RENAVAM is not in the index: the server answers it.
    if (!indice_ || (!texto.isEmpty() && f.campo == FiltroConsulta::Renavan))
        return std::nullopt;
    IndiceTabela* ix = atualizar ? IndiceProdutos::pronto(indice_, db_) : (indice_->pronto() ? indice_ : nullptr);
    if (!ix)
        return std::nullopt;
    ConsultaIndice c;
    if (!texto.isEmpty()) {
        static const int colunas[] = {Descricao, Codigo, CodFabricante, Ean13, Referencia, Aplicacao, Chassi};
        c.colunas = {colunas[f.campo]};
        c.texto = texto;
        c.prefixo = f.campo == FiltroConsulta::CodInterno || f.campo == FiltroConsulta::CodFabricante;
    }
    // The description joined with the trimmed chassis and colour (a blank for
    // either when there is none). The text is trimmed, so it cannot end in
    // those blanks: a row without chassis and colour matches by its
    // description alone; the few rows with them are tested whole.
    std::shared_ptr<std::string> juntos;
    if (!texto.isEmpty() && f.campo == FiltroConsulta::Descricao && f.descricaoComVeiculo) {
        c.candidatas = {Chassi, Cor};
        juntos = std::make_shared<std::string>(ix->dobrar(texto));
    }
    auto secoes = std::make_shared<QSet<qint32>>();
    for (const Row& r : db_.query(kCodigosDasSecoes))
        secoes->insert(qint32(r.integer(u"codsecao")));
    const quint16 n = ix->codigoCategoria(MateriaPrima, u"N");
    const quint16 naoExcluido = ix->codigoCategoria(Excluido, u"N");
    const quint16 tabela = ix->codigoCategoria(TabPreco, u"S");
    const quint16 veiculo = ix->codigoCategoria(Veiculo, u"S");
    std::shared_ptr<QSet<qint32>> emPedido;
    if (f.veiculoDisponivel) {
        // The vehicles of the index, then which of them an order holds.
        ConsultaIndice v;
        v.limite = std::numeric_limits<int>::max() / 2;
        v.contar = false;
        v.aceita = [veiculo](const IndiceTexto& x, int e) { return x.categoria(Veiculo, e) == veiculo; };
        const std::vector<qint32> veiculos = ix->buscar(v).chaves;
        emPedido = std::make_shared<QSet<qint32>>();
        if (!veiculos.empty()) {
            Params params;
            for (const Row& r : db_.query(QString::fromUtf16(kVeiculosEmPedido).arg(ListaDeChaves(veiculos, params)), params))
                emPedido->insert(qint32(r.integer(u"codprod")));
        }
    }
    c.aceita = [f, secoes, n, naoExcluido, tabela, veiculo, emPedido, juntos](const IndiceTexto& x, int e) {
        if (juntos && !(x.textoNulo(Chassi, e) && x.textoNulo(Cor, e))) {
            auto aparado = [&](int col) { return x.textoNulo(col, e) ? std::string_view(" ") : SemBrancos(x.texto(col, e)); };
            std::string inteiro(x.texto(Descricao, e));
            inteiro.append(aparado(Chassi));
            inteiro.append(aparado(Cor));
            if (inteiro.find(*juntos) == std::string::npos)
                return false;
        }
        if (x.categoria(MateriaPrima, e) != n || x.categoria(Excluido, e) != naoExcluido || x.textoNulo(Descricao, e) ||
            x.categoria(TabPreco, e) != tabela || !secoes->contains(x.inteiro(Secao, e)))
            return false;
        if (emPedido && x.categoria(Veiculo, e) == veiculo && emPedido->contains(x.chave(e)))
            return false;
        const qint32 marca = x.inteiro(Marca, e);
        if (f.semMarca ? !(marca == 0 || marca == IndiceTexto::kNulo) : (f.marca && marca != *f.marca))
            return false;
        if (f.secao && x.inteiro(Secao, e) != *f.secao)
            return false;
        return !f.comEstoque || x.numero(Estoque, e) != 0;
    };
    return c;
}

Rows QueryStore::produtos(const FiltroConsulta& f, int limite, int inicio)
{
    if (auto c = consultaDoIndice(f, inicio == 0)) {
        c->inicio = inicio;
        c->limite = limite;
        c->contar = false;
        return LinhasPorChave(db_, QString::fromUtf16(kProdutosInicio) + QStringLiteral(" and "), QStringLiteral("p.codprod"),
                              QStringLiteral("codprod"), indice_->buscar(*c).chaves);
    }
    Params params;
    const QString sql = QString::fromUtf16(kProdutosInicio) + condicoes(f, params) + QString::fromUtf16(kProdutosFim);
    params.push_back(limite);
    params.push_back(inicio);
    return db_.query(db_.comLimiteDeTempo(sql, kLimiteServidorMs), params);
}

qint64 QueryStore::contarProdutos(const FiltroConsulta& f)
{
    if (auto c = consultaDoIndice(f, true)) {
        c->limite = 0;
        return indice_->buscar(*c).total;
    }
    Params params;
    const QString sql = QString::fromUtf16(kContarInicio) + condicoes(f, params);
    return db_.scalar(db_.comLimiteDeTempo(sql, kLimiteServidorMs), params).toLongLong();
}

Rows QueryStore::departamentos() { return db_.query(kDepartamentos); }

Rows QueryStore::secoes(std::optional<int> departamento)
{
    return departamento ? db_.query(kSecoesDoDepto, {*departamento}) : db_.query(kSecoes);
}

Rows QueryStore::marcas() { return db_.query(kMarcas); }

void QueryStore::garanteSemMarca()
{
    db_.transact([&] { db_.exec(kSemMarca); });
}

Row QueryStore::produto(int codprod) { return db_.first(kProduto, {codprod}); }

std::vector<Filial> QueryStore::filiais()
{
    std::vector<Filial> out;
    for (const Row& r : db_.query(kFiliais)) {
        Filial f;
        f.codigo = int(r.integer(u"codempresa"));
        f.nome = r.text(u"apelido").trimmed().isEmpty() ? r.text(u"fantasia") : r.text(u"apelido");
        f.cnpj = r.text(u"cnpj");
        out.push_back(f);
    }
    return out;
}

namespace {

// The code the matrix's "Código" filter stands for: the digits of the text.
std::optional<int> codigoDaMatriz(const QString& texto)
{
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit())
            digitos += c;
    bool ok = false;
    const qlonglong codigo = digitos.toLongLong(&ok);
    if (!ok || codigo <= 0 || codigo > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(codigo);
}

// Rows of (product, branch) in product order become the matrix's lines; a
// row of a branch that no longer exists is not shown.
void JuntaLinhas(const Rows& rows, const std::vector<Filial>& filiais, std::vector<LinhaMatriz>& linhas)
{
    QHash<int, int> coluna;
    for (size_t i = 0; i < filiais.size(); ++i)
        coluna.insert(filiais[i].codigo, int(i));
    for (const Row& r : rows) {
        const int codprod = int(r.integer(u"codprod"));
        if (linhas.empty() || linhas.back().codprod != codprod) {
            LinhaMatriz l;
            l.codprod = codprod;
            l.descricao = r.text(u"descricao");
            l.geral = r.decimal(u"qtestoque");
            l.filiais.resize(filiais.size());
            linhas.push_back(std::move(l));
        }
        if (r.isNull(u"codfilial"))
            continue;
        const auto c = coluna.constFind(int(r.integer(u"codfilial")));
        if (c != coluna.constEnd())
            linhas.back().filiais[size_t(*c)] = r.decimal(u"qt");
    }
}

}  // namespace

QString QueryStore::condicoesMatriz(const FiltroMatriz& f, Params& params) const
{
    QString w = QString::fromUtf16(kMatrizCondicoes);
    if (f.comEstoque)
        w += QStringLiteral(" and p.qtestoque > 0");
    if (f.porCodigo) {
        w += QStringLiteral(" and p.codprod = ?");
        params.push_back(codigoDaMatriz(f.texto).value_or(0));
    } else if (!f.texto.trimmed().isEmpty()) {
        w += QStringLiteral(" and p.descricao like ?");
        params.push_back(contem(f.texto.trimmed()));
    }
    return w;
}

std::optional<ConsultaIndice> QueryStore::consultaMatriz(const FiltroMatriz& f, bool atualizar)
{
    using namespace IndiceProdutos;
    if (!indice_ || f.porCodigo)
        return std::nullopt;
    IndiceTabela* ix = atualizar ? IndiceProdutos::pronto(indice_, db_) : (indice_->pronto() ? indice_ : nullptr);
    if (!ix)
        return std::nullopt;
    ConsultaIndice c;
    const QString texto = f.texto.trimmed();
    if (!texto.isEmpty()) {
        c.colunas = {Descricao};
        c.texto = texto;
    }
    const quint16 sim = ix->codigoCategoria(Revenda, u"S");
    const quint16 naoExcluido = ix->codigoCategoria(Excluido, u"N");
    const quint16 foraDeLinha = ix->codigoCategoria(ForaDeLinha, u"S");
    const bool comEstoque = f.comEstoque;
    c.aceita = [sim, naoExcluido, foraDeLinha, comEstoque](const IndiceTexto& x, int e) {
        return x.categoria(Revenda, e) == sim && x.categoria(Excluido, e) == naoExcluido && !x.textoNulo(Descricao, e) &&
               x.categoria(ForaDeLinha, e) != foraDeLinha && (!comEstoque || x.numero(Estoque, e) > 0);
    };
    return c;
}

PaginaMatriz QueryStore::matrizPagina(const FiltroMatriz& f, const std::vector<Filial>& filiais, const CursorMatriz& cursor,
                                      int limite, bool contar)
{
    PaginaMatriz p;
    if (f.porCodigo && !codigoDaMatriz(f.texto))
        return p;  // no code: nothing matches
    const bool primeira = cursor.inicioIndice == 0 && !cursor.depoisDe;
    if (auto c = consultaMatriz(f, primeira)) {
        c->inicio = cursor.inicioIndice;
        c->limite = limite;
        c->contar = contar;
        const RespostaIndice r = indice_->buscar(*c);
        if (contar)
            p.total = r.total;
        p.haMais = r.haMais;
        p.proximo.inicioIndice = cursor.inicioIndice + int(r.chaves.size());
        if (r.chaves.empty())
            return p;
        Params params;
        // The server answers in any order; the index's order is the list's.
        QHash<int, Rows> porProduto;
        for (Row& row : db_.query(QString::fromUtf16(kMatrizPorChave).arg(ListaDeChaves(r.chaves, params)), params))
            porProduto[int(row.integer(u"codprod"))].push_back(std::move(row));
        for (qint32 k : r.chaves) {
            Rows& rows = porProduto[int(k)];
            const auto filial = [](const Row& r) { return r.isNull(u"codfilial") ? -1 : r.integer(u"codfilial"); };
            std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return filial(a) < filial(b); });
            JuntaLinhas(rows, filiais, p.linhas);  // a product gone from the server is simply missing
        }
        return p;
    }
    Params params;
    QString w = condicoesMatriz(f, params);
    if (cursor.depoisDe) {
        w += QStringLiteral(" and p.descricao >= ? and (p.descricao > ? or p.codprod > ?)");
        params.push_back(cursor.depoisDe->first);
        params.push_back(cursor.depoisDe->first);
        params.push_back(cursor.depoisDe->second);
    }
    params.push_back(limite + 1);  // one more says whether there is a next page
    // "Código" names at most one product: its primary key answers at once,
    // where the description's order would walk the whole index to find
    // that nothing (or one row) matches.
    const QString ordem = f.porCodigo ? QString() : QString::fromUtf16(kOrdemDaMatriz);
    const Rows rows =
        db_.query(db_.comLimiteDeTempo(QString::fromUtf16(kMatrizPagina).arg(ordem, w), kLimiteServidorMs), params);
    JuntaLinhas(rows, filiais, p.linhas);
    if (int(p.linhas.size()) > limite) {
        p.linhas.resize(size_t(limite));
        p.haMais = true;
    }
    if (!p.linhas.empty())
        p.proximo.depoisDe = std::make_pair(p.linhas.back().descricao, p.linhas.back().codprod);
    return p;
}

std::optional<qint64> QueryStore::contarMatriz(const FiltroMatriz& f)
{
    if (f.porCodigo && !codigoDaMatriz(f.texto))
        return 0;
    if (auto c = consultaMatriz(f, false)) {
        c->limite = 0;
        return indice_->buscar(*c).total;
    }
    Params params;
    try {
        return db_.scalar(db_.comLimiteDeTempo(QString::fromUtf16(kMatrizContar).arg(condicoesMatriz(f, params)),
                                               kLimiteServidorMs),
                          params)
            .toLongLong();
    } catch (const DbError& e) {
        if (e.isTimeout())
            return std::nullopt;
        throw;
    }
}

Matriz QueryStore::matriz(const FiltroMatriz& f, const std::function<bool(qint64 lidos)>& progresso)
{
    Matriz m;
    m.filiais = filiais();
    CursorMatriz c;
    for (;;) {
        PaginaMatriz p = matrizPagina(f, m.filiais, c, 2000);
        for (LinhaMatriz& l : p.linhas)
            m.linhas.push_back(std::move(l));
        if (!p.haMais || (progresso && !progresso(qint64(m.linhas.size()))))
            break;
        c = p.proximo;
    }
    return m;
}

QString QueryStore::condicoesHistorico(const FiltroHistorico& f, Params& params) const
{
    QString w;
    params.push_back(f.codprod);
    if (f.filial) {
        w += QStringLiteral(" and codfilial = ?");
        params.push_back(*f.filial);
    }
    if (f.de && f.ate) {
        w += QStringLiteral(" and dtestoque between ? and ?");
        params.push_back(*f.de);
        params.push_back(*f.ate);
    }
    return w;
}

Rows QueryStore::historicoPagina(const FiltroHistorico& f, const std::optional<Row>& depoisDe, int limite)
{
    Params params;
    QString sql = QString::fromUtf16(kHistorico) + condicoesHistorico(f, params);
    if (depoisDe) {
        // After the last movement shown in (date, code) order; a movement
        // without a date comes first, as the server orders NULL.
        const qint64 codigo = depoisDe->integer(u"codestoque");
        if (depoisDe->isNull(u"dtestoque")) {
            sql += QStringLiteral(" and (dtestoque is not null or codestoque > ?)");
            params.push_back(codigo);
        } else {
            const QDate dia = depoisDe->date(u"dtestoque");
            sql += QStringLiteral(" and dtestoque >= ? and (dtestoque > ? or codestoque > ?)");
            params.push_back(dia);
            params.push_back(dia);
            params.push_back(codigo);
        }
    }
    sql += QString::fromUtf16(kHistoricoFim) + QStringLiteral(" limit ?");
    params.push_back(limite);
    return db_.query(sql, params);
}

Rows QueryStore::historico(const FiltroHistorico& f)
{
    Params params;
    const QString sql = QString::fromUtf16(kHistorico) + condicoesHistorico(f, params) + QString::fromUtf16(kHistoricoFim);
    return db_.query(sql, params);
}

TotaisHistorico QueryStore::totaisHistorico(const FiltroHistorico& f)
{
    Params params;
    const Row r = db_.first(QString::fromUtf16(kTotais) + condicoesHistorico(f, params), params);
    TotaisHistorico t;
    t.total = r.integer(u"total");
    t.totalEntrada = r.decimal(u"totalentrada");
    t.totalSaidas = r.decimal(u"totalsaidas");
    t.diferencial = r.decimal(u"diferencial");
    return t;
}

Rows QueryStore::buscaProdutos(bool porReferencia, const QString& texto, int limite)
{
    using namespace IndiceProdutos;
    if (IndiceTabela* ix = IndiceProdutos::pronto(indice_, db_)) {
        ConsultaIndice c;
        if (!texto.isEmpty()) {
            c.colunas = {porReferencia ? int(Referencia) : int(Descricao)};
            c.texto = texto;
        }
        c.ordem = porReferencia ? int(Referencia) : -1;
        c.limite = limite;
        c.contar = false;
        // Every product, as the server's statement: only the text filters
        // (a NULL is never LIKE anything, not even the empty text).
        const int coluna = porReferencia ? int(Referencia) : int(Descricao);
        c.aceita = [coluna](const IndiceTexto& x, int e) { return !x.textoNulo(coluna, e); };
        return LinhasPorChave(db_, QString::fromUtf16(kBuscaPorChave), QStringLiteral("codprod"), QStringLiteral("codprod"),
                              ix->buscar(c).chaves);
    }
    return db_.query(db_.comLimiteDeTempo(QString::fromUtf16(porReferencia ? kBuscaReferencia : kBuscaDescricao),
                                          IndiceProdutos::kLimiteServidorMs),
                     {contem(texto), limite});
}
