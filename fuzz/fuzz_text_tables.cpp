// Loads arbitrary bytes both as the game's localisation table and as the
// editor's text table, then looks keys up in both.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/CriticalError.h"
#include "text/EditorTexts.h"
#include "text/StringTree.h"
#include "text/TextDatabase.h"

namespace {

// A plain buffer, so that the exit handler can still read it after the
// static objects are gone. A memory file system when there is one: every
// input is written to the file.
char g_tablePath[64];

const char* TablePath() {
    static const bool created = [] {
        std::snprintf(g_tablePath, sizeof g_tablePath, "%s/fuzz_text_tables-XXXXXX",
                      ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        int fd = ::mkstemp(g_tablePath);
        if (fd < 0) std::abort();
        ::close(fd);
        std::atexit([] { std::remove(g_tablePath); });
        return true;
    }();
    (void)created;
    return g_tablePath;
}

bool WriteTable(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(TablePath(), "wb");
    if (!file) return false;
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteTable(data, size)) return 0;
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);

    CTextDatabase database;
    database.LoadFile(TablePath(), size > 0 ? data[0] % CTextDatabase::kLanguages : 0);
    CStringTree editorTexts;
    LoadEditorTextsFile(editorTexts, TablePath());

    // Look up the first fields of the input, and a few fixed keys.
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int n = 0; n < 16 && start <= input.size(); ++n) {
        size_t end = input.find_first_of(";\n", start);
        if (end == std::string::npos) end = input.size();
        std::string key = input.substr(start, end - start);
        const std::string* text = database.Lookup(key);
        if (text && (text->size() > CTextDatabase::kMaxText || key.size() > CTextDatabase::kMaxKey))
            __builtin_trap();
        const std::string* caption = editorTexts.Find(key);
        if (caption && caption->size() > 255) __builtin_trap();
        start = end + 1;
    }
    for (const char* key : {"T_OK", "t_ok", "#EOF", "", "T"}) {
        database.GetText(key);
        editorTexts.FindText(key);
    }
    int visited = 0;
    database.ForEach([&](const std::string&) { ++visited; });
    if (visited != database.Count() || database.IsLoading()) __builtin_trap();
    return 0;
}
