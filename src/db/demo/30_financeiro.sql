-- Demo data of the finance screens: the branches' interest, fine and PIX receiver.
SET NAMES utf8mb4;

REPLACE INTO finparametros (codempresa, jurosdia, multa, pixchave, pixnome, pixcidade) VALUES
  (1, 0.0333, 2, '12345678000195', 'AURORA SEMIJOIAS', 'LIMEIRA'),
  (2, 0.0333, 2, '12345678000276', 'AURORA SEMIJOIAS SP', 'SAO PAULO');
