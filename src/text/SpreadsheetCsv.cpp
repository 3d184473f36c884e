/*
 * Converts between CSV text and rows of fields. The parser is a single pass that collects one
 * field, moves it into the current row at a comma, and moves the row into the result at a line
 * end. The writer quotes and doubles quotes so that the parser gets the same field back.
 */
#include "text/SpreadsheetCsv.h"

bool ParseSpreadsheetCsv(const std::string& text, std::vector<CsvRow>& rows, std::string& error) {
    rows.clear();
    // Searching backwards from position 0 tests the start of the text only.
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    CsvRow row;
    std::string field;
    // Tells a last row without a line end from the nothing that follows a final line end: "a,"
    // yields two fields, "a\n" just one row.
    bool rowStarted = false;
    while (i < text.size()) {
        const char c = text[i];
        // A quote counts as opening only at the start of a field; in ab"c it is plain text.
        if (c == '"' && field.empty()) {
            // A quoted field runs to the quote that no second quote follows.
            size_t j = i + 1;
            for (;;) {
                if (j >= text.size()) {
                    // Rows completed before the open quote remain in the result.
                    error = "a quoted field is not closed";
                    return false;
                }
                if (text[j] == '"') {
                    if (j + 1 < text.size() && text[j + 1] == '"') {
                        field += '"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                field += text[j++];
            }
            i = j + 1;
            rowStarted = true;
            // Text after the closing quote belongs to the field, as spreadsheets take it.
            while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') field += text[i++];
            continue;
        }
        if (c == ',') {
            row.push_back(std::move(field));
            // A moved-from string has no guaranteed content, so it is cleared before reuse.
            field.clear();
            rowStarted = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; a lone CR or LF also ends the row.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            rowStarted = false;
            continue;
        }
        field += c;
        rowStarted = true;
        ++i;
    }
    if (rowStarted) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return true;
}

std::string SpreadsheetCsvRow(const CsvRow& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        const std::string& field = fields[i];
        const bool quote = field.find_first_of(",\"\r\n") != std::string::npos ||
                           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
        if (!quote) {
            line += field;
            continue;
        }
        line += '"';
        for (const char c : field) {
            // The field a"b is written as "a""b".
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\n";
}
