#include "panels/EditHistory.h"

#include <unordered_set>

#include "gamedb/GameData.h"
#include "panels/EditorContext.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"

namespace {
// Fast compression: a snapshot of the large demo shrinks about tenfold either way.
constexpr int kCompressionLevel = 1;
}  // namespace

CEditHistory::CEditHistory(CEditorContext& context, CPanelHost& host) : context_(context), host_(host) {
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, [this] { KeepCurrentState(); });
    host_.SetJournal(this);
}

CEditHistory::~CEditHistory() { host_.SetJournal(nullptr); }

std::string CEditHistory::UndoName() const { return CanUndo() ? steps_[done_ - 1].name : std::string(); }

std::string CEditHistory::RedoName() const { return CanRedo() ? steps_[done_].name : std::string(); }

CEditHistory::Text CEditHistory::CurrentText() {
    if (!current_) {
        const std::string bytes = context_.scenario.SaveToBytes();
        current_ = std::make_shared<const QByteArray>(
            qCompress(reinterpret_cast<const uchar*>(bytes.data()), static_cast<qsizetype>(bytes.size()),
                      kCompressionLevel));
    }
    return current_;
}

void CEditHistory::KeepCurrentState() {
    if (host_.Selection().documentOpen) CurrentText();
}

void CEditHistory::BeginEdit(const std::string& name, const EditKey& key) {
    idle_.stop();
    tableEditsBefore_ = context_.game.Provinces().TableEdits();
    if (merging_ && !key.Empty() && key == mergeKey_) return;
    const Text before = CurrentText();
    steps_.resize(done_);  // a new edit ends what could be redone
    if (clean_ && *clean_ > done_) clean_.reset();
    steps_.push_back(Step{name, before, nullptr, {}, {}});
    ++done_;
    mergeKey_ = key;
    merging_ = !key.Empty();
}

void CEditHistory::EndEdit() {
    // The province-table values the edit changed join its step; a merged edit
    // keeps the values from before the step's first.
    const CProvinceDatabase& provinces = context_.game.Provinces();
    if (CanUndo()) {
        Step& step = steps_[done_ - 1];
        for (const auto& [id, values] : provinces.TableEdits()) {
            const auto before = tableEditsBefore_.find(id);
            const ProvinceTableValues old = before != tableEditsBefore_.end() ? before->second : provinces.FileValues(id);
            if (old == values) continue;
            step.tableBefore.emplace(id, old);
            step.tableAfter[id] = values;
        }
    }
    tableEditsBefore_.clear();
    current_.reset();
    // A one-off edit is kept at the next idle moment; typing once it pauses.
    idle_.start(merging_ ? kTypingPauseMilliseconds : 0);
    Changed();
}

void CEditHistory::EndMerge() {
    if (!merging_) return;
    merging_ = false;
    if (!current_) idle_.start(0);
}

void CEditHistory::DocumentClean() {
    clean_ = done_;
    // Typing on after a save is a step of its own, or undo would miss the save.
    merging_ = false;
    if (!current_ && host_.Selection().documentOpen) idle_.start(0);
}

void CEditHistory::DocumentUnsaved() { clean_.reset(); }

void CEditHistory::DocumentReleased() {
    idle_.stop();
    steps_.clear();
    done_ = 0;
    clean_ = 0;
    current_.reset();
    merging_ = false;
    // The next document's text, once it is open and the editor idle.
    idle_.start(0);
    Changed();
}

void CEditHistory::Undo() {
    if (!CanUndo()) return;
    merging_ = false;
    Step& step = steps_[done_ - 1];
    if (!step.after) step.after = CurrentText();
    --done_;
    Restore(step.before, step.tableBefore);
}

void CEditHistory::Redo() {
    if (!CanRedo()) return;
    merging_ = false;
    Step& step = steps_[done_];
    ++done_;
    Restore(step.after, step.tableAfter);
}

void CEditHistory::Restore(const Text& text, const TableValues& table) {
    idle_.stop();
    const QByteArray bytes = qUncompress(*text);
    const std::string fileBytes(bytes.constData(), static_cast<size_t>(bytes.size()));
    host_.ReloadDocument([&] {
        // The text is one the document's own writer made; what the consistency
        // check of a load would say, the user has already been told or is
        // editing towards.
        CRecordingErrorHandler quiet;
        CScopedErrorHandler installed(&quiet);
        for (const auto& [id, values] : table) context_.game.Provinces().SetTableValues(id, values);
        context_.game.ReloadCountryDatabase();
        context_.scenario.ReopenFromBytes(fileBytes);
    });
    current_ = text;
    host_.SetDocumentModified(!(clean_ && *clean_ == done_));
    Changed();
}

void CEditHistory::Changed() {
    if (changed_) changed_();
}

size_t CEditHistory::HeldBytes() const {
    std::unordered_set<const QByteArray*> counted;
    size_t bytes = 0;
    const auto count = [&](const Text& text) {
        if (text && counted.insert(text.get()).second) bytes += static_cast<size_t>(text->size());
    };
    for (const Step& step : steps_) {
        count(step.before);
        count(step.after);
    }
    count(current_);
    return bytes;
}
