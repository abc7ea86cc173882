#include "backend/database.hpp"

#include <array>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "engine/core/files.hpp"

namespace Server {

namespace {

constexpr int SchemaVersion = 2;
constexpr int BusyTimeoutMilliseconds = 5000;

// Times are seconds since 1970.
constexpr const char* Schema = R"sql(
CREATE TABLE settings (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE feature_overrides (name TEXT PRIMARY KEY, feature TEXT NOT NULL);
CREATE TABLE record_overrides (name TEXT PRIMARY KEY, deleted INTEGER NOT NULL, text TEXT NOT NULL);

CREATE TABLE accounts (
    uuid TEXT PRIMARY KEY, created INTEGER NOT NULL, last_login INTEGER NOT NULL, analytics_id TEXT NOT NULL);
CREATE TABLE refresh_tokens (
    digest TEXT PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE, device TEXT NOT NULL);
CREATE TABLE providers (
    provider TEXT NOT NULL, subject TEXT NOT NULL, account TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
    uuid TEXT NOT NULL, email TEXT NOT NULL, linked INTEGER NOT NULL, last_login INTEGER NOT NULL,
    password TEXT, verified INTEGER NOT NULL DEFAULT 1,
    failed_logins INTEGER NOT NULL DEFAULT 0, last_failure INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (provider, subject), UNIQUE (account, provider));
CREATE TABLE mail_codes (
    digest TEXT PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
    callback_token TEXT NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE callbacks (
    digest TEXT PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
    device TEXT NOT NULL, for_password INTEGER NOT NULL, error TEXT NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE outbox (id INTEGER PRIMARY KEY, address TEXT NOT NULL, subject TEXT NOT NULL, link TEXT NOT NULL);

CREATE TABLE players (
    id INTEGER PRIMARY KEY, account TEXT UNIQUE REFERENCES accounts ON DELETE SET NULL, platform_id TEXT UNIQUE,
    name TEXT UNIQUE COLLATE NOCASE, status INTEGER NOT NULL DEFAULT 0);
CREATE TABLE saves (
    player INTEGER PRIMARY KEY, play_time INTEGER NOT NULL, opted_out INTEGER NOT NULL,
    force_restore INTEGER NOT NULL, compressed INTEGER NOT NULL, text TEXT NOT NULL);
CREATE TABLE backups (name TEXT PRIMARY KEY, text TEXT NOT NULL);
CREATE TABLE migration_codes (code TEXT PRIMARY KEY, used_by INTEGER NOT NULL DEFAULT 0, save TEXT NOT NULL);
CREATE TABLE credits (
    id INTEGER PRIMARY KEY, player INTEGER NOT NULL, credit TEXT NOT NULL, handed_out INTEGER NOT NULL DEFAULT 0);

CREATE TABLE messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT, addressee TEXT NOT NULL, sender TEXT NOT NULL, title TEXT NOT NULL,
    message TEXT NOT NULL, payload TEXT NOT NULL, created INTEGER NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE deleted_messages (player INTEGER, message INTEGER, PRIMARY KEY (player, message)) WITHOUT ROWID;

CREATE TABLE transactions (
    uuid TEXT PRIMARY KEY, account TEXT NOT NULL, provider TEXT NOT NULL, product TEXT NOT NULL,
    state TEXT NOT NULL, metadata TEXT NOT NULL, store_id TEXT, grant_text TEXT,
    paid_session INTEGER NOT NULL DEFAULT 0, UNIQUE (provider, store_id));

CREATE TABLE profiles (
    player INTEGER PRIMARY KEY, name TEXT NOT NULL, level INTEGER NOT NULL, class INTEGER NOT NULL,
    portrait INTEGER NOT NULL, health_bonus INTEGER NOT NULL, power INTEGER NOT NULL,
    deck TEXT NOT NULL, combos TEXT NOT NULL);
CREATE TABLE runes (player INTEGER PRIMARY KEY, count INTEGER NOT NULL, changed INTEGER NOT NULL);
CREATE TABLE offers (
    player INTEGER, opponent INTEGER, win_stars INTEGER NOT NULL, loss_stars INTEGER NOT NULL,
    PRIMARY KEY (player, opponent)) WITHOUT ROWID;
CREATE TABLE open_battles (
    player INTEGER PRIMARY KEY, week INTEGER NOT NULL, opponent INTEGER NOT NULL,
    win_stars INTEGER NOT NULL, loss_stars INTEGER NOT NULL);
CREATE TABLE arena_scores (
    week INTEGER, player INTEGER, stars INTEGER NOT NULL, plays INTEGER NOT NULL, wins INTEGER NOT NULL,
    PRIMARY KEY (week, player)) WITHOUT ROWID;

CREATE TABLE heroic_players (
    player INTEGER PRIMARY KEY, week INTEGER NOT NULL, day INTEGER NOT NULL, tickets INTEGER NOT NULL);
CREATE TABLE heroic_scores (
    week INTEGER, player INTEGER, score INTEGER NOT NULL, turns INTEGER NOT NULL, losses INTEGER NOT NULL,
    plays INTEGER NOT NULL, modified INTEGER NOT NULL, PRIMARY KEY (week, player)) WITHOUT ROWID;
)sql";

/// `Upgrades[n]` brings a file of version n + 1 up to n + 2. What one adds stands last in its table in `Schema` too.
constexpr std::array<const char*, SchemaVersion - 1> Upgrades = {
    // An earlier file does not know when a purchase was last told paid, only that it was after its holder's first
    // session: an account that had a session before that never takes it over.
    "ALTER TABLE transactions ADD COLUMN paid_session INTEGER NOT NULL DEFAULT 0;"
    "UPDATE transactions SET paid_session = coalesce("
    "(SELECT min(rowid) FROM refresh_tokens WHERE account = transactions.account), 0) WHERE state = 'Finalized'",
};

/// SQLite gives its journal the permissions of the file, so the file is made private before it is opened.
std::string PrepareFile(const std::filesystem::path& file) {
    if (file.empty()) return ":memory:";
    Engine::Files::CreatePrivateDirectory(file.parent_path());
    if (!std::filesystem::exists(file)) Engine::Files::Replace(file, "");
    return file.string();
}

}  // namespace

struct Database::Connection {
    explicit Connection(const std::string& file)
        : Handle(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, BusyTimeoutMilliseconds) {}

    /// Waits for the disk once the journal holds the outermost transaction's commit.
    void SyncJournal() {
        sqlite3_file* journal = nullptr;
        sqlite3_file_control(Handle.getHandle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal);
        if (!journal || !journal->pMethods) return;
        if (const int result = journal->pMethods->xSync(journal, SQLITE_SYNC_NORMAL); result != SQLITE_OK) {
            throw SQLite::Exception("Cannot sync the journal", result);
        }
    }

    SQLite::Database Handle;
    std::unordered_map<const char*, SQLite::Statement> Statements;
    /// Whether the open outermost transaction, begun without waiting for the disk, must wait after all.
    bool MustSync = false;
};

Database::Database(const std::filesystem::path& file) : connection(std::make_unique<Connection>(PrepareFile(file))) {
    SQLite::Database& handle = connection->Handle;
    // A game whose account has vanished wipes its player, so by default a commit outlasts even a power cut.
    handle.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");

    const int version = handle.execAndGet("PRAGMA user_version").getInt();
    if (version > SchemaVersion) throw std::runtime_error(file.string() + " was written by a newer version");
    if (version == SchemaVersion) return;

    Transaction transaction(*this);
    if (version == 0) {
        handle.exec(Schema);
    } else {
        for (int from = version; from < SchemaVersion; ++from) handle.exec(Upgrades.at(from - 1));
    }
    handle.exec(fmt::format("PRAGMA user_version = {}", SchemaVersion));
    transaction.Commit();
}

Database::~Database() = default;

std::vector<std::vector<Database::Cell>> Database::Run(Sql sql, std::initializer_list<Binding> bindings) {
    SQLite::Statement& statement =
        connection->Statements.try_emplace(sql.Text, connection->Handle, sql.Text).first->second;
    statement.tryReset();
    int index = 0;
    for (const Binding& binding : bindings) {
        std::visit([&](const auto& value) { statement.bind(++index, value); }, binding);
    }

    std::vector<std::vector<Cell>> rows;
    while (statement.executeStep()) {
        std::vector<Cell>& cells = rows.emplace_back();
        for (int i = 0; i < statement.getColumnCount(); ++i) {
            const SQLite::Column column = statement.getColumn(i);
            cells.push_back({.Number = column.getInt64(), .Text = column.isNull() ? "" : column.getString()});
        }
    }
    return rows;
}

int Database::Changes() const {
    return connection->Handle.getChanges();
}

std::optional<std::string> Database::Setting(std::string_view name) {
    return Value<std::string>("SELECT value FROM settings WHERE name = ?", name);
}

void Database::SetSetting(std::string_view name, std::string_view value) {
    Execute("REPLACE INTO settings VALUES (?, ?)", name, value);
}

Database::Transaction::Transaction(Database& database, Outlasts durability)
    : database(database), durability(durability) {
    SQLite::Database& handle = database.connection->Handle;
    changesAtStart = sqlite3_total_changes64(handle.getHandle());
    // SQLite sets how a commit waits only outside a transaction.
    skipsSync = durability == Outlasts::Crash && sqlite3_get_autocommit(handle.getHandle());
    if (skipsSync) {
        handle.exec("PRAGMA synchronous = NORMAL");
        database.connection->MustSync = false;
    }
    database.Execute("SAVEPOINT work");
}

Database::Transaction::~Transaction() {
    // This fails only when SQLite has already rolled back by itself.
    if (!committed) database.connection->Handle.tryExec("ROLLBACK TO work; RELEASE work");
    if (skipsSync) database.connection->Handle.tryExec("PRAGMA synchronous = FULL");
}

void Database::Transaction::Commit() {
    Connection& connection = *database.connection;
    if (durability == Outlasts::PowerCut && sqlite3_total_changes64(connection.Handle.getHandle()) != changesAtStart) {
        connection.MustSync = true;
    }
    database.Execute("RELEASE work");
    committed = true;
    if (skipsSync && connection.MustSync) connection.SyncJournal();
}

}  // namespace Server
