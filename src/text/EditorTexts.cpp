#include "text/EditorTexts.h"

#include "platform/CriticalError.h"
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
        // key and text by one field.
        bool more = csv.ReadField(key, kMaxField);
        if (!more && key.empty()) return false;  // end of file before "#EOF"
        text.clear();
        if (more) more = csv.ReadField(text, kMaxField);
        // A repeated key is reported once per record and the first text stays.
        // Inserting it again would report it once for every earlier copy met on
        // the way down, which grows with the square of the copies.
        if (texts.Find(key))
            CriticalError(" Duplicate string in text database %s", key.c_str());
        else
            texts.Insert(key, text, 0);
        if (EqualsNoCase(key, "#EOF")) return true;
        if (!more) return false;
    }
}
