/*
 * Turns a typed text into a place on the map and goes there. Entries() gathers the provinces,
 * countries and land groups of the open document; the same list feeds the dialog's completion and
 * the search in FindGoToTarget, so an offered text is found again. RunGoTo asks for the text and
 * resolves it to a kind and an id, and ShowGoToTarget moves the view and the selection through the
 * panel host.
 */
#include "shell/GoToDialog.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "gamedb/GameData.h"
#include "gamedb/ProvinceGroups.h"
#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/CountryPanel.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/ProvincePanel.h"
#include "platform/Dialogs.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"
#include "scenario/Scenario.h"
#include "shell/SelectSame.h"
#include "shell/StartView.h"

namespace {

constexpr int kLastCountry = 237;

struct Entry {
    QString text;
    QString name;
    GoToTarget target;
};

// Null for an id outside the world, for a province the scenario lacks and for one with the
// unselectable terrain. The range is tested first, so a typed number out of range does not reach
// Province().
const CProvince* Goable(const CEditorContext& context, int id) {
    const CProvince* province = IsWorldProvince(id) ? context.scenario.Province(id) : nullptr;
    return province && province->terrain != kUnselectableTerrain ? province : nullptr;
}

// The order decides ties in FindGoToTarget, which takes the first whole-name match: provinces come
// before countries, and countries before areas, regions and continents.
std::vector<Entry> Entries(const CEditorContext& context) {
    std::vector<Entry> entries;
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        if (const CProvince* province = Goable(context, id)) {
            const QString name = ToQString(province->name);
            entries.push_back({name + QStringLiteral(" (province %1)").arg(id), name, {GoToTarget::Kind::Province, id}});
        }
    }
    for (int number = 0; number <= kLastCountry; ++number) {
        if (!context.scenario.Country(number)) continue;
        const QString name = ToQString(CountryDisplayName(context, number));
        const QString tag = ToQString(context.game.IdToTag(number));
        entries.push_back({name + " (" + tag + ")", name, {GoToTarget::Kind::Country, number}});
    }
    // The groups of the province table that hold land provinces: going to one selects them all.
    const struct {
        GoToTarget::Kind kind;
        SameAs group;
        int count;
        const char* (*name)(int);
        const char* word;
    } groups[] = {{GoToTarget::Kind::Area, SameAs::Area, kAreaCount, AreaName, "area"},
                  {GoToTarget::Kind::Region, SameAs::Region, kRegionCount, RegionName, "region"},
                  {GoToTarget::Kind::Continent, SameAs::Continent, kContinentCount, ContinentName, "continent"}};
    std::vector<bool> hasLand;
    for (const auto& group : groups) {
        hasLand.assign(static_cast<size_t>(group.count), false);
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            const CProvince* province = context.scenario.Province(id);
            if (!province || !province->IsLand()) continue;
            const int index = group.kind == GoToTarget::Kind::Area     ? province->area
                              : group.kind == GoToTarget::Kind::Region ? province->region
                                                                       : province->continent;
            // Index 0 is not listed as a group; the loop below starts at 1 too. The test also
            // keeps a negative or too large index out of the vector.
            if (index > 0 && index < group.count) hasLand[static_cast<size_t>(index)] = true;
        }
        for (int index = 1; index < group.count; ++index) {
            if (!hasLand[static_cast<size_t>(index)]) continue;
            const QString name = QString::fromLatin1(group.name(index));
            entries.push_back({name + " (" + group.word + ")", name, {group.kind, index}});
        }
    }
    return entries;
}

void CentreOnProvince(CPanelHost& host, int id) {
    const CProvince* province = Goable(host.Context(), id);
    if (!province) return;
    CMap& map = host.Context().map;
    map.SetViewCentre(province->centrePosition.x, province->centrePosition.y);
    map.SelectProvince(id);
    map.RequestRedraw();
    // Every panel shows the province; a sea province leaves the selection as it is.
    if (province->IsLand()) host.SelectProvince(id);
}

}  // namespace

QStringList GoToEntries(const CEditorContext& context) {
    QStringList texts;
    for (const Entry& entry : Entries(context)) texts << entry.text;
    return texts;
}

