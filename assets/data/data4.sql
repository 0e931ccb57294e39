CREATE TABLE arena_pvp (
  id INTEGER PRIMARY KEY,
  point INTEGER NOT NULL DEFAULT 0,
  win INTEGER NOT NULL DEFAULT 0,
  lose INTEGER NOT NULL DEFAULT 0,
  start_time INTEGER NOT NULL DEFAULT 0
);
INSERT INTO arena_pvp (id, point, win, lose, start_time) VALUES (1, 0, 0, 0, 0);
