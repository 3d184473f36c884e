#pragma once
// CAiPage: the AI page, a fixed form.
#include "panels/Panel.h"

// A fixed form: nothing fills it and its captions stay as built.
class CAiPage : public CPanel {
public:
    CAiPage(QWidget* parent, CPanelHost& host);
    void SetUp() override {}
};
