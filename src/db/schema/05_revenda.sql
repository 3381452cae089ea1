-- Reseller bags on consignment: the reseller profile, commission tiers, the
-- bags with their pieces, and the log of refusals an administrator overrode.

-- The reseller profile, apart from the customer row: saving the customer
-- register never touches it, nor this screen the register's columns.
CREATE TABLE IF NOT EXISTS revendedora (
  codcli         int NOT NULL,
  revendedora    char(1)       DEFAULT 'S',
  ciclodias      int           DEFAULT NULL,   -- NULL: the branch's cycle
  vlmaximo       decimal(15,4) DEFAULT NULL,   -- NULL: no maximum
  bloqueada      char(1)       DEFAULT 'N',
  motivobloqueio varchar(255)  DEFAULT NULL,
  usuario        varchar(20)   DEFAULT NULL,
  alteradoem     datetime      DEFAULT NULL,
  PRIMARY KEY (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Consignment settings of a branch.
CREATE TABLE IF NOT EXISTS revendaparametros (
  codfilial      int NOT NULL,
  ciclodias      int           DEFAULT 30,
  -- 'S': a lost or damaged piece is charged as sold; 'N': written off.
  perdacomovenda char(1)       DEFAULT 'S',
  PRIMARY KEY (codfilial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Commission tiers. A row with codcli belongs to that reseller's own table;
-- one without it to its branch's default table. limite NULL is the tier
-- above every limit.
CREATE TABLE IF NOT EXISTS revendacomissao (
  id         int NOT NULL AUTO_INCREMENT,
  codfilial  int           DEFAULT NULL,
  codcli     int           DEFAULT NULL,
  limite     decimal(15,4) DEFAULT NULL,
  percentual decimal(9,4)  NOT NULL,
  PRIMARY KEY (id),
  KEY idx_revendacomissao_filial (codfilial, codcli),
  KEY idx_revendacomissao_codcli (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A bag: 'A' open, 'F' settled. The settlement's figures stay on the row.
CREATE TABLE IF NOT EXISTS maleta (
  codmaleta     int NOT NULL AUTO_INCREMENT,
  codcli        int           NOT NULL,
  codfilial     int           NOT NULL,
  status        char(1)       NOT NULL DEFAULT 'A',
  dtemissao     date          DEFAULT NULL,
  hremissao     time          DEFAULT NULL,
  dtvencimento  date          DEFAULT NULL,
  codusur       int           DEFAULT NULL,
  usuario       varchar(20)   DEFAULT NULL,
  qtpecas       decimal(15,4) DEFAULT 0,
  vltotal       decimal(15,4) DEFAULT 0,
  dtacerto      date          DEFAULT NULL,
  hracerto      time          DEFAULT NULL,
  codusuracerto int           DEFAULT NULL,
  usuarioacerto varchar(20)   DEFAULT NULL,
  numped        int           DEFAULT NULL,
  qtdevolvida   decimal(15,4) DEFAULT NULL,
  qtbaixada     decimal(15,4) DEFAULT NULL,
  qtvendida     decimal(15,4) DEFAULT NULL,
  vlvendido     decimal(15,4) DEFAULT NULL,
  percomissao   decimal(9,4)  DEFAULT NULL,
  vlcomissao    decimal(15,4) DEFAULT NULL,
  vlliquido     decimal(15,4) DEFAULT NULL,
  PRIMARY KEY (codmaleta),
  KEY idx_maleta_codcli (codcli, status),
  KEY idx_maleta_status (status, dtvencimento),
  KEY idx_maleta_filial (codfilial),
  KEY idx_maleta_dtacerto (dtacerto),
  KEY idx_maleta_numped (numped)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per product of a bag; repeated scans add to qt.
CREATE TABLE IF NOT EXISTS maletaitens (
  id          int NOT NULL AUTO_INCREMENT,
  codmaleta   int           NOT NULL,
  codprod     int           NOT NULL,
  qt          decimal(15,4) DEFAULT 0,
  punit       decimal(15,4) DEFAULT 0,
  qtdevolvida decimal(15,4) DEFAULT 0,
  qtbaixada   decimal(15,4) DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY uk_maletaitens (codmaleta, codprod),
  KEY idx_maletaitens_codprod (codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Refusals of a bag that an administrator overrode, with who and why.
CREATE TABLE IF NOT EXISTS maletalog (
  id        int NOT NULL AUTO_INCREMENT,
  codmaleta int           DEFAULT NULL,
  codcli    int           DEFAULT NULL,
  codusur   int           DEFAULT NULL,
  usuario   varchar(20)   DEFAULT NULL,
  data      date          DEFAULT NULL,
  hora      time          DEFAULT NULL,
  texto     varchar(500)  DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_maletalog_codmaleta (codmaleta),
  KEY idx_maletalog_codcli (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
