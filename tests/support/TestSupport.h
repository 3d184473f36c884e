#pragma once
// Helpers shared by the tests: temporary folders and files, text comparison.
#include <gtest/gtest.h>

#include <string>

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Writes bytes exactly as given (no text-mode conversion); creates folders.
    std::string Write(const std::string& relative, const std::string& bytes) const;
private:
    std::string path_;
};

std::string ReadBytes(const std::string& path);
std::string FixturePath(const std::string& relative);

// Switches the process to a comma-decimal locale (de_DE.UTF-8), as the desktop
// program does when started with LANG=de_DE.UTF-8, and back on destruction.
// A machine without that locale gets it generated once into the build folder.
class ScopedCommaLocale {
public:
    ScopedCommaLocale();
    ~ScopedCommaLocale();
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;
    bool Active() const { return active_; }
private:
    std::string previous_;
    bool active_ = false;
};

// Equal texts, or the first line that differs with its number. Cheap on texts
// of megabytes, where the diff of a failed EXPECT_EQ takes time and memory
// growing with the square of the line count.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected);
