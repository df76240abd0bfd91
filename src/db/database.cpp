#include "db/database.h"

#include <array>
#include <shared_mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_descriptor.h"
#include "base/log.h"
#include "db/connection.h"
#include "embedded/migration_files.h"

namespace korvalune {
namespace {

/// The files of migrations/, in the order of their names, take the schema from one version to the next.
/// Answers the schema that the store had.
size_t migrate(Connection& db) {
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
    return version;
}

/// The one connection that all but a few reads and writes share. Our lock keeps every other thread out
/// already; SQLite's own would only add its cost to each call.
/// The first schema of the versions that compact a store once its conversion has ended. A store that an
/// earlier version converted kept the pages that its conversion freed.
constexpr size_t compacting_schema = 7;

std::unique_ptr<Connection> open_shared_connection(const fs::path& path, size_t* found_schema = nullptr) {
    auto connection = std::make_unique<Connection>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
    const size_t schema = migrate(*connection);
    if (found_schema != nullptr) *found_schema = schema;
    return connection;
}

/// Whether an earlier version converted the store, and left at least a quarter of its file free.
bool was_converted_uncompacted(Connection& db, size_t found_schema) {
    if (found_schema == 0 || found_schema >= compacting_schema) return false;
    if (db.one(read_value<int64_t>, "SELECT COUNT(*) FROM listing_conversion") > 0) return false;
    const int64_t free_pages = db.one(read_value<int64_t>, "PRAGMA freelist_count");
    return free_pages * 4 >= db.one(read_value<int64_t>, "PRAGMA page_count");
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
constexpr std::array<std::string_view, 4> draft_suffixes = {"", "-journal", "-wal", "-shm"};

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
    return path.string() + std::string(suffix);
}

void remove_draft(const fs::path& draft) {
    for (const std::string_view suffix : draft_suffixes) {
        std::error_code ignored;
        fs::remove(with_suffix(draft, suffix), ignored);
    }
}

/// Beside the store: a copy of it without free pages, while one is made.
constexpr std::string_view compaction_draft_suffix = "-compaction.draft";
/// Beside the store while it is to be compacted, holding the identity of the file that is.
constexpr std::string_view compaction_due_suffix = "-compaction";

/// The file's identity, which a rename of another file to its name changes.
std::string identity_of(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::runtime_error(path.string() + ": " + last_system_error());
    return std::to_string(status.st_ino);
}

/// Waits until the file, and its name in its folder, are on the disk.
void sync_to_disk(const fs::path& file) {
    for (const fs::path& path : {file, file.parent_path()}) {
        const FileDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!descriptor || ::fsync(descriptor.get()) != 0) {
            throw std::runtime_error(path.string() + ": " + last_system_error());
        }
    }
}

/// Removes the draft and its side files when it goes out of scope.
struct Draft {
    fs::path path;
    ~Draft() { remove_draft(path); }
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
        size_t found_schema = 0;
        auto connection = open_shared_connection(path, &found_schema);
        // What a backup that was cut short left behind, secrets and all, and a compaction's copy.
        remove_draft(folder / backup_draft_name);
        remove_draft(with_suffix(path, compaction_draft_suffix));
        const bool is_due = was_converted_uncompacted(*connection, found_schema);
        std::unique_ptr<Database> db(new Database(path, std::move(connection)));
        try {
            if (is_due) db->mark_compaction_due();
        } catch (const std::exception& error) {
            // Then the store stays as large as it is, which is no reason not to use it.
            print_diagnostic("[Store] Failed to mark the converted store for compaction: {}", error.what());
        }
        return db;
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

Database::Database(fs::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

Database::~Database() = default;

Result<> Database::backup_to(const fs::path& target) {
    TRY(refuse_nul(target));
    const Draft draft{path_.parent_path() / backup_draft_name};
    remove_draft(draft.path);
    const std::shared_lock beside(side_connections_);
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

void Database::mark_compaction_due() {
    // Written before the conversion's end is committed, so that no end goes unmarked.
    const Result<> written =
        write_file(with_suffix(path_, compaction_due_suffix), identity_of(path_), FileAccess::OwnerOnly);
    if (!written) throw std::runtime_error(written.error());
}

Result<bool> Database::compact_after_conversion() {
    const fs::path due = with_suffix(path_, compaction_due_suffix);
    const Result<std::string> marked = read_file(due);
    if (!marked) return true;
    try {
        // The copy took the store's place already when the store is another file than the one marked.
        if (*marked == identity_of(path_) && !compact()) return false;
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    std::error_code ignored;
    fs::remove(due, ignored);
    return true;
}

bool Database::compact() {
    const Draft draft{with_suffix(path_, compaction_draft_suffix)};
    remove_draft(draft.path);
    if (const Result<> created = create_private_file(draft.path); !created) {
        throw std::runtime_error(created.error());
    }
    // Copied as a backup is, on a connection of its own while every other read and write goes on. What
    // another connection commits meanwhile changes the store's data version as this one sees it.
    std::optional<Connection> copier;
    int64_t version = 0;
    {
        const std::shared_lock beside(side_connections_);
        copier.emplace(path_, SQLite::OPEN_READONLY);
        copier->execute_script(fmt::format("PRAGMA cache_size = {}", backup_cache_size));
        version = copier->one(read_value<int64_t>, "PRAGMA data_version");
        copier->execute("VACUUM INTO ?1", draft.path.string());
        sync_to_disk(draft.path);
    }

    // The exchange holds everything else, for as long as it takes to close the store, rename and open it.
    const std::unique_lock alone(side_connections_);
    const auto hold = conn();
    if (copier->one(read_value<int64_t>, "PRAGMA data_version") != version) return false;
    copier.reset();
    // As the last connection to the store, the shared one writes the log back and removes it as it closes:
    // a log left beside the copy would be read as the copy's.
    connection_.reset();
    bool is_alone = false;
    try {
        is_alone = !fs::exists(with_suffix(path_, "-wal"));
        if (is_alone) {
            fs::rename(draft.path, path_);
            sync_to_disk(path_);
        }
    } catch (...) {
        connection_ = open_shared_connection(path_);
        throw;
    }
    connection_ = open_shared_connection(path_);
    return is_alone;
}

}  // namespace korvalune
