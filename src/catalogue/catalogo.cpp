#include "catalogo.h"

namespace catalogo {

int DigitoEan13(const QString& dozeDigitos)
{
    if (dozeDigitos.size() != 12)
        return -1;
    int soma = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = dozeDigitos.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        soma += (c.unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    return (10 - soma % 10) % 10;
}

QString GerarEan(const QString& maiorMaisUm)
{
    const QString t = maiorMaisUm.trimmed();
    const qint64 base = t.size() < 2 ? t.toLongLong() : t.chopped(1).toLongLong();  // not a number gives 0
    const qint64 n = base + 1;
    const QString doze = QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'));
    return QString::number(n) + QString::number(DigitoEan13(doze.right(12)));
}

bool CodigoVazio(const QString& valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() || v == u"0";
}

QString LikeContem(const QString& texto) { return u'%' + EscaparLike(texto) + u'%'; }
QString LikeComeca(const QString& texto) { return EscaparLike(texto) + u'%'; }

Produto ValoresNovoProduto(const QDate& hoje)
{
    Produto p;
    for (const char* c : {"iss", "comissao", "pcompra", "percomis", "pcusto", "punit", "percustoop", "perlucro",
                          "estoqueminimo", "estoqueideal", "codsecao", "codfornec", "qtestoque", "quota", "cubagem"})
        p.insert(QString::fromLatin1(c), 0);
    for (const char* c : {"acessorio", "importado", "foradelinha", "materiaprima", "ProducPropria", "Calcados", "Veiculo",
                          "CotrolIBAMA"})
        p.insert(QString::fromLatin1(c), QStringLiteral("N"));
    const std::pair<const char*, const char*> textos[] = {
        {"TipoRecolhimento", "0"}, {"revenda", "S"}, {"TabPreco", "S"}, {"CorMiudeza", "M"}, {"und", "UN"},
        {"UnCompra", "UN"}, {"cst", "00"}, {"TIPO_ITEM", "00"}, {"cstEnt", "00"}, {"TipoFracionamento", "INTEIRO"},
        {"CSTIPIEnt", "49"}, {"CSTPisEnt", "98"}, {"CSTCofinsEnt", "98"}, {"CSTIPISai", "99"}, {"CSTPisSai", "49"},
        {"CSTCofinsSai", "49"}, {"TributECF", "T17"}, {"CFOPVenda", "5102"}, {"Situacao", "DISPONIVEL"},
        {"NatReceita", "999"}, {"UndMedCENFOP", "29"}, {"UndMedDIEF", "08"}};
    for (const auto& [c, v] : textos)
        p.insert(QString::fromLatin1(c), QString::fromLatin1(v));
    p.insert(QStringLiteral("MultiploAtacado"), 1);
    p.insert(QStringLiteral("QtEmbCompra"), 1);
    p.insert(QStringLiteral("dtcadastro"), hoje);
    return p;
}

const QVector<Opcao>& OpcoesRevenda()
{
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
    static const QVector<Opcao> v{{QStringLiteral("BONÉ"), QStringLiteral("BONÉ")},
                                  {QStringLiteral("CAMISETA"), QStringLiteral("CAMISETA")},
                                  {QStringLiteral("CANETA"), QStringLiteral("CANETA")},
                                  {QStringLiteral("CHAVEIRO"), QStringLiteral("CHAVEIRO")},
                                  {QStringLiteral("RÉGUA"), QStringLiteral("RÉGUA")}};
    return v;
}

const QVector<QString>& TiposArmacao()
{
    static const QVector<QString> v{QStringLiteral("ACETATO OU ZILO"), QStringLiteral("ARO TOTAL"),
                                    QStringLiteral("FIO DE NYLON"), QStringLiteral("PARAFUSADA")};
    return v;
}

QColor CorDoTipo(const QString& materiaprima)
{
    if (materiaprima == u"S")
        return QColor(Qt::blue);
    if (materiaprima == u"I")
        return QColor(Qt::red);
    return QColor(Qt::black);
}

std::optional<QString> ValidarVeiculo(const Produto& p)
{
    struct Regra {
        const char* coluna;
        const char* mensagem;
        bool quatroDigitos;
    };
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
        const QString v = p.value(QString::fromLatin1(r.coluna)).toString().trimmed();
        if (r.quatroDigitos ? v.size() != 4 : v.isEmpty())
            return QString::fromUtf8(r.mensagem) + QStringLiteral(" Por favor, informe do cadastro de Produtos");
    }
    return std::nullopt;
}

}  // namespace catalogo
