CREATE TABLE user_parameter (
  id INTEGER PRIMARY KEY,
  coin INTEGER NOT NULL DEFAULT 0,
  diamond INTEGER NOT NULL DEFAULT 0,
  crystal INTEGER NOT NULL DEFAULT 0,
  stamina INTEGER NOT NULL DEFAULT 3,
  stamina_consumed_time INTEGER NOT NULL DEFAULT 0,
  stage_type INTEGER NOT NULL DEFAULT 1,
  stage_id INTEGER NOT NULL DEFAULT 1
);
INSERT INTO user_parameter (id, coin, diamond, crystal, stamina, stamina_consumed_time, stage_type, stage_id)
  VALUES (1, 0, 0, 0, 3, 0, 1, 1);

CREATE TABLE user_character (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  chara_id INTEGER NOT NULL,
  level INTEGER NOT NULL DEFAULT 1,
  deck_number INTEGER NOT NULL DEFAULT 0,
  leader_flag INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE character_skill (
  user_character_id INTEGER NOT NULL,
  skill_id INTEGER NOT NULL,
  count INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX character_skill_owner ON character_skill (user_character_id);

CREATE TABLE character_book (
  id INTEGER PRIMARY KEY
);

CREATE TABLE item (
  id INTEGER PRIMARY KEY,
  level INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE shop_item (
  id INTEGER PRIMARY KEY,
  level INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE fever (
  id INTEGER PRIMARY KEY,
  next_fever_time INTEGER NOT NULL DEFAULT 0
);
INSERT INTO fever (id, next_fever_time) VALUES (1, 0);

CREATE TABLE stage_normal (
  id INTEGER PRIMARY KEY,
  progress INTEGER NOT NULL DEFAULT 0
);
INSERT INTO stage_normal (id, progress) VALUES (1, 0);

CREATE TABLE stage_special (
  id INTEGER PRIMARY KEY,
  progress INTEGER NOT NULL DEFAULT 0,
  clear_flag INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE mission (
  id INTEGER PRIMARY KEY,
  level INTEGER NOT NULL DEFAULT 1,
  progress INTEGER NOT NULL DEFAULT 0
);
INSERT INTO mission (id, level, progress) VALUES (1, 1, 0);
INSERT INTO mission (id, level, progress) VALUES (2, 1, 0);
INSERT INTO mission (id, level, progress) VALUES (3, 1, 0);
INSERT INTO mission (id, level, progress) VALUES (4, 1, 0);
INSERT INTO mission (id, level, progress) VALUES (5, 1, 0);
INSERT INTO mission (id, level, progress) VALUES (6, 1, 0);
INSERT INTO mission (id, level, progress) VALUES (7, 1, 0);

CREATE TABLE campaign (
  id INTEGER PRIMARY KEY
);

-- The last login bonus received: its server date and table day, kept with the reward.
CREATE TABLE login_bonus (
  id INTEGER PRIMARY KEY,
  date INTEGER NOT NULL,
  day INTEGER NOT NULL
);

CREATE TABLE arena (
  id INTEGER PRIMARY KEY,
  round INTEGER NOT NULL DEFAULT 1,
  auto_battle_seconds INTEGER NOT NULL DEFAULT 20,
  start_time INTEGER NOT NULL DEFAULT 0
);
INSERT INTO arena (id, round, auto_battle_seconds, start_time) VALUES (1, 1, 20, 0);

CREATE TABLE arena_enemy (
  id INTEGER PRIMARY KEY,
  max_hp INTEGER NOT NULL DEFAULT 0,
  current_hp INTEGER NOT NULL DEFAULT 0
);
INSERT INTO arena_enemy (id, max_hp, current_hp) VALUES (1, 0, 0);
INSERT INTO arena_enemy (id, max_hp, current_hp) VALUES (2, 0, 0);
INSERT INTO arena_enemy (id, max_hp, current_hp) VALUES (3, 0, 0);
INSERT INTO arena_enemy (id, max_hp, current_hp) VALUES (4, 0, 0);
INSERT INTO arena_enemy (id, max_hp, current_hp) VALUES (5, 0, 0);
