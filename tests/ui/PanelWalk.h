#pragma once
// A seeded random walk through the editor's window: random actions on every
// enabled control of the panels and pages on show and of the Properties
// dialog, map presses, tab and page switches, Go To, undo and redo. After each
// action the panels on show must look exactly like panels built afresh for the
// same selection.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "panels/CountryPages.h"
#include "panels/AlliancesPanel.h"
#include "panels/CountryPanel.h"
#include "panels/EditHistory.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "panels/ProvincePanel.h"
#include "panels/ScenarioPropertiesDialog.h"
#include "panels/TradeCentresPanel.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"

// Controls whose choice is the user's pick for the next command (a country to
// add, a side's member to drop, a casus belli and its date), not a record the
// panel shows: a fresh panel picks its own first entry. Their entries still count.
inline bool IsPick(const PanelTemplate& layout, int id) {
    static const std::set<std::pair<const PanelTemplate*, int>> picks = {
        {&kAlliancesPanelTemplate, CAlliancesPanel::kCountryList},
        {&kAlliancesPanelTemplate, CAlliancesPanel::kFirstSide},
        {&kAlliancesPanelTemplate, CAlliancesPanel::kSecondSide},
        {&kTradeCentresPanelTemplate, CTradeCentresPanel::kProvinceList},
        {&kRelationsPageTemplate, CRelationsPage::kCasusBelliList},
        {&kRelationsPageTemplate, CRelationsPage::kDateRows[0][0]},
        {&kRelationsPageTemplate, CRelationsPage::kDateRows[0][1]},
        {&kRelationsPageTemplate, CRelationsPage::kDateRows[0][2]},
        {&kTechPageTemplate, CTechPage::kCultures},
        {&kTechPageTemplate, CTechPage::kCultureChoice},
        {&kOverviewPageTemplate, COverviewPage::kCopyKnownFrom},
    };
    return picks.count({&layout, id}) != 0;
}

// What one control shows: its text, check and enabled state, and a list's entries and choice.
inline std::string Describe(CControlTable& controls, const PanelTemplate& layout, int id) {
    std::ostringstream out;
    QWidget* widget = controls.Widget(id);
    out << "enabled=" << controls.IsEnabled(id);
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        // The entries, told apart by a hash of their texts.
        size_t entries = 0;
        for (int position = 0; position < list->count(); ++position)
            entries = entries * 31 + std::hash<std::string>{}(controls.ItemText(id, position));
        out << " entries=" << list->count() << "#" << entries;
        if (!IsPick(layout, id)) out << " chosen=" << list->currentIndex();
        // A unit's new name being typed is input for Rename, not a value shown.
        if (!IsPick(layout, id) && !controls.KeepsTypedText(id)) out << " text=" << controls.Text(id);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        out << " checked=" << button->isChecked() << " text=" << controls.Text(id);
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            out << " partly=" << (box->checkState() == Qt::PartiallyChecked) << " tristate=" << box->isTristate();
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        out << " position=" << slider->value();
    } else {
        out << " text=" << controls.Text(id);
    }
    return out.str();
}

// A panel of the same kind as shown, built afresh as the host builds one.
inline CPanel* BuildLike(CPanel& shown, QWidget* parent, CPanelHost& host) {
    const PanelTemplate* layout = &shown.Layout();
    CPanel* fresh = nullptr;
    if (layout == &kAlliancesPanelTemplate) fresh = new CAlliancesPanel(parent, host);
    if (layout == &kTradeCentresPanelTemplate) fresh = new CTradeCentresPanel(parent, host);
    if (layout == &kCountryPanelTemplate) fresh = new CCountryPanel(parent, host);
    if (layout == &kProvincePanelTemplate) fresh = new CProvincePanel(parent, host);
    if (layout == &kOverviewPageTemplate) fresh = new COverviewPage(parent, host);
    if (layout == &kUnitsPageTemplate) fresh = new CUnitsPage(parent, host);
    if (layout == &kPolicyPageTemplate) fresh = new CPolicyPage(parent, host);
    if (layout == &kRelationsPageTemplate) fresh = new CRelationsPage(parent, host);
    if (layout == &kTechPageTemplate) fresh = new CTechPage(parent, host);
    if (layout == &kAiPageTemplate) fresh = new CAiPage(parent, host);
    if (fresh) fresh->SetUp();
    return fresh;
}

