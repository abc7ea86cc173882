#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/no_copies.hpp"

namespace Server {

/// What a commit is certain to outlast. Outlasting a power cut costs a wait for the disk.
enum class Outlasts { PowerCut, Crash };

/// The one SQLite file, brought up to the current schema. Statements are compiled once and take bound values only.
class Database {
public:
    /// A statement's text. It must be known at compile time, so no input can become part of it.
    struct Sql {
        consteval Sql(const char* text) : Text(text) {}  // NOLINT(google-explicit-constructor)
        const char* Text;
    };

    /// Undoes everything since its creation unless it is committed. Transactions nest.
    class Transaction : private Engine::NoCopies {
    public:
        /// An inner transaction is at least as durable as the outermost one. One that must outlast a power cut and
        /// has changed rows makes an outer one that need only outlast a crash wait for the disk as well.
        explicit Transaction(Database& database, Outlasts durability = Outlasts::PowerCut);
        ~Transaction();

        void Commit();

    private:
        Database& database;
        Outlasts durability;
        bool committed = false;
        bool skipsSync = false;
        std::int64_t changesAtStart = 0;
    };

    /// An empty path keeps the data in memory.
    explicit Database(const std::filesystem::path& file);
    ~Database();

    /// Returns the number of rows changed.
    template <class... Arguments>
    int Execute(Sql sql, const Arguments&... arguments) {
        Run(sql, {Parameter(arguments)...});
        return Changes();
    }

    /// Columns are read as integers or `std::string`; NULL gives zero or the empty text.
    template <class... Columns, class... Arguments>
    std::vector<std::tuple<Columns...>> Rows(Sql sql, const Arguments&... arguments) {
        std::vector<std::tuple<Columns...>> rows;
        for (std::vector<Cell>& cells : Run(sql, {Parameter(arguments)...})) {
            std::size_t column = 0;
            rows.push_back(std::tuple<Columns...>{Take<Columns>(cells.at(column++))...});
        }
        return rows;
    }

    template <class... Columns, class... Arguments>
    std::optional<std::tuple<Columns...>> Row(Sql sql, const Arguments&... arguments) {
        auto rows = Rows<Columns...>(sql, arguments...);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    template <class Column, class... Arguments>
    std::optional<Column> Value(Sql sql, const Arguments&... arguments) {
        auto row = Row<Column>(sql, arguments...);
        if (!row) return std::nullopt;
        return std::get<0>(std::move(*row));
    }

    std::optional<std::string> Setting(std::string_view name);
    void SetSetting(std::string_view name, std::string_view value);

private:
    using Binding = std::variant<std::int64_t, std::string>;
    struct Cell {
        std::int64_t Number = 0;
        std::string Text;
    };

    template <class T>
    static Binding Parameter(const T& value) {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<std::int64_t>(value);
        } else {
            return std::string(value);
        }
    }

    template <class T>
    static T Take(Cell& cell) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::move(cell.Text);
        } else {
            return static_cast<T>(cell.Number);
        }
    }

    std::vector<std::vector<Cell>> Run(Sql sql, std::initializer_list<Binding> bindings);
    int Changes() const;

    struct Connection;
    std::unique_ptr<Connection> connection;
};

}  // namespace Server
