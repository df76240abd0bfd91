#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "base/log.h"
#include "db/database.h"

/// The inside of the store. Code here throws; `Database::run` is where that stops.
///
/// In a column an enumeration is its word, a list is JSON text, and none is NULL.
namespace korvalune {

/// Bytes for a BLOB column, which a std::string would store as text.
struct Blob {
    std::string bytes;
};

/// The columns of the current row, read from left to right.
class Row {
public:
    explicit Row(SQLite::Statement& statement) : statement_(statement) {}

    /// A word that is not known leaves the target as it was.
    template <class... Targets>
    void read(Targets&... targets) {
        (read_column(statement_.getColumn(next_++), targets), ...);
    }

private:
    template <class T>
    static void read_column(const SQLite::Column& column, T& target) {
        if constexpr (detail::is_instance<T, std::optional>) {
            if (!column.isNull()) read_column(column, target.emplace());
        } else if constexpr (std::is_enum_v<T>) {
            target = parse_word<T>(column.getText()).value_or(target);
        } else if constexpr (std::integral<T>) {
            target = static_cast<T>(column.getInt64());
        } else if constexpr (std::floating_point<T>) {
            target = column.getDouble();
        } else if constexpr (std::same_as<T, std::string>) {
            target = column.getString();
        } else if constexpr (std::same_as<T, Blob>) {
            target.bytes.assign(static_cast<const char*>(column.getBlob()), column.getBytes());
        } else {
            auto list = from_json_text<T>(column.getString());
            if (!list)
                throw std::runtime_error(
                    fmt::format("stored {} is unreadable: {}", column.getName(), list.error()));
            target = std::move(*list);
        }
    }

    SQLite::Statement& statement_;
    int next_ = 0;
};

/// Statements with the parameters ?1, ?2, …; `read` fills one object from a row.
class Connection {
public:
    Connection(const fs::path& path, int flags) : sqlite_(path.string(), flags, busy_timeout_ms) {}

    void execute_script(const std::string& sql) { sqlite_.exec(sql); }

    /// Rolls back unless committed.
    SQLite::Transaction transaction() { return SQLite::Transaction(sqlite_); }

    /// Answers how many rows changed.
    template <class... Parameters>
    int execute(const std::string& sql, const Parameters&... parameters) {
        const Use use(prepare(sql, parameters...));
        return use.statement.exec();
    }

    template <class T, class... Parameters>
    std::vector<T> all(void (*read)(Row&, T&), const std::string& sql, const Parameters&... parameters) {
        const Use use(prepare(sql, parameters...));
        SQLite::Statement& statement = use.statement;
        std::vector<T> objects;
        while (statement.executeStep()) {
            Row row(statement);
            read(row, objects.emplace_back());
        }
        return objects;
    }

    /// Hands the rows on one at a time for as long as `more` answers true, so that the rest is not read.
    template <class T, class... Parameters>
    void each(void (*read)(Row&, T&), const std::function<bool(T&&)>& more, const std::string& sql,
              const Parameters&... parameters) {
        const Use use(prepare(sql, parameters...));
        SQLite::Statement& statement = use.statement;
        while (statement.executeStep()) {
            Row row(statement);
            T object;
            read(row, object);
            if (!more(std::move(object))) return;
        }
    }

    template <class T, class... Parameters>
    std::optional<T> first(void (*read)(Row&, T&), const std::string& sql, const Parameters&... parameters) {
        std::vector<T> objects = all(read, sql, parameters...);
        if (objects.empty()) return std::nullopt;
        return std::move(objects.front());
    }

    /// For a query that must give a row.
    template <class T, class... Parameters>
    T one(void (*read)(Row&, T&), const std::string& sql, const Parameters&... parameters) {
        std::optional<T> object = first(read, sql, parameters...);
        if (!object) throw std::runtime_error("Query returned no rows");
        return std::move(*object);
    }

private:
    static constexpr int busy_timeout_ms = 5000;

    /// Resets a statement after its use, also when that failed, so that no read stays open.
    struct Use {
        explicit Use(SQLite::Statement& used) : statement(used) {}
        Use(const Use&) = delete;
        ~Use() { statement.tryReset(); }

        SQLite::Statement& statement;
    };

    /// Each text is prepared once: preparing can take longer than running a small query.
    template <class... Parameters>
    SQLite::Statement& prepare(const std::string& sql, const Parameters&... parameters) {
        auto found = statements_.find(sql);
        if (found == statements_.end()) {
            found = statements_.emplace(sql, std::make_unique<SQLite::Statement>(sqlite_, sql)).first;
        }
        SQLite::Statement& statement = *found->second;
        statement.clearBindings();
        [[maybe_unused]] int index = 0;
        (bind(statement, ++index, parameters), ...);
        return statement;
    }

    template <class T>
    static void bind(SQLite::Statement& statement, int index, const T& value) {
        if constexpr (detail::is_instance<T, std::optional>) {
            value ? bind(statement, index, *value) : statement.bind(index);
        } else if constexpr (std::is_enum_v<T>) {
            bind(statement, index, word_of(value));
        } else if constexpr (std::integral<T>) {
            statement.bind(index, static_cast<int64_t>(value));
        } else if constexpr (std::floating_point<T>) {
            statement.bind(index, value);
        } else if constexpr (std::convertible_to<T, std::string_view>) {
            statement.bind(index, std::string(value));
        } else if constexpr (std::same_as<T, Blob>) {
            statement.bind(index, value.bytes.data(), static_cast<int>(value.bytes.size()));
        } else {
            statement.bind(index, to_json_text(value));
        }
    }

    SQLite::Database sqlite_;
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
};

/// Runs a function when it goes out of scope, as the end of a temporary setting. What it throws is printed.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> work) : work_(std::move(work)) {}
    ScopeExit(const ScopeExit&) = delete;
    ~ScopeExit() {
        try {
            work_();
        } catch (const std::exception& error) {
            print_diagnostic("[Store] Failed to restore a setting: {}", error.what());
        }
    }

private:
    std::function<void()> work_;
};

/// Reads a row of one column.
template <class T>
void read_value(Row& row, T& value) {
    row.read(value);
}

template <class Work>
auto Database::run(Work work) {
    using Value = std::invoke_result_t<Work, Connection&>;
    const auto hold = conn();
    try {
        // Only a compaction whose copy could not be opened in the store's place leaves it closed.
        if (!connection_) throw std::runtime_error("the database could not be opened again");
        if constexpr (std::is_void_v<Value>) {
            work(*connection_);
            return Result<>();
        } else {
            return Result<Value>(tl::in_place, work(*connection_));
        }
    } catch (const std::exception& error) {
        return Result<Value>(fail(error.what()));
    }
}

}  // namespace korvalune