// The differences between each panel on show and one built afresh for the
// same selection; empty when they look alike. The selection must not move.
inline std::vector<std::string> StalePanels(CPanelHost& host, const QWidget* typing = nullptr) {
    std::vector<std::string> differences;
    std::vector<CPanel*> shown;
    if (CPanel* panel = host.CurrentPanel()) shown.push_back(panel);
    if (host.Selection().currentPanel == PanelKind::Countries && host.CountryPanel()) {
        if (CPanel* page = host.CountryPanel()->CurrentPage()) shown.push_back(page);
    }
    QWidget parent;
    for (CPanel* panel : shown) {
        const PanelSelection before = host.Selection();
        CPanel* fresh = BuildLike(*panel, &parent, host);
        if (!fresh) continue;
        // An AI page is the same form whatever the state.
        const bool ai = &panel->Layout() == &kAiPageTemplate;
        fresh->Refresh();
        fresh->EnableControls(host.Selection().documentOpen && !ai);
        const PanelSelection& after = host.Selection();
        if (after.treatyPosition != before.treatyPosition || after.tradeCentre != before.tradeCentre ||
            after.merchantSkip != before.merchantSkip || after.selectedArmy != before.selectedArmy ||
            after.selectedFleet != before.selectedFleet || after.selectedProvince != before.selectedProvince ||
            after.currentCountry != before.currentCountry)
            differences.push_back("building the panel afresh moved the selection");
        host.Selection() = before;
        for (const ControlSpec& control : panel->Layout().controls) {
            if (control.id == kNoControlId) continue;
            // A field still being typed into shows the typing, not yet a value.
            const QWidget* widget = panel->Controls().Widget(control.id);
            if (typing && (widget == typing || widget->isAncestorOf(typing))) continue;
            const std::string onShow = Describe(panel->Controls(), panel->Layout(), control.id);
            const std::string afresh = Describe(fresh->Controls(), fresh->Layout(), control.id);
            if (onShow != afresh) {
                differences.push_back("control " + std::to_string(control.id) + " of table " +
                                      std::to_string(reinterpret_cast<uintptr_t>(&panel->Layout()) % 10007) +
                                      ": on show {" + onShow + "} afresh {" + afresh + "}");
            }
        }
        delete fresh;
    }
    return differences;
}

// Random input for a control, as a user gives it.
class CControlMonkey {
public:
    explicit CControlMonkey(std::mt19937& random) : random_(random) {}

    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Below(100) < percent; }

    // Acts on one enabled, visible control of the table; false when none is there.
    bool ActOn(CControlTable& controls, const PanelTemplate& layout, std::string& done) {
        std::vector<int> ids;
        for (const ControlSpec& control : layout.controls) {
            QWidget* widget = control.id == kNoControlId ? nullptr : controls.Widget(control.id);
            if (!widget || !widget->isEnabled() || widget->isHidden()) continue;
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                qobject_cast<QAbstractButton*>(widget) || qobject_cast<QSlider*>(widget))
                ids.push_back(control.id);
        }
        if (ids.empty()) return false;
        const int id = ids[static_cast<size_t>(Below(static_cast<int>(ids.size())))];
        QWidget* widget = controls.Widget(id);
        done = "control " + std::to_string(id);
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            Type(*field, done);
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            if (list->isEditable() && Chance(30)) {
                Type(*list->lineEdit(), done);
            } else if (list->count() > 0) {
                const int position = Below(list->count());
                done += " choose " + std::to_string(position);
                list->setCurrentIndex(position);
                emit list->activated(position);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            done += " click";
            button->click();
        } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
            const int position = slider->minimum() + Below(slider->maximum() - slider->minimum() + 1);
            done += " drag to " + std::to_string(position);
            slider->setSliderDown(true);
            slider->setValue(position);
            slider->setSliderDown(false);
        }
        return true;
    }

private:
    void Type(QLineEdit& field, std::string& done) {
        static const char* const kTexts[] = {"0", "1", "5", "-5", "12", "20", "99", "100", "101", "255", "1000",
                                             "99999", "2147483648", "abc", "-", "", "7x", "1e9", "3.5", "-0"};
        std::string text = kTexts[Below(static_cast<int>(std::size(kTexts)))];
        if (Chance(20)) text = std::to_string(Below(30));
        field.setFocus();
        field.selectAll();
        if (Chance(25)) {
            // Pasted, past the key filters.
            done += " paste '" + text + "'";
            QApplication::clipboard()->setText(QString::fromStdString(text));
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(&field, &paste);
        } else {
            done += " type '" + text + "'";
            if (text.empty()) {
                QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                QApplication::sendEvent(&field, &erase);
            }
            for (char key : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(key)));
                QApplication::sendEvent(&field, &press);
            }
        }
        // Mostly finished with Enter; sometimes left for the next action to end.
        if (Chance(80)) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&field, &enter);
        } else {
            typing = &field;
        }
    }

public:
    // The field typed into and not finished, until the next action leaves it.
    QPointer<QLineEdit> typing;

    // The user goes on elsewhere: the field typed into loses the focus.
    void LeaveTyping() {
        if (!typing) return;
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(typing.data(), &out);
        typing = nullptr;
    }

private:

    std::mt19937& random_;
};
