#pragma once
// CRecoveryCopy: the copy of a document with unsaved changes that lets the
// work survive a crash, a kill or a power cut. One copy is kept for each game
// folder, in a folder beside the settings: the bytes Save would write (the
// copy) and a small description beside them (the document's path, or none for
// a new scenario, and when the copy was written). Both are written to a
// temporary file first and then put in place, so a copy is always whole.
//
// One running editor holds the copies of a game folder: a second editor on the
// same folder neither writes one nor offers one back.
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>
#include <string>

class CRecoveryCopy {
public:
    // What an editor that ended without removing its copy left behind.
    struct Left {
        std::string document;  // the path of the document's file; empty for a new scenario
        QDateTime written;
        std::string bytes;      // what Save would have written
        bool readable = false;  // false: the copy or its description cannot be read
    };

    // folder holds the copies (made when first written); gameRoot says whose.
    CRecoveryCopy(const QString& folder, const std::string& gameRoot);
    ~CRecoveryCopy();

    // The folder beside the application's settings.
    static QString DefaultFolder();

    // Takes the game folder's copies for this run; false while another editor
    // that still runs has them. Nothing is written, read or removed without.
    bool Claim();
    bool Claimed() const { return lock_ && lock_->isLocked(); }

    // The copy a run before left, if there is one.
    std::optional<Left> Find() const;
    // Puts the bytes in place of the copy; false when they could not be written
    // (the copy before, if any, stays whole).
    bool Write(const std::string& bytes, const std::string& document);
    // The copy and its description go.
    void Remove();
    // An unreadable copy moves aside (never deleted unasked); the path it now has.
    QString KeepAside();

    QString CopyPath() const;
    QString DescriptionPath() const;
    bool Exists() const;

private:
    QString folder_;
    QString name_;  // the game folder's key
    std::unique_ptr<QLockFile> lock_;
};
