-- Demo data: Aurora Semijoias (head office in Limeira-SP, branch in São Paulo-SP).
-- Safe to load more than once (REPLACE / INSERT IGNORE with fixed keys).

SET NAMES utf8mb4;

-- Finished products (materiaprima N): codes 1-15. 14 is deleted, 15 is out of line, 12 has no stock.
-- 3: price tiers at 10 and 50; 6: running promotion; 9: sold in multiples of 6; 10: minimum quantity 3; 11: gold (PesoAU 2,5).
REPLACE INTO cadprod (codprod, descricao, DescrResumida, Referencia, codfabricante, ean13, codsecao, coddepto, CodMarca, CodModelo, codgrade, perfilprod, codgenero, NomenclaturaMercosul, codfornec, cor, materiaprima, revenda, importado, TipoFracionamento, Excluido, Veiculo, foradelinha, Ouro, PesoAU, ProducPropria, CotrolIBAMA, Calcados, Separacao, qtestoque, quota, estoqueminimo, estoqueideal, QtMinVenda, MultiploVenda, MultiploAtacado, und, UnCompra, peso, punit, PrAtacado, MenorPrAtacado, vlmenorpreco, pcompra, pcusto, percomis, PerComissExt, cst, cstEnt, CSTPisEnt, CSTPisSai, CSTCofinsEnt, CSTCofinsSai, CSTIPIEnt, CSTIPISai, CFOPVenda, CFOPEntrada, NatReceita, TributECF, TIPO_ITEM, UndMedCENFOP, UndMedDIEF, TipoRecolhimento, percdebicms, percdebpiscofins, percofins, EndProd, dtcadastro, dtultcompra, dtultvenda, aplicacao, Situacao) VALUES
  (1, 'ANEL SOLITÁRIO ZIRCÔNIA FOLHEADO OURO 18K', 'ANEL SOLITARIO ZIRC', 'AN-0001', NULL, '7891234500014', 1, 1, 1, 3, 1, 2, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 120, 0, 20, NULL, NULL, NULL, 1, 'UN', 'UN', 0.004, 89.9, 44.9, 39.9, 79.9, NULL, 18.5, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'A1-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, 'Anel solitário com zircônia cristal 5mm, aro ajustável na grade 12 a 26.', 'DISPONIVEL'),
  (2, 'ANEL APARADOR LISO FOLHEADO OURO 18K', 'ANEL APARADOR LISO', 'AN-0002', NULL, '7891234500021', 1, 1, 1, 1, 1, 1, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 200, 0, 30, NULL, NULL, NULL, 1, 'UN', 'UN', 0.003, 49.9, 24.9, 21.9, 44.9, NULL, 9.8, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'A1-02', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (3, 'BRINCO ARGOLA LISA 2CM FOLHEADO OURO 18K', 'BRINCO ARGOLA 2CM', 'BR-0001', NULL, '7891234500038', 2, 1, 1, 2, 2, 1, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 350, 0, 50, NULL, NULL, NULL, 12, 'PR', 'PR', 0.003, 39.9, 19.9, 17.9, 35.9, NULL, 7.2, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '14', '06', '0', 18.0, 0.65, 3.0, 'B2-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (4, 'BRINCO PONTO DE LUZ ZIRCÔNIA FOLHEADO OURO 18K', 'BRINCO PONTO LUZ', 'BR-0002', NULL, '7891234500045', 2, 1, 1, 1, 2, 2, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 280, 0, 40, NULL, NULL, NULL, 12, 'PR', 'PR', 0.002, 29.9, 14.9, 12.9, 26.9, NULL, 5.1, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '14', '06', '0', 18.0, 0.65, 3.0, 'B2-02', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (5, 'CORRENTE VENEZIANA 45CM FOLHEADA OURO 18K', 'CORRENTE VENEZIANA 45', 'CO-0001', NULL, '7891234500052', 3, 1, 1, 1, 2, 1, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 90, 0, 15, NULL, NULL, NULL, 6, 'UN', 'UN', 0.006, 69.9, 34.9, 31.9, 62.9, NULL, 14.0, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'C3-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (6, 'COLAR CORAÇÃO COM CORRENTE 45CM FOLHEADO OURO 18K', 'COLAR CORACAO 45CM', 'CO-0002', NULL, '7891234500069', 3, 1, 2, 2, 2, 1, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 60, 0, 10, NULL, NULL, NULL, 6, 'UN', 'UN', 0.008, 99.9, 49.9, 44.9, 89.9, NULL, 21.0, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'C3-02', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (7, 'PULSEIRA ELO PORTUGUÊS FOLHEADA OURO 18K', 'PULSEIRA ELO PORTUG', 'PU-0001', NULL, '7891234500076', 4, 1, 1, 1, 2, 1, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 45, 0, 10, NULL, NULL, NULL, 6, 'UN', 'UN', 0.009, 119.9, 59.9, 54.9, 109.9, NULL, 26.5, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'D4-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (8, 'CONJUNTO COLAR E BRINCO PÉROLA FOLHEADO OURO 18K', 'CONJ COLAR BRINCO PER', 'CJ-0001', NULL, '7891234500083', 5, 1, 3, 3, 2, 2, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 25, 0, 5, NULL, NULL, NULL, 3, 'UN', 'UN', 0.012, 149.9, 74.9, 69.9, 139.9, NULL, 33.0, 6.0, 9.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'E5-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (9, 'BRINCO PONTO DE LUZ CARTELA COM 6 PARES', 'BRINCO PL CARTELA 6', 'BR-0003', NULL, '7891234500090', 2, 1, 2, 2, 2, 1, 71, '71171900', NULL, 'PRATEADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 300, 0, 60, NULL, NULL, 6, 12, 'PR', 'PR', 0.002, 14.9, 7.9, 6.9, 13.9, NULL, 3.2, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '14', '06', '0', 18.0, 0.65, 3.0, 'B2-03', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (10, 'PINGENTE LETRA INICIAL FOLHEADO OURO 18K', 'PINGENTE LETRA', 'PI-0001', NULL, '7891234500106', 6, 1, 2, 4, 2, 1, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 150, 0, 30, NULL, 3, NULL, 6, 'UN', 'UN', 0.002, 34.9, 17.9, 15.9, 31.9, NULL, 6.4, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'F6-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (11, 'ANEL SOLITÁRIO OURO 18K 2,5G', 'ANEL OURO 18K 2,5G', 'AU-0001', NULL, '7891234500113', 1, 1, 3, 3, 1, 2, 71, '71131900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'S', 2.5, 'N', 'N', 'N', 'N', 8, 0, 2, NULL, NULL, NULL, 1, 'UN', 'UN', 0.0025, 250.0, 250.0, 240.0, 250.0, NULL, 190.0, 3.0, 4.0, '00', '00', '98', '49', '98', '49', '49', '99', '5102', '1102', '999', 'T17', '00', '29', '08', '0', 18.0, 0.65, 3.0, 'COFRE', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (12, 'TORNOZELEIRA CORAÇÕES FOLHEADA OURO 18K', 'TORNOZELEIRA CORACOES', 'TO-0001', NULL, '100001', 4, 1, 2, 2, 2, 1, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 0, 0, 10, NULL, NULL, NULL, 6, 'UN', 'UN', 0.004, 44.9, 22.9, 19.9, 39.9, NULL, 9.3, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'D4-02', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (13, 'CAIXINHA PRESENTE VELUDO AZUL', 'CAIXINHA VELUDO AZUL', 'EM-0001', 'PR-VEL-AZ', '100002', 10, 3, NULL, NULL, NULL, NULL, 48, '48191000', 6, NULL, 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 500, 0, 100, NULL, NULL, NULL, 10, 'UN', 'UN', 0.02, 9.9, 4.9, 4.5, 8.9, 2.1, 2.1, 2.0, 2.0, '00', '00', '98', '49', '98', '49', '49', '99', '5102', '1102', '999', 'T17', '00', '29', '08', '0', 18.0, 0.65, 3.0, 'G7-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (14, 'BRINCO ARGOLA ÓRION FOLHEADO RÓDIO', 'BRINCO ORION RODIO', 'BR-0004', NULL, '7891234500144', 2, 1, 2, 2, 2, 1, 71, '71171900', NULL, 'PRATEADO', 'N', 'S', 'N', 'INTEIRO', 'S', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 0, 0, 0, NULL, NULL, NULL, 12, 'PR', 'PR', 0.003, 45.9, 22.9, 19.9, 41.9, NULL, 9.9, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '14', '06', '0', 18.0, 0.65, 3.0, NULL, CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (15, 'ANEL ESCRAVA TRIPLA FOLHEADO OURO 18K', 'ANEL ESCRAVA TRIPLA', 'AN-0003', NULL, '7891234500151', 1, 1, 1, 2, 1, 1, 71, '71171900', NULL, 'DOURADO', 'N', 'S', 'N', 'INTEIRO', 'N', 'N', 'S', 'N', NULL, 'S', 'N', 'N', 'N', 12, 0, 0, NULL, NULL, NULL, 1, 'UN', 'UN', 0.004, 59.9, 29.9, 26.9, 54.9, NULL, 12.4, 5.0, 8.0, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '04', '29', '08', '0', 18.0, 0.65, 3.0, 'A1-03', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL');

-- Raw materials (materiaprima S): codes 1001-1010.
REPLACE INTO cadprod (codprod, descricao, DescrResumida, Referencia, codfabricante, ean13, codsecao, coddepto, CodMarca, CodModelo, codgrade, perfilprod, codgenero, NomenclaturaMercosul, codfornec, cor, materiaprima, revenda, importado, TipoFracionamento, Excluido, Veiculo, foradelinha, Ouro, PesoAU, ProducPropria, CotrolIBAMA, Calcados, Separacao, qtestoque, quota, estoqueminimo, estoqueideal, QtMinVenda, MultiploVenda, MultiploAtacado, und, UnCompra, peso, punit, PrAtacado, MenorPrAtacado, vlmenorpreco, pcompra, pcusto, percomis, PerComissExt, cst, cstEnt, CSTPisEnt, CSTPisSai, CSTCofinsEnt, CSTCofinsSai, CSTIPIEnt, CSTIPISai, CFOPVenda, CFOPEntrada, NatReceita, TributECF, TIPO_ITEM, UndMedCENFOP, UndMedDIEF, TipoRecolhimento, percdebicms, percdebpiscofins, percofins, EndProd, dtcadastro, dtultcompra, dtultvenda, aplicacao, Situacao) VALUES
  (1001, 'LATÃO EM FIO 0,8MM', 'LATAO FIO 0,8MM', 'MP-0001', 'MP-LF08', NULL, 8, 2, NULL, NULL, NULL, NULL, 74, '74082100', 4, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 48.5, 48.5, 10, NULL, NULL, NULL, NULL, 'KG', 'KG', 1.0, NULL, NULL, NULL, NULL, 64.0, 64.0, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '14', '06', '0', 18.0, 0.65, 3.0, 'ALMOX-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1002, 'LATÃO EM CHAPA 0,5MM', 'LATAO CHAPA 0,5MM', 'MP-0002', 'MP-LC05', NULL, 8, 2, NULL, NULL, NULL, NULL, 74, '74092100', 4, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 32.0, 32.0, 8, NULL, NULL, NULL, NULL, 'KG', 'KG', 1.0, NULL, NULL, NULL, NULL, 58.0, 58.0, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '14', '06', '0', 18.0, 0.65, 3.0, 'ALMOX-02', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1003, 'SAL DE OURO 68,3% PARA BANHO', 'SAL DE OURO 68,3%', 'MP-0003', 'AU-KCN-683', NULL, 8, 2, NULL, NULL, NULL, NULL, 28, '28433000', 1, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 0.15, 0.15, 0.05, NULL, NULL, NULL, NULL, 'KG', 'KG', 1.0, NULL, NULL, NULL, NULL, 295000.0, 295000.0, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '14', '06', '0', 18.0, 0.65, 3.0, 'COFRE', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1004, 'SOLUÇÃO DE RÓDIO 2G/L', 'SOLUCAO RODIO', 'MP-0004', 'RH-2GL', NULL, 8, 2, NULL, NULL, NULL, NULL, 28, '28433000', 1, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 4.0, 4.0, 1, NULL, NULL, NULL, NULL, 'L', 'L', 1.0, NULL, NULL, NULL, NULL, 1850.0, 1850.0, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '14', '06', '0', 18.0, 0.65, 3.0, 'COFRE', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1005, 'VERNIZ PROTETOR ANTIOXIDANTE', 'VERNIZ ANTIOXIDANTE', 'MP-0005', 'VZ-500', NULL, 8, 2, NULL, NULL, NULL, NULL, 28, '28433000', 1, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 12.0, 12.0, 3, NULL, NULL, NULL, NULL, 'L', 'L', 1.0, NULL, NULL, NULL, NULL, 89.0, 89.0, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '07', '14', '06', '0', 18.0, 0.65, 3.0, 'ALMOX-03', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1006, 'ZIRCÔNIA BRANCA REDONDA 3MM', 'ZIRCONIA 3MM', 'MP-0006', 'ZC-R3-BR', NULL, 9, 2, NULL, NULL, NULL, NULL, 71, '71049000', 5, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 5000, 5000, 1000, NULL, NULL, NULL, NULL, 'UN', 'UN', 2e-05, NULL, NULL, NULL, NULL, 0.12, 0.12, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '29', '08', '0', 18.0, 0.65, 3.0, 'ALMOX-04', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1007, 'ZIRCÔNIA CRISTAL REDONDA 5MM', 'ZIRCONIA 5MM', 'MP-0007', 'ZC-R5-CR', NULL, 9, 2, NULL, NULL, NULL, NULL, 71, '71049000', 5, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 2400, 2400, 500, NULL, NULL, NULL, NULL, 'UN', 'UN', 5e-05, NULL, NULL, NULL, NULL, 0.35, 0.35, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '29', '08', '0', 18.0, 0.65, 3.0, 'ALMOX-04', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1008, 'PÉROLA SINTÉTICA 8MM', 'PEROLA SINT 8MM', 'MP-0008', 'PS-8MM', NULL, 9, 2, NULL, NULL, NULL, NULL, 71, '71049000', 5, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 1200, 1200, 300, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.0004, NULL, NULL, NULL, NULL, 0.28, 0.28, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '29', '08', '0', 18.0, 0.65, 3.0, 'ALMOX-05', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1009, 'FECHO LAGOSTA 10MM', 'FECHO LAGOSTA 10MM', 'MP-0009', 'FL-10', NULL, 9, 2, NULL, NULL, NULL, NULL, 74, '74082100', 4, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 1800, 1800, 400, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.0003, NULL, NULL, NULL, NULL, 0.22, 0.22, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '29', '08', '0', 18.0, 0.65, 3.0, 'ALMOX-06', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (1010, 'TARRAXA DE BRINCO (PAR)', 'TARRAXA BRINCO', 'MP-0010', 'TX-PAR', NULL, 9, 2, NULL, NULL, NULL, NULL, 74, '74082100', 4, NULL, 'S', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'N', 'N', 'N', 'N', 3500, 3500, 800, NULL, NULL, NULL, NULL, 'PR', 'PR', 0.0002, NULL, NULL, NULL, NULL, 0.09, 0.09, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '01', '14', '06', '0', 18.0, 0.65, 3.0, 'ALMOX-06', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL');

-- Unfinished products (materiaprima I): codes 2001-2008.
REPLACE INTO cadprod (codprod, descricao, DescrResumida, Referencia, codfabricante, ean13, codsecao, coddepto, CodMarca, CodModelo, codgrade, perfilprod, codgenero, NomenclaturaMercosul, codfornec, cor, materiaprima, revenda, importado, TipoFracionamento, Excluido, Veiculo, foradelinha, Ouro, PesoAU, ProducPropria, CotrolIBAMA, Calcados, Separacao, qtestoque, quota, estoqueminimo, estoqueideal, QtMinVenda, MultiploVenda, MultiploAtacado, und, UnCompra, peso, punit, PrAtacado, MenorPrAtacado, vlmenorpreco, pcompra, pcusto, percomis, PerComissExt, cst, cstEnt, CSTPisEnt, CSTPisSai, CSTCofinsEnt, CSTCofinsSai, CSTIPIEnt, CSTIPISai, CFOPVenda, CFOPEntrada, NatReceita, TributECF, TIPO_ITEM, UndMedCENFOP, UndMedDIEF, TipoRecolhimento, percdebicms, percdebpiscofins, percofins, EndProd, dtcadastro, dtultcompra, dtultvenda, aplicacao, Situacao) VALUES
  (2001, 'ARO DE ANEL BRUTO LISO', 'ARO ANEL BRUTO LISO', 'PB-0001', NULL, NULL, 7, 2, NULL, NULL, 1, 1, 74, '74082100', NULL, NULL, 'I', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 150, 150, 30, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.003, NULL, NULL, NULL, NULL, NULL, 1.1, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '03', '29', '08', '0', 18.0, 0.65, 3.0, 'PROD-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (2002, 'ARO DE ANEL BRUTO COM CRAVAÇÃO', 'ARO ANEL BRUTO CRAV', 'PB-0002', NULL, NULL, 7, 2, NULL, NULL, 1, 2, 74, '74082100', NULL, NULL, 'I', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 80, 80, 20, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.004, NULL, NULL, NULL, NULL, NULL, 2.4, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '03', '29', '08', '0', 18.0, 0.65, 3.0, 'PROD-01', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (2003, 'ARGOLA BRUTA 2CM', 'ARGOLA BRUTA 2CM', 'PB-0003', NULL, NULL, 7, 2, NULL, NULL, 2, 1, 74, '74082100', NULL, NULL, 'I', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 400, 400, 80, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.0015, NULL, NULL, NULL, NULL, NULL, 0.6, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '03', '29', '08', '0', 18.0, 0.65, 3.0, 'PROD-02', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (2004, 'BRINCO PONTO DE LUZ BRUTO', 'PONTO DE LUZ BRUTO', 'PB-0004', NULL, NULL, 7, 2, NULL, NULL, 2, 2, 74, '74092100', NULL, NULL, 'I', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 300, 300, 60, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.001, NULL, NULL, NULL, NULL, NULL, 0.8, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '03', '29', '08', '0', 18.0, 0.65, 3.0, 'PROD-02', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (2005, 'CORRENTE VENEZIANA BRUTA 45CM', 'CORRENTE BRUTA 45CM', 'PB-0005', NULL, NULL, 7, 2, NULL, NULL, 2, 1, 74, '74082100', NULL, NULL, 'I', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 120, 120, 30, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.005, NULL, NULL, NULL, NULL, NULL, 2.9, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '03', '29', '08', '0', 18.0, 0.65, 3.0, 'PROD-03', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (2006, 'PINGENTE CORAÇÃO BRUTO', 'PINGENTE CORACAO BRUTO', 'PB-0006', NULL, NULL, 7, 2, NULL, NULL, 2, 1, 74, '74092100', NULL, NULL, 'I', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 90, 90, 20, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.002, NULL, NULL, NULL, NULL, NULL, 0.7, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '03', '29', '08', '0', 18.0, 0.65, 3.0, 'PROD-03', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (2007, 'PULSEIRA ELO PORTUGUÊS BRUTA', 'PULSEIRA BRUTA', 'PB-0007', NULL, NULL, 7, 2, NULL, NULL, 2, 1, 74, '74082100', NULL, NULL, 'I', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 60, 60, 15, NULL, NULL, NULL, NULL, 'UN', 'UN', 0.007, NULL, NULL, NULL, NULL, NULL, 3.8, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '03', '29', '08', '0', 18.0, 0.65, 3.0, 'PROD-04', CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL'),
  (2008, 'BANHO OURO 18K 5 MILÉSIMOS (UNIDADE)', 'BANHO OURO 5 MIL', 'PB-0008', NULL, NULL, 7, 2, NULL, NULL, NULL, NULL, 28, '28433000', NULL, NULL, 'I', 'C', 'N', 'INTEIRO', 'N', 'N', 'N', 'N', NULL, 'S', 'N', 'N', 'N', 0, 0, 0, NULL, NULL, NULL, NULL, 'UN', 'UN', 0, NULL, NULL, NULL, NULL, NULL, 1.6, NULL, NULL, '00', '00', '98', '49', '98', '49', '49', '99', '5101', '1101', '999', 'T17', '03', '29', '08', '0', 18.0, 0.65, 3.0, NULL, CURRENT_DATE - INTERVAL 365 DAY, CURRENT_DATE - INTERVAL 30 DAY, CURRENT_DATE - INTERVAL 3 DAY, NULL, 'DISPONIVEL');

-- Finished product <- unfinished products.
REPLACE INTO cadmaterial (codmaterial, codprod, codprodi, qt) VALUES
  (1, 1, 2002, 1),
  (2, 1, 2008, 1),
  (3, 2, 2001, 1),
  (4, 2, 2008, 1),
  (5, 3, 2003, 2),
  (6, 3, 2008, 2),
  (7, 4, 2004, 2),
  (8, 4, 2008, 2),
  (9, 5, 2005, 1),
  (10, 5, 2008, 3),
  (11, 6, 2005, 1),
  (12, 6, 2006, 1),
  (13, 6, 2008, 4),
  (14, 7, 2007, 1),
  (15, 7, 2008, 4),
  (16, 8, 2005, 1),
  (17, 8, 2004, 2),
  (18, 8, 2008, 5),
  (19, 9, 2004, 12),
  (20, 9, 2008, 12),
  (21, 10, 2006, 1),
  (22, 10, 2008, 1),
  (23, 15, 2001, 3),
  (24, 15, 2008, 3);

-- Unfinished product <- raw materials (quantities in the raw material unit).
REPLACE INTO cadmaterialprodi (codmaterialprodi, codprodi, codmateriaprima, qt) VALUES
  (1, 2001, 1001, 0.003),
  (2, 2002, 1001, 0.0035),
  (3, 2002, 1006, 6),
  (4, 2002, 1007, 1),
  (5, 2003, 1001, 0.0015),
  (6, 2004, 1002, 0.0008),
  (7, 2004, 1007, 1),
  (8, 2004, 1010, 1),
  (9, 2005, 1001, 0.005),
  (10, 2005, 1009, 1),
  (11, 2006, 1002, 0.002),
  (12, 2007, 1001, 0.007),
  (13, 2007, 1009, 1),
  (14, 2008, 1003, 6e-05),
  (15, 2008, 1005, 0.002);

REPLACE INTO precoqtde (codprod, qtde, preco) VALUES
  (3, 10, 35.9),
  (3, 50, 29.9),
  (4, 12, 26.9),
  (4, 60, 22.9);

-- Combo 1: ring + stud earrings + gift box.
REPLACE INTO cadprodcombo (codigoid, descricao) VALUES
  (1, 'KIT PRESENTE DIA DAS MÃES'),
  (2, 'KIT NOIVA PÉROLA');

REPLACE INTO cadprodcomboitem (comboid, codprod, Qtde, vendeisolado) VALUES
  (1, 1, 1, 'S'),
  (1, 4, 1, 'S'),
  (1, 13, 1, 'N'),
  (2, 8, 1, 'S'),
  (2, 13, 1, 'N');

-- A promotion that is always running (dates relative to the day of loading), and an expired one.
REPLACE INTO cadpromocao (CodPromocao, descricao, DtInicio, DtFim) VALUES
  (1, 'PROMOÇÃO CORAÇÕES', CURRENT_DATE - INTERVAL 10 DAY, CURRENT_DATE + INTERVAL 365 DAY),
  (2, 'QUEIMA DE ESTOQUE VERÃO', CURRENT_DATE - INTERVAL 400 DAY, CURRENT_DATE - INTERVAL 370 DAY);

REPLACE INTO cadpromocaoitens (CodPromocao, CodProd, Preco) VALUES
  (1, 6, 79.9),
  (2, 2, 39.9);

-- Branch stock. In branch 2 product 5 has its own retail and lowest price.
REPLACE INTO estoquef (codprod, codfilial, qt, prunit, menorpreco) VALUES
  (1, 1, 70, NULL, NULL),
  (2, 1, 120, NULL, NULL),
  (3, 1, 200, NULL, NULL),
  (4, 1, 160, NULL, NULL),
  (5, 1, 50, NULL, NULL),
  (6, 1, 35, NULL, NULL),
  (7, 1, 25, NULL, NULL),
  (8, 1, 15, NULL, NULL),
  (9, 1, 180, NULL, NULL),
  (10, 1, 90, NULL, NULL),
  (11, 1, 5, NULL, NULL),
  (12, 1, 0, NULL, NULL),
  (13, 1, 300, NULL, NULL),
  (15, 1, 8, NULL, NULL),
  (1, 2, 50, NULL, NULL),
  (2, 2, 80, NULL, NULL),
  (3, 2, 150, NULL, NULL),
  (4, 2, 120, NULL, NULL),
  (5, 2, 40, 74.9, 66.9),
  (6, 2, 25, NULL, NULL),
  (7, 2, 20, NULL, NULL),
  (8, 2, 10, NULL, NULL),
  (9, 2, 120, NULL, NULL),
  (10, 2, 60, NULL, NULL),
  (11, 2, 3, NULL, NULL),
  (12, 2, 0, NULL, NULL),
  (13, 2, 200, NULL, NULL),
  (15, 2, 4, NULL, NULL),
  (1001, 1, 0, NULL, NULL),
  (1002, 1, 0, NULL, NULL),
  (1003, 1, 0, NULL, NULL),
  (1006, 1, 0, NULL, NULL),
  (1007, 1, 0, NULL, NULL),
  (2001, 1, 0, NULL, NULL),
  (2003, 1, 0, NULL, NULL),
  (2005, 1, 0, NULL, NULL);

REPLACE INTO loteitens (CodLote, codprod) VALUES
  (1, 1),
  (1, 3),
  (1, 4),
  (1, 5);

REPLACE INTO estvendedor (CodLote, codprod, qtCarregada, qtVendida) VALUES
  (1, 1, 10, 2),
  (1, 3, 20, 6),
  (1, 4, 20, 4),
  (1, 5, 6, 1);


-- Finished products are on the price table, as the register creates them, so the product query lists them.
UPDATE cadprod SET TabPreco = 'S' WHERE codprod BETWEEN 1 AND 15 AND materiaprima = 'N';
