#pragma once
// The editor's own interface texts ("config\editor.csv"): window title parts,
// dialog captions, button and label texts, failure messages. Each record is
// key;text, and the "#EOF" record ends the table. Captions are looked up with
// CStringTree::FindText, which answers kUnknownString for a missing key.
#include <string>

#include "text/StringTree.h"

// Replaces the whole table with the contents of "config\editor.csv" below
// gameRoot. True when the "#EOF" record was reached; a missing file shows the
// "excel file not found" box and leaves the table empty.
bool LoadEditorTexts(CStringTree& texts, const std::string& gameRoot);
bool LoadEditorTextsFile(CStringTree& texts, const std::string& path);
