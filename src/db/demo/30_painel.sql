-- Demo data: the workshops' tolerated material loss for the dashboard.
-- Safe to load more than once. The galvanoplasty tolerates 1,5 %, the
-- assembly 3 %; the setting workshop has none of its own and uses the
-- branch's default (2 %), which its 12 lost stones of 500 exceed.

SET NAMES utf8mb4;

UPDATE cadfornec SET PercToleranciaPerda = 1.5 WHERE codfornec = 1;
UPDATE cadfornec SET PercToleranciaPerda = 3 WHERE codfornec = 3;
