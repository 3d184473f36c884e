/*
 * Shows the policy values of the current country on the sliders and writes a moved slider back
 * into the country's record. The index of a slider in kSliders is the row given to PolicyValue and
 * SetPolicyValue, so reading and writing depend on the same order. Display and edit each look the
 * country up again from its number, and without one nothing is stored.
 */
#include "panels/PolicyPage.h"

#include <QSlider>
#include <algorithm>
#include <iterator>

#include "model/Country.h"
#include "model/EditCaps.h"
#include "panels/EditorContext.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "scenario/Scenario.h"

CPolicyPage::CPolicyPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kPolicyPageTemplate) {}

void CPolicyPage::SetUp() {
    for (int slider : kSliders) Controls().SetRange(slider, 0, 10);
    SetCaptions();
}

void CPolicyPage::RefreshPolicy(int number) {
    const CCountry* country = number > 0 ? Context().scenario.Country(number) : nullptr;
    if (!country) return;
    for (int row = 0; row < kPolicyValues; ++row) Controls().SetPosition(kSliders[row], country->policy.PolicyValue(row));
}

void CPolicyPage::OnControl(int id, CControlTable::Event event) {
    if (event != CControlTable::Event::SliderReleased) return;
    CCountry* country = Context().scenario.Country(host_.Selection().currentCountry);
    const auto* slider = std::find(std::begin(kSliders), std::end(kSliders), id);
    if (!country || slider == std::end(kSliders)) return;
    const int row = static_cast<int>(slider - std::begin(kSliders));
    // The sliders run to 10 whatever the model allows, so the position is held to 0 to
    // kMaxPolicyValue before it is compared and stored.
    const int value = std::clamp(Controls().Position(id), 0, kMaxPolicyValue);
    // The positions of one drag make one step, ended when the handle is let
    // go; a key, the wheel or a click on the groove makes a step of its own.
    if (country->policy.PolicyValue(row) != value) {
        CommitTyped(id, "Domestic Policy", [&] { country->policy.SetPolicyValue(row, value); });
    }
    // This runs even when the value did not change: a handle dragged away and back must still end
    // its step.
    const auto* widget = qobject_cast<const QSlider*>(Controls().Widget(id));
    if (!widget || !widget->isSliderDown()) host_.EndEditMerge();
}

void CPolicyPage::Refresh() {
    const int number = host_.Selection().currentCountry;
    if (number > 0 && Context().scenario.Country(number)) {
        RefreshPolicy(number);
        return;
    }
    for (int slider : kSliders) Controls().SetPosition(slider, 0);
}

void CPolicyPage::RestrictControls() {
    if (!Context().scenario.Country(host_.Selection().currentCountry)) DisableAllBut({});
}

EditScope CPolicyPage::OwnEditScope() { return EditScope::Countries({host_.Selection().currentCountry}); }
