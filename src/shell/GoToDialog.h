#pragma once
// Edit > Go To: a small dialog that finds a province or a country by name, id
// or tag, with completion over all of them, and shows it: the map centres on
// the province (or the country's capital) and selects it, as the panels'
// lists do. Going somewhere never changes the document.
#include <QDialog>
#include <QStringList>
#include <optional>

class QLineEdit;
class CPanelHost;
struct CEditorContext;

struct GoToTarget {
    enum class Kind { Province, Country, Area, Region, Continent };
    Kind kind = Kind::Province;
    int id = 0;  // a province id, a country number, or a group's index
    bool operator==(const GoToTarget&) const = default;
};

// What the completion offers: "Name (province 12)" for every selectable province
// of the world and "Name (TAG)" for every country of the document.
QStringList GoToEntries(const CEditorContext& context);
// The target of a typed text: an offered entry, a province id, a country tag,
// or a province's or country's whole name (case does not matter), else the one
// entry that contains the text. None when nothing or more than one fits.
std::optional<GoToTarget> FindGoToTarget(const CEditorContext& context, const QString& text);
// Shows the target: the province list or the country list chooses it when its
// tab shows; otherwise the map centres on it and selects it.
void ShowGoToTarget(CPanelHost& host, const GoToTarget& target);

class CGoToDialog : public QDialog {
    Q_OBJECT
public:
    CGoToDialog(const QStringList& entries, QWidget* parent);
    QLineEdit* Field() const { return field_; }

private:
    QLineEdit* field_;
};

// Asks where to go and goes there; a text that names nothing is said so.
void RunGoTo(CPanelHost& host, QWidget* owner);
