#pragma once
// CPanel: a panel or country page, a widget whose controls are built from its
// table at the table's place inside the parent. Every control starts disabled;
// the panel host enables them once a document is open.
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/ControlTable.h"
#include "scenario/EditScope.h"

class CPanelHost;
struct CEditorContext;
struct PanelTemplate;

class CPanel : public QWidget {
public:
    CPanel(QWidget* parent, CPanelHost& host, const PanelTemplate& layout);
    ~CPanel() override;

    // Run once after creation: captions, and the lists the panel fills at once.
    virtual void SetUp() { SetCaptions(); }
    void SetCaptions();
    // Every control of the panel (a panel with pages: of every page as well).
    // Enabling leaves disabled what the panel restricts.
    virtual void EnableControls(bool enabled);
    // A country was added or dropped: the panel's country lists are filled again.
    virtual void RefillCountryLists() {}
    // Shows the record its next edit changes, from the document and the
    // host's selection alone: a panel refreshed looks exactly like one built
    // afresh for the same state. Never edits the document.
    virtual void Refresh() {}
    // The document or the selection changed while the panel was not on show:
    // it refreshes when it is next shown.
    void MarkStale() { stale_ = true; }
    bool Stale() const { return stale_; }
    void ClearStale() { stale_ = false; }

    CControlTable& Controls() { return *controls_; }
    const PanelTemplate& Layout() const { return layout_; }

protected:
    // The user's action on one control.
    virtual void OnControl(int id, CControlTable::Event event);
    CEditorContext& Context();
    // What the panel keeps disabled while its controls are enabled (for
    // example the fields a province without owner cannot use).
    virtual void RestrictControls() {}
    // Every control of the table off but the kept ones (a page without a
    // current country has nothing to edit).
    void DisableAllBut(std::initializer_list<int> kept);
    // An edit of the document, through the panel host's commit point; typed
    // and dragged edits of one control merge into one step.
    // Without a scope, the panel's own (see EditScope) holds.
    void Commit(const std::string& name, const std::function<void()>& change,
                const std::optional<EditScope>& scope = std::nullopt);
    void CommitTyped(int control, const std::string& name, const std::function<void()>& change,
                     const std::optional<EditScope>& scope = std::nullopt);
    // What the panel's edits may change unless they say: everything.
    virtual EditScope OwnEditScope() { return EditScope::Everything(); }

    CPanelHost& host_;

private:
    const PanelTemplate& layout_;
    std::unique_ptr<CControlTable> controls_;
    bool stale_ = true;  // a new panel has shown nothing yet
};
