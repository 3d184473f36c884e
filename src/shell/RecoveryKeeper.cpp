/*
 * Schedules recovery writes with a single-shot timer and leaves the disk work to a one-thread
 * pool. DocumentChanged arms the timer or, once nothing is unsaved, queues a removal; when the
 * timer fires, WriteCopy takes the finished text from the history and queues the write. Each task
 * holds its own share of the copy object.
 */
#include "shell/RecoveryKeeper.h"

#include <algorithm>

#include "panels/EditHistory.h"
#include "shell/RecoveryCopy.h"

CRecoveryKeeper::CRecoveryKeeper(std::unique_ptr<CRecoveryCopy> copy, CEditHistory& history, UnsavedDocument unsaved)
    : copy_(std::move(copy)), history_(history), unsaved_(std::move(unsaved)) {
    // One thread: writes and removals happen in the order they were asked for.
    worker_.setMaxThreadCount(1);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { WriteCopy(); });
}

CRecoveryKeeper::~CRecoveryKeeper() { worker_.waitForDone(); }

void CRecoveryKeeper::DocumentChanged() {
    if (!unsaved_()) {
        timer_.stop();
        if (mayExist_) Remove();
        return;
    }
    if (timer_.isActive()) return;  // the write to come takes the newest state
    // With an interval of 30000 and the last write 12000 ms ago the wait is 18000; after 45000 ms
    // it would be -15000, which becomes 0.
    const qint64 wait = sinceWrite_.isValid() ? interval_ - sinceWrite_.elapsed() : 0;
    timer_.start(static_cast<int>(std::max<qint64>(wait, 0)));
}

void CRecoveryKeeper::Remove() {
    timer_.stop();
    mayExist_ = false;
    worker_.start([copy = copy_] { copy->Remove(); });
}

void CRecoveryKeeper::WaitForWorker() { worker_.waitForDone(); }

void CRecoveryKeeper::WriteCopy() {
    const std::optional<std::string> document = unsaved_();
    if (!document) return;
    std::shared_ptr<const std::string> state = history_.CompleteCurrentState();
    if (!state) {
        // The text is not ready yet, so the same check runs again later; sinceWrite_ is left alone
        // because nothing was written.
        timer_.start(kRetryMilliseconds);
        return;
    }
    sinceWrite_.start();
    mayExist_ = true;
    worker_.start([copy = copy_, state, document = *document] { copy->Write(*state, document); });
}
