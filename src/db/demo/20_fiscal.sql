-- Demo data: fiscal tables of the product register (NCM codes of jewellery,
-- raw materials and packaging, their genera, and the common CFOPs).
-- Safe to load more than once (REPLACE / INSERT IGNORE with fixed keys).

SET NAMES utf8mb4;

INSERT IGNORE INTO cadgeneroitem (codgenero, genero) VALUES
  (39, 'Plásticos e suas obras'),
  (42, 'Obras de couro; artigos de correeiro ou de seleiro; artigos de viagem, bolsas e artigos semelhantes'),
  (83, 'Obras diversas de metais comuns'),
  (96, 'Obras diversas');

-- Codes are kept as eight digits, like the rows already in the table.
REPLACE INTO u_cadmercosul (id, CodNCM, NomeNCM, CEST) VALUES
  (101, '71132000', 'Artefatos de joalharia de metais comuns folheados ou chapeados de metais preciosos (plaqué)', NULL),
  (102, '71141100', 'Artefatos de ourivesaria de prata, mesmo revestida, folheada ou chapeada de outros metais preciosos', NULL),
  (103, '71141900', 'Artefatos de ourivesaria de outros metais preciosos', NULL),
  (104, '71142000', 'Artefatos de ourivesaria de metais comuns folheados ou chapeados de metais preciosos (plaqué)', NULL),
  (105, '71161000', 'Obras de pérolas naturais ou cultivadas', NULL),
  (106, '71162010', 'Obras de pedras preciosas ou semipreciosas', NULL),
  (107, '71162020', 'Obras de pedras sintéticas ou reconstituídas', NULL),
  (108, '71171100', 'Botões de punho e outros botões, de metais comuns, mesmo prateados, dourados ou platinados', NULL),
  (109, '71159000', 'Outras obras de metais preciosos ou de metais folheados ou chapeados de metais preciosos', NULL),
  (110, '71069100', 'Prata em formas brutas', NULL),
  (111, '71069200', 'Prata em formas semimanufaturadas', NULL),
  (112, '71081310', 'Ouro em barras, fios e perfis de seção maciça', NULL),
  (113, '71081390', 'Ouro em outras formas semimanufaturadas', NULL),
  (114, '71090000', 'Metais comuns ou prata, folheados ou chapeados de ouro, em formas brutas ou semimanufaturadas', NULL),
  (115, '71042000', 'Outras pedras sintéticas ou reconstituídas, em bruto ou simplesmente serradas ou desbastadas', NULL),
  (116, '71039900', 'Outras pedras semipreciosas, trabalhadas de outro modo', NULL),
  (117, '28432100', 'Nitrato de prata', NULL),
  (118, '74081100', 'Fios de cobre refinado, com a maior dimensão da seção transversal superior a 6 mm', NULL),
  (119, '74111010', 'Tubos de cobre refinado, não aletados nem ranhurados', NULL),
  (120, '48192000', 'Caixas e cartonagens, dobráveis, de papel ou cartão, não canelados', NULL),
  (121, '48193000', 'Sacos cuja base tenha largura igual ou superior a 40 cm', NULL),
  (122, '48194000', 'Outros sacos; bolsas e cartuchos, de papel ou cartão', NULL),
  (123, '48195000', 'Outras embalagens de papel ou cartão, incluindo as capas para discos', NULL),
  (124, '48211000', 'Etiquetas de papel ou cartão, impressas', NULL),
  (125, '48219000', 'Outras etiquetas de papel ou cartão', NULL),
  (126, '39231090', 'Caixas, caixotes, engradados e artigos semelhantes, de plásticos', NULL),
  (127, '39232190', 'Sacos de polímeros de etileno', NULL),
  (128, '39269090', 'Outras obras de plásticos', NULL),
  (129, '42023200', 'Artigos de bolso ou de bolsa, com a superfície exterior de folhas de plásticos ou de matérias têxteis', NULL),
  (130, '42029200', 'Estojos e artigos semelhantes, com a superfície exterior de folhas de plásticos ou de matérias têxteis', NULL),
  (131, '83089010', 'Fechos, armações com fecho e artigos semelhantes, de metais comuns', NULL),
  (132, '96151100', 'Pentes, travessas para cabelo e artigos semelhantes, de borracha endurecida ou de plásticos', NULL),
  (133, '96159000', 'Grampos, frisadores, bobes e artigos semelhantes para penteados', NULL);

INSERT IGNORE INTO cadcfop (cfop, descricao, Tipo) VALUES
  (1201, 'Devolução de venda de produção do estabelecimento', 'E'),
  (1202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros', 'E'),
  (1556, 'Compra de material para uso ou consumo', 'E'),
  (1902, 'Retorno de mercadoria remetida para industrialização por encomenda', 'E'),
  (1910, 'Entrada de bonificação, doação ou brinde', 'E'),
  (1949, 'Outra entrada de mercadoria ou prestação de serviço não especificada', 'E'),
  (2102, 'Compra para comercialização (interestadual)', 'E'),
  (2202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros (interestadual)', 'E'),
  (5103, 'Venda de produção do estabelecimento, efetuada fora do estabelecimento', 'S'),
  (5104, 'Venda de mercadoria adquirida ou recebida de terceiros, efetuada fora do estabelecimento', 'S'),
  (5202, 'Devolução de compra para comercialização', 'S'),
  (5910, 'Remessa em bonificação, doação ou brinde', 'S'),
  (5911, 'Remessa de amostra grátis', 'S'),
  (5912, 'Remessa de mercadoria ou bem para demonstração', 'S'),
  (5915, 'Remessa de mercadoria ou bem para conserto ou reparo', 'S'),
  (5917, 'Remessa de mercadoria em consignação mercantil ou industrial', 'S'),
  (5918, 'Devolução de mercadoria recebida em consignação mercantil ou industrial', 'S'),
  (5929, 'Lançamento relativo a operação também registrada em equipamento Emissor de Cupom Fiscal - ECF', 'S'),
  (5949, 'Outra saída de mercadoria ou prestação de serviço não especificado', 'S'),
  (6101, 'Venda de produção do estabelecimento (interestadual)', 'S'),
  (6108, 'Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte', 'S'),
  (6910, 'Remessa em bonificação, doação ou brinde (interestadual)', 'S'),
  (6917, 'Remessa de mercadoria em consignação mercantil ou industrial (interestadual)', 'S');
