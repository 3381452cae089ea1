-- Demo data: quotations of gold, plating and labour (the two last of each
-- give the change since the previous one) and the shares of each component in
-- the price of the finished plated pieces. Safe to load more than once.

SET NAMES utf8mb4;

REPLACE INTO cotacoes (CodCotacao, componente, valor, DataHora, CodUsuario, Usuario) VALUES
  (1, 'OURO', 298.500000, NOW() - INTERVAL 60 DAY, 1, 'ADMIN'),
  (2, 'BANHO', 42.000000, NOW() - INTERVAL 60 DAY, 1, 'ADMIN'),
  (3, 'MAODEOBRA', 1.000000, NOW() - INTERVAL 60 DAY, 1, 'ADMIN'),
  (4, 'OURO', 312.400000, NOW() - INTERVAL 20 DAY, 1, 'ADMIN'),
  (5, 'BANHO', 43.500000, NOW() - INTERVAL 20 DAY, 1, 'ADMIN');

-- Gold weighs most in the pieces plated with 18K gold; the rest is plating and labour.
UPDATE cadprod SET indouro = 0.550000, indbanho = 0.250000, indmaodeobra = 0.200000
WHERE materiaprima = 'N' AND descricao LIKE '%OURO%' AND indouro IS NULL;