// The tests run from the most exact to the loosest. A blank text is turned away first, since an
// empty string is contained in every entry.
std::optional<GoToTarget> FindGoToTarget(const CEditorContext& context, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const std::vector<Entry> entries = Entries(context);
    for (const Entry& entry : entries) {
        if (entry.text.compare(text, Qt::CaseInsensitive) == 0) return entry.target;
    }
    bool number = false;
    const int id = text.toInt(&number);
    // A number is taken as a province id and nothing else: "12" gives province 12 or no target,
    // and does not go on to match the digits in "(province 112)". A number too large for an int
    // fails toInt and is searched for as text.
    if (number) {
        if (Goable(context, id)) return GoToTarget{GoToTarget::Kind::Province, id};
        return std::nullopt;
    }
    const int country = context.game.TagToId(FromQString(text.toUpper()));
    // A tag is accepted for numbers above 0; country 0, if the document has it, is still found by
    // its entry or its name.
    if (country > 0 && context.scenario.Country(country)) return GoToTarget{GoToTarget::Kind::Country, country};
    for (const Entry& entry : entries) {
        if (entry.name.compare(text, Qt::CaseInsensitive) == 0) return entry.target;
    }
    std::optional<GoToTarget> only;
    // With "Northmark" and "Northmoor" in the list, "northma" finds the first, while "north" meets
    // a second match and gives none.
    for (const Entry& entry : entries) {
        if (!entry.text.contains(text, Qt::CaseInsensitive)) continue;
        if (only) return std::nullopt;
        only = entry.target;
    }
    return only;
}

void ShowGoToTarget(CPanelHost& host, const GoToTarget& target) {
    const PanelSelection& selection = host.Selection();
    if (target.kind == GoToTarget::Kind::Province) {
        // The province list shows the province and centres the map on it.
        if (selection.currentPanel == PanelKind::Provinces && host.ProvincePanel())
            ChooseListEntry(*host.ProvincePanel(), CProvincePanel::kProvinceList, target.id);
        CentreOnProvince(host, target.id);
        return;
    }
    if (target.kind != GoToTarget::Kind::Country) {
        const SameAs group = target.kind == GoToTarget::Kind::Area     ? SameAs::Area
                             : target.kind == GoToTarget::Kind::Region ? SameAs::Region
                                                                       : SameAs::Continent;
        const std::vector<int32_t> ids = ProvincesOfGroup(host.Context(), group, target.id);
        if (ids.empty()) return;
        // The map centres on the group's middle province, which is the last pressed.
        const int middle = ids[ids.size() / 2];
        CentreOnProvince(host, middle);
        // Comes after the centring, which selects the middle province alone when it is land; this
        // call then sets the whole group. Of five provinces the middle is index 2, the third in
        // the list.
        host.SelectProvinces(ids, middle);
        return;
    }
    // The country list makes the country the current one and centres on it.
    if (selection.currentPanel == PanelKind::Countries && host.CountryPanel() &&
        ChooseListEntry(*host.CountryPanel(), CCountryPanel::kCountryList, target.id))
        return;
    // Reached when the Countries tab is not showing or its list did not take the number.
    if (const CCountry* country = host.Context().scenario.Country(target.id))
        CentreOnProvince(host, CountryCentreProvince(*country));
}

// Ownership goes through Qt's parents: the completer belongs to the field, and the field and the
// buttons to the dialog, so nothing is deleted by hand. MatchContains offers an entry for text
// from its middle, such as a tag or an id.
CGoToDialog::CGoToDialog(const QStringList& entries, QWidget* parent) : QDialog(parent), field_(new QLineEdit(this)) {
    setWindowTitle("Go To");
    auto* completer = new QCompleter(entries, field_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    field_->setCompleter(completer);
    field_->setMinimumWidth(280);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(new QLabel("Province, country, area, region or continent (name, id or tag):", this));
    layout->addRow(field_);
    layout->addRow(buttons);
}

// Cancel ends it without a change. The typed text need not be an offered entry, so it is resolved
// here, and a text that fits several entries gets the same message as one that fits none.
void RunGoTo(CPanelHost& host, QWidget* owner) {
    CGoToDialog dialog(GoToEntries(host.Context()), owner);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    const QString text = dialog.Field()->text();
    if (const std::optional<GoToTarget> target = FindGoToTarget(host.Context(), text)) {
        ShowGoToTarget(host, *target);
    } else {
        Dialogs().ShowMessage("No single province or country is called \"" + FromQString(text) + "\".", "Go To",
                              MessageIcon::Information);
    }
}
