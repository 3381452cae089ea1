-- Prices that follow gold: the quotations of gold, plating and labour, the
-- repricing batches and the history of every price they (and their undo)
-- changed.

-- One row per change of a component's quotation: a change is never an
-- overwrite, so the last two rows give the change since the previous one.
-- componente: 'OURO' (price of a gram of gold), 'BANHO' (plating cost),
-- 'MAODEOBRA' (labour index).
CREATE TABLE IF NOT EXISTS cotacoes (
  CodCotacao  int NOT NULL AUTO_INCREMENT,
  componente  varchar(10)   NOT NULL,
  valor       decimal(15,6) NOT NULL,
  DataHora    datetime      NOT NULL,
  CodUsuario  int           DEFAULT NULL,
  Usuario     varchar(20)   DEFAULT NULL,
  PRIMARY KEY (CodCotacao),
  KEY idx_cotacoes_componente (componente, CodCotacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A repricing batch: what was chosen (so an interrupted run continues with
-- the same rules) and how far it got. UltimaChave is the last product done,
-- written in the same transaction as that chunk's prices, so a run cut at any
-- point continues after it. Situacao: 'ANDAMENTO' (running, or cut when no
-- workstation holds its lock), 'INTERROMPIDO' (cancelled by its user),
-- 'CONCLUIDO', 'DESFAZENDO' (undo running or cut), 'DESFEITO'.
CREATE TABLE IF NOT EXISTS reajustelote (
  CodLote         int NOT NULL AUTO_INCREMENT,
  DataHora        datetime      NOT NULL,
  CodUsuario      int           DEFAULT NULL,
  Usuario         varchar(20)   DEFAULT NULL,
  Situacao        varchar(12)   NOT NULL DEFAULT 'ANDAMENTO',
  -- the filters
  coddepto        int           DEFAULT NULL,
  codsecao        int           DEFAULT NULL,
  CodMarca        int           DEFAULT NULL,
  codfornec       int           DEFAULT NULL,
  texto           varchar(120)  DEFAULT NULL,
  SoComEstoque    char(1)       NOT NULL DEFAULT 'N',
  -- the change of each component, as a fraction (0.05 is 5 %)
  VarOuro         decimal(15,8) NOT NULL DEFAULT 0,
  VarBanho        decimal(15,8) NOT NULL DEFAULT 0,
  VarMaoDeObra    decimal(15,8) NOT NULL DEFAULT 0,
  -- the price columns, comma-separated names of cadprod, and the rounding rule
  colunas         varchar(100)  NOT NULL,
  arredondamento  varchar(10)   NOT NULL,
  UltimaChave     int           NOT NULL DEFAULT 0,
  ChaveDesfeita   int           NOT NULL DEFAULT 0,
  Alterados       int           NOT NULL DEFAULT 0,
  Restaurados     int           NOT NULL DEFAULT 0,
  ConcluidoEm     datetime      DEFAULT NULL,
  DesfeitoEm      datetime      DEFAULT NULL,
  PRIMARY KEY (CodLote),
  KEY idx_reajustelote_situacao (Situacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Every price a batch changed, every price its undo put back and every price
-- edit of the product register (Tipo 'R' repricing, 'D' undo, 'C' register),
-- with who and when: the product register shows them.
CREATE TABLE IF NOT EXISTS historicopreco (
  id             bigint NOT NULL AUTO_INCREMENT,
  codprod        int           NOT NULL,
  coluna         varchar(20)   NOT NULL,
  PrecoAnterior  decimal(15,4) DEFAULT NULL,
  PrecoNovo      decimal(15,4) DEFAULT NULL,
  CodLote        int           DEFAULT NULL,
  Tipo           char(1)       NOT NULL DEFAULT 'R',
  CodUsuario     int           DEFAULT NULL,
  Usuario        varchar(20)   DEFAULT NULL,
  DataHora       datetime      NOT NULL,
  PRIMARY KEY (id),
  KEY idx_historicopreco_codprod (codprod, id),
  KEY idx_historicopreco_lote (CodLote, Tipo, codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
