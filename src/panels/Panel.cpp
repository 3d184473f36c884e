#include "panels/Panel.h"

#include <algorithm>

#include "panels/EditorContext.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "text/StringTree.h"

CPanel::CPanel(QWidget* parent, CPanelHost& host, const PanelTemplate& layout)
    : QWidget(parent), host_(host), layout_(layout) {
    setGeometry(CControlTable::PixelsX(layout.x), CControlTable::PixelsY(layout.y),
                CControlTable::PixelsX(layout.width), CControlTable::PixelsY(layout.height));
    // The controls take the font from the panel as they are made.
    setFont(CControlTable::DialogFont(font()));
    controls_ = std::make_unique<CControlTable>(this, layout.controls, true);
    controls_->SetHandler([this](int id, CControlTable::Event event) {
        OnControl(id, event);
        if (event != CControlTable::Event::EditFinished) return;
        // The finished value may still belong to the typing's step.
        host_.EndEditMerge();
        // A finished field shows what the document holds, as the panel built
        // afresh would ("007" as 7, a number past a cap at the cap).
        MarkStale();
        host_.RefreshPanel(*this);
    });
}

CPanel::~CPanel() = default;

void CPanel::SetCaptions() {
    const CStringTree& texts = Context().editorTexts;
    controls_->SetCaptions([&](const std::string& key) { return texts.FindText(key); });
}

void CPanel::EnableControls(bool enabled) {
    controls_->EnableAll(enabled);
    if (enabled) RestrictControls();
}

void CPanel::DisableAllBut(std::initializer_list<int> kept) {
    for (const ControlSpec& control : layout_.controls) {
        // Captions stay as they are: only what the user could act on goes off.
        if (control.id == kNoControlId || control.kind == ControlKind::Label || control.kind == ControlKind::GroupFrame ||
            std::find(kept.begin(), kept.end(), control.id) != kept.end())
            continue;
        controls_->Enable(control.id, false);
    }
}

void CPanel::Commit(const std::string& name, const std::function<void()>& change,
                    const std::optional<EditScope>& scope) {
    host_.Commit(name, change, {}, scope ? *scope : OwnEditScope());
}

void CPanel::CommitTyped(int control, const std::string& name, const std::function<void()>& change,
                         const std::optional<EditScope>& scope) {
    host_.Commit(name, change, EditKey{this, control}, scope ? *scope : OwnEditScope());
}

void CPanel::OnControl(int, CControlTable::Event) {}

CEditorContext& CPanel::Context() { return host_.Context(); }
