-- Demo data: Aurora Semijoias (head office in Limeira-SP, branch in São Paulo-SP).
-- Safe to load more than once (REPLACE / INSERT IGNORE with fixed keys).

SET NAMES utf8mb4;

-- Movements: INSERT IGNORE with fixed keys, so a second load never overwrites newer work.

INSERT IGNORE INTO pedido (numped, IpMaquina, codcli, cliente, codfunc, codusur, usuariodig, codfilial, tipopedido, dtpedido, hrpedido, dtprevisao, dtfatura, faturado, liberado, Estatistica, CodForma, codmoeda, ModFrete, vltotal, vldesconto, vlliquido, vlorigin, vlcusto, vlcomissao, VLPCUSTOVENDA, VLPCUSTOVENDAREAL, percdesconto, PercComiss, perlucro, perlucroreal, pontos, indice, lote) VALUES
  (1, '0', 5, NULL, 3, 1, 'ADMIN', 1, 'I', CURRENT_DATE - INTERVAL 70 DAY, '10:15:00', CURRENT_DATE - INTERVAL 70 DAY, CURRENT_DATE - INTERVAL 70 DAY, 'S', 'S', 'S', 3, 2, 'CIF', 896.4, 0, 896.4, 896.4, 340.8, 71.71, 340.8, 340.8, 0, 7.9998, 61.9813, 61.9813, 0, '100', 0),
  (2, '0', 4, NULL, 3, 2, 'VENDEDOR', 2, 'I', CURRENT_DATE - INTERVAL 6 DAY, '10:15:00', CURRENT_DATE - INTERVAL 6 DAY, CURRENT_DATE - INTERVAL 6 DAY, 'S', 'S', 'S', 2, 2, 'CIF', 1106.0, 0, 1106.0, 1106.0, 433.4, 88.48, 433.4, 433.4, 0, 8.0, 60.8137, 60.8137, 0, '100', 0),
  (3, '0', 2, NULL, 2, 2, 'VENDEDOR', 1, 'I', CURRENT_DATE - INTERVAL 45 DAY, '10:15:00', CURRENT_DATE - INTERVAL 45 DAY, CURRENT_DATE - INTERVAL 45 DAY, 'S', 'S', 'S', 1, 1, 'CIF', 154.6, 0, 154.6, 154.6, 29.0, 7.74, 29.0, 29.0, 0, 5.0065, 81.2419, 81.2419, 0, '100', 0),
  (4, '0', 3, NULL, 2, 2, 'VENDEDOR', 1, 'I', CURRENT_DATE - INTERVAL 20 DAY, '10:15:00', CURRENT_DATE - INTERVAL 20 DAY, CURRENT_DATE - INTERVAL 20 DAY, 'S', 'S', 'S', 1, 3, 'CIF', 99.8, 0, 99.8, 99.8, 20.6, 4.7, 20.6, 20.6, 0, 4.7094, 79.3587, 79.3587, 99, '100', 0);

INSERT IGNORE INTO pedidoitens (coditem, numped, codcli, codprod, codfunc, qt, punit, ptabela, pcusto, vlorigin, vldesc, vlliq, vllucro, VLLUCROREAL, perlucro, perlucroreal, vlcomissao, vlcusto, Estatistica, promocao, combo, dtpedido, xUND) VALUES
  (1, 1, 5, 3, 3, 24, 19.9, 19.9, 7.2, 477.6, 0, 477.6, 304.8, 304.8, 63.8191, 63.8191, 38.21, 172.8, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 70 DAY, 'UN'),
  (2, 1, 5, 5, 3, 12, 34.9, 34.9, 14.0, 418.8, 0, 418.8, 250.8, 250.8, 59.8854, 59.8854, 33.5, 168.0, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 70 DAY, 'UN'),
  (3, 2, 4, 1, 3, 10, 44.9, 44.9, 18.5, 449.0, 0, 449.0, 264.0, 264.0, 58.7973, 58.7973, 35.92, 185.0, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 6 DAY, 'UN'),
  (4, 2, 4, 4, 3, 24, 14.9, 14.9, 5.1, 357.6, 0, 357.6, 235.2, 235.2, 65.7718, 65.7718, 28.61, 122.4, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 6 DAY, 'UN'),
  (5, 2, 4, 6, 3, 6, 49.9, 49.9, 21.0, 299.4, 0, 299.4, 173.4, 173.4, 57.9158, 57.9158, 23.95, 126.0, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 6 DAY, 'UN'),
  (6, 3, 2, 2, 2, 1, 49.9, 49.9, 9.8, 49.9, 0, 49.9, 40.1, 40.1, 80.3607, 80.3607, 2.5, 9.8, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 45 DAY, 'UN'),
  (7, 3, 2, 10, 2, 3, 34.9, 34.9, 6.4, 104.7, 0, 104.7, 85.5, 85.5, 81.6619, 81.6619, 5.24, 19.2, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 45 DAY, 'UN'),
  (8, 4, 3, 1, 2, 1, 89.9, 89.9, 18.5, 89.9, 0, 89.9, 71.4, 71.4, 79.4216, 79.4216, 4.5, 18.5, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 20 DAY, 'UN'),
  (9, 4, 3, 13, 2, 1, 9.9, 9.9, 2.1, 9.9, 0, 9.9, 7.8, 7.8, 78.7879, 78.7879, 0.2, 2.1, 'S', 'N', 'N', CURRENT_DATE - INTERVAL 20 DAY, 'UN');

