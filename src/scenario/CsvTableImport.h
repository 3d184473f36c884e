#pragma once
// What the province and country tables share on import: the table read into
// rows of Windows-1252 cells with its columns found by the header's names, and
// the reading of numbers and yes/no cells.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/SpreadsheetCsv.h"

struct CsvImportTable {
    std::vector<CsvRow> rows;           // the data rows, in Windows-1252
    std::vector<int> rowNumbers;        // each row's number in the file (the header is 1)
    std::map<std::string, size_t> columns;  // name to index
    std::vector<std::pair<std::string, size_t>> inOrder;  // the same, left to right
};

// Reads the table; every problem is appended as "row N, column NAME: ..." (or
// "row N: ..."). known are the column names the table may have; key must be there.
bool ReadCsvImportTable(const std::string& csv, const std::vector<std::string>& known, const std::string& key,
                        CsvImportTable& table, std::vector<std::string>& problems);

std::string CellProblem(int row, const std::string& column, const std::string& message);

// A whole number (an optional sign and digits, blanks around it allowed).
std::optional<int> ParseWholeNumber(const std::string& text);
// yes/no, also true/false and 1/0, in any letter case.
std::optional<bool> ParseYesNo(const std::string& text);
