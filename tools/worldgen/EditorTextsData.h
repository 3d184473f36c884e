#pragma once
// The editor's own text table (data/editor.csv) as the generator carries it:
// the bytes of the file, CR LF records included.
#include <string_view>

std::string_view BuiltInEditorTexts();
