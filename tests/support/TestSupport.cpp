/*
 * Gives the tests their surroundings: temporary folders that vanish with their object, byte-exact
 * file access, a process-wide switch to a comma-decimal locale, and a text comparison that reports
 * only the first differing line. The folder and the locale are tied to object lifetime, so a test
 * that leaves early through an ASSERT still restores them. If the system lacks the locale, it is
 * built with localedef in a folder that later test processes reuse.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarion-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the string must be writable and must end with
    // them. Throwing from the constructor means that no object, and so no destructor, ever works
    // with an empty path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
    // An absolute second operand replaces the first one in a path join, so relative must really be
    // relative to stay inside the folder.
    std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    return full.string();
}

// A file that cannot be opened gives an empty string, the same result as an empty file.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string FixturePath(const std::string& relative) {
    return std::string(TESSARION_FIXTURES) + "/" + relative;
}

namespace {
constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Generates the locale into TESSARION_LOCALE_DIR (atomically: tests run in
// parallel) and points the C library there.
bool GenerateCommaLocale() {
    namespace fs = std::filesystem;
    const fs::path folder = TESSARION_LOCALE_DIR;
    const fs::path target = folder / kCommaLocale;
    std::error_code error;
    if (!fs::exists(target / "LC_NUMERIC", error)) {
        fs::create_directories(folder, error);
        // The process id keeps parallel tests out of each other's half-written output. The
        // finished folder then gets its real name in one rename, which fails if another process
        // has already put a filled folder there.
        const fs::path scratch = folder / (std::string(kCommaLocale) + "." + std::to_string(::getpid()));
        const std::string command = "localedef -i de_DE -f UTF-8 '" + scratch.string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        if (status != 0 || !fs::exists(scratch / "LC_NUMERIC", error)) return false;
        fs::rename(scratch, target, error);
        if (error) fs::remove_all(scratch, error);  // another test was first
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
    return true;
}
}  // namespace

ScopedCommaLocale::ScopedCommaLocale() {
    // A null locale only asks for the current one. The text returned belongs to the C library and
    // may be overwritten by the next setlocale call, so it is copied first.
    previous_ = std::setlocale(LC_ALL, nullptr);
    active_ = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
    if (!active_ && GenerateCommaLocale()) active_ = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
    // A locale that loads but has another decimal sign would prove nothing, so it counts as
    // inactive. The destructor restores the previous one in either case.
    if (active_ && std::localeconv()->decimal_point[0] != ',') active_ = false;
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }

::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    const size_t differ = static_cast<size_t>(
        std::mismatch(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(std::min(actual.size(), expected.size())),
                      expected.begin()).first - actual.begin());
    const size_t lineStart = differ == 0 ? 0 : actual.rfind('\n', differ - 1) + 1;
    const auto lineAt = [lineStart](const std::string& text) {
        // Happens when one text stops where the other goes on with a new line, as "a\n" against
        // "a\nb".
        if (lineStart >= text.size()) return std::string("(end of text)");
        const size_t end = text.find('\n', lineStart);
        return text.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
    };
    const auto lineNumber = 1 + std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
    return ::testing::AssertionFailure() << "texts of " << actual.size() << " and " << expected.size()
                                         << " bytes differ first on line " << lineNumber << ":\n  actual:   "
                                         << lineAt(actual) << "\n  expected: " << lineAt(expected);
}
