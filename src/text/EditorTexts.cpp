#include "text/EditorTexts.h"

#include "platform/GamePath.h"
#include "text/CsvReader.h"

namespace {
constexpr size_t kMaxField = 255;
}

bool LoadEditorTexts(CStringTree& texts, const std::string& gameRoot) {
    return LoadEditorTextsFile(texts, ResolveGamePath(gameRoot, "config\\editor.csv"));
}

bool LoadEditorTextsFile(CStringTree& texts, const std::string& path) {
    texts.Clear();
    CCsvReader csv(path);
    std::string key, text;
    for (;;) {
        // No record is skipped: a record with a third field shifts every later
        // key and text by one field, as the game's own reader does.
        bool more = csv.ReadField(key, kMaxField);
        if (!more && key.empty()) return false;  // end of file before "#EOF"
        text.clear();
        if (more) more = csv.ReadField(text, kMaxField);
        texts.Insert(key, text, 0);
        if (EqualsNoCase(key, "#EOF")) return true;
        if (!more) return false;
    }
}