-- Customer 5 (RAINHA DO LAR) has two overdue instalments; 2 paid; 4 has one not yet due.
INSERT IGNORE INTO contasreceber (codrec, numped, codcli, codfunc, codvendedor, parcela, vlliq, vlorigin, dtfaturamento, dtvencimento, dtquitacao, acertado, moeda, moedaorig, avulso) VALUES
  (1, 1, 5, 3, 3, '1/2', 448.2, 448.2, CURRENT_DATE - INTERVAL 70 DAY, CURRENT_DATE - INTERVAL 40 DAY, NULL, 'N', 2, 2, 'N'),
  (2, 1, 5, 3, 3, '2/2', 448.2, 448.2, CURRENT_DATE - INTERVAL 70 DAY, CURRENT_DATE - INTERVAL 10 DAY, NULL, 'N', 2, 2, 'N'),
  (3, 3, 2, 2, 2, '0', 154.6, 154.6, CURRENT_DATE - INTERVAL 45 DAY, CURRENT_DATE - INTERVAL 45 DAY, CURRENT_DATE - INTERVAL 45 DAY, 'S', 1, 1, 'N'),
  (4, 2, 4, 3, 3, '1/1', 1106.0, 1106.0, CURRENT_DATE - INTERVAL 6 DAY, CURRENT_DATE + INTERVAL 24 DAY, NULL, 'N', 2, 2, 'N'),
  (5, 4, 3, 2, 2, '0', 99.8, 99.8, CURRENT_DATE - INTERVAL 20 DAY, CURRENT_DATE - INTERVAL 20 DAY, CURRENT_DATE - INTERVAL 20 DAY, 'S', 3, 3, 'N');

INSERT IGNORE INTO cadformapag (id, numped, tipo, entrada, forma, valor, dtvencimento) VALUES
  (1, 1, 1, 'N', 'BOLETO BANCÁRIO', 448.2, CURRENT_DATE - INTERVAL 40 DAY),
  (2, 1, 1, 'N', 'BOLETO BANCÁRIO', 448.2, CURRENT_DATE - INTERVAL 10 DAY),
  (3, 2, 1, 'N', 'BOLETO BANCÁRIO', 1106.0, CURRENT_DATE + INTERVAL 24 DAY),
  (4, 4, 1, 'S', 'CARTÃO DE CRÉDITO', 99.8, CURRENT_DATE - INTERVAL 20 DAY);

INSERT IGNORE INTO aprcred (id, codcli, codclipk, Pontos, Data) VALUES
  (1, 3, 3, 40, CURRENT_DATE - INTERVAL 10 DAY);

INSERT IGNORE INTO extratoitens (id, codprod, qt, numped, codusur, usuario, dtmov, hora, Tipo, codcli) VALUES
  (1, 3, -24, 1, 1, 'ADMIN', CURRENT_DATE - INTERVAL 70 DAY, '10:16:00', 'PV', 5),
  (2, 5, -12, 1, 1, 'ADMIN', CURRENT_DATE - INTERVAL 70 DAY, '10:16:00', 'PV', 5),
  (3, 1, -10, 2, 2, 'VENDEDOR', CURRENT_DATE - INTERVAL 6 DAY, '10:16:00', 'PV', 4),
  (4, 4, -24, 2, 2, 'VENDEDOR', CURRENT_DATE - INTERVAL 6 DAY, '10:16:00', 'PV', 4),
  (5, 6, -6, 2, 2, 'VENDEDOR', CURRENT_DATE - INTERVAL 6 DAY, '10:16:00', 'PV', 4),
  (6, 2, -1, 3, 2, 'VENDEDOR', CURRENT_DATE - INTERVAL 45 DAY, '10:16:00', 'PV', 2),
  (7, 10, -3, 3, 2, 'VENDEDOR', CURRENT_DATE - INTERVAL 45 DAY, '10:16:00', 'PV', 2),
  (8, 1, -1, 4, 2, 'VENDEDOR', CURRENT_DATE - INTERVAL 20 DAY, '10:16:00', 'PV', 3),
  (9, 13, -1, 4, 2, 'VENDEDOR', CURRENT_DATE - INTERVAL 20 DAY, '10:16:00', 'PV', 3);

