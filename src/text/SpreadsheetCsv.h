#pragma once
// Comma-separated tables as spreadsheets read and write them: fields in double
// quotes may hold commas, quotes (doubled) and line breaks; rows end with LF or
// CR LF. The text is taken as it is (no code page conversion here).
#include <string>
#include <vector>

using CsvRow = std::vector<std::string>;

// The rows of the text; a UTF-8 byte order mark at the start is skipped and a
// last empty line is no row. False with error set when a quoted field is not
// closed.
bool ParseSpreadsheetCsv(const std::string& text, std::vector<CsvRow>& rows, std::string& error);

// One row with its line feed; a field is quoted when it must be.
std::string SpreadsheetCsvRow(const CsvRow& fields);
