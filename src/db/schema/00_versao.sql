-- The schema version this database is at. The program compares it with its
-- own at start, and `tressolas --upgrade-database` raises it after adding what
-- an older database lacks. Bump the number below together with
-- Upgrade::kVersaoEsquema (src/app/Upgrade.h) whenever a table, column or
-- index is added to these files.
CREATE TABLE IF NOT EXISTS versao_esquema (
  id            tinyint     NOT NULL,
  versao        int         NOT NULL,
  programa      varchar(20) DEFAULT NULL,
  atualizado_em datetime    DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A new database (no other table yet: this file runs first) is created at the
-- current version. An existing one without the row keeps no row, so it reads
-- as version 0 until the upgrade has brought it up to date.
INSERT INTO versao_esquema (id, versao, atualizado_em)
SELECT 1, 5, NOW() FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM versao_esquema)
  AND NOT EXISTS (SELECT 1 FROM information_schema.tables
                  WHERE table_schema = DATABASE() AND table_name <> 'versao_esquema');
