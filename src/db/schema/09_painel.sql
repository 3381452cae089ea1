-- Summaries of the dashboard: products sold per month and stock value per
-- section. A year's ranking or the whole stock would otherwise read millions
-- of rows at every look. They are kept exact by the triggers below, in the
-- same transaction as the write they summarise, whatever program writes;
-- painel_recalcula() rebuilds them from the detail (the upgrade and the bulk
-- loads use it). A session that sets @tressolas_carga (a bulk load) is not
-- followed and must call painel_recalcula() when it is done.
--
-- A NULL branch, department, section or product is kept as -1 (0 for the
-- product) in the keys; so is an order's branch 0, which only the view of all
-- branches shows (and painel_produto_ano uses branch 0 for that view).

-- The orders that count now in painel_produto_mes, with the key their items
-- were added under. No row: the order does not count (being typed, deleted,
-- its invoice cancelled, a consigned order no bag points at...).
CREATE TABLE IF NOT EXISTS painel_pedido (
  numped    int     NOT NULL,
  mes       int     NOT NULL,
  codfilial int     NOT NULL,
  sinal     tinyint NOT NULL,
  PRIMARY KEY (numped)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Per month (YYYYMM of the order's date), branch and product: the signed
-- sums of the items of the orders that count (a return counts negative) and
-- how many items there are, so that a product with none is left out.
CREATE TABLE IF NOT EXISTS painel_produto_mes (
  mes       int           NOT NULL,
  codfilial int           NOT NULL,
  codprod   int           NOT NULL,
  qt        decimal(30,4) NOT NULL DEFAULT 0,
  valor     decimal(30,4) NOT NULL DEFAULT 0,
  custo     decimal(30,4) NOT NULL DEFAULT 0,
  itens     int           NOT NULL DEFAULT 0,
  PRIMARY KEY (mes, codfilial, codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The same per calendar year: a year's ranking reads one row per product
-- instead of twelve (a period of most of a year is its year less the
-- months outside it). Branch 0 holds all branches together, the view the
-- dashboard opens with.
CREATE TABLE IF NOT EXISTS painel_produto_ano (
  ano       int           NOT NULL,
  codfilial int           NOT NULL,
  codprod   int           NOT NULL,
  qt        decimal(30,4) NOT NULL DEFAULT 0,
  valor     decimal(30,4) NOT NULL DEFAULT 0,
  custo     decimal(30,4) NOT NULL DEFAULT 0,
  itens     int           NOT NULL DEFAULT 0,
  PRIMARY KEY (ano, codfilial, codprod),
  -- A year's products in ranking order: the top of those the period's other
  -- parts do not touch is read without reading the rest.
  KEY idx_painel_produto_ano_valor (ano, codfilial, valor DESC, codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Branch stock above zero of products not excluded, per department and
-- section, at cost and at sale price, unrounded. Every connection adds to
-- rows of its own (conexao = its CONNECTION_ID()), so that stock moves and
-- repricing on several workstations never wait for each other here; the
-- reader sums them, and the dashboard folds rows of connections that are
-- gone into conexao 0. linhas: the stock rows counted.
CREATE TABLE IF NOT EXISTS painel_estoque (
  conexao   bigint        NOT NULL,
  codfilial int           NOT NULL,
  coddepto  int           NOT NULL,
  codsecao  int           NOT NULL,
  qt        decimal(30,4) NOT NULL DEFAULT 0,
  custo     decimal(38,8) NOT NULL DEFAULT 0,
  venda     decimal(38,8) NOT NULL DEFAULT 0,
  linhas    int           NOT NULL DEFAULT 0,
  PRIMARY KEY (conexao, codfilial, coddepto, codsecao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DELIMITER $$

-- All the items of an order into (f = 1) or out of (f = -1) a month and its
-- year, with the order's sign: one ordered statement each, so that two saves
-- lock the summary rows they share in the same order.
DROP PROCEDURE IF EXISTS painel_soma_itens $$
CREATE PROCEDURE painel_soma_itens(IN p_numped INT, IN p_mes INT, IN p_filial INT, IN p_sinal INT, IN f INT)
BEGIN
  INSERT INTO painel_produto_mes (mes, codfilial, codprod, qt, valor, custo, itens)
  SELECT p_mes, p_filial, IFNULL(i.codprod, 0), f * p_sinal * IFNULL(SUM(i.qt), 0), f * p_sinal * IFNULL(SUM(i.vlliq), 0),
         f * p_sinal * IFNULL(SUM(i.vlcusto), 0), f * COUNT(*)
    FROM pedidoitens i WHERE i.numped = p_numped
   GROUP BY IFNULL(i.codprod, 0) ORDER BY IFNULL(i.codprod, 0)
  ON DUPLICATE KEY UPDATE qt = painel_produto_mes.qt + VALUES(qt), valor = painel_produto_mes.valor + VALUES(valor),
                          custo = painel_produto_mes.custo + VALUES(custo), itens = painel_produto_mes.itens + VALUES(itens);
  INSERT INTO painel_produto_ano (ano, codfilial, codprod, qt, valor, custo, itens)
  SELECT p_mes DIV 100, b.codfilial, IFNULL(i.codprod, 0), f * p_sinal * IFNULL(SUM(i.qt), 0),
         f * p_sinal * IFNULL(SUM(i.vlliq), 0), f * p_sinal * IFNULL(SUM(i.vlcusto), 0), f * COUNT(*)
    FROM pedidoitens i JOIN (SELECT 0 AS codfilial UNION ALL SELECT p_filial) b
   WHERE i.numped = p_numped
   GROUP BY b.codfilial, IFNULL(i.codprod, 0) ORDER BY b.codfilial, IFNULL(i.codprod, 0)
  ON DUPLICATE KEY UPDATE qt = painel_produto_ano.qt + VALUES(qt), valor = painel_produto_ano.valor + VALUES(valor),
                          custo = painel_produto_ano.custo + VALUES(custo), itens = painel_produto_ano.itens + VALUES(itens);
END $$

-- Whether the order counts and under which key, from the detail (the
-- dashboard's own rule: a sale, return or exchange once saved or invoiced, a
-- consigned order a bag's settlement points at, unless its invoice was
-- cancelled and none authorised since). When that differs from what
-- painel_pedido records, its items leave the old key and join the new one.
-- Every read locks what it reads, so that two writers of the same order see
-- each other's committed changes.
DROP PROCEDURE IF EXISTS painel_acerta_pedido $$
CREATE PROCEDURE painel_acerta_pedido(IN p_numped INT)
BEGIN
  DECLARE v_existe, v_maleta, v_conf, v_cancelada, v_autorizada, v_tem INT DEFAULT 0;
  DECLARE v_tipo CHAR(1);
  DECLARE v_faturado CHAR(1);
  DECLARE v_dia DATE;
  DECLARE v_filial, n_mes, n_filial, n_sinal, o_mes, o_filial, o_sinal INT;
  DECLARE v_conta TINYINT DEFAULT 0;

  SELECT COUNT(*), MAX(tipopedido), MAX(faturado), MAX(dtpedido), MAX(codfilial)
    INTO v_existe, v_tipo, v_faturado, v_dia, v_filial
    FROM pedido WHERE numped = p_numped LOCK IN SHARE MODE;
  IF v_existe > 0 AND v_dia IS NOT NULL THEN
    SELECT COUNT(*) INTO v_maleta FROM maleta WHERE numped = p_numped LOCK IN SHARE MODE;
    SELECT COUNT(*) INTO v_conf FROM confpedido WHERE numped = p_numped LOCK IN SHARE MODE;
    SELECT IFNULL(SUM(situacao = 'cancelado'), 0), IFNULL(SUM(situacao = 'autorizado'), 0)
      INTO v_cancelada, v_autorizada
      FROM nfe_documento WHERE numped = p_numped LOCK IN SHARE MODE;
    IF (IFNULL(NULLIF(v_tipo, ''), 'I') IN ('I', 'E', 'P', 'R', 'D') OR (v_tipo = 'C' AND v_maleta > 0))
       AND (v_faturado = 'S' OR v_conf > 0)
       AND NOT (v_cancelada > 0 AND v_autorizada = 0) THEN
      SET v_conta = 1;
      SET n_mes = YEAR(v_dia) * 100 + MONTH(v_dia);
      SET n_filial = IF(IFNULL(v_filial, 0) = 0, -1, v_filial);
      SET n_sinal = IF(v_tipo = 'D', -1, 1);
    END IF;
  END IF;

  SELECT COUNT(*), MAX(mes), MAX(codfilial), MAX(sinal) INTO v_tem, o_mes, o_filial, o_sinal
    FROM painel_pedido WHERE numped = p_numped FOR UPDATE;

  IF NOT (v_tem = v_conta AND (v_conta = 0 OR (o_mes = n_mes AND o_filial = n_filial AND o_sinal = n_sinal))) THEN
    IF v_tem > 0 THEN
      CALL painel_soma_itens(p_numped, o_mes, o_filial, o_sinal, -1);
      DELETE FROM painel_pedido WHERE numped = p_numped;
    END IF;
    IF v_conta > 0 THEN
      CALL painel_soma_itens(p_numped, n_mes, n_filial, n_sinal, 1);
      INSERT INTO painel_pedido (numped, mes, codfilial, sinal) VALUES (p_numped, n_mes, n_filial, n_sinal);
    END IF;
  END IF;
END $$

-- One item's part in the order's key, when the order counts (f = 1 adds, -1 removes).
DROP PROCEDURE IF EXISTS painel_soma_item $$
CREATE PROCEDURE painel_soma_item(IN p_numped INT, IN p_codprod INT, IN p_qt DECIMAL(15,4), IN p_vlliq DECIMAL(15,4),
                                  IN p_vlcusto DECIMAL(15,4), IN f INT)
BEGIN
  DECLARE v_tem, o_mes, o_filial, o_sinal INT;
  SELECT COUNT(*), MAX(mes), MAX(codfilial), MAX(sinal) INTO v_tem, o_mes, o_filial, o_sinal
    FROM painel_pedido WHERE numped = p_numped LOCK IN SHARE MODE;
  IF v_tem > 0 THEN
    INSERT INTO painel_produto_mes (mes, codfilial, codprod, qt, valor, custo, itens)
    VALUES (o_mes, o_filial, IFNULL(p_codprod, 0), f * o_sinal * IFNULL(p_qt, 0), f * o_sinal * IFNULL(p_vlliq, 0),
            f * o_sinal * IFNULL(p_vlcusto, 0), f)
    ON DUPLICATE KEY UPDATE qt = painel_produto_mes.qt + VALUES(qt), valor = painel_produto_mes.valor + VALUES(valor),
                            custo = painel_produto_mes.custo + VALUES(custo), itens = painel_produto_mes.itens + VALUES(itens);
    INSERT INTO painel_produto_ano (ano, codfilial, codprod, qt, valor, custo, itens)
    VALUES (o_mes DIV 100, 0, IFNULL(p_codprod, 0), f * o_sinal * IFNULL(p_qt, 0), f * o_sinal * IFNULL(p_vlliq, 0),
            f * o_sinal * IFNULL(p_vlcusto, 0), f),
           (o_mes DIV 100, o_filial, IFNULL(p_codprod, 0), f * o_sinal * IFNULL(p_qt, 0), f * o_sinal * IFNULL(p_vlliq, 0),
            f * o_sinal * IFNULL(p_vlcusto, 0), f)
    ON DUPLICATE KEY UPDATE qt = painel_produto_ano.qt + VALUES(qt), valor = painel_produto_ano.valor + VALUES(valor),
                            custo = painel_produto_ano.custo + VALUES(custo), itens = painel_produto_ano.itens + VALUES(itens);
  END IF;
END $$

-- A stock row's change (old quantity and price of its own, new ones; an
-- inserted row's old quantity and a deleted row's new one are 0), with its
-- product's values, into this connection's row of the section. The upsert
-- by the primary key locks that row alone (no gap), so connections never
-- wait for each other here.
DROP PROCEDURE IF EXISTS painel_estoque_linha $$
CREATE PROCEDURE painel_estoque_linha(IN p_codprod INT, IN p_filial INT, IN o_qt DECIMAL(15,4), IN o_prunit DECIMAL(15,4),
                                      IN n_qt DECIMAL(15,4), IN n_prunit DECIMAL(15,4))
BEGIN
  DECLARE v_tem INT DEFAULT 0;
  DECLARE v_depto, v_secao INT;
  DECLARE v_excluido CHAR(1);
  DECLARE v_pcusto, v_punit DECIMAL(15,4);
  IF o_qt > 0 OR n_qt > 0 THEN
    -- Locked: a repricing of this product waits, or is waited for, so that
    -- its own trigger and this one never both miss the other's change.
    SELECT COUNT(*), MAX(coddepto), MAX(codsecao), MAX(Excluido), MAX(pcusto), MAX(punit)
      INTO v_tem, v_depto, v_secao, v_excluido, v_pcusto, v_punit
      FROM cadprod WHERE codprod = p_codprod LOCK IN SHARE MODE;
    IF v_tem > 0 AND IFNULL(v_excluido, 'N') <> 'S' THEN
      SET o_qt = IF(o_qt > 0, o_qt, 0), n_qt = IF(n_qt > 0, n_qt, 0);
      INSERT INTO painel_estoque (conexao, codfilial, coddepto, codsecao, qt, custo, venda, linhas)
      VALUES (CONNECTION_ID(), p_filial, IFNULL(v_depto, -1), IFNULL(v_secao, -1), n_qt - o_qt,
              n_qt * IFNULL(v_pcusto, 0) - o_qt * IFNULL(v_pcusto, 0),
              n_qt * COALESCE(n_prunit, v_punit, 0) - o_qt * COALESCE(o_prunit, v_punit, 0), (n_qt > 0) - (o_qt > 0))
      ON DUPLICATE KEY UPDATE qt = painel_estoque.qt + VALUES(qt), custo = painel_estoque.custo + VALUES(custo),
                              venda = painel_estoque.venda + VALUES(venda), linhas = painel_estoque.linhas + VALUES(linhas);
    END IF;
  END IF;
END $$

-- A product's stock rows under its old values leave (o_tem = 1), under its
-- new ones join (n_tem = 1): one statement per side, or one for both when
-- only its cost or price changed. The stock rows read are locked (see
-- painel_estoque_linha).
DROP PROCEDURE IF EXISTS painel_estoque_produto $$
CREATE PROCEDURE painel_estoque_produto(IN p_codprod INT, IN o_tem INT, IN o_depto INT, IN o_secao INT, IN o_excluido CHAR(1),
                                        IN o_pcusto DECIMAL(15,4), IN o_punit DECIMAL(15,4),
                                        IN n_tem INT, IN n_depto INT, IN n_secao INT, IN n_excluido CHAR(1),
                                        IN n_pcusto DECIMAL(15,4), IN n_punit DECIMAL(15,4))
BEGIN
  DECLARE o_conta, n_conta INT;
  SET o_conta = o_tem > 0 AND IFNULL(o_excluido, 'N') <> 'S';
  SET n_conta = n_tem > 0 AND IFNULL(n_excluido, 'N') <> 'S';
  -- One stock row per branch: no grouping needed.
  IF o_conta AND n_conta AND IFNULL(o_depto, -1) = IFNULL(n_depto, -1) AND IFNULL(o_secao, -1) = IFNULL(n_secao, -1) THEN
    INSERT INTO painel_estoque (conexao, codfilial, coddepto, codsecao, qt, custo, venda, linhas)
    SELECT CONNECTION_ID(), e.codfilial, IFNULL(n_depto, -1), IFNULL(n_secao, -1), 0,
           e.qt * IFNULL(n_pcusto, 0) - e.qt * IFNULL(o_pcusto, 0),
           e.qt * COALESCE(e.prunit, n_punit, 0) - e.qt * COALESCE(e.prunit, o_punit, 0), 0
      FROM estoquef e WHERE e.codprod = p_codprod AND e.qt > 0 ORDER BY e.codfilial
    ON DUPLICATE KEY UPDATE qt = painel_estoque.qt + VALUES(qt), custo = painel_estoque.custo + VALUES(custo),
                            venda = painel_estoque.venda + VALUES(venda), linhas = painel_estoque.linhas + VALUES(linhas);
  ELSE
    IF o_conta THEN
      INSERT INTO painel_estoque (conexao, codfilial, coddepto, codsecao, qt, custo, venda, linhas)
      SELECT CONNECTION_ID(), e.codfilial, IFNULL(o_depto, -1), IFNULL(o_secao, -1), -e.qt,
             -e.qt * IFNULL(o_pcusto, 0), -e.qt * COALESCE(e.prunit, o_punit, 0), -1
        FROM estoquef e WHERE e.codprod = p_codprod AND e.qt > 0 ORDER BY e.codfilial
      ON DUPLICATE KEY UPDATE qt = painel_estoque.qt + VALUES(qt), custo = painel_estoque.custo + VALUES(custo),
                              venda = painel_estoque.venda + VALUES(venda), linhas = painel_estoque.linhas + VALUES(linhas);
    END IF;
    IF n_conta THEN
      INSERT INTO painel_estoque (conexao, codfilial, coddepto, codsecao, qt, custo, venda, linhas)
      SELECT CONNECTION_ID(), e.codfilial, IFNULL(n_depto, -1), IFNULL(n_secao, -1), e.qt,
             e.qt * IFNULL(n_pcusto, 0), e.qt * COALESCE(e.prunit, n_punit, 0), 1
        FROM estoquef e WHERE e.codprod = p_codprod AND e.qt > 0 ORDER BY e.codfilial
      ON DUPLICATE KEY UPDATE qt = painel_estoque.qt + VALUES(qt), custo = painel_estoque.custo + VALUES(custo),
                              venda = painel_estoque.venda + VALUES(venda), linhas = painel_estoque.linhas + VALUES(linhas);
    END IF;
  END IF;
END $$

-- Rebuilds every summary from the detail. Its reads lock what they read, so
-- writers wait for it and add to what it built.
DROP PROCEDURE IF EXISTS painel_recalcula $$
CREATE PROCEDURE painel_recalcula()
BEGIN
  DELETE FROM painel_produto_mes;
  DELETE FROM painel_produto_ano;
  DELETE FROM painel_pedido;
  DELETE FROM painel_estoque;
  INSERT INTO painel_pedido (numped, mes, codfilial, sinal)
  SELECT p.numped, YEAR(p.dtpedido) * 100 + MONTH(p.dtpedido), IF(IFNULL(p.codfilial, 0) = 0, -1, p.codfilial),
         IF(p.tipopedido = 'D', -1, 1)
    FROM pedido p
   WHERE p.dtpedido IS NOT NULL
     AND (IFNULL(NULLIF(p.tipopedido, ''), 'I') IN ('I', 'E', 'P', 'R', 'D')
          OR (p.tipopedido = 'C' AND EXISTS (SELECT 1 FROM maleta m WHERE m.numped = p.numped)))
     AND (p.faturado = 'S' OR EXISTS (SELECT 1 FROM confpedido k WHERE k.numped = p.numped))
     AND NOT EXISTS (SELECT 1 FROM nfe_documento n WHERE n.numped = p.numped
                     HAVING SUM(n.situacao = 'cancelado') > 0 AND SUM(n.situacao = 'autorizado') = 0);
  INSERT INTO painel_produto_mes (mes, codfilial, codprod, qt, valor, custo, itens)
  SELECT k.mes, k.codfilial, IFNULL(i.codprod, 0), IFNULL(SUM(k.sinal * i.qt), 0), IFNULL(SUM(k.sinal * i.vlliq), 0),
         IFNULL(SUM(k.sinal * i.vlcusto), 0), COUNT(*)
    FROM painel_pedido k JOIN pedidoitens i ON i.numped = k.numped
   GROUP BY k.mes, k.codfilial, IFNULL(i.codprod, 0);
  INSERT INTO painel_produto_ano (ano, codfilial, codprod, qt, valor, custo, itens)
  SELECT m.mes DIV 100, m.codfilial, m.codprod, SUM(m.qt), SUM(m.valor), SUM(m.custo), SUM(m.itens)
    FROM painel_produto_mes m GROUP BY m.mes DIV 100, m.codfilial, m.codprod;
  INSERT INTO painel_produto_ano (ano, codfilial, codprod, qt, valor, custo, itens)
  SELECT a.ano, 0, a.codprod, SUM(a.qt), SUM(a.valor), SUM(a.custo), SUM(a.itens)
    FROM painel_produto_ano a WHERE a.codfilial <> 0 GROUP BY a.ano, a.codprod;
  INSERT INTO painel_estoque (conexao, codfilial, coddepto, codsecao, qt, custo, venda, linhas)
  SELECT 0, e.codfilial, IFNULL(c.coddepto, -1), IFNULL(c.codsecao, -1), SUM(e.qt), SUM(e.qt * IFNULL(c.pcusto, 0)),
         SUM(e.qt * COALESCE(e.prunit, c.punit, 0)), COUNT(*)
    FROM estoquef e JOIN cadprod c ON c.codprod = e.codprod
   WHERE e.qt > 0 AND IFNULL(c.Excluido, 'N') <> 'S'
   GROUP BY e.codfilial, IFNULL(c.coddepto, -1), IFNULL(c.codsecao, -1);
END $$

-- What can change whether an order counts, or its month, branch or sign.
DROP TRIGGER IF EXISTS painel_pedido_ai $$
CREATE TRIGGER painel_pedido_ai AFTER INSERT ON pedido FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL THEN
    CALL painel_acerta_pedido(NEW.numped);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_pedido_au $$
CREATE TRIGGER painel_pedido_au AFTER UPDATE ON pedido FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NOT (OLD.numped <=> NEW.numped AND OLD.tipopedido <=> NEW.tipopedido
      AND OLD.faturado <=> NEW.faturado AND OLD.dtpedido <=> NEW.dtpedido AND OLD.codfilial <=> NEW.codfilial) THEN
    CALL painel_acerta_pedido(NEW.numped);
    IF OLD.numped <> NEW.numped THEN
      CALL painel_acerta_pedido(OLD.numped);
    END IF;
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_pedido_ad $$
CREATE TRIGGER painel_pedido_ad AFTER DELETE ON pedido FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL THEN
    CALL painel_acerta_pedido(OLD.numped);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_confpedido_ai $$
CREATE TRIGGER painel_confpedido_ai AFTER INSERT ON confpedido FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL THEN
    CALL painel_acerta_pedido(NEW.numped);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_confpedido_au $$
CREATE TRIGGER painel_confpedido_au AFTER UPDATE ON confpedido FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NOT (OLD.numped <=> NEW.numped) THEN
    CALL painel_acerta_pedido(NEW.numped);
    CALL painel_acerta_pedido(OLD.numped);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_confpedido_ad $$
CREATE TRIGGER painel_confpedido_ad AFTER DELETE ON confpedido FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL THEN
    CALL painel_acerta_pedido(OLD.numped);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_maleta_ai $$
CREATE TRIGGER painel_maleta_ai AFTER INSERT ON maleta FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NEW.numped IS NOT NULL THEN
    CALL painel_acerta_pedido(NEW.numped);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_maleta_au $$
CREATE TRIGGER painel_maleta_au AFTER UPDATE ON maleta FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NOT (OLD.numped <=> NEW.numped) THEN
    IF NEW.numped IS NOT NULL THEN
      CALL painel_acerta_pedido(NEW.numped);
    END IF;
    IF OLD.numped IS NOT NULL THEN
      CALL painel_acerta_pedido(OLD.numped);
    END IF;
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_maleta_ad $$
CREATE TRIGGER painel_maleta_ad AFTER DELETE ON maleta FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND OLD.numped IS NOT NULL THEN
    CALL painel_acerta_pedido(OLD.numped);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_nfe_ai $$
CREATE TRIGGER painel_nfe_ai AFTER INSERT ON nfe_documento FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NEW.numped IS NOT NULL THEN
    CALL painel_acerta_pedido(NEW.numped);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_nfe_au $$
CREATE TRIGGER painel_nfe_au AFTER UPDATE ON nfe_documento FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NOT (OLD.numped <=> NEW.numped AND OLD.situacao <=> NEW.situacao) THEN
    IF NEW.numped IS NOT NULL THEN
      CALL painel_acerta_pedido(NEW.numped);
    END IF;
    IF OLD.numped IS NOT NULL AND NOT (OLD.numped <=> NEW.numped) THEN
      CALL painel_acerta_pedido(OLD.numped);
    END IF;
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_nfe_ad $$
CREATE TRIGGER painel_nfe_ad AFTER DELETE ON nfe_documento FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND OLD.numped IS NOT NULL THEN
    CALL painel_acerta_pedido(OLD.numped);
  END IF;
END $$

-- The items of an order that counts.
DROP TRIGGER IF EXISTS painel_itens_ai $$
CREATE TRIGGER painel_itens_ai AFTER INSERT ON pedidoitens FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NEW.numped IS NOT NULL THEN
    CALL painel_soma_item(NEW.numped, NEW.codprod, NEW.qt, NEW.vlliq, NEW.vlcusto, 1);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_itens_au $$
CREATE TRIGGER painel_itens_au AFTER UPDATE ON pedidoitens FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NOT (OLD.numped <=> NEW.numped AND OLD.codprod <=> NEW.codprod AND OLD.qt <=> NEW.qt
      AND OLD.vlliq <=> NEW.vlliq AND OLD.vlcusto <=> NEW.vlcusto) THEN
    IF OLD.numped IS NOT NULL THEN
      CALL painel_soma_item(OLD.numped, OLD.codprod, OLD.qt, OLD.vlliq, OLD.vlcusto, -1);
    END IF;
    IF NEW.numped IS NOT NULL THEN
      CALL painel_soma_item(NEW.numped, NEW.codprod, NEW.qt, NEW.vlliq, NEW.vlcusto, 1);
    END IF;
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_itens_ad $$
CREATE TRIGGER painel_itens_ad AFTER DELETE ON pedidoitens FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND OLD.numped IS NOT NULL THEN
    CALL painel_soma_item(OLD.numped, OLD.codprod, OLD.qt, OLD.vlliq, OLD.vlcusto, -1);
  END IF;
END $$

-- Branch stock.
DROP TRIGGER IF EXISTS painel_estoquef_ai $$
CREATE TRIGGER painel_estoquef_ai AFTER INSERT ON estoquef FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL THEN
    CALL painel_estoque_linha(NEW.codprod, NEW.codfilial, 0, NULL, NEW.qt, NEW.prunit);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_estoquef_au $$
CREATE TRIGGER painel_estoquef_au AFTER UPDATE ON estoquef FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NOT (OLD.codprod <=> NEW.codprod AND OLD.codfilial <=> NEW.codfilial
      AND OLD.qt <=> NEW.qt AND OLD.prunit <=> NEW.prunit) THEN
    IF OLD.codprod = NEW.codprod AND OLD.codfilial = NEW.codfilial THEN
      CALL painel_estoque_linha(NEW.codprod, NEW.codfilial, OLD.qt, OLD.prunit, NEW.qt, NEW.prunit);
    ELSE
      CALL painel_estoque_linha(OLD.codprod, OLD.codfilial, OLD.qt, OLD.prunit, 0, NULL);
      CALL painel_estoque_linha(NEW.codprod, NEW.codfilial, 0, NULL, NEW.qt, NEW.prunit);
    END IF;
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_estoquef_ad $$
CREATE TRIGGER painel_estoquef_ad AFTER DELETE ON estoquef FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL THEN
    CALL painel_estoque_linha(OLD.codprod, OLD.codfilial, OLD.qt, OLD.prunit, 0, NULL);
  END IF;
END $$

-- A product's cost, price, department, section or exclusion.
DROP TRIGGER IF EXISTS painel_cadprod_ai $$
CREATE TRIGGER painel_cadprod_ai AFTER INSERT ON cadprod FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL THEN
    CALL painel_estoque_produto(NEW.codprod, 0, NULL, NULL, NULL, NULL, NULL,
                                1, NEW.coddepto, NEW.codsecao, NEW.Excluido, NEW.pcusto, NEW.punit);
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_cadprod_au $$
CREATE TRIGGER painel_cadprod_au AFTER UPDATE ON cadprod FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL AND NOT (OLD.codprod <=> NEW.codprod AND OLD.coddepto <=> NEW.coddepto
      AND OLD.codsecao <=> NEW.codsecao AND OLD.Excluido <=> NEW.Excluido AND OLD.pcusto <=> NEW.pcusto
      AND OLD.punit <=> NEW.punit) THEN
    IF OLD.codprod <=> NEW.codprod THEN
      CALL painel_estoque_produto(NEW.codprod, 1, OLD.coddepto, OLD.codsecao, OLD.Excluido, OLD.pcusto, OLD.punit,
                                  1, NEW.coddepto, NEW.codsecao, NEW.Excluido, NEW.pcusto, NEW.punit);
    ELSE
      CALL painel_estoque_produto(OLD.codprod, 1, OLD.coddepto, OLD.codsecao, OLD.Excluido, OLD.pcusto, OLD.punit,
                                  0, NULL, NULL, NULL, NULL, NULL);
      CALL painel_estoque_produto(NEW.codprod, 0, NULL, NULL, NULL, NULL, NULL,
                                  1, NEW.coddepto, NEW.codsecao, NEW.Excluido, NEW.pcusto, NEW.punit);
    END IF;
  END IF;
END $$

DROP TRIGGER IF EXISTS painel_cadprod_ad $$
CREATE TRIGGER painel_cadprod_ad AFTER DELETE ON cadprod FOR EACH ROW
BEGIN
  IF @tressolas_carga IS NULL THEN
    CALL painel_estoque_produto(OLD.codprod, 1, OLD.coddepto, OLD.codsecao, OLD.Excluido, OLD.pcusto, OLD.punit,
                                0, NULL, NULL, NULL, NULL, NULL);
  END IF;
END $$

DELIMITER ;
