/*
 * Keeps the recent scenario files and the last game folder in QSettings, which is read afresh on
 * each call, so no list is cached here. Add and Remove fetch the stored list through Files, change
 * it and pass it to Store, which writes nothing while remembering is off. The group name holds a
 * hash of the resolved folder path, which keeps the lists of two game folders apart.
 */
#include "shell/RecentFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "gamedb/ProvinceDatabase.h"
#include "platform/Dialogs.h"
#include "platform/GamePath.h"

namespace {

const QString kLastGameKey = QStringLiteral("lastGameFolder");

// canonicalFilePath resolves links and dots but gives an empty string for a path that does not
// exist; the absolute path then stands in, so such a folder still gets a key.
QString AbsoluteFolder(const std::string& folder) {
    const QFileInfo info(QString::fromStdString(folder));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

QString GameSettingsGroup(const std::string& gameRoot) {
    // Any folder name can be a key this way, whatever characters it has.
    const QByteArray hash =
        QCryptographicHash::hash(AbsoluteFolder(gameRoot).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("games/") + QString::fromLatin1(hash);
}

CRecentFiles::CRecentFiles(const std::string& gameRoot)
    : group_(GameSettingsGroup(gameRoot)), gameFolder_(AbsoluteFolder(gameRoot)) {}

QStringList CRecentFiles::Files() const {
    QSettings settings;
    return settings.value(group_ + "/recentFiles").toStringList().mid(0, kLimit);
}

void CRecentFiles::Add(const std::string& path) {
    const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    QStringList files = Files();
    // Taking the file out before putting it first keeps it single: adding B to A, B, C gives B, A,
    // C.
    files.removeAll(absolute);
    files.prepend(absolute);
    Store(files.mid(0, kLimit));
}

void CRecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    if (files.removeAll(path) > 0) Store(files);
}

void CRecentFiles::Store(const QStringList& files) const {
    if (!remembering_) return;
    QSettings settings;
    settings.setValue(group_ + "/folder", gameFolder_);
    settings.setValue(group_ + "/recentFiles", files);
}

bool HoldsGame(const std::string& folder) {
    return QFileInfo(QString::fromStdString(ResolveGamePath(folder, kProvinceTableFile))).isFile();
}

std::string LastGameFolder() { return QSettings().value(kLastGameKey).toString().toStdString(); }

void RememberGameFolder(const std::string& folder) { QSettings().setValue(kLastGameKey, AbsoluteFolder(folder)); }

// The question comes up only if the current folder holds no game and the remembered one still
// does; a no falls through to the fallback.
std::string StartGameFolder(const std::string& current, const std::string& fallback) {
    if (HoldsGame(current)) return current;
    const std::string last = LastGameFolder();
    if (!last.empty() && HoldsGame(last)) {
        const std::string question = "This folder holds no game. Open the game used last?\n\n" + last;
        if (Dialogs().AskYesNo(question, "Game folder")) return last;
    }
    return !fallback.empty() && HoldsGame(fallback) ? fallback : current;
}
