/*
 * Holds the register's rules that need no widgets or database: EAN-13 check digits and the next
 * short barcode, LIKE patterns, the column defaults of a new product, and the caption/value lists
 * shown in radio groups, menus and the vehicle page. Each list function builds its vector in a
 * function-local static on the first call and returns a const reference, so every caller shares
 * one instance. Three local builders turn literal tables into Opcao entries: the code taken from a
 * bracketed caption, explicit pairs, or a zero-padded position. The fiscal helpers map a chosen
 * CST or CFOP to the other values the screen should change, and RecusaCampoFiscal checks text
 * typed into the fiscal grid.
 */
#include "catalogo.h"

#include "Formato.h"

namespace catalogo {

// Walks the twelve characters once, adding each digit times its weight, then takes the distance to
// the next multiple of ten. Example: "000000000001" has only index 11 set; that index is odd, so
// the sum is 3 and the digit is (10 - 3) % 10 = 7.
int DigitoEan13(const QString& dozeDigitos)
{
    // A wrong length is refused before any character is read, so shorter or longer input never
    // reaches at().
    if (dozeDigitos.size() != 12)
        return -1;
    int soma = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = dozeDigitos.at(i);
        // Any character outside '0'..'9' gives -1, including spaces and signs.
        if (c < u'0' || c > u'9')
            return -1;
        // An even zero-based index is an odd position counted from the left, so it weighs 1; an
        // odd index weighs 3.
        soma += (c.unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    // The outer % 10 turns a full ten into 0: a sum of 30 gives (10 - 0) % 10 = 0, not 10.
    return (10 - soma % 10) % 10;
}

// Trace of "1240": chopped(1) gives "124", n = 125, padded to "000000000125"; the weighted sum is
// 1*3 + 2*1 + 5*3 = 20, so the check digit is 0 and the result is "1250". The number part is
// written without padding, so the result is not thirteen digits long.
QString GerarEan(const QString& maiorMaisUm)
{
    const QString t = maiorMaisUm.trimmed();
    // Text of zero or one character has no check digit to drop and is read whole: "" gives base 0
    // and "5" gives base 5.
    const qint64 base = t.size() < 2 ? t.toLongLong() : t.chopped(1).toLongLong();  // not a number gives 0
    const qint64 n = base + 1;
    // Left-pads n to at least twelve digits for DigitoEan13; a longer n is not cut by arg, so
    // right(12) keeps its last twelve digits.
    const QString doze = QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'));
    return QString::number(n) + QString::number(DigitoEan13(doze.right(12)));
}

// Only a blank value or exactly "0" after trimming counts as empty: " 0 " is empty, "00" is not.
bool CodigoVazio(const QString& valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() || v == u"0";
}

// Both wrap the output of EscaparLike: LikeContem adds a % on each side for a match anywhere,
// LikeComeca only a trailing % for a match at the start.
QString LikeContem(const QString& texto) { return u'%' + EscaparLike(texto) + u'%'; }
QString LikeComeca(const QString& texto) { return EscaparLike(texto) + u'%'; }

// Keys are inserted with the exact spelling shown; QMap keys are case-sensitive, so a second
// spelling of one column would add a separate entry. Callers add codprod afterwards.
Produto ValoresNovoProduto(const QDate& hoje)
{
    Produto p;
    // Numeric columns start as the integer 0.
    for (const char* c : {"iss", "comissao", "pcompra", "percomis", "pcusto", "punit", "percustoop", "perlucro",
                          "estoqueminimo", "estoqueideal", "codsecao", "codfornec", "qtestoque", "quota", "cubagem"})
        p.insert(QString::fromLatin1(c), 0);
    // Yes/no columns start as "N".
    for (const char* c : {"acessorio", "importado", "foradelinha", "materiaprima", "ProducPropria", "Calcados", "Veiculo",
                          "CotrolIBAMA"})
        p.insert(QString::fromLatin1(c), QStringLiteral("N"));
    // Text defaults; several of them are stored values of the lists below, such as cst "00",
    // TributECF "T17", TIPO_ITEM "00", TipoRecolhimento "0", UndMedCENFOP "29" (Unidade) and
    // UndMedDIEF "08" (Unidade).
    const std::pair<const char*, const char*> textos[] = {
        {"TipoRecolhimento", "0"}, {"revenda", "S"}, {"TabPreco", "S"}, {"CorMiudeza", "M"}, {"und", "UN"},
        {"UnCompra", "UN"}, {"cst", "00"}, {"TIPO_ITEM", "00"}, {"cstEnt", "00"}, {"TipoFracionamento", "INTEIRO"},
        {"CSTIPIEnt", "49"}, {"CSTPisEnt", "98"}, {"CSTCofinsEnt", "98"}, {"CSTIPISai", "99"}, {"CSTPisSai", "49"},
        {"CSTCofinsSai", "49"}, {"TributECF", "T17"}, {"CFOPVenda", "5102"}, {"Situacao", "DISPONIVEL"},
        {"NatReceita", "999"}, {"UndMedCENFOP", "29"}, {"UndMedDIEF", "08"}};
    for (const auto& [c, v] : textos)
        p.insert(QString::fromLatin1(c), QString::fromLatin1(v));
    // Multiples and package quantity start at 1, not 0.
    p.insert(QStringLiteral("MultiploAtacado"), 1);
    p.insert(QStringLiteral("QtEmbCompra"), 1);
    // The registration date is the date passed in; the caller decides what today is.
    p.insert(QStringLiteral("dtcadastro"), hoje);
    return p;
}

const QVector<Opcao>& OpcoesRevenda()
{
    // Order is the display order; the stored value is one letter, so "Serviço" stores "N" and
    // "Mercadoria" stores "S".
    static const QVector<Opcao> v{{QStringLiteral("Serviço"), QStringLiteral("N")},
                                  {QStringLiteral("Mercadoria"), QStringLiteral("S")},
                                  {QStringLiteral("Imobilizado"), QStringLiteral("I")},
                                  {QStringLiteral("Almoxarifado"), QStringLiteral("A")},
                                  {QStringLiteral("Consumo"), QStringLiteral("C")},
                                  {QStringLiteral("Conssignado"), QStringLiteral("G")},
                                  {QStringLiteral("Tratamento"), QStringLiteral("T")}};
    return v;
}

const QVector<Opcao>& OpcoesMateriaPrima()
{
    // Stored values match CorDoTipo: "S" and "I" get their own colours, "N" falls to black.
    static const QVector<Opcao> v{{QStringLiteral("Matéria-Prima"), QStringLiteral("S")},
                                  {QStringLiteral("Produto Inacabado"), QStringLiteral("I")},
                                  {QStringLiteral("Produto Final"), QStringLiteral("N")}};
    return v;
}

const QVector<Opcao>& OpcoesImportado()
{
    static const QVector<Opcao> v{{QStringLiteral("Imp. Adquirida no Brasil"), QStringLiteral("A")},
                                  {QStringLiteral("Imp. Direta"), QStringLiteral("I")},
                                  {QStringLiteral("Nacional"), QStringLiteral("N")}};
    return v;
}

const QVector<Opcao>& OpcoesFracionamento()
{
    static const QVector<Opcao> v{{QStringLiteral("Não Fracionar"), QStringLiteral("INTEIRO")},
                                  {QStringLiteral("Fracionar"), QStringLiteral("FRACIONAR")},
                                  {QStringLiteral("Fracionar de Meia Unidade"), QStringLiteral("MEIA")}};
    return v;
}

const QVector<Opcao>& OpcoesBrinde()
{
    // Caption and stored value are the same text.
    static const QVector<Opcao> v{{QStringLiteral("BONÉ"), QStringLiteral("BONÉ")},
                                  {QStringLiteral("CAMISETA"), QStringLiteral("CAMISETA")},
                                  {QStringLiteral("CANETA"), QStringLiteral("CANETA")},
                                  {QStringLiteral("CHAVEIRO"), QStringLiteral("CHAVEIRO")},
                                  {QStringLiteral("RÉGUA"), QStringLiteral("RÉGUA")}};
    return v;
}

const QVector<QString>& TiposArmacao()
{
    // Plain strings: the caption is what gets stored.
    static const QVector<QString> v{QStringLiteral("ACETATO OU ZILO"), QStringLiteral("ARO TOTAL"),
                                    QStringLiteral("FIO DE NYLON"), QStringLiteral("PARAFUSADA")};
    return v;
}

// Compares the exact text: "S" blue, "I" red, and anything else, including "N", an empty string or
// a lowercase letter, black.
QColor CorDoTipo(const QString& materiaprima)
{
    if (materiaprima == u"S")
        return QColor(Qt::blue);
    if (materiaprima == u"I")
        return QColor(Qt::red);
    return QColor(Qt::black);
}

// Checks the rules in table order and returns at the first failure, so the user sees one message
// at a time, with the same suffix appended to each.
std::optional<QString> ValidarVeiculo(const Produto& p)
{
    struct Regra {
        const char* coluna;
        const char* mensagem;
        // True when the trimmed value must be exactly four characters long instead of merely
        // non-empty.
        bool quatroDigitos;
    };
    // Table order is the order in which missing fields are reported.
    static const Regra regras[] = {
        {"TWtpOp", "O tipo de operação está inválido.", false},
        {"TWchassi", "O Chassi está inválido.", false},
        {"TWrenavam", "O Renavan está inválido.", false},
        {"TWnMotor", "O Número do Motor está inválido.", false},
        {"TWxCor", "A Cor está inválida.", false},
        {"TWtpComb", "O Tipo de Combustível está inválido.", false},
        {"TWpesoL", "O Pêso Líquido está inválido.", false},
        {"TWpesoB", "O Pêso Bruto está inválido.", false},
        {"TWnSerie", "A Série está inválida.", false},
        {"TWcilin", "A Cilidrada está inválida.", false},
        {"TWpot", "A Potência está inválida.", false},
        {"TWCMT", "A Capacidade Máxima de Tração está inválida.", false},
        {"TWdist", "A Distância entre os Eixos está inválida.", false},
        {"TWanoMod", "O Ano Modelo de Fabrição está inválido. Tem que conter 4 Dígitos.", true},
        {"TWanoFab", "O Ano de Fabrição está inválido. Tem que conter 4 Dígitos.", true},
        {"TWtpPint", "O Tipo da Pintura está inválido.", false},
        {"TWtpVeic", "O Tipo do Veículo está inválido.", false},
        {"TWespVeic", "A Espécie do Veículo está inválida.", false},
        {"TWVIN", "A Condição do Chassi está inválida.", false},
        {"TWcondVeic", "A Condição do Veículo está inválida.", false},
        {"TWcMod", "O Código Marca Modelo está inválido.", false},
        {"TWlota", "A Capacidade Máxima de Lotação está inválida.", false},
        {"TWtpRest", "A Restrição de Lotação está inválida.", false},
        {"TWcCor", "A Cor está inválida.", false},
        {"TWcCorDENATRAN", "A Cor DENATRAN está inválida.", false},
    };
    for (const Regra& r : regras) {
        QString v;
        // Case-insensitive scan of the whole map for each rule; if two keys differ only in case,
        // the last one in map order wins. A column absent from the map leaves v empty, which fails
        // the rule.
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            if (it.key().compare(QLatin1String(r.coluna), Qt::CaseInsensitive) == 0)
                v = it.value().toString().trimmed();
        // The four-digit rule counts characters only: "199" fails, "1999" passes, and so would any
        // other four characters.
        if (r.quatroDigitos ? v.size() != 4 : v.isEmpty())
            return QString::fromUtf8(r.mensagem) + QStringLiteral(" Por favor, informe do cadastro de Produtos");
    }
    // Every rule passed.
    return std::nullopt;
}

namespace {

// Entries written "(NN) caption": the value is the code in brackets.
QVector<Opcao> comCodigo(std::initializer_list<const char*> captions)
{
    // Caption is kept whole; the value is the text between the first character and the first ')'.
    QVector<Opcao> v;
    for (const char* c : captions) {
        const QString t = QString::fromUtf8(c);
        // Trace: "(00) Tributada Integralmente" has ')' at index 3, so mid(1, 2) gives "00".
        v.push_back({t, t.mid(1, t.indexOf(u')') - 1)});
    }
    return v;
}

// Both texts are taken verbatim, so a list can store values that are not in its captions, such as
// "S" for "Serviço Tributado".
QVector<Opcao> pares(std::initializer_list<std::pair<const char*, const char*>> l)
{
    QVector<Opcao> v;
    for (const auto& [c, val] : l)
        v.push_back({QString::fromUtf8(c), QString::fromUtf8(val)});
    return v;
}

// Entries stored by their position, from `primeiro`, with `digitos` digits.
QVector<Opcao> porPosicao(std::initializer_list<const char*> captions, int primeiro, int digitos)
{
    // The counter starts at primeiro and goes up by one per caption in list order.
    QVector<Opcao> v;
    int i = primeiro;
    for (const char* c : captions)
        v.push_back({QString::fromUtf8(c), QStringLiteral("%1").arg(i++, digitos, 10, QLatin1Char('0'))});
    return v;
}

}  // namespace

const QVector<Opcao>& CstIcms()
{
    // Some captions keep trailing spaces; the values are unaffected because they come from the
    // brackets.
    static const QVector<Opcao> v = comCodigo({
        "(00) Tributada Integralmente",
        "(10) Tributada com Substituição Tributária ",
        "(20) Tributada com Redução da Base de Cálculo ",
        "(30) Isenta ou não Tributada e com cobrança de ICMS Subt. Tributária ",
        "(40) Isenta",
        "(41) Não Tributada",
        "(50) Suspensão",
        "(51) Diferimento",
        "(60) Icms cobrado anteriormente por Subt. Tributária",
        "(70) Com Redução da Base de Cálculo e cobrança de ICMS Subst. Tributária",
        "(90) Outros"});
    return v;
}

const QVector<Opcao>& CstIpiEntrada()
{
    // Entry codes only (00 to 05 and 49); the exit codes are in CstIpiSaida.
    static const QVector<Opcao> v = comCodigo({
        "(00) Entrada com recuperação de crédito", "(01) Entrada tributada com alíquota zero",
        "(02) Entradas Isentas", "(03) Entrada Não-Incidência", "(04) Entrada Imune", "(05) Entrada com Suspensão",
        "(49) Outras Entradas"});
    return v;
}

const QVector<Opcao>& CstIpiSaida()
{
    static const QVector<Opcao> v = comCodigo({
        "(50) Saídas Tributadas", "(51) Saídas Tributadas com Alíquota Zero", "(52) Saídas Isentas",
        "(53) Saídas Não-Tributadas", "(54) Saídas Imunes", "(55) Saídas com Suspensão", "(99) Outras Saídas"});
    return v;
}

const QVector<Opcao>& CstPisCofins()
{
    // One list for entry and exit: codes 01 to 49 are exit codes, 50 and above entry codes.
    static const QVector<Opcao> v = comCodigo({
        "(01) Operação Tributável - Base de Cálculo = Valor da Operação Alíquota Normal (Cumulativo/Não Cumulativo)",
        "(02) Operação Tributável - Base de Calculo = Valor da Operação (Alíquota Diferenciada)",
        "(03) Operação Tributável - Base de Calculo = Quantidade Vendida x Alíquota por Unidade de Produto",
        "(04) Operação Tributável - Tributação Monofásica - (Alíquota Zero)",
        "(05) Operação Tributável - (Substituição Tributária)",
        "(06) Operação Tributável - Alíquota Zero",
        "(07) Operação Isenta da Contribuição",
        "(08) Operação Sem Incidência da Contribuição",
        "(09) Operação com Suspensão da Contribuição",
        "(49) Outras Operações de Saída",
        "(50) Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno",
        "(51) Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno",
        "(52) Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação",
        "(53) Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não Tributadas no Mercado Interno",
        "(54) Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação",
        "(55) Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação",
        "(56) Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não Tributadas no Mercado Interno, e de Exportação",
        "(60) Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado Interno",
        "(61) Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado Interno",
        "(62) Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação",
        "(63) Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno",
        "(64) Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de Exportação",
        "(65) Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação",
        "(66) Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno e de Exportação",
        "(67) Crédito Presumido - Outras Operações",
        "(70) Operação de Aquisição sem Direito a Crédito",
        "(71) Operação de Aquisição com Isenção",
        "(72) Operação de Aquisição com Suspensão",
        "(73) Operação de Aquisição a Alíquota Zero",
        "(74) Operação de Aquisição sem Incidência da Contribuição",
        "(75) Operação de Aquisição por Substituição Tributária",
        "(98) Outras Operações de Entrada",
        "(99) Outras Operações"});
    return v;
}

const QVector<Opcao>& ListaCst()
{
    // Same codes as CstIcms, so a value picked here equals one picked in the menu; only the
    // captions are shorter.
    static const QVector<Opcao> v = comCodigo({
        "(00) Tributada Integralmente", "(10) Tributada com ST", "(20) Tributada com Redução da BC ",
        "(30) Isenta ou não Tributada e cobrança de ICMS ST ", "(40) Isenta", "(41) Não Tributada", "(50) Suspensão",
        "(51) Diferimento", "(60) Icms cobrado anteriormente por ST", "(70) Com Redução da BC e cobrança de ICMS ST",
        "(90) Outros"});
    return v;
}

const QVector<Opcao>& OpcoesTributECF()
{
    // Some captions are the code itself, such as "N00", "R17" and "TR".
    static const QVector<Opcao> v = pares({{"Subst. Tributária", "F1"}, {"Isento", "I00"}, {"N00", "N00"},
                                           {"R17", "R17"}, {"Tributada 07%", "T07"}, {"Tributada 12%", "T12"},
                                           {"Tributada 17%", "T17"}, {"Tributada 18%", "T18"},
                                           {"Tributada 19%", "T19"}, {"Tributada 25%", "T25"},
                                           {"Tributada 27%", "T27"}, {"TR", "TR"}, {"Serviço Tributado", "S"},
                                           {"Serviço Isento", "Q"}});
    return v;
}

const QVector<Opcao>& OpcoesTipoItem()
{
    // The stored value repeats the first two characters of the caption.
    static const QVector<Opcao> v = pares(
        {{"00 - Mercadoria para Revenda", "00"}, {"01 - Matéria-Prima", "01"}, {"02 - Embalagem", "02"},
         {"03 - Produto em Processo", "03"}, {"04 - Produto Acabado", "04"}, {"05 - Subproduto", "05"},
         {"06 - Produto Intermediário", "06"}, {"07 - Material de Uso e Consumo", "07"},
         {"08 - Ativo Imobilizado", "08"}, {"09 - Serviços", "09"}, {"10 - Outros insumos", "10"},
         {"99 - Outras", "99"}});
    return v;
}

const QVector<Opcao>& OpcoesPesoVariavel()
{
    static const QVector<Opcao> v = pares(
        {{"Variável", "S"}, {"Não Variável", "N"}, {"Vende unitário, não permite multiplicar", "U"}});
    return v;
}

const QVector<Opcao>& OpcoesUndMedCENFOP()
{
    // Values "01" to "31" by position; "Unidade" is the 29th, which gives the default "29" of a
    // new product.
    static const QVector<Opcao> v = porPosicao(
        {"Arroba", "Barril", "Balde", "Cento", "Cartela", "Caixa", "Caixote", "Dúzia", "Embalagem", "Envelope",
         "Fardo", "Garrafa", "Galão", "Quilograma", "Quilolitro", "Quilowatt Hora", "Litro", "Metro Quadrado",
         "Metro Cúbico", "Milheiro", "Metro", "Outras", "Pacote", "Par", "Peça", "Resma", "Saca", "Tonelada",
         "Unidade", "Vidro", "Vara"},
        1, 2);
    return v;
}

const QVector<Opcao>& OpcoesUndMedDIEF()
{
    // "01" to "08"; "Unidade" is last, giving the default "08".
    static const QVector<Opcao> v = porPosicao(
        {"Litro", "Metro", "Metro Cúbico", "Metro Quadrado", "Par", "Quilograma", "Quilowatt-hora", "Unidade"}, 1, 2);
    return v;
}

const QVector<Opcao>& OpcoesModBCST()
{
    // Starts at 0 with one digit: "Preço Tabelado" is "0" and "Pauta" is "5".
    static const QVector<Opcao> v = porPosicao(
        {"Preço Tabelado", "Lista Negativa", "Lista Positiva", "Lista Neutra", "Margem Valor Agregado", "Pauta"}, 0, 1);
    return v;
}

const QVector<Opcao>& OpcoesTipoRecolhimento()
{
    // "0" to "3"; "Não há" is the "0" that a new product starts with.
    static const QVector<Opcao> v = porPosicao(
        {"Não há", "Subst. Tributária", "Antecipado", "Diferencial de Alíquota"}, 0, 1);
    return v;
}

const QVector<Opcao>& OpcoesTipoTributacao()
{
    // Starts at 1: "1" to "3".
    static const QVector<Opcao> v = porPosicao({"Com Débito/Crédito", "Isentas/Não-Tributadas", "Outras"}, 1, 1);
    return v;
}

const QVector<Opcao>& OpcoesTipoSubstituicao()
{
    // "1" and "2".
    static const QVector<Opcao> v = porPosicao({"Agregação", "Pauta Fiscal"}, 1, 1);
    return v;
}

const QVector<Opcao>& Unidades()
{
    // Caption is the full name, value the abbreviation; "UN" is the default sale and purchase
    // unit.
    static const QVector<Opcao> v = pares(
        {{"ARROBA", "ARR"}, {"BARRIL", "BAR"}, {"BALDE", "BD"}, {"CENTO", "CE"}, {"CARTELA", "CTL"},
         {"CAIXA", "CX"}, {"CAIXOTE", "CTX"}, {"DUZIA", "DZ"}, {"EMBALAGEM", "EMB"}, {"ENVELOPE", "ENV"},
         {"FARDO", "FD"}, {"GARRAFA", "GF"}, {"GALÃO", "GL"}, {"QUILOGRAMA", "KG"}, {"QUILOLITRO", "KL"},
         {"QUILOWATT HORA", "W"}, {"LITRO", "L"}, {"METRO QUADRADO", "M2"}, {"METRO CÚBICO", "M3"},
         {"MILHEIRO", "MI"}, {"METRO", "MT"}, {"OUTRAS", "OUT"}, {"PACOTE", "PCT"}, {"PAR", "PR"},
         {"PEÇA", "PÇ"}, {"RESMA", "RS"}, {"SACA", "SC"}, {"TONELADA", "T"}, {"UNIDADE", "UN"},
         {"VIDRO", "VD"}, {"VARA", "VR"}});
    return v;
}

const Opcao& UnidadeKilometro()
{
    // Kept out of Unidades so that only the sale menu of the configured firm adds it.
    static const Opcao o{QStringLiteral("KILOMETRO"), QStringLiteral("KM")};
    return o;
}

// Only "00", "40" and "60" fill fields; any other CST returns both empty, which leaves the other
// fields as they were. Example: "00" for a product that is not a service and is produced in-house
// gives "T17" and "5101"; "40" sets only "I00".
EfeitoCstIcms EfeitoCstIcmsSaida(const QString& cst, bool servico, bool producaoPropria)
{
    EfeitoCstIcms e;
    if (cst == u"00") {
        e.tributEcf = servico ? QStringLiteral("S") : QStringLiteral("T17");
        e.cfopVenda = producaoPropria ? QStringLiteral("5101") : QStringLiteral("5102");
    } else if (cst == u"40") {
        e.tributEcf = QStringLiteral("I00");
    } else if (cst == u"60") {
        e.tributEcf = QStringLiteral("F1");
        e.cfopVenda = producaoPropria ? QStringLiteral("5401") : QStringLiteral("5403");
    }
    return e;
}

EfeitoPisCofins EfeitoCstPisCofinsSaida(const QString& cst)
{
    // Exact string match: "6" without its leading zero is in neither list and gives Manter.
    static const QStringList zerar{"06", "07", "08", "09", "49"};
    static const QStringList parametros{"01", "02", "03", "04", "05"};
    if (zerar.contains(cst))
        return EfeitoPisCofins::Zerar;
    if (parametros.contains(cst))
        return EfeitoPisCofins::DosParametros;
    // Every other code, including all entry codes, leaves the percentages alone.
    return EfeitoPisCofins::Manter;
}

std::optional<QString> CfopEntradaDaVenda(const QString& cfopVenda)
{
    bool ok = false;
    // Leading and trailing spaces are ignored; any non-digit makes ok false.
    const int v = cfopVenda.trimmed().toInt(&ok);
    // Only an output code has an entry twin; the typed prefix of one ("5", "54") has none yet.
    if (!ok || v <= 4000)
        return std::nullopt;
    // Example: " 5403 " reads as 5403 and gives "1403".
    return QString::number(v - 4000);
}

// Returns only the reason, starting in lowercase; the caller composes the full message. Each
// branch tests the trimmed text.
std::optional<QString> RecusaCampoFiscal(CampoFiscal campo, const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    switch (campo) {
    case CampoFiscal::Und:
        // Up to six characters of any kind are accepted.
        if (t.size() > 6)
            return QStringLiteral("tem mais de 6 caracteres");
        break;
    case CampoFiscal::Cst:
        // Refused when longer than four characters or when SoNumeros of the text differs from the
        // text itself.
        if (t.size() > 4 || SoNumeros(t) != t)
            return QStringLiteral("não é um código de situação tributária");
        break;
    case CampoFiscal::Percentual: {
        const auto n = LerNumero(t);
        // Bounds are inclusive: "0" and "100" pass, "100.01" and text that LerNumero cannot read
        // are refused.
        if (!n || *n < Decimal(0) || *n > Decimal(100))
            return QStringLiteral("não é um percentual entre 0 e 100");
        break;
    }
    case CampoFiscal::Barras:
        // Only the length is checked, not the characters.
        if (t.size() > 20)
            return QStringLiteral("tem mais de 20 caracteres");
        break;
    }
    return std::nullopt;
}

// The first two characters after trimming: "8471.30" gives "84"; a shorter text gives what is
// there.
QString GeneroDoNcm(const QString& ncm) { return ncm.trimmed().left(2); }

const QVector<Opcao>& VeiculoTipoOperacao()
{
    // "0" to "3", with "Outros" as "0".
    static const QVector<Opcao> v = porPosicao(
        {"Outros", "Venda Concessionária", "Faturamento Direto para o Consumidor Final",
         "Venda Direta para Grandes Consumidores (frotista, governo, etc)"},
        0, 1);
    return v;
}

const QVector<Opcao>& VeiculoCores()
{
    // Two-digit positions "01" to "16"; "FANTASIA" is "16".
    static const QVector<Opcao> v = porPosicao(
        {"AMARELA", "AZUL", "BEGE", "BRANCA", "CINZA", "DOURADA", "GRENA", "LARANJA", "MARROM", "PRATA", "PRETA",
         "ROSA", "ROXA", "VERDE", "VERMELHA", "FANTASIA"},
        1, 2);
    return v;
}

const QVector<Opcao>& VeiculoCombustiveis()
{
    // Two-digit positions "01" to "18".
    static const QVector<Opcao> v = porPosicao(
        {"ALCOOL", "GASOLINA", "DIESEL", "GASOGENIO", "GAS METANO", "ELETRICO/FONTE INTERNA",
         "ELETRICO/FONTE EXTERNA", "GASOL/GAS NATURAL COMBUSTIVEL", "ALCOOL/GAS NATURAL COMBUSTIVEL",
         "DIESEL/GAS NATURAL COMBUSTIVEL", "VIDE/CAMPO/OBSERVACAO", "ALCOOL/GAS NATURAL VEICULAR",
         "GASOLINA/GAS NATURAL VEICULAR", "DIESEL/GAS NATURAL VEICULAR", "GAS NATURAL VEICULAR", "ALCOOL/GASOLINA",
         "GASOLINA/ALCOOL/GAS NATURAL", "GASOLINA/ELETRICO"},
        1, 2);
    return v;
}

const QVector<Opcao>& VeiculoPinturas()
{
    // Explicit letters, not positions.
    static const QVector<Opcao> v = pares({{"SOLIDA", "S"}, {"METALICA", "M"}});
    return v;
}

const QVector<Opcao>& VeiculoTipos()
{
    // One-digit minimum width from 1: "BICICLETA" is "1" and "MOTOR-CASA" is "26", so values above
    // nine have two digits.
    static const QVector<Opcao> v = porPosicao(
        {"BICICLETA", "CICLOMOTOR", "MOTONETA", "MOTOCICLETA", "TRICICLO", "AUTOMOVEL", "MICROONIBUS", "ONIBUS",
         "BONDE", "REBOQUE", "SEMI-REBOQUE", "CHARRETE", "CAMINHONETA", "CAMINHAO", "CARROCA", "CARRO DE MAO",
         "CAMINHAO TRATOR", "TRATOR DE RODAS", "TRATOR DE ESTEIRAS", "TRATOR MISTO", "QUADRICICULO",
         "CHASSI/PLATAFORMA", "CAMINHONETE", "SIDE-CAR", "UTILITARIO", "MOTOR-CASA"},
        1, 1);
    return v;
}

const QVector<Opcao>& VeiculoEspecies()
{
    // "1" to "7".
    static const QVector<Opcao> v = porPosicao(
        {"PASSAGEIRO", "CARGA", "MISTO", "CORRIDA", "TRACAO", "ESPECIAL", "COLECAO"}, 1, 1);
    return v;
}

const QVector<Opcao>& VeiculoCondicoesChassi()
{
    static const QVector<Opcao> v = pares({{"REMARCADO", "R"}, {"NORMAL", "N"}});
    return v;
}

const QVector<Opcao>& VeiculoCondicoes()
{
    // "1" to "3".
    static const QVector<Opcao> v = porPosicao({"ACABADO", "INACABADO", "SEMI-ACABADO"}, 1, 1);
    return v;
}

const QVector<Opcao>& VeiculoRestricoes()
{
    // Explicit pairs because the codes are not consecutive: "OUTRAS" is "9" after "4".
    static const QVector<Opcao> v = pares({{"NÃO HÁ", "0"}, {"ALIENAÇÃO FIDUCIÁRIA", "1"},
                                           {"ARRENDAMENTO MERCANTIL", "2"}, {"RESERVA DE DOMÍNIO", "3"},
                                           {"PENHOR DE VEÍCULOS", "4"}, {"OUTRAS", "9"}});
    return v;
}

}  // namespace catalogo
