-- Demo data: consignment settings, the default commission tiers of both
-- branches, three resellers (one with her own table) and a blocked one.

SET NAMES utf8mb4;

REPLACE INTO revendaparametros (codfilial, ciclodias, perdacomovenda) VALUES
  (1, 30, 'S'),
  (2, 45, 'N');

REPLACE INTO revendacomissao (id, codfilial, codcli, limite, percentual) VALUES
  (1, 1, NULL, 1000.00, 25),
  (2, 1, NULL, 2000.00, 30),
  (3, 1, NULL, NULL, 35),
  (4, 2, NULL, 1500.00, 20),
  (5, 2, NULL, NULL, 30),
  (6, NULL, 3, 500.00, 30),
  (7, NULL, 3, NULL, 40);

REPLACE INTO revendedora (codcli, revendedora, ciclodias, vlmaximo, bloqueada, motivobloqueio, usuario, alteradoem) VALUES
  (2, 'S', NULL, 5000.00, 'N', NULL, 'ADMIN', NOW()),
  (3, 'S', 21, 3000.00, 'N', NULL, 'ADMIN', NOW()),
  (6, 'S', NULL, 2000.00, 'S', 'ACERTO DE MARÇO NÃO PAGO', 'ADMIN', NOW()),
  (8, 'S', 42, NULL, 'N', NULL, 'ADMIN', NOW());
