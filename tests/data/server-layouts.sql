-- Every layout the game server's database file has had, as the server of each version left
-- it: the file of version N is made by running the blocks of versions 1 to N in order. Each
-- block holds what that version added, with rows as that version wrote them. A new layout
-- adds a block; no block is ever changed.

-- version 1
CREATE TABLE users (
    code INTEGER PRIMARY KEY AUTOINCREMENT,
    login TEXT NOT NULL UNIQUE COLLATE NOCASE,
    name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    created TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE games (
    number INTEGER PRIMARY KEY AUTOINCREMENT,
    white INTEGER NOT NULL REFERENCES users(code),
    black INTEGER NOT NULL REFERENCES users(code),
    stage INTEGER NOT NULL DEFAULT 0,
    result INTEGER,
    interrupted_by INTEGER,
    white_move TEXT,
    white_used INTEGER,
    white_move_new INTEGER NOT NULL DEFAULT 0,
    black_move TEXT,
    black_used INTEGER,
    black_move_new INTEGER NOT NULL DEFAULT 0,
    last_position TEXT,
    created TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX games_by_white ON games(white, stage);
CREATE INDEX games_by_black ON games(black, stage);
CREATE TABLE relay_lines (
    game INTEGER NOT NULL REFERENCES games(number),
    position INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (game, position)
) WITHOUT ROWID;
INSERT INTO users (login, name, password_hash) VALUES
    ('ana', 'Ana Souza', 'hash-ana'), ('Bia', 'Bia', 'hash-bia'), ('caio', 'Caio', 'hash-caio');
-- A game played to a result, and one being played.
INSERT INTO games (white, black, stage, result) VALUES (1, 2, 2, 1), (2, 3, 2, NULL);
INSERT INTO relay_lines (game, position, line) VALUES
    (1, 0, 'Brancas=Ana Souza'), (1, 1, '0-PLAY-E2E4-1500'), (1, 2, '1-ABANDON'),
    (2, 0, 'Brancas=Bia'), (2, 1, '0-PLAY-D2D4-900');
PRAGMA user_version = 1;

-- version 2
ALTER TABLE users ADD COLUMN login_key TEXT;
CREATE INDEX users_by_key ON users(login_key);
UPDATE users SET login_key = lower(login);
INSERT INTO users (login, name, password_hash, login_key) VALUES ('davi', 'Davi', 'hash-davi', 'davi');
PRAGMA user_version = 2;

-- version 3
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    user_code INTEGER NOT NULL REFERENCES users(code),
    expires INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_by_user ON sessions(user_code);
CREATE INDEX sessions_by_end ON sessions(expires);
-- One session alive until 2100, one long ended.
INSERT INTO sessions (token_hash, user_code, expires) VALUES
    ('hash-of-a-live-token', 2, 4102444800), ('hash-of-an-old-token', 1, 1000);
PRAGMA user_version = 3;

-- version 4
ALTER TABLE users ADD COLUMN name_key TEXT;
CREATE INDEX users_by_name_key ON users(name_key);
UPDATE users SET name_key = lower(name);
PRAGMA user_version = 4;

-- version 5
ALTER TABLE games ADD COLUMN clock_base_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE games ADD COLUMN clock_increment_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE games ADD COLUMN timed_out INTEGER NOT NULL DEFAULT 0;
ALTER TABLE relay_lines ADD COLUMN stored_ms INTEGER;
INSERT INTO games (white, black, stage, clock_base_ms, clock_increment_ms) VALUES (3, 4, 2, 300000, 2000);
INSERT INTO relay_lines (game, position, line, stored_ms) VALUES (3, 0, '0-PLAY-C2C4-700', 1765700000000);
PRAGMA user_version = 5;

-- version 6
ALTER TABLE users ADD COLUMN disabled INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN must_change_password INTEGER NOT NULL DEFAULT 0;
-- One account disabled, one waiting for its one-time password to be changed.
INSERT INTO users (login, name, password_hash, login_key, name_key, disabled, must_change_password)
    VALUES ('eva', 'Eva', 'hash-eva', 'eva', 'eva', 1, 0), ('fabio', 'Fábio', 'hash-fabio', 'fabio', 'fabio', 0, 1);
PRAGMA user_version = 6;

-- version 7
ALTER TABLE games ADD COLUMN rated INTEGER NOT NULL DEFAULT 0;
ALTER TABLE games ADD COLUMN ending TEXT;
ALTER TABLE games ADD COLUMN ended_ms INTEGER;
ALTER TABLE games ADD COLUMN plies INTEGER;
ALTER TABLE games ADD COLUMN movetext TEXT;
ALTER TABLE relay_lines ADD COLUMN clock_ms INTEGER;
UPDATE games SET plies = (SELECT COUNT(*) FROM relay_lines WHERE game = games.number AND
    line GLOB '[01]-PLAY-*') WHERE result IS NOT NULL OR interrupted_by IS NOT NULL;
CREATE TABLE ratings (
    player INTEGER NOT NULL REFERENCES users(code),
    speed TEXT NOT NULL,
    rating REAL NOT NULL,
    deviation REAL NOT NULL,
    volatility REAL NOT NULL,
    games INTEGER NOT NULL,
    updated_ms INTEGER NOT NULL,
    PRIMARY KEY (player, speed)
) WITHOUT ROWID;
CREATE TABLE game_ratings (
    game INTEGER PRIMARY KEY REFERENCES games(number),
    speed TEXT NOT NULL,
    white_before REAL NOT NULL,
    white_after REAL NOT NULL,
    white_deviation REAL NOT NULL,
    black_before REAL NOT NULL,
    black_after REAL NOT NULL,
    black_deviation REAL NOT NULL
);
-- A rated blitz game Bia won by resignation, each move with its clock, and the ratings it left.
INSERT INTO games (white, black, stage, result, clock_base_ms, clock_increment_ms, rated, ending,
    ended_ms, plies) VALUES (1, 2, 2, 2, 180000, 2000, 1, 'resignation', 1765800005000, 2);
INSERT INTO relay_lines (game, position, line, stored_ms, clock_ms) VALUES
    (4, 0, '0-PLAY-E2E4-100', 1765800001000, 182000), (4, 1, '1-PLAY-E7E5-900', 1765800002000, 181000),
    (4, 2, '0-ABANDON-', 1765800005000, NULL);
INSERT INTO ratings (player, speed, rating, deviation, volatility, games, updated_ms) VALUES
    (1, 'blitz', 1337.5, 290.3, 0.06, 1, 1765800005000), (2, 'blitz', 1662.5, 290.3, 0.06, 1, 1765800005000);
INSERT INTO game_ratings VALUES (4, 'blitz', 1500, 1337.5, 290.3, 1500, 1662.5, 290.3);
PRAGMA user_version = 7;
