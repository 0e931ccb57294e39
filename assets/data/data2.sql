CREATE TABLE arena_daily (
  id INTEGER PRIMARY KEY,
  round INTEGER NOT NULL DEFAULT 1,
  start_time INTEGER NOT NULL DEFAULT 0
);
INSERT INTO arena_daily (id, round, start_time) VALUES (1, 1, 0);

CREATE TABLE arena_daily_enemy (
  id INTEGER PRIMARY KEY,
  max_hp INTEGER NOT NULL DEFAULT 0,
  current_hp INTEGER NOT NULL DEFAULT 0
);
INSERT INTO arena_daily_enemy (id, max_hp, current_hp) VALUES (1, 0, 0);
INSERT INTO arena_daily_enemy (id, max_hp, current_hp) VALUES (2, 0, 0);
INSERT INTO arena_daily_enemy (id, max_hp, current_hp) VALUES (3, 0, 0);
INSERT INTO arena_daily_enemy (id, max_hp, current_hp) VALUES (4, 0, 0);
INSERT INTO arena_daily_enemy (id, max_hp, current_hp) VALUES (5, 0, 0);
