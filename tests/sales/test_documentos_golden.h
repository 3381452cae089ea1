/*
 * Holds five raw-string constants, each the expected plain text of one printed sales-document
 * page. Every literal opens with a newline right after R"(, so its first text line is the title,
 * and its blank padding lines and dash rules are part of the expected text. kOrcamento1 is page
 * one of a 14-item quote: thirteen rows, then Continua.... where the totals would be. kOrcamento2
 * is that quote's last page, and kRomaneio lists 14 items on one page. kCupom is a narrow receipt,
 * and kOS is a one-page quote with a measured item.
 */
#pragma once
// Golden text pages of the order documents (the report's plain text).

constexpr const char* kOrcamento1 = R"(
                                           ORCAMENTO
Forma Pgto...: 30 DIAS
Cond. Pgto...: DINHEIRO

Prev. Entrega: 16/03/2026                                                  Digitado por: ROBERTO
                              Vendedor(a): PATRICIA HELENA GOMESImpresso em: 09/03/2026 10:30:00
Numero: 0000000101   Dt.Pedido: 09/03/2026    Impresso por: ADMIN                 Pagina: 1 de 2
------------------------------------------------------------------------------------------------
Raz.Soc.:9001 - JOIAS BRILHO LTDA                     CNPJ....:11.222.333/0001-81
Fatasia:BRILHO                                        Fone....:(19) 3441-2233
Endereco:RUA DAS FLORES, 45                           Cidade..:LIMEIRA - SP
Bairro..:CENTRO                                       Cep.....:13480-000
------------------------------------------------------------------------------------------------
Item| Codigo| Referencia  | Descricao                           |UN |Qt|Vl.Unit|Vl.Des|Sub-Total
------------------------------------------------------------------------------------------------
001 |010101 |REF-10101    |ANEL SOLITARIO 01                    |UN | 2|    10,|00 18,|0    20,00
002 |010102 |REF-10102    |ANEL SOLITARIO 02                    |UN | 2|    10,|00 18,|0    20,00
003 |010103 |REF-10103    |ANEL SOLITARIO 03                    |UN | 2|    10,|00 18,|0    20,00
004 |010104 |REF-10104    |ANEL SOLITARIO 04                    |UN | 2|    10,|00 18,|0    20,00
005 |010105 |REF-10105    |ANEL SOLITARIO 05                    |UN | 2|    10,|00 18,|0    20,00
006 |010106 |REF-10106    |ANEL SOLITARIO 06                    |UN | 2|    10,|00 18,|0    20,00
007 |010107 |REF-10107    |ANEL SOLITARIO 07                    |UN | 2|    10,|00 18,|0    20,00
008 |010108 |REF-10108    |ANEL SOLITARIO 08                    |UN | 2|    10,|00 18,|0    20,00
009 |010109 |REF-10109    |ANEL SOLITARIO 09                    |UN | 2|    10,|00 18,|0    20,00
010 |010110 |REF-10110    |ANEL SOLITARIO 10                    |UN | 2|    10,|00 18,|0    20,00
011 |010111 |REF-10111    |ANEL SOLITARIO 11                    |UN | 2|    10,|00 18,|0    20,00
012 |010112 |REF-10112    |ANEL SOLITARIO 12                    |UN | 2|    10,|00 18,|0    20,00
013 |010113 |REF-10113    |ANEL SOLITARIO 13                    |UN | 2|    10,|00 18,|0    20,00
------------------------------------------------------------------------------------------------
Continua....
------------------------------------------------------------------------------------------------)";

// Second page of the same quote as kOrcamento1, with the same order number and the page counter at
// 2 de 2. The header and client block repeat, the table holds only item 014, and eleven blank
// lines follow it before the footer. Only this page carries the totals. Worked: 14 items of 2
// units at 10,00 give 14 × 20,00 = 280,00 gross. 10,00 percent of that is 28,00 discount, leaving
// 252,00 net, and Qtde 28 is 14 × 2 units.
constexpr const char* kOrcamento2 = R"(
                                           ORCAMENTO
Forma Pgto...: 30 DIAS
Cond. Pgto...: DINHEIRO

