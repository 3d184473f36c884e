#pragma once
// The modal "Scenario Properties" dialog: the seven scenario flags, the start
// and end year, the emperor and the eight pre-selected countries. Nothing
// changes before OK; Cancel changes nothing.
#include <QDialog>
#include <array>
#include <memory>
#include <optional>

#include "platform/qt/ControlTable.h"

class QWidget;
class CPanelHost;
struct CEditorContext;

// The New command: on OK the template scenario becomes the document (cleared,
// opened, panels enabled or reset, country database reloaded) and the
// dialog's settings are applied to it. True when the user chose OK.
bool ShowNewScenarioDialog(CEditorContext& context, CPanelHost& host, QWidget* owner);
// The Properties command on the open document; without one only Cancel works.
void ShowPropertiesDialog(CEditorContext& context, CPanelHost& host, QWidget* owner);

class CScenarioPropertiesDialog : public QDialog {
public:
    enum class Use { Properties, New };

    static constexpr int kFirstFlag = 1066;  // flags 0 to 6: 1066 to 1072
    static constexpr int kStartYear = 1106;
    static constexpr int kEndYear = 1109;
    static constexpr int kFirstDefaultCountry = 1098;  // slots 1 to 8: 1098 to 1105
    static constexpr int kDefaultCountrySlots = 8;
    static constexpr int kEmperor = 1112;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kFirstYear = 1419;
    static constexpr int kLastYear = 1819;

    // Fills the lists and sets the captions, then prepares the controls for
    // the use: the open document's settings, or a fresh scenario's.
    CScenarioPropertiesDialog(CEditorContext& context, CPanelHost& host, Use use, QWidget* owner);
    ~CScenarioPropertiesDialog() override;

    CControlTable& Controls() { return *controls_; }
    // OK's changes, in order: flags, start year, end year, emperor, default
    // countries. Only what differs from the document is written.
    void Apply() { Changes(true); }
    // Whether Apply would change the document.
    bool HasChanges() { return Changes(false); }

private:
    // Writes the changes, or with write false only tells whether there are any.
    bool Changes(bool write);
    void SetUp();
    void OpenForProperties();
    void OpenForNew();
    void SelectYear(int list, int year);
    void OnControl(int id, CControlTable::Event event);

    CEditorContext& context_;
    CPanelHost& host_;
    std::unique_ptr<CControlTable> controls_;
    // The country each default-country list shows, to trade places with the
    // list that shows the country chosen in another.
    std::array<std::optional<ListValue>, kDefaultCountrySlots> shownCountries_;
};
