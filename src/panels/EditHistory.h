#pragma once
// CEditHistory: the undo and redo stacks of the document. Every edit that
// passes the panel host's commit point is one step; consecutive edits with one
// key (the typing in a field, the drag of a slider) make one step.
//
// A step keeps the document as its own writer saves it, compressed, from
// before the edit (and from after it, once undone): the writer saves byte for
// byte, so reading that text back as Open reads a file restores exactly, for
// every panel there is or will be, with no code per kind of edit. The text of
// the state the document is in is made while the editor is idle after a step,
// so an edit pays only for keeping a pointer; an edit that comes before that
// (a test, or presses faster than the event loop) makes it then.
//
// Terrain, goods and native tolerance are edits of the game's province table,
// which the text does not hold: the table in memory keeps them over every
// reload, and a step keeps the values it changed there, before and after, so
// that its undo and redo set them back.
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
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

    // Makes the text of the state the document is in, unless it exists (what
    // the idle time does).
    void KeepCurrentState();
    // That text, compressed with qCompress; null until made. It never changes,
    // so another thread may read it.
    std::shared_ptr<const QByteArray> CurrentState() const { return current_; }
    // Steps kept (done and undone).
    size_t StepCount() const { return steps_.size(); }
    // Bytes held by the kept texts, each counted once.
    size_t HeldBytes() const;

    // CEditJournal
    void BeginEdit(const std::string& name, const EditKey& key) override;
    void EndEdit() override;
    void EndMerge() override;
    void DocumentClean() override;
    void DocumentUnsaved() override;
    void DocumentReleased() override;

private:
    using Text = std::shared_ptr<const QByteArray>;
    using TableValues = std::map<int, ProvinceTableValues>;  // by province id
    struct Step {
        std::string name;
        Text before;
        Text after;  // null until the step is undone
        TableValues tableBefore;
        TableValues tableAfter;
    };

    Text CurrentText();
    // Puts the values into the province table and reads the text into the
    // document, keeping the panels' place.
    void Restore(const Text& text, const TableValues& table);
    void Changed();

    CEditorContext& context_;
    CPanelHost& host_;
    std::vector<Step> steps_;
    size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
    Text current_;     // the document's present state, null until made
    // done_ when the document equalled the saved file; none once that state
    // cannot come back.
    std::optional<size_t> clean_ = 0;
    TableValues tableEditsBefore_;  // the table's edits when the edit began
    EditKey mergeKey_;
    bool merging_ = false;
    QTimer idle_;
    std::function<void()> changed_;
};
