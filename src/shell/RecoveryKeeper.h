#pragma once
// CRecoveryKeeper: keeps the recovery copy (see CRecoveryCopy) of the document
// while it has unsaved changes. The copy is the text the undo history writes
// of the present state while the editor is idle, so keeping it costs an edit
// nothing: at most every 30 seconds, once that text is whole, a worker thread
// writes it. When the document has no unsaved changes any more
// (saved, discarded, undone to its saved state, or the editor ends cleanly)
// the copy goes.
#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CEditHistory;
class CRecoveryCopy;

class CRecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMilliseconds = 30000;
    // While the history has not made its text yet, the write waits this long.
    static constexpr int kRetryMilliseconds = 250;

    // unsaved names the document's file ("" for a new scenario) while it has
    // unsaved changes, and nothing otherwise.
    using UnsavedDocument = std::function<std::optional<std::string>()>;
    CRecoveryKeeper(std::unique_ptr<CRecoveryCopy> copy, CEditHistory& history, UnsavedDocument unsaved);
    ~CRecoveryKeeper() override;

    // After every edit, undo, redo, save, open and new.
    void DocumentChanged();
    // The copy goes now (a clean end of the editor).
    void Remove();
    // The copy a run before left is the document's now (its work came back):
    // it goes like one written in this run.
    void AdoptLeftCopy() { mayExist_ = true; }
    // Until the writes and removals asked for so far are done.
    void WaitForWorker();

    CRecoveryCopy& Copy() { return *copy_; }
    // The least time between two writes (tests shorten it).
    void SetInterval(int milliseconds) { interval_ = milliseconds; }

private:
    void WriteCopy();

    std::shared_ptr<CRecoveryCopy> copy_;  // shared with the worker's tasks
    CEditHistory& history_;
    UnsavedDocument unsaved_;
    QTimer timer_;
    int interval_ = kIntervalMilliseconds;
    QElapsedTimer sinceWrite_;  // invalid before the first write
    bool mayExist_ = false;     // a copy was written and not removed since
    QThreadPool worker_;
};