Prev. Entrega: 16/03/2026                                                  Digitado por: ROBERTO
                              Vendedor(a): PATRICIA HELENA GOMESImpresso em: 09/03/2026 10:30:00
Numero: 0000000101   Dt.Pedido: 09/03/2026    Impresso por: ADMIN                 Pagina: 2 de 2
------------------------------------------------------------------------------------------------
Raz.Soc.:9001 - JOIAS BRILHO LTDA                     CNPJ....:11.222.333/0001-81
Fatasia:BRILHO                                        Fone....:(19) 3441-2233
Endereco:RUA DAS FLORES, 45                           Cidade..:LIMEIRA - SP
Bairro..:CENTRO                                       Cep.....:13480-000
------------------------------------------------------------------------------------------------
Item| Codigo| Referencia  | Descricao                           |UN |Qt|Vl.Unit|Vl.Des|Sub-Total
------------------------------------------------------------------------------------------------
014 |010114 |REF-10114    |ANEL SOLITARIO 14                    |UN | 2|    10,|00 18,|0    20,00











------------------------------------------------------------------------------------------------
Obs.: Entregar pela manha                                            Total Bruto:         280,00
                                                                     % Desconto:.....      10,00
Comprador:_________________________________  Qtde: 28 Peso: 0,14     Total Desconto.:      28,00
                                                                     Total Liquido..:     252,00
------------------------------------------------------------------------------------------------)";

// One page holding all 14 items of order 0000000109, where the quote split its 14 items as 13 + 1
// over two pages. The table has its own column widths and shows the unit price with three decimals
// (10,000) but the subtotal with two. A long run of blank lines comes before the footer. The
// header adds Tp. Frete and the client block an Insc.Est line. The footer has no percentage line:
// 14 × 2 × 10,00 = 280,00 gross, 28,00 discount, 252,00 net and Qtde 28.
constexpr const char* kRomaneio = R"(
                                           ROMANEIO



Dt.Pedido: 09/03/2026                                                        Impresso por: ADMIN
Forma Pgto...: 30 DIAS        Vendedor(a): PATRICIA HELENA GOMESImpresso em: 09/03/2026 10:30:00
Pedido: 0000000109   Prev. Entrega: 16/03/2026   Tp. Frete: 9                     Pagina: 1 de 1
------------------------------------------------------------------------------------------------
Raz.Soc.:9001 - JOIAS BRILHO LTDA                     CNPJ....:11.222.333/0001-81
Fatansia:BRILHO                                       Fone....:(19) 3441-2233
Endereco:RUA DAS FLORES, 45                           Cidade..:LIMEIRA - SP
Bairro..:CENTRO                                       Cep.....:13480-000
Insc.Est:417.000.111.222
------------------------------------------------------------------------------------------------
Item |Codigo |Referenci|Descricao                         |UN | Qtde    | Vl.Unit.  |  Sub-Total
------------------------------------------------------------------------------------------------
001  |010901 |REF-10901|ANEL SOLITARIO 01                 |UN |        2|     10,000|      20,00
002  |010902 |REF-10902|ANEL SOLITARIO 02                 |UN |        2|     10,000|      20,00
003  |010903 |REF-10903|ANEL SOLITARIO 03                 |UN |        2|     10,000|      20,00
004  |010904 |REF-10904|ANEL SOLITARIO 04                 |UN |        2|     10,000|      20,00
005  |010905 |REF-10905|ANEL SOLITARIO 05                 |UN |        2|     10,000|      20,00
006  |010906 |REF-10906|ANEL SOLITARIO 06                 |UN |        2|     10,000|      20,00
007  |010907 |REF-10907|ANEL SOLITARIO 07                 |UN |        2|     10,000|      20,00
008  |010908 |REF-10908|ANEL SOLITARIO 08                 |UN |        2|     10,000|      20,00
009  |010909 |REF-10909|ANEL SOLITARIO 09                 |UN |        2|     10,000|      20,00
010  |010910 |REF-10910|ANEL SOLITARIO 10                 |UN |        2|     10,000|      20,00
011  |010911 |REF-10911|ANEL SOLITARIO 11                 |UN |        2|     10,000|      20,00
012  |010912 |REF-10912|ANEL SOLITARIO 12                 |UN |        2|     10,000|      20,00
013  |010913 |REF-10913|ANEL SOLITARIO 13                 |UN |        2|     10,000|      20,00
014  |010914 |REF-10914|ANEL SOLITARIO 14                 |UN |        2|     10,000|      20,00






























