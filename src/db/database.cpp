#include "db/database.h"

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

void remove_secrets(const fs::path& backup) {
    // The journal stays in memory, and the vacuum leaves no old page behind.
    Connection(backup, SQLite::OPEN_READWRITE).execute_script(R"sql(
        PRAGMA journal_mode = MEMORY;
        PRAGMA secure_delete = ON;
        UPDATE settings SET mcp_token = NULL, dataforseo_login = NULL, dataforseo_password = NULL;
        VACUUM)sql");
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
        return std::unique_ptr<Database>(new Database(path, std::move(connection)));
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

Database::Database(fs::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

Database::~Database() = default;

Result<> Database::backup_to(const fs::path& target) {
    // The copy is cleaned in our own folder, so the secrets never reach the target's, not even after a crash.
    const fs::path draft = path_.parent_path() / "backup.draft";
    return run([&](Connection& db) {
        const TemporaryPath draft_remover(draft);
        fs::remove(draft);
        db.execute("VACUUM INTO ?1", draft.string());
        remove_secrets(draft);
        fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);

        if (fs::exists(fs::symlink_status(target))) throw std::runtime_error("output file already exists");
        const TemporaryPath partial(draft_beside(target));
        fs::copy_file(draft, partial.path());
        fs::rename(partial.path(), target);
    });
}

}  // namespace korvalune
