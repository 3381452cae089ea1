-- Demo data: Aurora Semijoias (head office in Limeira-SP, branch in São Paulo-SP).
-- Safe to load more than once (REPLACE / INSERT IGNORE with fixed keys).

SET NAMES utf8mb4;

REPLACE INTO caddepartamento (coddepto, departamento) VALUES
  (1, 'SEMIJOIAS'),
  (2, 'INSUMOS DE PRODUÇÃO'),
  (3, 'EMBALAGENS');

REPLACE INTO cadsecao (codsecao, secao, coddepto) VALUES
  (1, 'ANÉIS', 1),
  (2, 'BRINCOS', 1),
  (3, 'COLARES E CORRENTES', 1),
  (4, 'PULSEIRAS E TORNOZELEIRAS', 1),
  (5, 'CONJUNTOS', 1),
  (6, 'PINGENTES', 1),
  (7, 'PEÇAS BRUTAS', 2),
  (8, 'METAIS E BANHOS', 2),
  (9, 'PEDRAS E COMPONENTES', 2),
  (10, 'EMBALAGENS', 3);

-- No "SEM MARCA" brand: the product query adds it when it is missing.
REPLACE INTO cadmarcas (codmarca, marca) VALUES
  (1, 'AURORA'),
  (2, 'BELLA LUNA'),
  (3, 'ESSENZA NOIVAS');

REPLACE INTO cadcores (cor) VALUES
  ('DOURADO'),
  ('PRATEADO'),
  ('RÓDIO NEGRO'),
  ('ROSÊ'),
  ('OURO BRANCO'),
  ('BICOLOR');

REPLACE INTO cadmodelo (CodModelo, Modelo) VALUES
  (1, 'TRADICIONAL'),
  (2, 'FASHION'),
  (3, 'NOIVAS'),
  (4, 'INFANTIL');

REPLACE INTO cadgrade (codgrade, Grade, qtGrade) VALUES
  (1, 'ARO DE ANEL 12 A 26', 15),
  (2, 'TAMANHO ÚNICO', 1);

REPLACE INTO cadpadroes (codpadrao, padrao) VALUES
  (12, 'ARO 12'),
  (13, 'ARO 13'),
  (14, 'ARO 14'),
  (15, 'ARO 15'),
  (16, 'ARO 16'),
  (17, 'ARO 17'),
  (18, 'ARO 18'),
  (19, 'ARO 19'),
  (20, 'ARO 20'),
  (21, 'ARO 21'),
  (22, 'ARO 22'),
  (23, 'ARO 23'),
  (24, 'ARO 24'),
  (25, 'ARO 25'),
  (26, 'ARO 26'),
  (99, 'ÚNICO');

REPLACE INTO cadpadroesdagrade (codgrade, codpadrao) VALUES
  (1, 12),
  (1, 13),
  (1, 14),
  (1, 15),
  (1, 16),
  (1, 17),
  (1, 18),
  (1, 19),
  (1, 20),
  (1, 21),
  (1, 22),
  (1, 23),
  (1, 24),
  (1, 25),
  (1, 26),
  (2, 99);

REPLACE INTO cadgeneroitem (codgenero, genero) VALUES
  (28, 'Produtos químicos inorgânicos; compostos de metais preciosos'),
  (48, 'Papel e cartão; obras de pasta de celulose'),
  (71, 'Pérolas, pedras preciosas ou semipreciosas, metais preciosos e suas obras; bijuterias'),
  (74, 'Cobre e suas obras');

REPLACE INTO u_cadmercosul (id, CodNCM, NomeNCM, CEST) VALUES
  (1, '71171900', 'Outras bijuterias de metais comuns, mesmo prateados, dourados ou platinados', NULL),
  (2, '71179000', 'Outras bijuterias', NULL),
  (3, '71131100', 'Artefatos de joalharia de prata', NULL),
  (4, '71131900', 'Artefatos de joalharia de outros metais preciosos', NULL),
  (5, '74082100', 'Fios de ligas à base de cobre-zinco (latão)', NULL),
  (6, '74092100', 'Chapas e tiras de ligas à base de cobre-zinco (latão)', NULL),
  (7, '28433000', 'Compostos de ouro', NULL),
  (8, '71049000', 'Outras pedras sintéticas ou reconstituídas', NULL),
  (9, '48191000', 'Caixas de papel ou cartão canelado', NULL),
  (10, '71171900', 'Bijuterias de metais comuns - outras', NULL);

