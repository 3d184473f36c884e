#pragma once
// The scenario files worked on last, kept in Qt's settings for each game folder
// apart, and the game folder used last. The settings are the application's
// (organisation and application name); tests point them at a folder of their own.
#include <QString>
#include <QStringList>
#include <string>

class CRecentFiles {
public:
    static constexpr int kLimit = 10;

    explicit CRecentFiles(const std::string& gameRoot);

    // Newest first, at most kLimit, as absolute paths.
    QStringList Files() const;
    // Puts the file first (once); the oldest beyond the limit go.
    void Add(const std::string& path);
    void Remove(const QString& path);
    // A run that must leave the settings alone (screenshots) remembers nothing.
    void SetRemembering(bool remembering) { remembering_ = remembering; }

private:
    void Store(const QStringList& files) const;

    QString group_;
    QString gameFolder_;
    bool remembering_ = true;
};

// The settings group that keeps what is remembered for one game folder (the
// folder made absolute and canonical, so that every spelling of it shares one).
QString GameSettingsGroup(const std::string& gameRoot);

// Whether the folder holds a game installation (its province table).
bool HoldsGame(const std::string& folder);
// The game folder last started on; empty when none is known.
std::string LastGameFolder();
void RememberGameFolder(const std::string& folder);
// The game folder to start on when none is given: the current folder when it
// holds a game; otherwise the one used last, when it still holds one and the
// user takes it (asked through the dialogs); otherwise the shipped game when
// there is one (fallback); otherwise the current folder.
std::string StartGameFolder(const std::string& current, const std::string& fallback = {});
