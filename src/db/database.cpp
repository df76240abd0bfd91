#include "db/database.h"

#include <array>

#include <fcntl.h>
#include <sys/stat.h>

#include "base/file_descriptor.h"
#include "db/connection.h"
#include "embedded/migration_files.h"

namespace korvalune {
namespace {

/// The files of migrations/, in the order of their names, take the schema from one version to the next.
void migrate(Connection& db) {
    const auto migrations = migration_files().files;
    // Read before any setting that writes, so that a file which we refuse stays untouched.
    const size_t version = db.one(read_value<size_t>, "PRAGMA user_version");
    if (version > migrations.size()) {
        throw std::runtime_error(fmt::format(
            "the database was written by a newer version of Korvalune (schema {}; this version knows {})",
            version, migrations.size()));
    }
    db.execute_script("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
    // Up to 16 MiB, taken only as needed. In a large store each scan's ranks lie on a page of their own, and
    // the default 2 MiB would make every dashboard read them from the file again.
    db.execute_script("PRAGMA cache_size = -16384");
    // A large transaction grows the write-ahead log, which would otherwise keep that size for good.
    db.execute_script("PRAGMA journal_size_limit = 16777216");

    for (size_t next = version; next < migrations.size(); ++next) {
        auto transaction = db.transaction();
        db.execute_script(std::string(migrations[next].bytes));
        db.execute_script(fmt::format("PRAGMA user_version = {}", next + 1));
        transaction.commit();
    }
}

/// SQLite gives its side files the permissions of the main one, so that must be private before it is opened.
Result<> create_private_file(const fs::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!file || ::fchmod(file.get(), 0600) != 0) return fail(last_system_error());
    return {};
}

/// The copy that a backup is made from, in our own folder, so that the secrets never reach the target's, not
/// even after a crash. SQLite may leave its side files beside it.
constexpr std::string_view backup_draft_name = "backup.draft";
/// In KiB, when negative.
constexpr int backup_cache_size = -1024;
constexpr std::array<std::string_view, 4> backup_draft_suffixes = {"", "-journal", "-wal", "-shm"};

void remove_backup_draft(const fs::path& draft) {
    for (const std::string_view suffix : backup_draft_suffixes) {
        std::error_code ignored;
        fs::remove(draft.string() + std::string(suffix), ignored);
    }
}

/// Removes the draft and its side files when it goes out of scope.
struct BackupDraft {
    fs::path path;
    ~BackupDraft() { remove_backup_draft(path); }
};

void remove_secrets(const fs::path& backup) {
    // Secure deletion overwrites the old values in place, so no vacuum is needed, and the journal of the one
    // changed page stays in memory.
    Connection(backup, SQLite::OPEN_READWRITE).execute_script(R"sql(
        PRAGMA journal_mode = MEMORY;
        PRAGMA secure_delete = ON;
        UPDATE settings SET mcp_token = NULL, dataforseo_login = NULL, dataforseo_password = NULL)sql");
}

}  // namespace

Result<std::unique_ptr<Database>> Database::open(const fs::path& folder) {
    const fs::path path = folder / database_file_name;
    TRY(create_folder(folder, FileAccess::OwnerOnly));
    TRY(create_private_file(path));
    try {
        // Our lock keeps every other thread out already; SQLite's own would only add its cost to each call.
        auto connection = std::make_unique<Connection>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
        migrate(*connection);
        // What a backup that was cut short left behind, secrets and all.
        remove_backup_draft(folder / backup_draft_name);
        return std::unique_ptr<Database>(new Database(path, std::move(connection)));
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

Database::Database(fs::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

Database::~Database() = default;

Result<> Database::backup_to(const fs::path& target) {
    TRY(refuse_nul(target));
    const BackupDraft draft{path_.parent_path() / backup_draft_name};
    remove_backup_draft(draft.path);
    try {
        // Copied on a connection of its own, outside the lock: the write-ahead log lets it read one moment of
        // the store while every other read and write goes on. Its small cache is enough, since each page is
        // read and written once.
        Connection copier(path_, SQLite::OPEN_READONLY);
        copier.execute_script(fmt::format("PRAGMA cache_size = {}", backup_cache_size));
        copier.execute("VACUUM INTO ?1", draft.path.string());
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    try {
        remove_secrets(draft.path);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    if (fs::exists(fs::symlink_status(target))) return fail("output file already exists");
    return move_to_new_file(draft.path, target, FileAccess::OwnerOnly);
}

}  // namespace korvalune
