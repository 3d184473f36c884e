/*
 * Stores one document's recovery bytes as a pair of files, the copy and a short text description,
 * both named after the game folder's hash. Claim must succeed first: it takes a lock file, and
 * Find, Write, Remove and KeepAside do nothing without it. Write records the byte count in the
 * description, and Find compares that count with the copy's length to decide whether the two
 * belong together.
 */
#include "shell/RecoveryCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include "shell/RecentFiles.h"

namespace {

const QString kDocumentKey = QStringLiteral("document=");
const QString kWrittenKey = QStringLiteral("written=");
const QString kSizeKey = QStringLiteral("size=");

bool WriteWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

// The group is games/ and a hash; the part after the last slash has no separator in it, so it can
// serve as a file name.
CRecoveryCopy::CRecoveryCopy(const QString& folder, const std::string& gameRoot) : folder_(folder) {
    // The settings group's key names the game folder, whatever its spelling.
    name_ = GameSettingsGroup(gameRoot).section('/', -1);
}

CRecoveryCopy::~CRecoveryCopy() = default;

QString CRecoveryCopy::DefaultFolder() {
    return QFileInfo(QSettings().fileName()).absolutePath() + QStringLiteral("/recovery");
}

QString CRecoveryCopy::CopyPath() const { return folder_ + "/" + name_ + ".kst"; }

QString CRecoveryCopy::DescriptionPath() const { return folder_ + "/" + name_ + ".txt"; }

bool CRecoveryCopy::Exists() const { return QFileInfo::exists(CopyPath()) || QFileInfo::exists(DescriptionPath()); }

bool CRecoveryCopy::Claim() {
    if (Claimed()) return true;
    if (!QDir().mkpath(folder_)) return false;
    lock_ = std::make_unique<QLockFile>(folder_ + "/" + name_ + ".lock");
    // A lock left by an editor that no longer runs is taken over at once.
    lock_->setStaleLockTime(0);
    // The zero here means no waiting: if a running editor holds the lock, the answer is false at
    // once.
    return lock_->tryLock(0);
}

std::optional<CRecoveryCopy::Left> CRecoveryCopy::Find() const {
    if (!Claimed() || !Exists()) return std::nullopt;
    Left left;
    QFile description(DescriptionPath());
    QFile copy(CopyPath());
    // Exists is true with just one of the two files, so a missing partner ends here, with readable
    // still false.
    if (!description.open(QIODevice::ReadOnly) || !copy.open(QIODevice::ReadOnly)) return left;
    // Stays -1 if there is no size line, which no byte count can equal.
    qint64 size = -1;
    for (const QString& line : QString::fromUtf8(description.readAll()).split('\n')) {
        if (line.startsWith(kDocumentKey)) left.document = QFile::encodeName(line.mid(kDocumentKey.size())).toStdString();
        if (line.startsWith(kWrittenKey)) left.written = QDateTime::fromString(line.mid(kWrittenKey.size()), Qt::ISODate);
        if (line.startsWith(kSizeKey)) size = line.mid(kSizeKey.size()).toLongLong();
    }
    const QByteArray bytes = copy.readAll();
    // A copy and a description that do not belong together are no copy.
    if (!left.written.isValid() || size != bytes.size()) return left;
    // With size=1200 beside a copy of 1300 bytes this point is not reached: readable stays false,
    // though document and written are already filled in.
    left.bytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    left.readable = true;
    return left;
}

bool CRecoveryCopy::Write(const std::string& bytes, const std::string& document) {
    if (!Claimed()) return false;
    const QString description = kDocumentKey + QFile::decodeName(document.c_str()) + "\n" + kWrittenKey +
                                QDateTime::currentDateTime().toString(Qt::ISODate) + "\n" + kSizeKey +
                                QString::number(bytes.size()) + "\n";
    // The description goes second, and only once the copy is in place, so a failed copy leaves the
    // earlier pair untouched.
    return WriteWhole(CopyPath(), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))) &&
           WriteWhole(DescriptionPath(), description.toUtf8());
}

void CRecoveryCopy::Remove() {
    if (!Claimed()) return;
    QFile::remove(DescriptionPath());
    QFile::remove(CopyPath());
}

QString CRecoveryCopy::KeepAside() {
    if (!Claimed()) return {};
    // Both files get the same stamp, so the pair can still be matched after the move.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QString aside = folder_ + "/" + name_ + "-unreadable-" + stamp;
    QFile::rename(CopyPath(), aside + ".kst");
    QFile::rename(DescriptionPath(), aside + ".txt");
    return aside + ".kst";
}
