#include "panels/EditHistory.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "gamedb/GameData.h"
#include "panels/EditorContext.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"

namespace {
// The idle time writes pieces in slices this long, so that an edit that comes
// meanwhile waits no longer.
constexpr int kIdleSliceMilliseconds = 3;
}  // namespace

CEditHistory::CEditHistory(CEditorContext& context, CPanelHost& host)
    : context_(context), host_(host), unwritten_(CScenario::kPieceCount) {
#ifndef NDEBUG
    checking_ = true;
#endif
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, [this] {
        if (idleHeld_) {
            idleDue_ = true;
            return;
        }
        if (!WritePiecesFor(kIdleSliceMilliseconds)) idle_.start(0);
    });
    host_.SetJournal(this);
    current_ = NewState(nullptr, nullptr);
}

CEditHistory::~CEditHistory() { host_.SetJournal(nullptr); }

std::string CEditHistory::UndoName() const { return CanUndo() ? steps_[done_ - 1].name : std::string(); }

std::string CEditHistory::RedoName() const { return CanRedo() ? steps_[done_].name : std::string(); }

CEditHistory::State CEditHistory::NewState(const State& base, const std::vector<int>* pieces) {
    auto state = base ? std::make_shared<std::vector<PieceRef>>(*base)
                      : std::make_shared<std::vector<PieceRef>>(CScenario::kPieceCount);
    const auto renew = [&](int index) {
        PieceRef& slot = (*state)[static_cast<size_t>(index)];
        auto piece = std::make_shared<Piece>();
        if (slot) piece->previous = slot->bytes;
        slot = piece;
        unwritten_[static_cast<size_t>(index)] = piece;
    };
    if (pieces) {
        for (int index : *pieces) renew(index);
    } else {
        for (int index = 0; index < CScenario::kPieceCount; ++index) renew(index);
    }
    return state;
}

void CEditHistory::WritePiece(int index) {
    const PieceRef piece = unwritten_[static_cast<size_t>(index)].lock();
    unwritten_[static_cast<size_t>(index)].reset();
    if (!piece || piece->bytes) return;
    std::string bytes = context_.scenario.PieceBytes(index);
    piece->readsBack = context_.scenario.PieceReadsBack(index);
    // An unchanged piece shares the bytes of the one before it.
    if (piece->previous && *piece->previous == bytes) {
        piece->bytes = piece->previous;
    } else {
        piece->bytes = std::make_shared<const std::string>(std::move(bytes));
    }
    piece->previous.reset();
}

void CEditHistory::WriteAllPieces() {
    for (int index = 0; index < CScenario::kPieceCount; ++index) WritePiece(index);
}

bool CEditHistory::WritePiecesFor(int milliseconds) {
    if (!host_.Selection().documentOpen) return true;
    QElapsedTimer clock;
    clock.start();
    for (int index = 0; index < CScenario::kPieceCount; ++index) {
        if (unwritten_[static_cast<size_t>(index)].expired()) continue;
        if (clock.elapsed() >= milliseconds) return false;
        WritePiece(index);
    }
    return true;
}

void CEditHistory::KeepCurrentState() {
    if (host_.Selection().documentOpen) WriteAllPieces();
}

void CEditHistory::SetIdleWritingHeld(bool held) {
    idleHeld_ = held;
    if (held || !idleDue_) return;
    idleDue_ = false;
    idle_.start(0);
}

std::string CEditHistory::Join(const State& state) {
    size_t size = 0;
    for (const PieceRef& piece : *state) size += piece->bytes->size();
    std::string text;
    text.reserve(size);
    for (const PieceRef& piece : *state) text += *piece->bytes;
    return text;
}

std::shared_ptr<const std::string> CEditHistory::CompleteCurrentState() const {
    if (!host_.Selection().documentOpen) return nullptr;
    for (const PieceRef& piece : *current_) {
        if (!piece->bytes) return nullptr;
    }
    return std::make_shared<const std::string>(Join(current_));
}

void CEditHistory::BeginEdit(const std::string& name, const EditKey& key, const EditScope& scope) {
    idle_.stop();
    tableEditsBefore_ = context_.game.Provinces().TableEdits();
    // The pieces the edit may change are written as they are before it.
    everything_ = scope.everything;
    scopePieces_ = scope.Pieces(context_.scenario);
    for (int index : scopePieces_) WritePiece(index);
    if (checking_ && !everything_) {
        checkedState_ = current_;
        checkedText_ = context_.scenario.SaveToBytes();
    }
    if (merging_ && !key.Empty() && key == mergeKey_) return;
    steps_.resize(done_);  // a new edit ends what could be redone
    if (clean_ && *clean_ > done_) clean_.reset();
    steps_.push_back(Step{name, current_, nullptr, {}, {}});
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
    current_ = NewState(current_, everything_ ? nullptr : &scopePieces_);
    if (checking_ && !everything_) CheckScope(CanUndo() ? steps_[done_ - 1].name : std::string());
    // A one-off edit is written at the next idle moment; typing once it pauses.
    idle_.start(merging_ ? kTypingPauseMilliseconds : 0);
    Changed();
}