REPLACE INTO cadcfop (cfop, descricao, Tipo) VALUES
  (1101, 'Compra para industrialização', 'E'),
  (1102, 'Compra para comercialização', 'E'),
  (1403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E'),
  (1405, 'Compra para comercialização em operação com mercadoria sujeita a ST, na condição de contribuinte substituído', 'E'),
  (5101, 'Venda de produção do estabelecimento', 'S'),
  (5102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S'),
  (5401, 'Venda de produção do estabelecimento em operação com produto sujeito a ST, na condição de contribuinte substituto', 'S'),
  (5403, 'Venda de mercadoria adquirida sujeita a ST, na condição de contribuinte substituto', 'S'),
  (5405, 'Venda de mercadoria adquirida sujeita a ST, na condição de contribuinte substituído', 'S'),
  (5901, 'Remessa para industrialização por encomenda', 'S'),
  (5902, 'Retorno de mercadoria utilizada na industrialização por encomenda', 'S'),
  (6102, 'Venda de mercadoria adquirida ou recebida de terceiros (interestadual)', 'S');

REPLACE INTO cadmoeda (codmoeda, moeda, Tipo) VALUES
  (1, 'DINHEIRO', 'BD'),
  (2, 'BOLETO BANCÁRIO', 'BL'),
  (3, 'CARTÃO DE CRÉDITO', 'CC'),
  (4, 'CARTÃO DE DÉBITO', 'CD'),
  (5, 'PIX', 'PX'),
  (6, 'CHEQUE', 'CH'),
  (7, 'CREDIÁRIO PRÓPRIO', 'CR');

REPLACE INTO cadformapagamento (CodForma, descricao) VALUES
  (1, 'À VISTA'),
  (2, '30 DIAS'),
  (3, '30/60 DIAS'),
  (4, '30/60/90 DIAS'),
  (5, 'ENTRADA + 2 PARCELAS'),
  (6, 'CONSIGNAÇÃO');

-- CodLogradouro 35 is AVENIDA: the supplier register turns empty/old "AVENIDA" values into 35.
REPLACE INTO tipologradouro (CodLogradouro, Logradouro) VALUES
  (1, 'ACESSO'),
  (2, 'ALAMEDA'),
  (5, 'BECO'),
  (10, 'ESTRADA'),
  (15, 'LARGO'),
  (20, 'PRAÇA'),
  (25, 'QUADRA'),
  (30, 'RODOVIA'),
  (35, 'AVENIDA'),
  (40, 'RUA'),
  (45, 'TRAVESSA'),
  (50, 'VIELA');

REPLACE INTO cadregiao (codregiao, regiao) VALUES
  (1, 'LIMEIRA E REGIÃO'),
  (2, 'GRANDE SÃO PAULO'),
  (3, 'INTERIOR PAULISTA'),
  (4, 'NORDESTE'),
  (5, 'SUL');

REPLACE INTO cadramosativ (CodRamo, ramo) VALUES
  (1, 'LOJA DE SEMIJOIAS'),
  (2, 'REVENDEDORA AUTÔNOMA'),
  (3, 'BOUTIQUE DE MODA'),
  (4, 'ÓTICA E RELOJOARIA'),
  (5, 'LOJA DE PRESENTES');

REPLACE INTO cadcontagerencial (codconta, descricao) VALUES
  (1, 'MATÉRIA-PRIMA'),
  (2, 'SERVIÇOS DE OFICINA'),
  (3, 'EMBALAGENS'),
  (4, 'DESPESAS ADMINISTRATIVAS');

REPLACE INTO cadroteiroproducao (codRotPro, nome) VALUES
  (1, 'FOLHEADO PADRÃO'),
  (2, 'FOLHEADO COM CRAVAÇÃO');

REPLACE INTO cadreparticao (codreparticao, reparticao, duracao) VALUES
  (1, 'ESTAMPARIA', 1.0),
  (2, 'MONTAGEM E SOLDA', 2.0),
  (3, 'CRAVAÇÃO', 3.0),
  (4, 'BANHO GALVÂNICO', 1.5),
  (5, 'CONTROLE DE QUALIDADE', 0.5);

REPLACE INTO roteiroreparticao (codRotPro, codreparticao, nome, ordem) VALUES
  (1, 1, 'FOLHEADO PADRÃO', 1),
  (1, 2, 'FOLHEADO PADRÃO', 2),
  (1, 4, 'FOLHEADO PADRÃO', 3),
  (1, 5, 'FOLHEADO PADRÃO', 4),
  (2, 1, 'FOLHEADO COM CRAVAÇÃO', 1),
  (2, 2, 'FOLHEADO COM CRAVAÇÃO', 2),
  (2, 3, 'FOLHEADO COM CRAVAÇÃO', 3),
  (2, 4, 'FOLHEADO COM CRAVAÇÃO', 4),
  (2, 5, 'FOLHEADO COM CRAVAÇÃO', 5);

