-- Finance: settlements of receivables at the counter, the day's cash per
-- branch and the branch's charge settings (interest, fine, PIX receiver).

-- One row per branch; a branch without a row charges nothing and has no PIX.
CREATE TABLE IF NOT EXISTS finparametros (
  codempresa  int NOT NULL,
  jurosdia    decimal(9,4) DEFAULT 0,    -- % per day late, simple interest
  multa       decimal(9,4) DEFAULT 0,    -- % once, when paid after the due date
  pixchave    varchar(77)  DEFAULT NULL,
  pixnome     varchar(25)  DEFAULT NULL,
  pixcidade   varchar(15)  DEFAULT NULL,
  PRIMARY KEY (codempresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A settlement: one payment of a customer over one or more titles.
CREATE TABLE IF NOT EXISTS finbaixa (
  codbaixa      int NOT NULL AUTO_INCREMENT,
  codcli        int           DEFAULT NULL,
  codfilial     int           DEFAULT NULL,
  dtbaixa       date          DEFAULT NULL,
  hrbaixa       time          DEFAULT NULL,
  codmoeda      int           DEFAULT NULL,
  vlrecebido    decimal(15,4) DEFAULT 0,   -- what the customer handed over
  vlprincipal   decimal(15,4) DEFAULT 0,
  vljuros       decimal(15,4) DEFAULT 0,
  vlmulta       decimal(15,4) DEFAULT 0,
  vlcredito     decimal(15,4) DEFAULT 0,   -- the excess kept as the customer's credit
  codcredito    int           DEFAULT NULL,
  txid          varchar(25)   DEFAULT NULL,
  codusur       int           DEFAULT NULL,
  usuario       varchar(20)   DEFAULT NULL,
  estornado     char(1)       DEFAULT 'N',
  dtestorno     datetime      DEFAULT NULL,
  codusurestorno int          DEFAULT NULL,
  usuarioestorno varchar(20)  DEFAULT NULL,
  motivoestorno varchar(200)  DEFAULT NULL,
  PRIMARY KEY (codbaixa),
  KEY idx_finbaixa_dia (codfilial, dtbaixa),
  KEY idx_finbaixa_codcli (codcli, dtbaixa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Each title of a settlement, with the columns of the title as they were
-- before it, so that a reversal puts back exactly what was there.
CREATE TABLE IF NOT EXISTS finbaixaitem (
  id              int NOT NULL AUTO_INCREMENT,
  codbaixa        int           DEFAULT NULL,
  codrec          int           DEFAULT NULL,
  codrecresto     int           DEFAULT NULL,   -- the new instalment left open
  vlprincipal     decimal(15,4) DEFAULT 0,
  vljuros         decimal(15,4) DEFAULT 0,
  vlmulta         decimal(15,4) DEFAULT 0,
  ant_vlliq       decimal(15,4) DEFAULT NULL,
  ant_dtquitacao  date          DEFAULT NULL,
  ant_acertado    char(1)       DEFAULT NULL,
  ant_moeda       int           DEFAULT NULL,
  ant_moedaorig   int           DEFAULT NULL,
  ant_vlpago      decimal(15,4) DEFAULT NULL,
  ant_vljuros     decimal(15,4) DEFAULT NULL,
  ant_vlmulta     decimal(15,4) DEFAULT NULL,
  ant_hrquitacao  time          DEFAULT NULL,
  ant_codusurquit int           DEFAULT NULL,
  ant_usuarioquit varchar(20)   DEFAULT NULL,
  ant_codfilialquit int         DEFAULT NULL,
  ant_codbaixa    int           DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_finbaixaitem_codbaixa (codbaixa),
  KEY idx_finbaixaitem_codrec (codrec)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The cash of a branch's day: opened by its first movement or look, closed once.
CREATE TABLE IF NOT EXISTS fincaixa (
  codfilial     int NOT NULL,
  data          date NOT NULL,
  saldoinicial  decimal(15,4) DEFAULT 0,
  vlcalculado   decimal(15,4) DEFAULT NULL,
  vlcontado     decimal(15,4) DEFAULT NULL,
  diferenca     decimal(15,4) DEFAULT NULL,
  fechado       char(1)       DEFAULT 'N',
  dtfechamento  datetime      DEFAULT NULL,
  codusur       int           DEFAULT NULL,
  usuario       varchar(20)   DEFAULT NULL,
  PRIMARY KEY (codfilial, data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Withdrawals (S) and supplies (U) of cash typed by the user, with a reason.
CREATE TABLE IF NOT EXISTS fincaixamov (
  id        int NOT NULL AUTO_INCREMENT,
  codfilial int           DEFAULT NULL,
  data      date          DEFAULT NULL,
  hora      time          DEFAULT NULL,
  tipo      char(1)       DEFAULT NULL,
  valor     decimal(15,4) DEFAULT 0,
  motivo    varchar(100)  DEFAULT NULL,
  codusur   int           DEFAULT NULL,
  usuario   varchar(20)   DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_fincaixamov_dia (codfilial, data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
