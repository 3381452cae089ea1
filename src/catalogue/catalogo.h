#pragma once
// Rules of the product register that need no widgets and no database:
// barcodes, the defaults of a new product, the choices of its radio groups,
// the colours of the product kinds and the texts of LIKE searches.

#include "Texto.h"  // EscaparLike
#include <QColor>
#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

// A product as the register edits it: cadprod column name -> value.
using Produto = QMap<QString, QVariant>;

namespace catalogo {

// EAN-13 check digit of twelve digits: odd positions (from the left) weigh 1,
// even positions weigh 3; the digit tops the sum up to a multiple of ten.
// -1 when the text is not exactly twelve digits.
int DigitoEan13(const QString& dozeDigitos);

// The next short barcode of "Gerar EAN". maiorMaisUm is the text of the
// largest short code plus one (empty when there is none): its last digit is
// the old check digit, so it is dropped, the number goes up by one and a new
// check digit is appended. "" -> "17", "1235" -> "1243", "1240" -> "1250".
QString GerarEan(const QString& maiorMaisUm);

// A field of the uniqueness checks counts as empty when blank or "0".
bool CodigoVazio(const QString& valor);

QString LikeContem(const QString& texto);
QString LikeComeca(const QString& texto);

// Column defaults of a new product.
Produto ValoresNovoProduto(const QDate& hoje);

// Shown caption and stored value of a radio group or list entry.
struct Opcao {
    QString caption;
    QString valor;
};
const QVector<Opcao>& OpcoesRevenda();           // "Tipo:"
const QVector<Opcao>& OpcoesMateriaPrima();      // "Tipo de Produto:"
const QVector<Opcao>& OpcoesImportado();         // "Importado:"
const QVector<Opcao>& OpcoesFracionamento();     // "Tipo de Facionamento:"
const QVector<Opcao>& OpcoesBrinde();            // "Tipo de Brinde"
const QVector<QString>& TiposArmacao();          // "Tipo Armação:"

// Text colour of a list row by product kind: blue raw material, red
// unfinished product, black finished product.
QColor CorDoTipo(const QString& materiaprima);

// The vehicle data that an invoice needs; the message of the first missing
// field, or nothing when all are there.
std::optional<QString> ValidarVeiculo(const Produto& p);

// ---- fiscal classification

// Entries of the CST pick menus: the caption starts with the code in brackets.
const QVector<Opcao>& CstIcms();        // "ICMS:" of entry and exit
const QVector<Opcao>& CstIpiEntrada();  // "IPI:" of entry
const QVector<Opcao>& CstIpiSaida();    // "IPI:" of exit
const QVector<Opcao>& CstPisCofins();   // "Pis:" and "Cofins:"
// The list "CST" (exit ICMS), shorter captions than the menu.
const QVector<Opcao>& ListaCst();

// Lists of the fiscal and ECF pages.
const QVector<Opcao>& OpcoesTributECF();
const QVector<Opcao>& OpcoesTipoItem();
const QVector<Opcao>& OpcoesPesoVariavel();
const QVector<Opcao>& OpcoesUndMedCENFOP();
const QVector<Opcao>& OpcoesUndMedDIEF();
const QVector<Opcao>& OpcoesModBCST();
const QVector<Opcao>& OpcoesTipoRecolhimento();
const QVector<Opcao>& OpcoesTipoTributacao();
const QVector<Opcao>& OpcoesTipoSubstituicao();

// Units of the sale and purchase unit menus. "KILOMETRO" is the last entry
// and only offered on the sale menu of one installation.
const QVector<Opcao>& Unidades();
const Opcao& UnidadeKilometro();

// What choosing an exit ICMS CST changes besides `cst`.
struct EfeitoCstIcms {
    std::optional<QString> tributEcf;
    std::optional<QString> cfopVenda;  // the CFOP check runs after it
};
EfeitoCstIcms EfeitoCstIcmsSaida(const QString& cst, bool servico, bool producaoPropria);

// What choosing an exit PIS/COFINS CST does to the exit percentages.
enum class EfeitoPisCofins { Manter, Zerar, DosParametros };
EfeitoPisCofins EfeitoCstPisCofinsSaida(const QString& cst);

// The entry CFOP that follows a sale CFOP (5102 -> 1102); nothing for a
// value that is not an output CFOP number.
std::optional<QString> CfopEntradaDaVenda(const QString& cfopVenda);

// A value typed into the fiscal-data grid: the reason it is refused, or
// nothing. A blank value is always accepted (it stores null).
enum class CampoFiscal { Und, Cst, Percentual, Barras };
std::optional<QString> RecusaCampoFiscal(CampoFiscal campo, const QString& texto);

// The genus of an NCM: its first two characters.
QString GeneroDoNcm(const QString& ncm);

// ---- vehicle lists (stored value of each entry)
const QVector<Opcao>& VeiculoTipoOperacao();
const QVector<Opcao>& VeiculoCores();         // value: two-digit position
const QVector<Opcao>& VeiculoCombustiveis();  // value: two-digit position
const QVector<Opcao>& VeiculoPinturas();
const QVector<Opcao>& VeiculoTipos();         // value: position from 1
const QVector<Opcao>& VeiculoEspecies();
const QVector<Opcao>& VeiculoCondicoesChassi();
const QVector<Opcao>& VeiculoCondicoes();
const QVector<Opcao>& VeiculoRestricoes();

}  // namespace catalogo