namespace {
// Where two texts made of the state's pieces first differ: the piece, and an
// excerpt of each from the piece's start.
std::string FirstDifference(const std::vector<std::shared_ptr<const std::string>>& pieces, const std::string& made,
                            const std::string& expected) {
    size_t at = 0;
    while (at < made.size() && at < expected.size() && made[at] == expected[at]) ++at;
    size_t start = 0;
    size_t piece = 0;
    for (; piece < pieces.size() && start + pieces[piece]->size() <= at; ++piece) start += pieces[piece]->size();
    return "piece " + std::to_string(piece) + "\nExpected: " + expected.substr(start, at - start + 80) +
           "\nKept: " + made.substr(start, at - start + 80);
}
}  // namespace

// The states before and after an edit with a scope must be the document's
// texts then: otherwise the edit changed a piece it did not announce, and its
// undo or the undo of a later edit would not give back what was there.
void CEditHistory::CheckScope(const std::string& name) {
    WriteAllPieces();
    const auto check = [&](const State& state, const std::string& expected, const char* when) {
        const std::string made = Join(state);
        if (made == expected) return;
        std::vector<std::shared_ptr<const std::string>> pieces;
        for (const PieceRef& piece : *state) pieces.push_back(piece->bytes);
        std::fprintf(stderr, "The edit \"%s\" changed the saved text outside its scope (%s it): %s\n", name.c_str(),
                     when, FirstDifference(pieces, made, expected).c_str());
        std::abort();
    };
    check(checkedState_, checkedText_, "before");
    check(current_, context_.scenario.SaveToBytes(), "after");
    checkedState_.reset();
    checkedText_.clear();
}

// A document read back that its writer would save otherwise would leave the
// history describing another document than the one on show, and the next
// undo giving back something else than was there.
void CEditHistory::CheckReadBack() {
    WriteAllPieces();
    const std::string made = Join(current_);
    const std::string saved = context_.scenario.SaveToBytes();
    if (made == saved) return;
    std::vector<std::shared_ptr<const std::string>> pieces;
    for (const PieceRef& piece : *current_) pieces.push_back(piece->bytes);
    std::fprintf(stderr, "The document read back for undo or redo does not save as the text it was read from: %s\n",
                 FirstDifference(pieces, made, saved).c_str());
    std::abort();
}

void CEditHistory::EndMerge() {
    if (!merging_) return;
    merging_ = false;
    idle_.start(0);
}

void CEditHistory::DocumentClean() {
    clean_ = done_;
    // Typing on after a save is a step of its own, or undo would miss the save.
    merging_ = false;
    if (host_.Selection().documentOpen) idle_.start(0);
}

void CEditHistory::DocumentUnsaved() { clean_.reset(); }

void CEditHistory::DocumentReleased() {
    idle_.stop();
    steps_.clear();
    done_ = 0;
    clean_ = 0;
    for (std::weak_ptr<Piece>& piece : unwritten_) piece.reset();
    current_ = NewState(nullptr, nullptr);
    merging_ = false;
    // The next document's text, once it is open and the editor idle.
    idle_.start(0);
    Changed();
}

void CEditHistory::Undo() {
    if (!CanUndo()) return;
    merging_ = false;
    Step& step = steps_[done_ - 1];
    // Every piece not written yet is the document's: written before it goes.
    WriteAllPieces();
    if (!step.after) step.after = current_;
    --done_;
    Restore(step.before, step.tableBefore);
}

void CEditHistory::Redo() {
    if (!CanRedo()) return;
    merging_ = false;
    WriteAllPieces();
    Step& step = steps_[done_];
    ++done_;
    Restore(step.after, step.tableAfter);
}

void CEditHistory::Restore(const State& state, const TableValues& table) {
    idle_.stop();
    const std::string fileBytes = Join(state);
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
    // Reading back gives the document whose text the state holds, byte for
    // byte, so the state's pieces already are the document's: only those
    // written from records that reading corrects are written again.
    std::vector<int> corrected;
    for (int index = 0; index < CScenario::kPieceCount; ++index) {
        if (!(*state)[static_cast<size_t>(index)]->readsBack) corrected.push_back(index);
    }
    current_ = corrected.empty() ? state : NewState(state, &corrected);
    if (checking_) CheckReadBack();
    idle_.start(0);
    host_.SetDocumentModified(!(clean_ && *clean_ == done_));
    Changed();
}

void CEditHistory::Changed() {
    if (changed_) changed_();
}

size_t CEditHistory::HeldBytes() const {
    std::unordered_set<const void*> counted;
    size_t bytes = 0;
    const auto count = [&](const State& state) {
        if (!state || !counted.insert(state.get()).second) return;
        bytes += state->size() * sizeof(PieceRef);
        for (const PieceRef& piece : *state) {
            if (counted.insert(piece.get()).second) bytes += sizeof(Piece);
            if (piece->bytes && counted.insert(piece->bytes.get()).second) bytes += piece->bytes->size();
        }
    };
    for (const Step& step : steps_) {
        count(step.before);
        count(step.after);
    }
    count(current_);
    return bytes;
}
