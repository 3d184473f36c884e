#pragma once
// CEditHistory: the undo and redo stacks of the document. Every edit that
// passes the panel host's commit point is one step; consecutive edits with one
// key (the typing in a field, the drag of a slider) make one step.
//
// A step keeps the document as its own writer saves it, from before the edit
// (and from after it, once undone): the writer saves byte for byte, so reading
// that text back as Open reads a file restores exactly, for every panel there
// is or will be, with no code per kind of edit.
//
// The text is kept in the pieces the scenario writes (see EditScope): a step
// shares every piece its edit did not change with the steps around it, and an
// edit writes again only the pieces of its scope. A piece is written when it
// is needed, never before: the state after an edit names its changed pieces
// as "what the document has now", and they are written while the editor is
// idle, or just before an edit, an undo or a redo would change them. An edit
// with a narrow scope therefore never waits for the whole text; one that may
// change everything waits only for pieces not yet written. An undo or redo
// reads a state back whole, so its pieces are the document's from then on;
// only a piece written from records that reading corrects is written again.
//
// Terrain, goods and native tolerance are edits of the game's province table,
// which the text does not hold: the table in memory keeps them over every
// reload, and a step keeps the values it changed there, before and after, so
// that its undo and redo set them back.
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamedb/ProvinceDatabase.h"
#include "panels/PanelHost.h"

struct CEditorContext;

class CEditHistory : public QObject, public CEditJournal {
    Q_OBJECT
public:
    // Quiet time after the typing in a field before its text is made.
    static constexpr int kTypingPauseMilliseconds = 300;

    // Becomes the host's journal.
    CEditHistory(CEditorContext& context, CPanelHost& host);
    ~CEditHistory() override;

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The names of the steps that Undo and Redo would take back or do again.
    std::string UndoName() const;
    std::string RedoName() const;
    void Undo();
    void Redo();

    // Called whenever what can be undone or redone changes.
    void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    // Writes every piece of the state the document is in that is not written
    // yet (what the idle time does, a few pieces at a time).
    void KeepCurrentState();
    // While held, the idle writing waits; a write due meanwhile starts when
    // it is let go (the start holds it until its first frame is presented).
    void SetIdleWritingHeld(bool held);
    // The text of that state when every piece of it is written; null otherwise.
    std::shared_ptr<const std::string> CompleteCurrentState() const;
    // Steps kept (done and undone).
    size_t StepCount() const { return steps_.size(); }
    // Bytes held by the kept texts, each piece counted once.
    size_t HeldBytes() const;
    // Whether every edit with a scope is checked to change nothing outside it,
    // and every undo and redo to read back a document that saves as the text
    // it was read from (on in debug builds): a piece changed unannounced, or
    // a text not read back whole, ends the program with a message, as a wrong
    // undo would come later.
    void SetChecking(bool checking) { checking_ = checking; }

    // CEditJournal
    void BeginEdit(const std::string& name, const EditKey& key, const EditScope& scope) override;
    void EndEdit() override;
    void EndMerge() override;
    void DocumentClean() override;
    void DocumentUnsaved() override;
    void DocumentReleased() override;

private:
    using Bytes = std::shared_ptr<const std::string>;
    // One piece of a state: its bytes, or none while they are the document's
    // piece as it is now.
    struct Piece {
        Bytes bytes;
        Bytes previous;  // the piece it replaced, shared when the bytes are the same
        // Whether reading the bytes back gives the records they were written
        // from (see CScenario::PieceReadsBack); a piece that does not is
        // written again after an undo or redo reads it.
        bool readsBack = true;
    };
    using PieceRef = std::shared_ptr<Piece>;
    using State = std::shared_ptr<const std::vector<PieceRef>>;
    using TableValues = std::map<int, ProvinceTableValues>;  // by province id
    struct Step {
        std::string name;
        State before;
        State after;  // null until the step is undone
        TableValues tableBefore;
        TableValues tableAfter;
    };

    // A state whose given pieces (all, without a list) are the document's now,
    // the others those of base.
    State NewState(const State& base, const std::vector<int>* pieces);
    void WritePiece(int index);
    void WriteAllPieces();
    // Writes pieces until the time is up; true when none is left.
    bool WritePiecesFor(int milliseconds);
    static std::string Join(const State& state);
    // Puts the values into the province table and reads the state into the
    // document, keeping the panels' place.
    void Restore(const State& state, const TableValues& table);
    void CheckScope(const std::string& name);
    // That the document read back saves as the pieces of its state.
    void CheckReadBack();
    void Changed();

    CEditorContext& context_;
    CPanelHost& host_;
    std::vector<Step> steps_;
    size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
    State current_;  // the document's present state, null without a document
    // The pieces not written yet, by index: each is the document's piece now.
    std::vector<std::weak_ptr<Piece>> unwritten_;
    // done_ when the document equalled the saved file; none once that state
    // cannot come back.
    std::optional<size_t> clean_ = 0;
    std::vector<int> scopePieces_;  // of the edit under way
    bool everything_ = true;        // the edit under way may change every piece
    bool checking_ = false;
    State checkedState_;  // before the edit under way, and its text (when checking)
    std::string checkedText_;
    TableValues tableEditsBefore_;  // the table's edits when the edit began
    EditKey mergeKey_;
    bool merging_ = false;
    QTimer idle_;
    bool idleHeld_ = false;
    bool idleDue_ = false;  // the idle time came while held
    std::function<void()> changed_;
};
