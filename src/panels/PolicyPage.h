#pragma once
// CPolicyPage: the eight domestic-policy sliders of the current country, each
// stored as the user moves it; a drag is one edit, ended by letting go.
#include "panels/Panel.h"

class CPolicyPage : public CPanel {
public:
    // The sliders of the policy values 0 to 7, in that order.
    static constexpr int kSliders[] = {1065, 1066, 1067, 1068, 1069, 1040, 1072, 1073};

    CPolicyPage(QWidget* parent, CPanelHost& host);
    // Sliders from 0 to 10, labels.
    void SetUp() override;
    // For a country above 0 the sliders show its policy; for 0 they stay.
    void RefreshPolicy(int country);
    // The current country's policy; the sliders at 0 without one.
    void Refresh() override;

protected:
    // Its edits change the current country's record only.
    EditScope OwnEditScope() override;
    // Nothing to edit without a current country.
    void RestrictControls() override;
    void OnControl(int id, CControlTable::Event event) override;
};