INSERT IGNORE INTO estoquefilial (codestoque, codfilial, codprod, numped, codnfentrada, codcli, qt, punit, pcusto, vldesconto, Tipo, historico, usuario, codusur, dtestoque, hrestoque) VALUES
  (1, 1, 3, 1, NULL, 5, -24, 19.9, 7.2, 0, 'S', 'REFERENTE AO PEDIDO: 1', 'ADMIN', 1, CURRENT_DATE - INTERVAL 70 DAY, '10:16:00'),
  (2, 1, 5, 1, NULL, 5, -12, 34.9, 14.0, 0, 'S', 'REFERENTE AO PEDIDO: 1', 'ADMIN', 1, CURRENT_DATE - INTERVAL 70 DAY, '10:16:00'),
  (3, 2, 1, 2, NULL, 4, -10, 44.9, 18.5, 0, 'S', 'REFERENTE AO PEDIDO: 2', 'VENDEDOR', 2, CURRENT_DATE - INTERVAL 6 DAY, '10:16:00'),
  (4, 2, 4, 2, NULL, 4, -24, 14.9, 5.1, 0, 'S', 'REFERENTE AO PEDIDO: 2', 'VENDEDOR', 2, CURRENT_DATE - INTERVAL 6 DAY, '10:16:00'),
  (5, 2, 6, 2, NULL, 4, -6, 49.9, 21.0, 0, 'S', 'REFERENTE AO PEDIDO: 2', 'VENDEDOR', 2, CURRENT_DATE - INTERVAL 6 DAY, '10:16:00'),
  (6, 1, 2, 3, NULL, 2, -1, 49.9, 9.8, 0, 'S', 'REFERENTE AO PEDIDO: 3', 'VENDEDOR', 2, CURRENT_DATE - INTERVAL 45 DAY, '10:16:00'),
  (7, 1, 10, 3, NULL, 2, -3, 34.9, 6.4, 0, 'S', 'REFERENTE AO PEDIDO: 3', 'VENDEDOR', 2, CURRENT_DATE - INTERVAL 45 DAY, '10:16:00'),
  (8, 1, 1, 4, NULL, 3, -1, 89.9, 18.5, 0, 'S', 'REFERENTE AO PEDIDO: 4', 'VENDEDOR', 2, CURRENT_DATE - INTERVAL 20 DAY, '10:16:00'),
  (9, 1, 13, 4, NULL, 3, -1, 9.9, 2.1, 0, 'S', 'REFERENTE AO PEDIDO: 4', 'VENDEDOR', 2, CURRENT_DATE - INTERVAL 20 DAY, '10:16:00'),
  (10, 1, 1, NULL, 18845, NULL, 100, 89.9, 18.5, 0, 'E', 'ENTRADA DE PRODUÇÃO', 'ESTOQUE', 3, CURRENT_DATE - INTERVAL 90 DAY, '08:30:00'),
  (11, 2, 1, NULL, 18846, NULL, 60, 89.9, 18.5, 0, 'E', 'TRANSFERÊNCIA DA MATRIZ', 'ESTOQUE', 3, CURRENT_DATE - INTERVAL 60 DAY, '09:00:00');

-- Raw-material entries of the head office.
INSERT IGNORE INTO estoque (id, codprod, qt, USUARIO, codusur, hora, dtestoque) VALUES
  (1, 1001, 25.0, 'ESTOQUE', 3, '08:12:40', CURRENT_DATE - INTERVAL 30 DAY),
  (2, 1006, 2000, 'ESTOQUE', 3, '08:20:05', CURRENT_DATE - INTERVAL 30 DAY),
  (3, 1, 20, 'ESTOQUE', 3, '16:40:00', CURRENT_DATE - INTERVAL 7 DAY),
  (4, 3, 50, 'ESTOQUE', 3, '16:41:10', CURRENT_DATE - INTERVAL 7 DAY);

-- Material at workshops: shipment 1 still open at workshop 3 (MONTAGEM IRACEMÁPOLIS), 2 closed, 3 open with a loss.
INSERT IGNORE INTO estoqueterceiro (Id, codoficina, codmateria, qt, vlcusto, USUARIO, codusur, hora, dtestoque, status, perda) VALUES
  (1, 3, 1001, -2.5, 0, 'ESTOQUE', 3, '09:05:00', CURRENT_DATE - INTERVAL 12 DAY, 'E', NULL),
  (2, 1, 1003, -0.02, 0, 'ESTOQUE', 3, '10:30:00', CURRENT_DATE - INTERVAL 20 DAY, 'F', NULL),
  (3, 2, 1006, -500, 0, 'ESTOQUE', 3, '14:00:00', CURRENT_DATE - INTERVAL 8 DAY, 'E', 12);

-- Production batch recorded a week ago.
INSERT IGNORE INTO producao (codproducao, USUARIO, codusuario, hrproducao, dtproducao) VALUES
  (1, 'ESTOQUE', 3, '16:40:00', CURRENT_DATE - INTERVAL 7 DAY);

INSERT IGNORE INTO producaoitens (id, coditem, codproducao, codprod, qt, hrpedido, dtpedido) VALUES
  (1, 0, 1, 1, 20, '16:40:00', CURRENT_DATE - INTERVAL 7 DAY),
  (2, 0, 1, 3, 50, '16:41:10', CURRENT_DATE - INTERVAL 7 DAY);

INSERT IGNORE INTO log_sistema (id, numped, log, data, hora) VALUES
  (1, 0, 'BASE DE DEMONSTRAÇÃO CARREGADA', CURRENT_DATE, CURRENT_TIME);