------------------------------------------------------------------------------------------------
Obs.: Entregar pela manha                                            Total Bruto:         280,00
                                                                     Total Desconto:       28,00
Comprador:_________________________________      Qtde: 28            Total Liquido:       252,00
------------------------------------------------------------------------------------------------)";

// Narrow receipt, with rules shorter than the other pages and empty lines before the first text
// line. Each item takes two lines: code and description, then quantity, unit, unit price and
// subtotal. Worked: 2 × 10,00 = 20,00 plus 1 × 35,50 = 35,50 make the 55,50 total, and the 5,50
// global discount leaves 50,00 to pay. Below that, the ENTRADA amount and each BOLETO installment
// are printed on a line of their own under their headings.
constexpr const char* kCupom = R"(






No 103   09/03/2026 10:30:00    Op.: ADMIN
------------------------------------------------
JOIAS BRILHO LTDA
RUA DAS FLORES
13480-000 - LIMEIRA - SP

                   ORCAMENTO
         S E M  V A L O R  F I S C A L

------------------------------------------------
Descricao          UN         Vl.Unit.        Sub-Total
------------------------------------------------
10301 - ANEL SOLITARIO
Qt.   2            UN      10,00           20,00
10302 - BRINCO ARGOLA
Qt.   1            PR      35,50           35,50
------------------------------------------------
Total Geral do Orcamento:                  55,50
(-) Desconto Global.....:                   5,50
VALOR A PAGAR R$........:                  50,00

------------------------------------------------
             ENTRADA
    14,00
------------------------------------------------
             PARCELAS
BOLETO 1/2
    20,00
BOLETO 2/2
    20,00
------------------------------------------------
           Obrigado pela preferencia

            V O L T E   S E M P R E)";

// Single-page quote with two items in different units. A dash rule separates the first item from
// the second, and the second row is followed by a DIMENSAO line giving its area. Worked: 2 × 45,00
// = 90,00 for the MIL item and an area of 0,60 × 80,00 = 48,00 for the M2 item make the 138,00
// gross. With 0,00 discount the net is also 138,00, and Qtde 2,6 is 2 plus 0,6.
constexpr const char* kOS = R"(
                                           ORCAMENTO
Forma Pgto...: 30 DIAS
Cond. Pgto...: DINHEIRO

Prev. Entrega: 16/03/2026                                                  Digitado por: ROBERTO
                              Vendedor(a): PATRICIA HELENA GOMESImpresso em: 09/03/2026 10:30:00
Numero: 0000000104   Dt.Pedido: 09/03/2026    Impresso por: ADMIN                 Pagina: 1 de 1
------------------------------------------------------------------------------------------------
Raz.Soc.:9001 - JOIAS BRILHO LTDA                     CNPJ....:11.222.333/0001-81
Fatasia:BRILHO                                        Fone....:(19) 3441-2233
Endereco:RUA DAS FLORES, 45                           Cidade..:LIMEIRA - SP
Bairro..:CENTRO                                       Cep.....:13480-000
------------------------------------------------------------------------------------------------
Item| Codigo| Referencia  | Descricao                           |UN |Qtde  | Vl.Unit.| Sub-Total
------------------------------------------------------------------------------------------------
001 |010401 |REF-10401    |CARTAO DE VISITA                     |MIL| 2    |     45,0|0    90,00
------------------------------------------------------------------------------------------------
002 |010402 |REF-10402    |LONA IMPRESSA 120X50                 |M2 |,6    |     80,0|0    48,00
DIMENSAO: 120X50           COMPL.:                               AREA: 0,60 LARGURA: 1ALTURA: 0,50



















------------------------------------------------------------------------------------------------
Obs.: Arte aprovada por e-mail                                       Total Bruto:         138,00
                                                                     % Desconto:.....       0,00
Comprador:_________________________________  Qtde: 2,6 Peso: 0       Total Desconto.:       0,00
                                                                     Total Liquido..:     138,00
------------------------------------------------------------------------------------------------)";
