/*
 * Turns CSV text into a checked table of Windows-1252 cells, and reads single cells as whole
 * numbers or yes/no values. A parse error or an absent header ends the import at once. After that,
 * header and row problems are gathered together, so one pass can report many of them. Rows that
 * pass are moved into the table with their row numbers, so later messages can still name the right
 * row.
 */
#include "scenario/CsvTableImport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "text/Utf8.h"

std::string CellProblem(int row, const std::string& column, const std::string& message) {
    return "row " + std::to_string(row) + ", column " + column + ": " + message;
}

bool ReadCsvImportTable(const std::string& csv, const std::vector<std::string>& known, const std::string& key,
                        CsvImportTable& table, std::vector<std::string>& problems) {
    std::vector<CsvRow> rows;
    std::string error;
    if (!ParseSpreadsheetCsv(csv, rows, error)) {
        // The failing row is taken to be the one after those already parsed: with two rows in the
        // vector the message says row 3.
        problems.push_back("row " + std::to_string(rows.size() + 1) + ": " + error);
        return false;
    }
    if (rows.empty()) {
        problems.push_back("row 1: the table has no header row");
        return false;
    }
    // The caller's list may already hold problems, so success is judged by whether it grew and not
    // by whether it is empty.
    const size_t before = problems.size();
    for (size_t i = 0; i < rows[0].size(); ++i) {
        std::string name = rows[0][i];
        const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
        name.erase(name.begin(), std::find_if_not(name.begin(), name.end(), blank));
        // The base of the reverse search points just past the last character that is not blank, so
        // "tag  " is cut to "tag".
        name.erase(std::find_if_not(name.rbegin(), name.rend(), blank).base(), name.end());
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            problems.push_back(CellProblem(1, name, "no such column"));
        } else if (!table.columns.emplace(name, i).second) {
            // emplace keeps the first index of a repeated name, and the later column stays out of
            // inOrder.
            problems.push_back(CellProblem(1, name, "the column is there twice"));
        } else {
            table.inOrder.emplace_back(name, i);
        }
    }
    if (!table.columns.count(key)) problems.push_back(CellProblem(1, key, "the column is missing"));
    for (size_t r = 1; r < rows.size(); ++r) {
        CsvRow& row = rows[r];
        const int number = static_cast<int>(r + 1);
        if (row.size() == 1 && row[0].empty()) continue;  // an empty line
        bool fits = true;
        for (size_t c = 0; c < row.size(); ++c) {
            std::string converted;
            if (!Utf8ToWindows1252(row[c], converted)) {
                // A row may be wider than the header. Its extra cells are named by position, so
                // index 4 under four headers is column "5".
                const std::string column = c < rows[0].size() ? rows[0][c] : std::to_string(c + 1);
                problems.push_back(CellProblem(number, column, "a character the scenario cannot hold"));
                fits = false;
                continue;
            }
            row[c] = std::move(converted);
        }
        if (row.size() > rows[0].size()) {
            problems.push_back("row " + std::to_string(number) + ": more cells than columns");
            fits = false;
        }
        if (!fits) continue;
        // Short rows are filled up with empty cells, so an index from columns fits every stored
        // row.
        row.resize(rows[0].size());
        table.rows.push_back(std::move(row));
        table.rowNumbers.push_back(number);
    }
    return problems.size() == before;
}

std::optional<int> ParseWholeNumber(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    const std::string number = text.substr(start, end - start + 1);
    size_t digits = number[0] == '-' || number[0] == '+' ? 1 : 0;
    // A sign alone, such as "-", is not a number.
    if (digits >= number.size()) return std::nullopt;
    for (size_t i = digits; i < number.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(number[i]))) return std::nullopt;
    }
    errno = 0;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    // errno catches values too long for long long, and the range test catches those like
    // 3000000000 that only overflow int.
    if (errno != 0 || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<bool> ParseYesNo(const std::string& text) {
    std::string word;
    for (const char c : text) {
        // Blanks are dropped wherever they stand, and an empty cell ends as nullopt.
        if (c != ' ' && c != '\t') word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (word == "yes" || word == "true" || word == "1") return true;
    if (word == "no" || word == "false" || word == "0") return false;
    return std::nullopt;
}
