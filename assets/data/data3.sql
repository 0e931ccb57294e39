CREATE TABLE character_evolution (
  user_character_id INTEGER PRIMARY KEY,
  count INTEGER NOT NULL DEFAULT 1
);
