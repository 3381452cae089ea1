-- Electronic invoices (NF-e model 55): the fiscal settings of each branch,
-- the series with their next numbers, the documents with their state and
-- XML, and their events (cancellation, correction letter).
-- Every statement is idempotent.

-- One row per branch. The certificate's password is encrypted on the
-- workstation ("v1:" + base64 of AES-256-GCM under the installation's key)
-- and never travels in clear.
CREATE TABLE IF NOT EXISTS nfe_config (
  codfilial        int NOT NULL,
  crt              tinyint      NOT NULL DEFAULT 1,
  ambiente         tinyint      NOT NULL DEFAULT 2,
  serie            int          NOT NULL DEFAULT 1,
  natop            varchar(60)  DEFAULT NULL,
  pcredsn          decimal(9,4) DEFAULT NULL,
  certificado      varchar(255) DEFAULT NULL,
  senha_cert       varchar(255) DEFAULT NULL,
  ws_status_h      varchar(255) DEFAULT NULL,
  ws_autorizacao_h varchar(255) DEFAULT NULL,
  ws_consulta_h    varchar(255) DEFAULT NULL,
  ws_evento_h      varchar(255) DEFAULT NULL,
  ws_status_p      varchar(255) DEFAULT NULL,
  ws_autorizacao_p varchar(255) DEFAULT NULL,
  ws_consulta_p    varchar(255) DEFAULT NULL,
  ws_evento_p      varchar(255) DEFAULT NULL,
  PRIMARY KEY (codfilial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The next number of each series, per environment (homologação numbers do
-- not use up production numbers). Taken only under SELECT ... FOR UPDATE
-- together with the insertion of the document that holds it.
CREATE TABLE IF NOT EXISTS nfe_serie (
  codfilial int     NOT NULL,
  modelo    tinyint NOT NULL DEFAULT 55,
  serie     int     NOT NULL,
  ambiente  tinyint NOT NULL,
  proximo   int     NOT NULL DEFAULT 1,
  PRIMARY KEY (codfilial, modelo, serie, ambiente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Every number taken is a row here, whatever became of it: reservado (taken,
-- not yet accepted), em processamento (sent, answer unknown), autorizado,
-- rejeitado (may be corrected and sent again with the same number),
-- denegado, cancelado.
CREATE TABLE IF NOT EXISTS nfe_documento (
  id             int NOT NULL AUTO_INCREMENT,
  codfilial      int           NOT NULL,
  modelo         tinyint       NOT NULL DEFAULT 55,
  serie          int           NOT NULL,
  ambiente       tinyint       NOT NULL,
  numero         int           NOT NULL,
  numped         int           DEFAULT NULL,
  codcli         int           DEFAULT NULL,
  destinatario   varchar(100)  DEFAULT NULL,
  chave          char(44)      DEFAULT NULL,
  situacao       varchar(20)   NOT NULL DEFAULT 'reservado',
  dtemissao      datetime      DEFAULT NULL,
  vltotal        decimal(15,2) DEFAULT NULL,
  cstat          int           DEFAULT NULL,
  xmotivo        varchar(255)  DEFAULT NULL,
  protocolo      varchar(20)   DEFAULT NULL,
  dtautorizacao  datetime      DEFAULT NULL,
  dtcancel       datetime      DEFAULT NULL,
  numtranssaida  int           DEFAULT NULL,
  xml            mediumtext,
  xml_proc       mediumtext,
  PRIMARY KEY (id),
  UNIQUE KEY uk_nfe_documento_numero (codfilial, modelo, serie, ambiente, numero),
  UNIQUE KEY uk_nfe_documento_chave (chave),
  KEY idx_nfe_documento_numped (numped),
  KEY idx_nfe_documento_dtemissao (codfilial, dtemissao),
  KEY idx_nfe_documento_situacao (situacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Events of a document: 110111 cancellation, 110110 correction letter.
CREATE TABLE IF NOT EXISTS nfe_evento (
  id           int NOT NULL AUTO_INCREMENT,
  iddocumento  int          NOT NULL,
  tipo         int          NOT NULL,
  sequencia    int          NOT NULL DEFAULT 1,
  dtevento     datetime     DEFAULT NULL,
  texto        text,
  situacao     varchar(20)  NOT NULL DEFAULT 'pendente',
  cstat        int          DEFAULT NULL,
  xmotivo      varchar(255) DEFAULT NULL,
  protocolo    varchar(20)  DEFAULT NULL,
  xml          mediumtext,
  xml_proc     mediumtext,
  PRIMARY KEY (id),
  UNIQUE KEY uk_nfe_evento (iddocumento, tipo, sequencia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
