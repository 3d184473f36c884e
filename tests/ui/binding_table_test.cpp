// Every control that edits the document, as one table: where it is reached
// (tab, page, current country, selected province), what the user types or
// chooses in its real widget, and the fields of the saved file that must
// change, to what value. The saved text before and after is compared field
// by field: exactly the fields a row names change and nothing else. Every
// row's edit marks the document modified and is one step that the Edit menu
// names and that Undo takes back to the bytes before. Beside the table: the
// status line, Go To and Open, which the table does not reach.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTabBar>
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "EditorFixture.h"
#include "PanelDriver.h"
#include "SavedFields.h"
#include "gamedb/GameData.h"
#include "map/Map.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/ScenarioHeader.h"
#include "model/TradeCentre.h"
#include "panels/AlliancesPanel.h"
#include "panels/CountryPages.h"
#include "panels/CountryPanel.h"
#include "panels/EditHistory.h"
#include "panels/Fillers.h"
#include "panels/ProvincePanel.h"
#include "panels/ScenarioPropertiesDialog.h"
#include "panels/TradeCentresPanel.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"
#include "scenario/Diplomacy.h"
#include "scenario/GlobalData.h"
#include "scenario/Unit.h"
#include "shell/GoToDialog.h"
#include "shell/StatusLine.h"

namespace {

using saved_fields::kGone;

// One field the row's edit changes: its path ('*' stands for any run of
// characters) and the value it holds after ("*": any; kGone: it went; "?":
// may change or not, to anything).
struct Change {
    std::string path;
    std::string value;
};

// Perform switches on this. Type, Choose and Click pass the control number to the driver helpers,
// Slide moves a real QSlider, and Run calls the row's own function and ignores control, text and
// value.
enum class Act { Type, Choose, Click, Slide, Run };

// What the user does with one control of the place's panel or page.
struct Input {
    Act act;
    int control = 0;
    QString text = {};        // typed (Type)
    ListValue value = 0;      // chosen (Choose) or the slider's position (Slide)
    // Called after the row's "before" bytes are taken, so whatever the sequence changes in the
    // saved file counts as the row's edit. Set-up that must not count belongs in Row::prepare.
    std::function<void()> run = {};  // Run: a dialog or a sequence of the row's own
};

// These builders fill Input by position, so the order of its members matters: Choose passes an
// empty text only to reach the value behind it.
Input Type(int control, const QString& text) { return {Act::Type, control, text}; }
Input Choose(int control, ListValue value) { return {Act::Choose, control, {}, value}; }
Input Press(int control) { return {Act::Click, control}; }
Input Slide(int control, int position) { return {Act::Slide, control, {}, position}; }
Input Sequence(std::function<void()> run) { return {Act::Run, 0, {}, 0, std::move(run)}; }

// Zero in country or province means "leave the choice as it is": Navigate then picks nothing in
// that list.
struct Place {
    PanelKind tab = PanelKind::Alliances;
    CountryPageKind page = CountryPageKind::None;  // None on the Countries tab: the strip itself
    int country = 0;                                // chosen in the country list first
    int province = 0;                               // chosen in the province list (Provinces tab)
};

// The table is built once per test, while the document is reopened between some rows. The
// functions in a row must therefore hold numbers and ids, not pointers to records, and look the
// records up when they run. RunRow uses the members in this order: place, prepare, input,
// expected, model, step.
struct Row {
    std::string control;  // what the row drives, as the user sees it
    Place place;
    std::function<void()> prepare;  // more set-up (may edit: such steps come before the row's "before")
    Input input;
    // Written without the menu's own word: "Gold" here is compared with the Undo action's text
    // "Undo Gold".
    std::string step;  // the step the Edit menu names; empty: the input edits nothing
    // An empty list is a demand too: no field of the saved file may change.
    std::vector<Change> expected;
    // For a field the file does not hold: what the model must say after; empty when it does.
    std::function<std::string()> model = {};
};

// A row that names a fault the panels have today: it asserts the correct
// behaviour and is left out until the fault is mended (see the list below).
struct KnownFault {
    // Must equal Row::control exactly, since RunTable looks the row up by this name.
    const char* control;
    const char* fault;
};
// Rows whose control is in this list run but do not fail the suite; their
// failures are reported as known. Empty once the panels are mended.
const std::vector<KnownFault> kKnownFaults = {};

// A wildcard match over the whole text, where every character but '*' stands for itself, including
// '[', '#' and '.'. It takes the shortest run for a star and lengthens it on a mismatch. Pattern
// "a*c" on "abcc": the star first swallows "b", the first "c" matches, then text is left over, so
// the star grows to "bc" and the last "c" ends the match.
bool Matches(const std::string& pattern, const std::string& text) {
    // '*' matches any run of characters.
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembers where the star stands and where its run starts, and first tries an empty
            // run.
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            // Mismatch after a star: go back to just behind it and let it swallow one more
            // character. Only the latest star needs to be retried, because a longer run for an
            // earlier one could not match anything more.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over means no match, so a pattern without a star must equal the path in full.
    return p == pattern.size();
}

// The differences between the changes seen and the changes a row expects;
// empty when they agree.
std::string CompareChanges(const std::map<std::string, std::string>& seen, const std::vector<Change>& expected) {
    // Two passes: the first takes each expected change and looks for paths that fit it, the second
    // reports the paths that no expected change fitted. Both directions are needed, or a field
    // changed by accident would go unseen.
    std::ostringstream problems;
    // One path may be explained by several changes. A row can so pin one field and allow its
    // neighbours: {"x.year", "1504"} checks the year, and {"x*", "*"} beside it accepts the month
    // and day that were written along with it.
    std::set<std::string> explained;
    for (const Change& change : expected) {
        bool found = false;
        for (const auto& [path, value] : seen) {
            if (!Matches(change.path, path)) continue;
            found = true;
            explained.insert(path);
            // A field that went is compared like any other value: it has to be reported as kGone
            // to satisfy a change that expects kGone.
            if (change.value != "*" && change.value != "?" && value != change.value) {
                problems << "  " << path << " = " << value << ", expected " << change.value << "\n";
            }
        }
        // "*" still demands that at least one path fits; only "?" is content with none.
        if (!found && change.value != "?") {
            problems << "  " << change.path << " did not change (expected " << change.value << ")\n";
        }
    }
    for (const auto& [path, value] : seen) {
        if (!explained.count(path)) problems << "  " << path << " = " << value << " changed unexpectedly\n";
    }
    return problems.str();
}

class BindingTableTest : public EditorTest {
protected:
    // The order matters: the snapshot and the choice of records both read the document that
    // OpenRegion opens. The snapshot is what the document saves to right after opening, not the
    // file's own bytes, so RunRow can compare it directly with later saves.
    void SetUp() override {
        EditorTest::SetUp();
        path_ = OpenRegion();
        original_ = Bytes();
        ChooseActors();
    }
    // The smaller demo (every row reads and writes it several times), opened
    // through File > Open from a copy in the test's folder.
    std::string OpenRegion() {
        // The copy is made anew on each call and overwrites the last one, since RunRow may have
        // saved a row's set-up into it. Without overwrite_existing the second call would throw
        // because the file exists.
        const std::string path = dir_.Path() + "/region.kst";
        std::filesystem::copy_file(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo Northern Seas.kst", path,
                                   std::filesystem::copy_options::overwrite_existing);
        // The file name is queued before the command runs, because the command asks for it while
        // it runs.
        dialogs_.fileAnswers = {path};
        Command(CMainWindow::kOpen);
        EXPECT_TRUE(Window().DocumentOpen());
        return path;
    }

    std::string Bytes() { return Document().SaveToBytes(); }
    QAction& Action(int id) { return *Window().CommandAction(id); }
    CEditHistory& History() { return *Window().History(); }
    std::string Tag(int country) { return editor_->Game().IdToTag(country); }
    std::string CountryPath(int country) { return "country[" + Tag(country) + "]"; }
    std::string ProvincePath(int id) { return "province[" + std::to_string(id) + "]"; }
    std::string CityPath(int id) {
        // Cities are filed under the owner's country and keyed by the province number, as in
        // country[TAG].city[@300] for province 300. The owner is dereferenced, so this is only for
        // a province that has one, and it is read now: a path built before a change of owner keeps
        // the old country.
        return CountryPath(Document().Province(id)->owner->Number()) + ".city[@" + std::to_string(id) + "]";
    }

    CCountryPanel& Strip() { return *Host().CountryPanel(); }
    CPanel& Page(CountryPageKind page) { return *Strip().Page(page); }
    // The panel object that holds the row's control. On the Countries tab that is either the strip
    // with the country list or one of the pages below it, and control numbers only make sense for
    // the right one.
    CPanel& Target(const Place& place) {
        switch (place.tab) {
        case PanelKind::Alliances: return *Host().AlliancesPanel();
        case PanelKind::TradeCentres: return *Host().TradeCentresPanel();
        case PanelKind::Countries: return place.page == CountryPageKind::None ? Strip() : Page(place.page);
        case PanelKind::Provinces: return *Host().ProvincePanel();
        }
        return *Host().CurrentPanel();
    }

    void Navigate(const Place& place) {
        // The tab's index is the enumerator's value, so PanelKind has to keep the order of the
        // tabs. The plain indices used elsewhere here rely on the same order: 2 for Countries, 3
        // for Provinces.
        Window().Tabs()->setCurrentIndex(static_cast<int>(place.tab));
        // The panels keep their own choices between rows: back to the first.
        if (place.tab == PanelKind::Alliances) Click(*Host().AlliancesPanel(), CAlliancesPanel::kWars);
        if (place.tab == PanelKind::Countries) {
            // The country is chosen before the page button is pressed, so the page comes up for
            // the row's country and not for the one left by the row before.
            if (place.country) ChooseValue(Strip(), CCountryPanel::kCountryList, place.country);
            static const std::map<CountryPageKind, int> kButtons = {
                {CountryPageKind::Overview, CCountryPanel::kOverviewButton},
                {CountryPageKind::Units, CCountryPanel::kUnitsButton},
                {CountryPageKind::Policy, CCountryPanel::kPolicyButton},
                {CountryPageKind::Relations, CCountryPanel::kRelationsButton},
                {CountryPageKind::Tech, CCountryPanel::kTechButton},
                {CountryPageKind::Ai, CCountryPanel::kAiButton}};
            // A page without an entry in the map makes at() throw, so a new CountryPageKind needs
            // its button added above.
            if (place.page != CountryPageKind::None) Click(Strip(), kButtons.at(place.page));
        }
        if (place.tab == PanelKind::Provinces && place.province) {
            ChooseValue(*Host().ProvincePanel(), CProvincePanel::kProvinceList, place.province);
        }
    }

    // Drives one control through its real widget. A failed assertion in here only leaves this
    // function: RunRow goes on and compares the bytes all the same.
    void Perform(CPanel& panel, const Input& input) {
        switch (input.act) {
        case Act::Type: TypeAndFinish(panel, input.control, input.text); break;
        case Act::Choose: ChooseValue(panel, input.control, input.value); break;
        case Act::Click: Click(panel, input.control); break;
        case Act::Slide: {
            auto* slider = qobject_cast<QSlider*>(panel.Controls().Widget(input.control));
            ASSERT_NE(slider, nullptr) << input.control;
            // Press, move, release, as a drag with the mouse does: setSliderDown emits the pressed
            // and released signals around the change of value. Qt also bounds setValue to the
            // slider's range, which the cap rows use when they ask for 11 and expect 10.
            slider->setSliderDown(true);
            slider->setValue(static_cast<int>(input.value));
            slider->setSliderDown(false);
            break;
        }
        case Act::Run: input.run(); break;
        }
    }

    // Runs the row from the document as opened; true when it held.
    bool RunRow(const Row& row) {
        // Failures are gathered as text instead of being asserted on the spot. That way one run
        // reports everything wrong with a row, the document is always put back at the end, and
        // RunTable can decide whether a failure counts or is a known one.
        std::ostringstream failures;
        const auto check = [&](bool ok, const std::string& what) {
            if (!ok) failures << what << "\n";
        };
        Navigate(row.place);
        if (row.prepare) row.prepare();
        // Tells a set-up that edited from one that only chose something. It works because each row
        // starts with nothing to undo: the row before either reopened the file or undid all its
        // steps.
        const bool prepared = History().CanUndo();
        if (prepared) {
            // The set-up's own edits are saved, so that the row's edit starts clean.
            dialogs_.fileAnswers = {path_};
            Command(CMainWindow::kSave);
            // Cleared whether or not Save asked for a name, so that a leftover answer cannot reach
            // a later file dialog.
            dialogs_.fileAnswers.clear();
        }
        check(!Host().DocumentModified(), "modified before the row's input");
        // Taken after the set-up, whose steps may still be on the Undo list after saving. A row
        // that edits nothing must leave this text as it is.
        const std::string undoBefore = Action(CMainWindow::kUndo).text().toStdString();
        const std::string before = Bytes();
        // The panel is looked up only now, after the set-up, which may have reopened pages or
        // changed the choice shown.
        Perform(Target(row.place), row.input);
        const std::string after = Bytes();

        const auto changes = saved_fields::Changes(before, after);
        const std::string problems = CompareChanges(changes, row.expected);
        check(problems.empty(), "saved fields:\n" + problems);
        // Only checked when no field differs: bytes that changed although every field reads the
        // same point to something the field reader does not see, such as layout.
        if (changes.empty()) check(before == after, "the saved bytes changed outside every field");
        // Asked before the Undo below, while the edit still stands in the model.
        if (row.model) {
            const std::string wrong = row.model();
            check(wrong.empty(), "model: " + wrong);
        }
        if (row.step.empty()) {
            check(!Host().DocumentModified(), "modified without an edit");
            check(Action(CMainWindow::kUndo).text().toStdString() == undoBefore,
                  "a step was made: " + Action(CMainWindow::kUndo).text().toStdString());
        } else {
            check(Host().DocumentModified(), "the edit does not mark the document modified");
            check(Action(CMainWindow::kUndo).text().toStdString() == "Undo " + row.step,
                  "the Edit menu offers \"" + Action(CMainWindow::kUndo).text().toStdString() + "\", expected \"Undo " +
                      row.step + "\"");
            // A row before this one that was undone but not reopened leaves its step to redo. A
            // new edit has to drop it.
            check(!Action(CMainWindow::kRedo).isEnabled(), "something is left to redo after the edit");
            Command(CMainWindow::kUndo);
            check(Bytes() == before, "one Undo does not give back the bytes before the edit");
            // For a row whose set-up was saved, the saved state is the one after the set-up, so a
            // single Undo must reach exactly that point and clear the mark.
            check(!Host().DocumentModified(), "undone to the saved state, the document stays modified");
        }
        // Back to the document as opened.
        if (prepared || Host().DocumentModified()) {
            // Undo is not enough after a saved set-up, as the file on disk has changed too:
            // OpenRegion copies it afresh. The Discard answer is queued for the question about
            // unsaved changes, which comes up when the row failed and left the document modified.
            dialogs_.saveChangesAnswers = {SaveChanges::Discard};
            OpenRegion();
        } else {
            while (Action(CMainWindow::kUndo).isEnabled()) Command(CMainWindow::kUndo);
        }
        // The last guard for the next row: whichever way was taken back, the document must save to
        // the bytes of the first opening. A difference fails this row and forces a reopen, so one
        // bad row does not make the following ones fail.
        if (Bytes() != original_) {
            check(false, "the document did not come back to the file opened");
            dialogs_.saveChangesAnswers = {SaveChanges::Discard};
            OpenRegion();  // the next row starts from the file all the same
        }
        dialogs_.messages.clear();
        dialogs_.questions.clear();
        // Kept in a member because the function returns only a bool; RunTable prints the text with
        // the row's name.
        lastFailure_ = failures.str();
        return lastFailure_.empty();
    }

    void RunTable(const std::vector<Row>& rows) {
        std::set<std::string> faults;
        for (const KnownFault& fault : kKnownFaults) faults.insert(fault.control);
        std::set<std::string> names;
        for (const Row& row : rows) {
            // Names must be unique because the known faults are found by name and a failure report
            // has nothing else to tell rows apart.
            EXPECT_TRUE(names.insert(row.control).second) << "two rows named " << row.control;
            const bool held = RunRow(row);
            if (faults.count(row.control)) {
                // A listed fault that no longer shows is a failure as well, so an entry cannot
                // stay in the list after the panel is mended.
                if (held) ADD_FAILURE() << row.control << ": listed as a known fault, but holds now";
                else std::cout << "[ known fault ] " << row.control << "\n" << lastFailure_;
                continue;
            }
            EXPECT_TRUE(held) << row.control << "\n" << lastFailure_;
        }
    }

    // The records the rows edit, chosen from the demo world once.
    void ChooseActors();
    // Every row; empty (with a failure) when the demo world lacks a record they need.
    std::vector<Row> TableRows();
    // ADD_FAILURE is used because the fatal ASSERT macros need a function that returns nothing.
    // The empty table it returns then also stops RunRowsOf at its own assertion.
    std::vector<Row> Missing(const std::string& what) {
        ADD_FAILURE() << "the demo world has no " << what;
        return {};
    }
    // The rows of one panel or page, by the start of their names.
    void RunRowsOf(const std::string& prefix) {
        // The whole table is built and then filtered, so a record missing for one panel's rows
        // fails the tests of all panels. Prefixes carry the colon that the row names have after
        // the panel, and rfind with position 0 is a "starts with" test.
        std::vector<Row> rows;
        for (Row& row : TableRows()) {
            if (row.control.rfind(prefix, 0) == 0) rows.push_back(std::move(row));
        }
        // Without this, a prefix that fits no row would pass as a test that checked nothing.
        ASSERT_FALSE(rows.empty()) << prefix;
        RunTable(rows);
    }

    // Also the file that RunRow saves a row's set-up into.
    std::string path_;
    // What the freshly opened document saves to; every row must end with the document back at
    // these bytes.
    std::string original_;
    std::string lastFailure_;
    int home_ = 0;      // a listed country with a capital city, a port, an army and a fleet
    int other_ = 0;     // another listed country of the document
    // May stay 0 when the document holds every listed country; TableRows then drops one to get an
    // absent country.
    int absent_ = 0;    // a listed country the document does not hold
    int town_ = 0;      // a province home owns with a city that is no colony and has a port, not the capital
    int post_ = 0;      // a province with a trading post
    int wild_ = 0;      // a land province without owner
};

void BindingTableTest::ChooseActors() {
    // The Countries tab is brought up first because the choice below asks its country list which
    // numbers it offers.
    Window().Tabs()->setCurrentIndex(2);
    CScenario& scenario = Document();
    // A country the list does not offer cannot be chosen by a row, and the rebels are never used
    // as an actor.
    const auto listed = [&](int number) {
        return number != kRebelsCountry && Strip().Controls().FindValue(CCountryPanel::kCountryList, number) >= 0;
    };
    for (CCountry* country : scenario.CountryList()) {
        const int number = country->Number();
        if (!listed(number) || !IsWorldProvince(country->capital)) continue;
        bool army = false, fleet = false;
        // The conditional picks the variable to set: a fleet sets fleet, any other unit sets army.
        for (const CUnit* unit : country->unitsInService) (unit->IsFleet() ? fleet : army) = true;
        int town = 0;
        // No break, so the last fitting province wins. It may not be the capital, because the
        // Capital row moves the capital there and expects the flag to appear on this city. The
        // country must also control it, not just own it.
        for (int32_t id : country->ownedProvinces) {
            const CProvince* province = scenario.Province(id);
            if (province && province->city && !province->city->IsColony() && province->portSeaZone != 0 &&
                id != country->capital && province->controller == country)
                town = id;
        }
        // The first country with all three becomes home; the Units and Provinces rows need every
        // one of them.
        if (army && fleet && town) {
            home_ = number;
            town_ = town;
            break;
        }
    }
    for (CCountry* country : scenario.CountryList()) {
        if (listed(country->Number()) && country->Number() != home_) {
            other_ = country->Number();
            break;
        }
    }
    // Walks the numbers and not the document's countries, since it seeks one for which the
    // document has no record.
    for (int number = 1; number < kRebelsCountry && !absent_; ++number) {
        if (!scenario.Country(number) && listed(number)) absent_ = number;
    }
    // An owner is required as well, because the post's path in the saved file starts with the
    // owner's country.
    for (int id = 1; id <= kLastWorldProvince && !post_; ++id) {
        const CProvince* province = scenario.Province(id);
        if (province && province->tradingPost && province->owner) post_ = id;
    }
    for (int id = 1; id <= kLastWorldProvince && !wild_; ++id) {
        const CProvince* province = scenario.Province(id);
        if (province && province->IsLand() && !province->owner) wild_ = id;
    }
    // absent_ is left out on purpose: 0 is a valid outcome for it. The others have no fallback,
    // and a zero would send the rows to a province or country that does not exist.
    ASSERT_TRUE(home_ && other_ && town_ && post_ && wild_) << home_ << " " << other_ << " " << town_ << " " << post_;
    Window().Tabs()->setCurrentIndex(0);
}

// The lists of treaties, units and centres use the record's address as the entry's value. Such a
// value is good only until the document is reopened, which is why the rows look their records up
// by id each time they run.
ListValue Handle(const void* record) { return static_cast<ListValue>(reinterpret_cast<intptr_t>(record)); }

// The way saved field paths name a record: type 9430 with id 7 gives "[9430:7]". Rows that create
// a record know its type but not its new id and match "[9430:*" instead.
std::string IdLabel(const CRecordId& record) {
    return "[" + std::to_string(record.Id().type) + ":" + std::to_string(record.Id().id) + "]";
}

// Chooses the entry of the list with the value, as the dropped list does.
void ChooseIn(CControlTable& controls, int list, ListValue value) {
    // Works on the widget directly, for dialogs that are not a CPanel. QComboBox does not emit
    // activated when the index is set by code, only when a user picks an entry, so the signal is
    // sent by hand afterwards.
    auto* box = qobject_cast<QComboBox*>(controls.Widget(list));
    ASSERT_NE(box, nullptr) << list;
    const int position = controls.FindValue(list, value);
    ASSERT_GE(position, 0) << "no entry " << value << " in list " << list;
    box->setCurrentIndex(position);
    emit box->activated(position);
}

// Reads the opened document and the panels' lists to work out, for each row, an input that really
// changes something and the saved value that must result. It edits nothing. References and
// pointers to records taken here serve only while the table is built; whatever runs later captures
// copies of numbers, ids and strings.
std::vector<Row> BindingTableTest::TableRows() {
    using K = CountryPageKind;
    CScenario& scenario = Document();
    CGlobalData& global = scenario.Global();
    const int home = home_;
    const std::string H = CountryPath(home_);
    const std::string T = ProvincePath(town_);
    const std::string city = CityPath(town_);
    const CCountry& homeRecord = *scenario.Country(home_);
    const CCity& townCity = *scenario.Province(town_)->city;
    const int town = town_;

    // Treaties of the demo: a war with both sides, and one treaty of each other kind.
    CWar* war = nullptr;
    // Both sides need at least one country, because the Drop rows take the first of each.
    for (CWar* each : global.wars) {
        if (!war && each->attackers && each->defenders && each->attackers->participants.Count() > 0 &&
            each->defenders->participants.Count() > 0)
            war = each;
    }
    if (!(war)) return Missing("war");
    // The first treaty of the kind with enough participants. Two are asked for because the
    // alliance rows need a leader and a member behind it.
    const auto treatyOf = [&](int32_t kind, int members) -> CAlliance* {
        for (CAlliance* treaty : global.alliances) {
            if (treaty->type == kind && treaty->participants.Count() >= members) return treaty;
        }
        return nullptr;
    };
    CAlliance* alliance = treatyOf(CAlliancesPanel::kKindAlliance, 2);
    CAlliance* vassalization = treatyOf(CAlliancesPanel::kKindVassalization, 2);
    CAlliance* marriage = treatyOf(CAlliancesPanel::kKindMarriage, 2);
    if (!(alliance && vassalization && marriage)) return Missing("alliance && vassalization && marriage");
    // Ids survive a reopen, unlike the pointers, so the set-up functions below capture these.
    const TypedId warId = war->Id(), allianceId = alliance->Id(), vassalId = vassalization->Id();
    const std::string W = "globaldata.war" + IdLabel(*war);
    const std::string A = "globaldata.alliance" + IdLabel(*alliance);
    const std::string V = "globaldata.alliance" + IdLabel(*vassalization);
    const std::string attackers = W + ".attackers" + IdLabel(*war->attackers) + ".participant";
    const std::string defenders = W + ".defenders" + IdLabel(*war->defenders) + ".participant";
    // A country of the alliances panel's list in no side of the war and no member of the alliance.
    int outsider = 0;
    // One country serves the rows that add an attacker, a defender, a leader and a member, so it
    // must be absent from all of those lists; otherwise adding it would not lengthen the list as
    // expected.
    for (CCountry* country : scenario.CountryList()) {
        const int number = country->Number();
        if (number != kRebelsCountry && !war->attackers->participants.Contains(number) &&
            !war->defenders->participants.Contains(number) && !alliance->participants.Contains(number) && !outsider)
            outsider = number;
    }
    // The text a list of countries has in the saved file, with one put in front and one left out;
    // 0 means neither. From AAA BBB CCC, first DDD and dropped BBB give "{ DDD AAA CCC }". Rows
    // that need two tags in front write them themselves and append the result without its brace,
    // by substr(1).
    const auto list = [&](const CIntList& countries, int first, int dropped) {
        std::string text = "{";
        if (first) text += " " + Tag(first);
        for (int32_t country : countries) {
            if (country != dropped) text += " " + Tag(country);
        }
        return text + " }";
    };
    const int firstAttacker = war->attackers->participants.Head()->element;
    const int firstDefender = war->defenders->participants.Head()->element;
    // The leader is simply the first participant, and the next one is an ordinary member. Make
    // Leader is therefore expected to move a tag to the front, and Add (member) to insert one
    // right behind the leader.
    const int allianceLeader = alliance->participants.Head()->element;
    const int allianceMember = alliance->participants.Head()->next->element;
    // The records are found again after every reopen.
    const auto findWar = [this, warId] {
        // Runs when the row runs, so it gives the address in the document open at that time, which
        // is the value the treaty list now uses.
        for (CWar* each : Document().Global().wars) {
            if (each->Id() == warId) return each;
        }
        return static_cast<CWar*>(nullptr);
    };
    const auto findTreaty = [this](TypedId id) {
        for (CAlliance* each : Document().Global().alliances) {
            if (each->Id() == id) return each;
        }
        return static_cast<CAlliance*>(nullptr);
    };
    const auto showWar = [this, findWar] { ChooseValue(*Host().AlliancesPanel(), CAlliancesPanel::kTreatyList, Handle(findWar())); };
    // Presses the button of the treaty's kind before choosing from the list, so that the list
    // shows that kind when the treaty is sought in it.
    const auto showTreaty = [this, findTreaty](int kindButton, TypedId id) {
        return [this, findTreaty, kindButton, id] {
            Click(*Host().AlliancesPanel(), kindButton);
            ChooseValue(*Host().AlliancesPanel(), CAlliancesPanel::kTreatyList, Handle(findTreaty(id)));
        };
    };
    const auto chooseCountry = [this](int list, int country) {
        return [this, list, country] { ChooseValue(*Host().AlliancesPanel(), list, country); };
    };
    // Joins two set-up steps, in order. The treaty must come first here, since the country chosen
    // second is chosen for the treaty shown.
    const auto both = [](auto first, auto second) {
        return [first, second] {
            first();
            second();
        };
    };
    static const char* const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};

    const Place alliances{PanelKind::Alliances};
    const Place overview{PanelKind::Countries, K::Overview, home_};
    const Place provinces{PanelKind::Provinces, K::None, 0, town_};

    // Date rows pick a value the record does not hold, falling back to a second one when it does.
    // List values are not what is saved: months count from 0, so 8 is saved as "september", and a
    // day's list value is one above the saved day, so 17 is saved as "16". The record's own day
    // counts like the saved one, hence the test against 16 before choosing 17.
    std::vector<Row> rows = {
        // Alliances panel.
        {"Alliances: Wars", alliances, showTreaty(CAlliancesPanel::kAlliances, allianceId), Press(CAlliancesPanel::kWars), "", {}},
        {"Alliances: Alliances", alliances, {}, Press(CAlliancesPanel::kAlliances), "", {}},
        {"Alliances: Vassalizations", alliances, {}, Press(CAlliancesPanel::kVassalizations), "", {}},
        {"Alliances: Marriages", alliances, {}, Press(CAlliancesPanel::kMarriages), "", {}},
        {"Alliances: treaty list", alliances, {}, Sequence(showWar), "", {}},
        {"Alliances: Add New (war)", alliances, {}, Press(CAlliancesPanel::kAddNew), "New War",
         {{"globaldata.war[9430:*", "*"}}},
        {"Alliances: Add New (treaty)", alliances, [this] { Click(*Host().AlliancesPanel(), CAlliancesPanel::kMarriages); },
         Press(CAlliancesPanel::kAddNew), "New Treaty", {{"globaldata.alliance[9423:*", "*"}}},
        {"Alliances: Remove (war)", alliances, showWar, Press(CAlliancesPanel::kRemove), "Remove War", {{W + "*", kGone}}},
        {"Alliances: Remove (treaty)", alliances, showTreaty(CAlliancesPanel::kAlliances, allianceId),
         Press(CAlliancesPanel::kRemove), "Remove Treaty", {{A + "*", kGone}}},
        {"Alliances: Add (attackers)", alliances, both(showWar, chooseCountry(CAlliancesPanel::kCountryList, outsider)),
         Press(CAlliancesPanel::kAddFirst), "Add Attacker", {{attackers, list(war->attackers->participants, outsider, 0)}, {W + ".attackerscore." + Tag(outsider), "{}"}}},
        {"Alliances: Add (defenders)", alliances, both(showWar, chooseCountry(CAlliancesPanel::kCountryList, outsider)),
         Press(CAlliancesPanel::kAddSecond), "Add Defender", {{defenders, list(war->defenders->participants, outsider, 0)}, {W + ".defenderscore." + Tag(outsider), "{}"}}},
        {"Alliances: Drop (attackers)", alliances, both(showWar, chooseCountry(CAlliancesPanel::kFirstSide, firstAttacker)),
         Press(CAlliancesPanel::kDropFirst), "Drop Attacker",
         {{attackers, list(war->attackers->participants, 0, firstAttacker)},
          {W + ".attackerscore." + Tag(firstAttacker) + "*", kGone}}},
        {"Alliances: Drop (defenders)", alliances, both(showWar, chooseCountry(CAlliancesPanel::kSecondSide, firstDefender)),
         Press(CAlliancesPanel::kDropSecond), "Drop Defender",
         {{defenders, list(war->defenders->participants, 0, firstDefender)},
          {W + ".defenderscore." + Tag(firstDefender) + "*", kGone}}},
        {"Alliances: Add (leader)",
         alliances, both(showTreaty(CAlliancesPanel::kAlliances, allianceId), chooseCountry(CAlliancesPanel::kCountryList, outsider)),
         Press(CAlliancesPanel::kAddFirst), "Add Leader", {{A + ".participant", list(alliance->participants, outsider, 0)}}},
        {"Alliances: Add (member)",
         alliances, both(showTreaty(CAlliancesPanel::kAlliances, allianceId), chooseCountry(CAlliancesPanel::kCountryList, outsider)),
         Press(CAlliancesPanel::kAddSecond), "Add Member",
         {{A + ".participant", "{ " + Tag(allianceLeader) + " " + Tag(outsider) +
                                   list(alliance->participants, 0, allianceLeader).substr(1)}}},
        {"Alliances: Drop (member)",
         alliances, both(showTreaty(CAlliancesPanel::kAlliances, allianceId), chooseCountry(CAlliancesPanel::kSecondSide, allianceMember)),
         Press(CAlliancesPanel::kDropSecond), "Drop Member",
         {{A + ".participant", list(alliance->participants, 0, allianceMember)}}},
        {"Alliances: Make Leader",
         alliances, both(showTreaty(CAlliancesPanel::kAlliances, allianceId), chooseCountry(CAlliancesPanel::kSecondSide, allianceMember)),
         Press(CAlliancesPanel::kMakeLeader), "Make Leader",
         {{A + ".participant", "{ " + Tag(allianceMember) + list(alliance->participants, 0, allianceMember).substr(1)}}},
        {"Alliances: start year (war)", alliances, showWar, Choose(CAlliancesPanel::kStartYear, 1501), "Start Date",
         {{W + ".date.year", "1501"}}},
        {"Alliances: start month (war)", alliances, showWar, Choose(CAlliancesPanel::kStartMonth, war->date.month == 8 ? 9 : 8),
         "Start Date", {{W + ".date.month", war->date.month == 8 ? "october" : "september"}}},
        {"Alliances: start day (war)", alliances, showWar, Choose(CAlliancesPanel::kStartDay, war->date.day == 16 ? 18 : 17),
         "Start Date", {{W + ".date.day", war->date.day == 16 ? "17" : "16"}}},
        {"Alliances: start year (vassalization)", alliances, showTreaty(CAlliancesPanel::kVassalizations, vassalId),
         Choose(CAlliancesPanel::kStartYear, 1502), "Start Date", {{V + ".startdate.year", "1502"}}},
        {"Alliances: end year", alliances, showTreaty(CAlliancesPanel::kAlliances, allianceId),
         Choose(CAlliancesPanel::kEndYear, 1777), "End Date", {{A + ".expirydate.year", "1777"}}},
        {"Alliances: end month", alliances, showTreaty(CAlliancesPanel::kAlliances, allianceId),
         Choose(CAlliancesPanel::kEndMonth, alliance->expiryDate.month == 4 ? 5 : 4), "End Date",
         {{A + ".expirydate.month", alliance->expiryDate.month == 4 ? "june" : "may"}}},
        {"Alliances: end day", alliances, showTreaty(CAlliancesPanel::kAlliances, allianceId),
         Choose(CAlliancesPanel::kEndDay, alliance->expiryDate.day == 21 ? 23 : 22), "End Date",
         {{A + ".expirydate.day", alliance->expiryDate.day == 21 ? "22" : "21"}}},
    };
    (void)kMonths;
    (void)marriage;

    // Overview page.
    const std::vector<std::tuple<const char*, int, std::string, QString, std::string>> overviewFields = {
        {"Overview: BadBoy", COverviewPage::kBadboy, "badboy", "37", "37"},
        {"Overview: Victory Points", COverviewPage::kVictoryPoints, "vp#2", "55", "55.000"},  // the second vp
        {"Overview: Gold", COverviewPage::kGold, "treasury", "1234", "1234.000"},
        {"Overview: Merchants", COverviewPage::kMerchants, "merchants", "4", "4.000"},
        {"Overview: Colonists", COverviewPage::kColonists, "colonists", "5", "5.000"},
        {"Overview: Diplomats", COverviewPage::kDiplomats, "diplomats", "3", "3.000"},
        {"Overview: Missionaries", COverviewPage::kMissionaries, "missionaries", "2", "2.000"},
        {"Overview: Inflation", COverviewPage::kInflation, "inflation", "12", "12.000"},
        // One past the cap.
        {"Overview: BadBoy cap", COverviewPage::kBadboy, "badboy", "101", "100"},
        {"Overview: Merchants cap", COverviewPage::kMerchants, "merchants", "7", "6.000"},
        {"Overview: Colonists cap", COverviewPage::kColonists, "colonists", "7", "6.000"},
        {"Overview: Diplomats cap", COverviewPage::kDiplomats, "diplomats", "7", "6.000"},
        {"Overview: Missionaries cap", COverviewPage::kMissionaries, "missionaries", "7", "6.000"},
    };
    // Keyed by control because a field and its cap row make the same step.
    static const std::map<int, const char*> kSteps = {
        {COverviewPage::kBadboy, "Badboy"},       {COverviewPage::kVictoryPoints, "Victory Points"},
        {COverviewPage::kGold, "Gold"},           {COverviewPage::kMerchants, "Merchants"},
        {COverviewPage::kColonists, "Colonists"}, {COverviewPage::kDiplomats, "Diplomats"},
        {COverviewPage::kMissionaries, "Missionaries"}, {COverviewPage::kInflation, "Inflation"}};
    // Each entry becomes one row: type the text, finish, and expect one field of home to hold the
    // stored text. The cap entries type a value past the limit and expect the limit, as 7
    // merchants are saved as 6.000 and a badboy of 101 as 100.
    for (const auto& [name, field, keyword, typed, stored] : overviewFields) {
        rows.push_back({name, overview, {}, Type(field, typed), kSteps.at(field), {{H + "." + keyword, stored}}});
    }
    // The mode buttons must leave the document alone: no step and no changed field.
    for (int mode : {COverviewPage::kOwned, COverviewPage::kControlled, COverviewPage::kNational, COverviewPage::kKnown}) {
        rows.push_back({"Overview: mode " + std::to_string(mode), overview, {}, Press(mode), "", {}});
    }
    // The button takes the province selected on the map, so the set-up clicks the town there
    // first; a selection is no edit. Two fields change in one step: the town's city gains the flag
    // and the old capital's loses it.
    rows.push_back({"Overview: Capital Province", overview, [this, town] { PressMap(town, Qt::LeftButton, Qt::NoModifier); },
                    Press(COverviewPage::kCapital), "Capital",
                    {{city + ".capital", "yes"}, {CityPath(homeRecord.capital) + ".capital", kGone}}});
    {
        // From a country that knows provinces.
        const CCountry* source = nullptr;
        for (CCountry* country : scenario.CountryList()) {
            if (!source && country->Number() != home_ && country->knownProvinces.Count() > 0) source = country;
        }
        std::string known = "{";
        // The expected text is the source's list in the source's order, without anything home knew
        // before: the copy replaces the list and does not merge the two.
        for (int32_t id : source->knownProvinces) known += " " + std::to_string(id);
        rows.push_back({"Overview: Copy Known From", overview, {}, Choose(COverviewPage::kCopyKnownFrom, source->Number()),
                        "Copy Known From", {{H + ".knownprovinces", known + " }"}}});
    }

    // Provinces tab.
    const auto model = [this](int province, auto get, int expected, const char* what) {
        // For fields that the saved file lacks. The getter reads the province from the document
        // after the edit and the result is empty when it fits, or a text such as "goods is 3".
        // Such rows expect no changed field, so they also check that the edit does not leak into
        // the file.
        return [this, province, get, expected, what]() -> std::string {
            const int now = get(*Document().Province(province));
            return now == expected ? "" : std::string(what) + " is " + std::to_string(now);
        };
    };
    const auto differentValue = [](CControlTable& controls, int list, int current) {
        // The first entry that differs from the value held, so that the choice is a real change
        // and makes a step to check. If the list offers nothing else, the current value comes
        // back.
        for (int position = 0; position < controls.ItemCount(list); ++position) {
            if (controls.ItemValue(list, position) != current) return static_cast<int>(controls.ItemValue(list, position));
        }
        return current;
    };
    // The Provinces tab is shown while its lists are read for values and names; the first tab is
    // restored below.
    Window().Tabs()->setCurrentIndex(3);
    CControlTable& provinceControls = Host().ProvincePanel()->Controls();
    const CProvince& townRecord = *scenario.Province(town_);
    const int culture = differentValue(provinceControls, CProvincePanel::kCulture, townRecord.culture);
    const int religion = differentValue(provinceControls, CProvincePanel::kReligion, townRecord.religion);
    const int goods = differentValue(provinceControls, CProvincePanel::kGoods, townRecord.goods);
    const int terrain = differentValue(provinceControls, CProvincePanel::kTerrain, townRecord.terrain);
    // The file names the culture in quotes, by the text its list entry shows.
    const std::string cultureName = "\"" + provinceControls.ItemText(CProvincePanel::kCulture,
                                                                     provinceControls.FindValue(CProvincePanel::kCulture, culture)) + "\"";
    Window().Tabs()->setCurrentIndex(0);
    const std::string P = ProvincePath(post_);
    const std::string postPath = CountryPath(scenario.Province(post_)->owner->Number()) + ".tradingpost[@" +
                                 std::to_string(post_) + "]";
    const Place postPlace{PanelKind::Provinces, K::None, 0, post_};
    const std::string wildPath = ProvincePath(wild_);
    const CProvince& wildRecord = *scenario.Province(wild_);
    const Place wildPlace{PanelKind::Provinces, K::None, 0, wild_};
    // Some inputs are saved differently from how they are typed: 1234 natives become 12, in
    // hundreds, and an income of 17 is written under two keywords. The cap rows type one past the
    // limit: fortress and trading post 7 give 6, aggressiveness 10 gives 9.
    const std::vector<Row> provinceRows = {
        {"Provinces: province list", provinces, {}, Choose(CProvincePanel::kProvinceList, post_), "", {}},
        // Only a province without owner can be undiscovered: the file cannot say so of an owned one.
        {"Provinces: Discovered", wildPlace, {}, Press(CProvincePanel::kDiscovered), "Discovered",
         {{wildPath + ".whiteman", wildRecord.whiteman ? kGone : "yes"}, {wildPath + ".id", "?"}}},  // a record left empty is not written
        {"Provinces: Culture", provinces, {}, Choose(CProvincePanel::kCulture, culture), "Culture", {{T + ".culture", cultureName}}},
        {"Provinces: Religion", provinces, {}, Choose(CProvincePanel::kReligion, religion), "Religion", {{T + ".religion", "*"}}},
        {"Provinces: Goods", provinces, {}, Choose(CProvincePanel::kGoods, goods), "Goods", {},
         model(town, [](const CProvince& p) { return p.goods; }, goods, "goods")},
        {"Provinces: Terrain", provinces, {}, Choose(CProvincePanel::kTerrain, terrain), "Terrain", {},
         model(town, [](const CProvince& p) { return p.terrain; }, terrain, "terrain")},
        {"Provinces: City Name", provinces, {}, Type(CProvincePanel::kCityName, "Neuhafen"), "City Name",
         {{city + ".name", "\"Neuhafen\""}}},
        {"Provinces: Population", provinces, {}, Type(CProvincePanel::kPopulation, "23456"), "Population",
         {{city + ".population", "23456.000"}}},
        {"Provinces: Fortress", provinces, {}, Type(CProvincePanel::kFortress, townCity.fortress.level == 4 ? "5" : "4"),
         "Fortress", {{city + ".fortress.level", townCity.fortress.level == 4 ? "5.000" : "4.000"}}},
        {"Provinces: Fortress cap", provinces, {}, Type(CProvincePanel::kFortress, "7"), "Fortress",
         {{city + ".fortress.level", "6.000"}}},
        {"Provinces: Trade Post", postPlace, {}, Type(CProvincePanel::kTradePost, "3"), "Trade Post",
         {{postPath + ".level", "3"}}},
        {"Provinces: Trade Post cap", postPlace, {}, Type(CProvincePanel::kTradePost, "7"), "Trade Post",
         {{postPath + ".level", "6"}}},
        {"Provinces: Income", provinces, {}, Type(CProvincePanel::kIncome, "17"), "Income", {{T + ".income", "17"}, {T + ".tax", "17"}}},  // written twice
        // A full city has no natives (its file keeps none): a trading post's province has.
        {"Provinces: Natives", postPlace, {}, Type(CProvincePanel::kNatives, "1234"), "Natives", {{P + ".natives", "12"}}},
        {"Provinces: Native Aggressiveness", provinces, {}, Type(CProvincePanel::kNativeAggressiveness, "5"),
         "Native Aggressiveness", {}, model(town, [](const CProvince& p) { return p.tolerance; }, 5, "tolerance")},
        {"Provinces: Native Aggressiveness cap", provinces, {}, Type(CProvincePanel::kNativeAggressiveness, "10"),
         "Native Aggressiveness", {}, model(town, [](const CProvince& p) { return p.tolerance; }, 9, "tolerance")},
    };
    rows.insert(rows.end(), provinceRows.begin(), provinceRows.end());
    // The pointer to member lets one loop read the present state of each improvement, which
    // decides what a click on its box must do.
    const std::tuple<int, const char*, bool CCity::*, const char*> improvements[] = {
        {CProvincePanel::kGovernor, "Governor", &CCity::cityRights, "cityrights"},
        {CProvincePanel::kShipyard, "Shipyard", &CCity::shipyard, "shipyard"},
        {CProvincePanel::kTaxCollector, "Tax Collector", &CCity::bailiff, "bailiff"},
        {CProvincePanel::kChiefJustice, "Chief Justice", &CCity::courthouse, "courthouse"},
        {CProvincePanel::kConscriptionCentre, "Conscription Centre", &CCity::barrack, "barrack"},
    };
    for (const auto& [box, name, flag, keyword] : improvements) {
        // A click toggles, so the expected result depends on the town: an improvement it has
        // disappears from the file, as one that is off is not written, and one it lacks appears as
        // "yes".
        rows.push_back({std::string("Provinces: ") + name, provinces, {}, Press(box), name,
                        {{city + "." + keyword, townCity.*flag ? kGone : "yes"}}});
    }
    const char* const kManufactories[] = {"luxury", "weapons", "navalequipment", "refinery", "goods"};
    // Types count from 1 while the names and buttons are arrays from 0, hence type - 1: type 3 is
    // "navalequipment".
    for (int type = 1; type <= 5; ++type) {
        if (townCity.manufactory == type) continue;  // clicking the button that is on changes nothing
        // The construction follows, as a file's "manufactory" is read.
        std::vector<Change> expected = {{city + ".manufactory", kManufactories[type - 1]}};
        if (townCity.construction != type) expected.push_back({city + ".construction", kManufactories[type - 1]});
        rows.push_back({"Provinces: manufactory " + std::string(kManufactories[type - 1]), provinces, {},
                        Press(CProvincePanel::kManufactoryButtons[type - 1]), "Manufactory", expected});
    }

    // The Countries tab's strip.
    const Place strip{PanelKind::Countries, K::None, 0};
    int dropped = 0;  // a country with the fewest provinces, not home nor other, in no treaty
    for (CCountry* country : scenario.CountryList()) {
        const int number = country->Number();
        if (number == kRebelsCountry || number == home_ || number == other_) continue;
        // A strict comparison, so among countries with equally few provinces the first one is
        // kept.
        if (!dropped || country->ownedProvinces.Count() < scenario.Country(dropped)->ownedProvinces.Count()) dropped = number;
    }
    rows.push_back({"Countries: country list", strip, {}, Choose(CCountryPanel::kCountryList, other_), "", {}});
    // A country the document does not hold: one it holds, dropped first (when every one is held).
    const int absent = absent_ ? absent_ : dropped;
    // Set-up for the rows that choose an absent country. If the document holds it, it is dropped
    // first; that is an edit, so RunRow saves it and the row's own step starts clean. The queued
    // answer is for the yes/no question that choosing an absent country brings up.
    const auto absentFirst = [this, absent](bool answer) {
        return [this, absent, answer] {
            if (Document().Country(absent)) {
                ChooseValue(Strip(), CCountryPanel::kCountryList, absent);
                Click(Strip(), CCountryPanel::kDrop);
            }
            dialogs_.yesNoAnswers = {answer};
        };
    };
    rows.push_back({"Countries: country list (add)", strip, absentFirst(true), Choose(CCountryPanel::kCountryList, absent),
                    "Add Country", {{CountryPath(absent) + "*", "*"}}});
    // Answering no must leave neither a step nor a changed field, even though the list was used.
    rows.push_back({"Countries: country list (add refused)", strip, absentFirst(false),
                    Choose(CCountryPanel::kCountryList, absent), "", {}});
    rows.push_back({"Countries: Drop", Place{PanelKind::Countries, K::None, dropped}, {}, Press(CCountryPanel::kDrop),
                    "Drop Country", {{CountryPath(dropped) + "*", kGone}}});

    // Units page.
    const Place units{PanelKind::Countries, K::Units, home_};
    const CArmy* army = nullptr;
    const CFleet* fleet = nullptr;
    for (const CUnit* unit : homeRecord.unitsInService) {
        // The first army and the first fleet; ChooseActors only accepts a home that has both.
        if (!army && !unit->IsFleet()) army = const_cast<CUnit*>(unit)->AsArmy();
        if (!fleet && unit->IsFleet()) fleet = const_cast<CUnit*>(unit)->AsFleet();
    }
    const TypedId armyId = army->Id(), fleetId = fleet->Id();
    const std::string armyPath = H + ".landunit" + IdLabel(*army);
    const std::string fleetPath = H + ".navalunit" + IdLabel(*fleet);
    // Finds the unit by id at run time, because the list's value is the address of the unit in the
    // document now open.
    const auto chooseUnit = [this, home](int list, TypedId id) {
        return [this, home, list, id] {
            for (CUnit* unit : Document().Country(home)->unitsInService) {
                if (unit->Id() == id) ChooseValue(*Strip().Units(), list, Handle(unit));
            }
        };
    };
    // The name goes into the edit field of the list itself, and the button then applies it. Both
    // belong to the input and not to the set-up, as the text alone is not yet the edit.
    const auto rename = [this](int list, int button, const char* name) {
        return Sequence([this, list, button, name] {
            auto* box = qobject_cast<QComboBox*>(Strip().Units()->Controls().Widget(list));
            box->lineEdit()->setText(name);
            Click(*Strip().Units(), button);
        });
    };
    // A target other than where the army stands, or the move would change nothing.
    int armyTo = 0;
    for (int32_t id : homeRecord.ownedProvinces) {
        if (!armyTo && id != army->location && scenario.Province(id)->IsLand()) armyTo = id;
    }
    int fleetTo = 0;
    // The first sea zone apart from the fleet's own.
    for (int id = 1; id <= kLastWorldProvince && !fleetTo; ++id) {
        if (scenario.Province(id)->terrain == kSeaTerrain && id != fleet->location) fleetTo = id;
    }
    // New units of a country carry an id type derived from its number: country 12 gives 10012, so
    // its new army is looked for under landunit[10012:*.
    const std::string unitType = std::to_string(10000 + home_);
    const std::vector<Row> unitRows = {
        {"Units: army list", units, {}, Sequence(chooseUnit(CUnitsPage::kArmyList, armyId)), "", {}},
        {"Units: Add New (army)", units, {}, Press(CUnitsPage::kAddArmy), "New Army",
         {{H + ".landunit[" + unitType + ":*", "*"}}},
        {"Units: Rename (army)", units, chooseUnit(CUnitsPage::kArmyList, armyId),
         rename(CUnitsPage::kArmyList, CUnitsPage::kRenameArmy, "Royal Guard"), "Rename Army",
         {{armyPath + ".name", "\"Royal Guard\""}}},
        {"Units: Drop (army)", units, chooseUnit(CUnitsPage::kArmyList, armyId), Press(CUnitsPage::kDropArmy), "Drop Army",
         {{armyPath + "*", kGone}}},
        {"Units: army location", units, chooseUnit(CUnitsPage::kArmyList, armyId), Choose(CUnitsPage::kArmyLocation, armyTo),
         "Move Army", {{armyPath + ".location", std::to_string(armyTo)}}},
        {"Units: Infantry", units, chooseUnit(CUnitsPage::kArmyList, armyId), Type(CUnitsPage::kInfantry, "17"),
         "Army Strength", {{armyPath + ".inf", "17.000"}}},
        {"Units: Cavalry", units, chooseUnit(CUnitsPage::kArmyList, armyId), Type(CUnitsPage::kCavalry, "19"),
         "Army Strength", {{armyPath + ".cav", "19.000"}}},
        {"Units: Artillery", units, chooseUnit(CUnitsPage::kArmyList, armyId), Type(CUnitsPage::kArtillery, "23"),
         "Army Strength", {{armyPath + ".art", "23.000"}}},
        {"Units: fleet list", units, {}, Sequence(chooseUnit(CUnitsPage::kFleetList, fleetId)), "", {}},
        {"Units: Add New (fleet)", units, {}, Press(CUnitsPage::kAddFleet), "New Fleet",
         {{H + ".navalunit[" + unitType + ":*", "*"}}},
        {"Units: Rename (fleet)", units, chooseUnit(CUnitsPage::kFleetList, fleetId),
         rename(CUnitsPage::kFleetList, CUnitsPage::kRenameFleet, "Home Squadron"), "Rename Fleet",
         {{fleetPath + ".name", "\"Home Squadron\""}}},
        {"Units: Drop (fleet)", units, chooseUnit(CUnitsPage::kFleetList, fleetId), Press(CUnitsPage::kDropFleet),
         "Drop Fleet", {{fleetPath + "*", kGone}}},
        {"Units: fleet location", units, chooseUnit(CUnitsPage::kFleetList, fleetId),
         Choose(CUnitsPage::kFleetLocation, fleetTo), "Move Fleet", {{fleetPath + ".location", std::to_string(fleetTo)}}},
        {"Units: Warships", units, chooseUnit(CUnitsPage::kFleetList, fleetId), Type(CUnitsPage::kWarships, "29"),
         "Fleet Strength", {{fleetPath + ".warships", "29.000"}}},
        {"Units: Galleys", units, chooseUnit(CUnitsPage::kFleetList, fleetId), Type(CUnitsPage::kGalleys, "31"),
         "Fleet Strength", {{fleetPath + ".galleys", "31.000"}}},
        {"Units: Transports", units, chooseUnit(CUnitsPage::kFleetList, fleetId), Type(CUnitsPage::kTransports, "37"),
         "Fleet Strength", {{fleetPath + ".transports", "37.000"}}},
    };
    rows.insert(rows.end(), unitRows.begin(), unitRows.end());

    // Policy page: every slider to a value it does not hold, and one past the top.
    const Place policy{PanelKind::Countries, K::Policy, home_};
    const char* const kPolicies[] = {"aristocracy", "centralization", "innovative", "mercantilism",
                                     "offensive",   "land",           "quality",    "serfdom"};
    for (int row = 0; row < 8; ++row) {
        const int now = homeRecord.policy.PolicyValue(row);
        // Moves to 3, or to 7 for a slider already at 3, so that the value always changes.
        const int value = now == 3 ? 7 : 3;
        rows.push_back({std::string("Policy: ") + kPolicies[row], policy, {}, Slide(CPolicyPage::kSliders[row], value),
                        "Domestic Policy", {{H + ".policy." + kPolicies[row], std::to_string(value)}}});
        // A slider already at 10 cannot show the cap: sliding to 11 would leave it at 10, and
        // there would be no step and no changed field.
        if (now != 10) {
            rows.push_back({std::string("Policy: ") + kPolicies[row] + " cap", policy, {},
                            Slide(CPolicyPage::kSliders[row], 11), "Domestic Policy",
                            {{H + ".policy." + kPolicies[row], "10"}}});
        }
    }

    // Relations page, towards a country with a relation record on both sides in the file.
    const Place relations{PanelKind::Countries, K::Relations, home_};
    int partner = 0;
    {
        // The partner is chosen from the saved fields and not from the model, since only the file
        // tells whether both relation records are written. With both present, an edit changes just
        // the fields a row names; otherwise a whole new record would appear.
        const auto fields = saved_fields::Fields(original_);
        for (CCountry* country : scenario.CountryList()) {
            const int number = country->Number();
            if (partner || number == home_ || number == kRebelsCountry) continue;
            if (fields.count(H + ".diplomacy.relation[" + Tag(number) + "].tag") &&
                fields.count(CountryPath(number) + ".diplomacy.relation[" + Tag(home_) + "].tag"))
                partner = number;
        }
    }
    if (!partner) return Missing("pair of countries with relations");
    const int other = partner;
    const std::string O = CountryPath(partner);
    const auto towardsOther = [this, other] { ChooseValue(Page(CountryPageKind::Relations), CRelationsPage::kCountryList, other); };
    const std::string HO = H + ".diplomacy.relation[" + Tag(other) + "]";
    const std::string OH = O + ".diplomacy.relation[" + Tag(home_) + "]";
    // Read while the table is built, to predict the toggles. Ending or making a trade agreement
    // shows on both sides, whereas refusing trade shows on home's side only and also ends an
    // agreement that stands.
    const CRelation& relation = scenario.Country(home_)->diplomacy.Relation(other);
    // The rows that drop or date a casus belli need one to work on. Making it is an edit, so
    // RunRow saves it before the row's input.
    const auto newCasusBelli = [this, towardsOther] {
        towardsOther();
        Click(Page(CountryPageKind::Relations), CRelationsPage::kNewCasusBelli);
    };
    std::vector<Row> relationRows = {
        {"Relations: country list", relations, {}, Choose(CRelationsPage::kCountryList, other), "", {}},
        {"Relations: relation", relations, towardsOther, Type(CRelationsPage::kRelation, "-57"), "Relation",
         {{HO + ".value", "-57.000"}, {OH + ".value", "-57.000"}}},
        {"Relations: relation cap", relations, towardsOther, Type(CRelationsPage::kRelation, "201"), "Relation",
         {{HO + ".value", "200.000"}, {OH + ".value", "200.000"}}},
        {"Relations: relation cap below", relations, towardsOther, Type(CRelationsPage::kRelation, "-201"), "Relation",
         {{HO + ".value", "-200.000"}, {OH + ".value", "-200.000"}}},
        {"Relations: New (casus belli)", relations, towardsOther, Press(CRelationsPage::kNewCasusBelli), "New Casus Belli",
         {{HO + ".casusbelli*", "*"}}},
        {"Relations: Drop (casus belli)", relations, newCasusBelli, Press(CRelationsPage::kDropCasusBelli),
         "Drop Casus Belli", {{HO + ".casusbelli*", "*"}}},
        {"Relations: casus belli year", relations, newCasusBelli, Choose(CRelationsPage::kDateRows[0][0], 1503),
         "Casus Belli Date", {{HO + ".casusbelli*.expirydate.year", "1503"}}},
        {"Relations: casus belli month", relations, newCasusBelli, Choose(CRelationsPage::kDateRows[0][1], 6),
         "Casus Belli Date", {{HO + ".casusbelli*.expirydate.month", "july"}}},
        {"Relations: casus belli day", relations, newCasusBelli, Choose(CRelationsPage::kDateRows[0][2], 12),
         "Casus Belli Date", {{HO + ".casusbelli*.expirydate.day", "11"}}},
        {"Relations: Refuse Trade", relations, towardsOther, Press(CRelationsPage::kRefuseTrade), "Refuse Trade",
         relation.trade ? std::vector<Change>{{HO + ".refusetrade", "yes"}, {HO + ".trade", kGone}, {OH + ".trade", kGone}}
                        : std::vector<Change>{{HO + ".refusetrade", relation.refuseTrade ? kGone : "yes"}}},
        {"Relations: Trade Agreement", relations, towardsOther, Press(CRelationsPage::kTradeAgreement), "Trade Agreement",
         relation.trade ? std::vector<Change>{{HO + ".trade", kGone}, {OH + ".trade", kGone}}
                        : std::vector<Change>{{HO + ".trade", "yes"}, {OH + ".trade", "yes"}}},
        {"Relations: Grant Military Access", relations, towardsOther, Press(CRelationsPage::kMilitaryAccess),
         "Military Access", {{HO + ".access", relation.access ? kGone : "yes"}}},
    };
    // The peace date is kept under home's war dates by the other country's tag, while guarantee
    // and warning sit inside the relation record itself.
    const std::tuple<const char*, int, std::string> dateRows[] = {
        {"peace treaty", CRelationsPage::kPeaceDate, H + ".wardates." + Tag(other)},
        {"guarantee", CRelationsPage::kGuaranteeDate, HO + ".guaranteed"},
        {"warning", CRelationsPage::kWarningDate, HO + ".warned"},
    };
    static const std::map<int, const char*> kDateSteps = {{CRelationsPage::kPeaceDate, "Peace Treaty Date"},
                                                          {CRelationsPage::kGuaranteeDate, "Guarantee Date"},
                                                          {CRelationsPage::kWarningDate, "Warning Date"}};
    for (const auto& [name, row, path] : dateRows) {
        // The three controls of the date: year, month and day, in that order.
        const int* ids = CRelationsPage::kDateRows[row];
        const std::string step = kDateSteps.at(row);
        // The first change pins the part chosen. The second allows the rest of the date to appear
        // as well, as happens when there was no date before and the whole record is written. Month
        // 9 is "october" and day 20 is saved as 19, with the same offsets as the treaty dates.
        relationRows.push_back({std::string("Relations: ") + name + " year", relations, towardsOther, Choose(ids[0], 1504),
                                step, {{path + ".year", "1504"}, {path + "*", "*"}}});
        relationRows.push_back({std::string("Relations: ") + name + " month", relations, towardsOther, Choose(ids[1], 9),
                                step, {{path + ".month", "october"}, {path + "*", "*"}}});
        relationRows.push_back({std::string("Relations: ") + name + " day", relations, towardsOther, Choose(ids[2], 20),
                                step, {{path + ".day", "19"}, {path + "*", "*"}}});
    }
    rows.insert(rows.end(), relationRows.begin(), relationRows.end());

    // Technology page.
    const Place tech{PanelKind::Countries, K::Tech, home_};
    const CTechnology& technology = homeRecord.technology;
    const std::string TE = H + ".technology";
    // Gives the wanted level unless the area already has it, so typing always changes something:
    // land gets 23, or 24 when it stands at 23.
    const auto level = [](const CTechArea& area, int wanted, int otherwise) {
        return area.Level() == wanted ? otherwise : wanted;
    };
    const int stability = level(technology.stability, 2, 1);
    const int land = level(technology.land, 23, 24), naval = level(technology.naval, 21, 22);
    const int trade = level(technology.trade, 7, 8), infra = level(technology.infra, 6, 5);
    // The Tech page is brought up while its lists are read, for home or any other country: only
    // the entries offered matter here.
    Window().Tabs()->setCurrentIndex(2);
    Click(Strip(), CCountryPanel::kTechButton);
    CControlTable& techControls = Page(K::Tech).Controls();
    const int group = differentValue(techControls, CTechPage::kGroupList, technology.group);
    const int stateReligion = differentValue(techControls, CTechPage::kReligion, homeRecord.religion.stateReligion);
    const std::string groupName = techControls.ItemText(CTechPage::kGroupList, techControls.FindValue(CTechPage::kGroupList, group));
    Window().Tabs()->setCurrentIndex(0);
    std::string lower = groupName;
    // The file writes the group in lower case, unlike the list. The cast matters because tolower
    // is undefined for the negative values a plain char can have.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Decides the path of an added culture. The first occurrence of a keyword has no number and
    // later ones do, so with no culture the new one is "type", and with two it is "type#3".
    const int cultureCount = homeRecord.culture.cultures.Count();
    // The cap rows go one past each limit: 61 gives 60 for land and naval, 11 gives 10 for trade
    // and infrastructure, and stability is held between -3 and 3. The state religion row accepts
    // any change below "religion" and leaves the exact value to its model check.
    const std::vector<Row> techRows = {
        {"Tech: Stability", tech, {}, Type(CTechPage::kStability, QString::number(stability)), "Stability",
         {{TE + ".stability.level", std::to_string(stability)}}},
        {"Tech: Stability cap", tech, {}, Type(CTechPage::kStability, "4"), "Stability", {{TE + ".stability.level", "3"}}},
        {"Tech: Stability cap below", tech, {}, Type(CTechPage::kStability, "-4"), "Stability",
         {{TE + ".stability.level", "-3"}}},
        {"Tech: Land", tech, {}, Type(CTechPage::kLand, QString::number(land)), "Land Technology",
         {{TE + ".land.level", std::to_string(land)}}},
        {"Tech: Land cap", tech, {}, Type(CTechPage::kLand, "61"), "Land Technology", {{TE + ".land.level", "60"}}},
        {"Tech: Naval", tech, {}, Type(CTechPage::kNaval, QString::number(naval)), "Naval Technology",
         {{TE + ".naval.level", std::to_string(naval)}}},
        {"Tech: Naval cap", tech, {}, Type(CTechPage::kNaval, "61"), "Naval Technology", {{TE + ".naval.level", "60"}}},
        {"Tech: Trade", tech, {}, Type(CTechPage::kTrade, QString::number(trade)), "Trade Technology",
         {{TE + ".trade.level", std::to_string(trade)}}},
        {"Tech: Trade cap", tech, {}, Type(CTechPage::kTrade, "11"), "Trade Technology", {{TE + ".trade.level", "10"}}},
        {"Tech: Infra", tech, {}, Type(CTechPage::kInfra, QString::number(infra)), "Infrastructure",
         {{TE + ".infra.level", std::to_string(infra)}}},
        {"Tech: Infra cap", tech, {}, Type(CTechPage::kInfra, "11"), "Infrastructure", {{TE + ".infra.level", "10"}}},
        {"Tech: Technology Group", tech, {}, Choose(CTechPage::kGroupList, group), "Technology Group",
         {{TE + ".group", lower}}},
        {"Tech: State Religion", tech, {}, Choose(CTechPage::kReligion, stateReligion), "State Religion",
         {{H + ".religion.*", "*"}},
         [this, home, stateReligion]() -> std::string {
             const int now = Document().Country(home)->religion.stateReligion;
             return now == stateReligion ? "" : "state religion " + std::to_string(now);
         }},
        {"Tech: Add (culture)", tech, [this] { ChooseValue(Page(CountryPageKind::Tech), CTechPage::kCultureChoice, 7); },
         Press(CTechPage::kAddCulture), "Add Culture",
         {{H + ".culture.type" + (cultureCount ? "#" + std::to_string(cultureCount + 1) : ""), "*"},
          {H + ".culture*", "*"}}},
    };
    rows.insert(rows.end(), techRows.begin(), techRows.end());
    // Without a culture there is nothing to drop and no step to check, so the row is only added
    // when home has one.
    if (cultureCount > 0) {
        rows.push_back({"Tech: Drop (culture)", tech, {}, Press(CTechPage::kDropCulture), "Drop Culture",
                        {{H + ".culture*", "*"}}});
    }

    // File > Properties: each control, then OK.
    const auto properties = [this](std::function<void(CControlTable&)> fill) {
        // Wraps a change made inside the modal dialog as one input. The answer has to be in place
        // before the command, because the command does not return until the dialog is closed. The
        // count shows that exactly one dialog came up; without it a command that opened none would
        // look like a control with no effect.
        return Sequence([this, fill] {
            CScopedModalAnswer answer([&](QDialog& shown) {
                auto& dialog = dynamic_cast<CScenarioPropertiesDialog&>(shown);
                fill(dialog.Controls());
                // A call to click() does not move the focus as a real mouse click can. Moving it
                // by hand lets the field just filled lose focus and finish its editing before OK
                // is taken.
                dialog.Controls().Widget(CScenarioPropertiesDialog::kOk)->setFocus();
                static_cast<QAbstractButton*>(dialog.Controls().Widget(CScenarioPropertiesDialog::kOk))->click();
            });
            Command(CMainWindow::kProperties);
            EXPECT_EQ(answer.Count(), 1);
        });
    };
    const auto click = [](int id) {
        return [id](CControlTable& controls) { static_cast<QAbstractButton*>(controls.Widget(id))->click(); };
    };
    // All flags share one saved field, so the file alone cannot say which one changed. The flag's
    // state is captured while the table is built, and the model check wants the opposite after OK.
    for (int flag = 0; flag < kScenarioFlagCount; ++flag) {
        rows.push_back({"Properties: flag " + std::to_string(flag), alliances, {},
                        properties(click(CScenarioPropertiesDialog::kFirstFlag + flag)), "Properties",
                        {{"globaldata.flags", "*"}},
                        [this, flag, was = scenario.IsFlagSet(flag)]() -> std::string {
                            return Document().IsFlagSet(flag) != was ? "" : "flag " + std::to_string(flag) + " unchanged";
                        }});
    }
    // The year is kept twice, in the header and in the global start date, and both have to follow.
    rows.push_back({"Properties: start year", alliances, {},
                    properties([](CControlTable& c) { ChooseIn(c, CScenarioPropertiesDialog::kStartYear, 1450); }),
                    "Properties",
                    {{"header*.startyear", "1450"}, {"globaldata.startdate.year", "1450"},
                     {"globaldata.startdate.*", "*"}}});
    rows.push_back({"Properties: end year", alliances, {},
                    properties([](CControlTable& c) { ChooseIn(c, CScenarioPropertiesDialog::kEndYear, 1750); }),
                    "Properties",
                    {{"header*.endyear", "1750"}, {"globaldata.enddate.year", "1750"}, {"globaldata.enddate.*", "*"}}});
    {
        int emperor = 0;
        for (CCountry* country : scenario.CountryList()) {
            const int32_t faith = country->religion.stateReligion;
            // Wants a country other than the present emperor and of one of the two faiths tested
            // here, so that the choice is a change.
            if (!emperor && country->Number() != global.emperor && country->Number() != kRebelsCountry &&
                (faith == kReligionCatholic || faith == kReligionCounterReformed))
                emperor = country->Number();
        }
        rows.push_back({"Properties: Holy Roman Emperor", alliances, {},
                        properties([emperor](CControlTable& c) { ChooseIn(c, CScenarioPropertiesDialog::kEmperor, emperor); }),
                        "Properties", {{"globaldata.emperor", Tag(emperor)}}});
    }
    // A country of the document that the header does not offer yet.
    int offered = 0;
    for (CCountry* country : scenario.CountryList()) {
        bool listed = false;
        // Looks through the header's nations, since offering a country already among them would
        // add no record to the header.
        for (int slot = 0; slot < scenario.Header()->NationCount(); ++slot) {
            listed = listed || scenario.Header()->NationOrder(slot) == country->Number();
        }
        if (!offered && !listed && country->Number() != kRebelsCountry) offered = country->Number();
    }
    // The same country is put into every slot in turn, one row each, so each slot's control is
    // shown to work by itself.
    for (int slot = 0; slot < CScenarioPropertiesDialog::kDefaultCountrySlots; ++slot) {
        std::vector<Change> expected = {{"header*.selectable", "?"}, {"header*." + Tag(offered) + ".*", "*"}};
        // A nation of the header is major, as reading the file makes it.
        if (offered && !scenario.Country(offered)->major) expected.push_back({CountryPath(offered) + ".major", "yes"});
        rows.push_back({"Properties: default country " + std::to_string(slot + 1), alliances, {},
                        properties([slot, offered](CControlTable& c) {
                            ChooseIn(c, CScenarioPropertiesDialog::kFirstDefaultCountry + slot, offered);
                        }),
                        "Properties", expected});
    }
    rows.push_back({"Properties: Cancel", alliances, {}, Sequence([this] {
                        // The end year is changed before Cancel is pressed, so the row shows that
                        // the change is thrown away and not merely that an untouched dialog does
                        // nothing.
                        CScopedModalAnswer answer([&](QDialog& shown) {
                            auto& dialog = dynamic_cast<CScenarioPropertiesDialog&>(shown);
                            ChooseIn(dialog.Controls(), CScenarioPropertiesDialog::kEndYear, 1750);
                            static_cast<QAbstractButton*>(dialog.Controls().Widget(CScenarioPropertiesDialog::kCancel))->click();
                        });
                        Command(CMainWindow::kProperties);
                    }),
                    "", {}});

    // CoTs panel: the centre with the most merchant countries.
    const CTradeCentreTable& table = *scenario.TradeCentres();
    const CTradeCentre* centre = nullptr;
    // Countries come out in rising order of their numbers. The rows below take the panel's row n
    // to show the nth of them, so the panel has to list them in the same order.
    const auto merchantCountries = [](const CTradeCentre& each) {
        std::vector<int> countries;
        for (int country = 0; country < kMerchantSlots; ++country) {
            if (each.Merchant(country)) countries.push_back(country);
        }
        return countries;
    };
    // Countries that know the centre's province and keep no merchant there.
    const auto tradersOf = [&](const CTradeCentre& each) {
        std::vector<int> found;
        for (CCountry* country : scenario.CountryList()) {
            const int number = country->Number();
            if (number != kRebelsCountry && !each.Merchant(number) && country->knownProvinces.Contains(each.location))
                found.push_back(number);
        }
        return found;
    };
    for (int index = 0; index < table.Count(); ++index) {
        const CTradeCentre& each = *table.At(index);
        // Among the centres that have a possible trader, the one with the most merchant countries
        // covers the most rows of the panel. On a tie the first stays.
        if (!tradersOf(each).empty() && (!centre || merchantCountries(each).size() > merchantCountries(*centre).size()))
            centre = &each;
    }
    if (!(centre)) return Missing("centre");
    const int centreAt = centre->location;
    const std::vector<int> merchants = merchantCountries(*centre);
    const std::string C = "cot[@" + std::to_string(centreAt) + "]";
    const std::vector<int> traders = tradersOf(*centre);
    if (traders.empty()) return Missing("a trader");
    const int trader = traders.front();
    int total = 0;
    // The merchants in the whole centre, needed below to see whether a raise still fits under its
    // limit.
    for (int country : merchants) total += static_cast<int>(centre->Merchant(country)->level);
    int cotProvince = 0;  // a province with a city and no centre
    // Free of a centre, so that Add has something to create there.
    for (int id = 1; id <= kLastWorldProvince && !cotProvince; ++id) {
        const CProvince* each = scenario.Province(id);
        if (each->city && !table.IsTradeCentreLocation(id)) cotProvince = id;
    }
    const Place cots{PanelKind::TradeCentres};
    // Reaches the centre through its province at run time, as the list's value is the address of
    // the record in the document now open.
    const auto showCentre = [this, centreAt] {
        const CTradeCentre* shown = Document().Province(centreAt)->tradeCentre;
        ChooseValue(*Host().TradeCentresPanel(), CTradeCentresPanel::kCentreList, Handle(shown));
    };
    rows.push_back({"CoTs: province list", cots, {}, Choose(CTradeCentresPanel::kProvinceList, cotProvince), "", {}});
    rows.push_back({"CoTs: centre list", cots, {}, Sequence(showCentre), "", {}});
    rows.push_back({"CoTs: Add", cots,
                    [this, cotProvince] { ChooseValue(*Host().TradeCentresPanel(), CTradeCentresPanel::kProvinceList, cotProvince); },
                    Press(CTradeCentresPanel::kAdd), "Add Centre of Trade",
                    {{"cot[@" + std::to_string(cotProvince) + "]*", "*"}}});
    rows.push_back({"CoTs: Drop", cots, showCentre, Press(CTradeCentresPanel::kDrop), "Drop Centre of Trade", {{C + "*", kGone}}});
    // Covers the rows with a merchant country and, while the centre has room, the first empty one.
    // Rows further down get no entry in the table.
    for (int row = 0; row < CTradeCentresPanel::kRows; ++row) {
        const std::string name = "CoTs: row " + std::to_string(row + 1);
        const int list = CTradeCentresPanel::kFirstRowCountry + row;
        const int field = CTradeCentresPanel::kFirstRowMerchants + row;
        if (row < static_cast<int>(merchants.size())) {
            // The row's country: its merchants go over to the country chosen.
            const int held = merchants[row];
            const int level = static_cast<int>(centre->Merchant(held)->level);
            // The level goes along with the change of country: if the old one had 3, its record
            // vanishes and the trader's is written with 3.000.
            rows.push_back({name + " country", cots, showCentre, Choose(list, trader), "Merchant Country",
                            {{C + ".merchant[" + Tag(held) + "]*", kGone},
                             {C + ".merchant[" + Tag(trader) + "].level", std::to_string(level) + ".000"},
                             {C + ".merchant[" + Tag(trader) + "]*", "*"}}});
            // Types 1, or 2 when the row holds 1 already, so the edit is never empty.
            const int typed = level == 1 ? 2 : 1;
            rows.push_back({name + " merchants", cots, showCentre, Type(field, QString::number(typed)), "Merchants",
                            {{C + ".merchant[" + Tag(held) + "].level", std::to_string(typed) + ".000"}}});
            bool sixHeld = false;
            // The cap of six can only be seen when no other country in the centre already has six
            // or more merchants.
            for (int country : merchants) sixHeld = sixHeld || (country != held && centre->Merchant(country)->level >= 6);
            // Raising this row to six must also fit the centre's total. With levels 2 and 3, the
            // first row would bring it to 5 - 2 + 6 = 9, which has to be within the limit. A row
            // that already has six would show no change.
            if (!sixHeld && total - level + 6 <= CTradeCentresPanel::kMaxMerchantsInCentre && level != 6) {
                rows.push_back({name + " merchants cap", cots, showCentre, Type(field, "7"), "Merchants",
                                {{C + ".merchant[" + Tag(held) + "].level", "6.000"}}});
            }
        } else if (row == static_cast<int>(merchants.size()) && total < CTradeCentresPanel::kMaxMerchantsInCentre) {
            // The first empty row: a new country starts with one merchant.
            rows.push_back({name + " country", cots, showCentre, Choose(list, trader), "Merchant Country",
                            {{C + ".merchant[" + Tag(trader) + "].level", "1.000"}, {C + ".merchant[" + Tag(trader) + "]*", "*"}}});
        }
    }

    // OK applies the start and end dates of the years shown, whatever else it changes.
    for (Row& row : rows) {
        // Rows without a step are passed over: Cancel must still leave every field, dates
        // included, untouched.
        if (row.control.rfind("Properties:", 0) == 0 && !row.step.empty()) {
            row.expected.push_back({"globaldata.startdate.*", "?"});
            row.expected.push_back({"globaldata.enddate.*", "?"});
        }
    }
    return rows;
}


// Each test opens its own document and runs the rows whose names start with its prefix. A row with
// a new prefix needs a test of its own here, or it is built but never run.
TEST_F(BindingTableTest, AlliancesPanel) { RunRowsOf("Alliances:"); }
TEST_F(BindingTableTest, TradeCentresPanel) { RunRowsOf("CoTs:"); }
TEST_F(BindingTableTest, CountryListAndDrop) { RunRowsOf("Countries:"); }
TEST_F(BindingTableTest, OverviewPage) { RunRowsOf("Overview:"); }
TEST_F(BindingTableTest, UnitsPage) { RunRowsOf("Units:"); }
TEST_F(BindingTableTest, PolicyPage) { RunRowsOf("Policy:"); }
TEST_F(BindingTableTest, RelationsPage) { RunRowsOf("Relations:"); }
TEST_F(BindingTableTest, TechPage) { RunRowsOf("Tech:"); }
TEST_F(BindingTableTest, ProvincesTab) { RunRowsOf("Provinces:"); }
TEST_F(BindingTableTest, PropertiesDialog) { RunRowsOf("Properties:"); }

// The AI page is a fixed form: none of its controls can be used.
TEST_F(BindingTableTest, AiPageEditsNothing) {
    // The page has to be shown for a country first. The fixed form has no row in the table, so its
    // controls are checked only here.
    Navigate(Place{PanelKind::Countries, CountryPageKind::Ai, home_});
    for (QWidget* control : Page(CountryPageKind::Ai).Controls().Widgets()) EXPECT_FALSE(control->isEnabled());
}

}  // namespace

namespace {

// Tests of the window around the panels, on a fresh copy of the demo for each test.
class ShellTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        OpenDemoCopy();
    }
    // The form the status line uses for a country: its display name followed by the tag in
    // parentheses.
    std::string Tagged(int country) {
        return CountryDisplayName(Host().Context(), country) + " (" + editor_->Game().IdToTag(country) + ")";
    }
    std::string Status(int id) { return ProvinceStatus(Host().Context(), id); }
};

// The status line names the owner as owner and the controller as controller,
// the holding that stands there, and what a province without owner is.
TEST_F(ShellTest, StatusLineNamesOwnerControllerAndHolding) {
    CScenario& scenario = Document();
    int city = 0, post = 0, unowned = 0, sea = 0, inland = 0;
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince& p = *scenario.Province(id);
        // The first match of each kind is kept. The city must be controlled by its owner, so that
        // the occupation set below is what makes the two differ.
        if (!city && p.owner && p.city && p.controller == p.owner) city = id;
        if (!post && p.owner && p.tradingPost) post = id;
        if (!unowned && p.IsLand() && !p.owner) unowned = id;
        if (!sea && p.terrain == kSeaTerrain) sea = id;
        if (!inland && p.terrain == kInlandWaterTerrain) inland = id;
    }
    // Inland water is not demanded, since the demo may have none; its check below is skipped in
    // that case.
    ASSERT_TRUE(city && post && unowned && sea);
    const CProvince& held = *scenario.Province(city);
    const int owner = held.owner->Number();
    int occupier = 0;
    for (CCountry* country : scenario.CountryList()) {
        if (!occupier && country->Number() != owner && country->Number() != kRebelsCountry) occupier = country->Number();
    }
    // Occupied by another country: owner and controller differ.
    Host().Commit("Controller", [&] { scenario.SetController(city, scenario.Country(occupier)); });
    // B7 is the middle dot in a single-byte encoding, the form the status text has in the program.
    // ToQString turns it into Qt's text where the label is compared.
    const std::string dot = " \xB7 ";
    const auto head = [&](int id) {
        const CProvince& p = *scenario.Province(id);
        return "Province " + std::to_string(id) + " " + p.name + dot;
    };
    const auto terrain = [&](int id) { return editor_->Game().TerrainTypes().TerrainName(scenario.Province(id)->terrain); };
    // The order of the parts is fixed: number and name, terrain, owner, controller, then the
    // holding. The controller is now the occupier, so swapping the two would show.
    EXPECT_EQ(Status(city), head(city) + terrain(city) + dot + "owner " + Tagged(owner) + dot + "controller " +
                                Tagged(occupier) + dot + "city " + held.city->name);
    const CProvince& trading = *scenario.Province(post);
    EXPECT_EQ(Status(post), head(post) + terrain(post) + dot + "owner " + Tagged(trading.owner->Number()) + dot +
                                "controller " + Tagged(trading.controller->Number()) + dot + "trading post, level " +
                                std::to_string(static_cast<int>(trading.tradingPost->level)));
    EXPECT_EQ(Status(unowned), head(unowned) + terrain(unowned) + dot + "no owner");
    // Water gets its own words in place of a terrain name and has no part about an owner.
    EXPECT_EQ(Status(sea), head(sea) + "sea zone");
    if (inland) {
        EXPECT_EQ(Status(inland), head(inland) + "inland water");
    }
    // Zero, a negative number and one past the last province give an empty text and must not reach
    // a province record.
    for (int nothing : {0, -1, kLastWorldProvince + 1}) EXPECT_EQ(Status(nothing), "") << nothing;

    // The window's status line shows the same text for the province under the mouse.
    CMap& map = editor_->Map();
    // Centred on the city's province, so that some of it is sure to lie within the part of the map
    // that is searched.
    map.SetViewCentre(held.centrePosition.x, held.centrePosition.y);
    bool shown = false;
    // Searches every second pixel in both directions for one that belongs to the province, and
    // stops at the first hit.
    for (int y = 0; y < CMapWidget::kHeight && !shown; y += 2) {
        for (int x = 0; x < CMapWidget::kWidth && !shown; x += 2) {
            if (map.ProvinceAtScreen(x, y) != city) continue;
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Window().MapArea()->mapToGlobal(QPointF(x, y)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers the move at once, so the label can be read on the next line
            // without running the event loop.
            QApplication::sendEvent(Window().MapArea(), &move);
            EXPECT_EQ(Window().StatusLine()->text(), ToQString(Status(city)));
            shown = true;
        }
    }
    // If no pixel were found, the comparison above would never have run and the test would pass
    // without checking anything.
    EXPECT_TRUE(shown);
}

// Go To lands on the province or country the text names, by every kind of
// text and on every tab: the lists choose it where their tab shows.
TEST_F(ShellTest, GoToLandsOnTheNamedProvinceOrCountryForEveryKind) {
    CScenario& scenario = Document();
    const CEditorContext& context = Host().Context();
    // A land province whose name is its own, and a country with a capital whose name is its own.
    int province = 0;
    // Names may be shared between provinces or with a country, and the search would then land
    // elsewhere. Only a province whose name leads back to itself gives the cases a definite
    // answer.
    for (int id = kLastWorldProvince; id >= 1 && !province; --id) {
        const CProvince& p = *scenario.Province(id);
        const auto found = FindGoToTarget(context, ToQString(p.name));
        if (p.IsLand() && found && found->id == id && found->kind == GoToTarget::Kind::Province) province = id;
    }
    int country = 0;
    for (CCountry* each : scenario.CountryList()) {
        const int number = each->Number();
        const auto found = FindGoToTarget(context, ToQString(CountryDisplayName(context, number)));
        if (!country && number != kRebelsCountry && IsWorldProvince(each->capital) && found && found->id == number &&
            found->kind == GoToTarget::Kind::Country)
            country = number;
    }
    ASSERT_TRUE(province && country);
    const CProvince& p = *scenario.Province(province);
    // Going to a country selects its capital on the map, so the country cases expect this
    // province.
    const int capital = scenario.Country(country)->capital;
    struct Case {
        std::string text;
        int province;  // selected after
        // Doubles as the kind of the case: 0 marks one that names a province, and the list checks
        // below depend on it.
        int country;   // current country on the Countries tab, 0: a province
    };
    const Case cases[] = {
        {p.name, province, 0},
        {std::to_string(province), province, 0},
        {p.name + " (province " + std::to_string(province) + ")", province, 0},
        {CountryDisplayName(context, country), capital, country},
        {editor_->Game().IdToTag(country), capital, country},
        {CountryDisplayName(context, country) + " (" + editor_->Game().IdToTag(country) + ")", capital, country},
    };
    for (int tab = 0; tab < 4; ++tab) {
        for (const Case& c : cases) {
            SCOPED_TRACE("tab " + std::to_string(tab) + ": " + c.text);
            Window().Tabs()->setCurrentIndex(tab);
            // Somewhere else first.
            GoTo(std::to_string(province == 1 ? 2 : 1));
            // The jump before this one leaves another province selected, so a Go To that did
            // nothing cannot pass on the choice of the previous case.
            GoTo(c.text);
            EXPECT_EQ(editor_->Map().SelectedProvince(), c.province);
            EXPECT_EQ(Host().Selection().selectedProvince, c.province);
            const CProvince& shown = *scenario.Province(c.province);
            EXPECT_EQ(editor_->Map().CentreX(), shown.centrePosition.x);
            EXPECT_EQ(editor_->Map().CentreY(), shown.centrePosition.y);
            // The lists are checked only on the tab that shows them: the province list for a
            // province, the country list for a country.
            if (tab == 3 && !c.country) {
                EXPECT_EQ(Host().ProvincePanel()->Controls().SelectedValue(CProvincePanel::kProvinceList), c.province);
            }
            if (tab == 2 && c.country) {
                EXPECT_EQ(Host().Selection().currentCountry, c.country);
                EXPECT_EQ(Host().CountryPanel()->Controls().SelectedValue(CCountryPanel::kCountryList), c.country);
            }
        }
    }
    // After all the jumps on every tab the document is still unmodified: going somewhere is no
    // edit and leaves no step.
    EXPECT_FALSE(Host().DocumentModified());
    EXPECT_FALSE(Window().History()->CanUndo());
}

// Open drops the modified mark and both undo stacks of the document before.
TEST_F(ShellTest, OpenClearsTheModifiedMarkAndTheUndoStacks) {
    Window().Tabs()->setCurrentIndex(2);
    CCountry* country = nullptr;
    for (CCountry* each : Document().CountryList()) {
        // The country must be in the panel's list, since it is chosen there by its number.
        if (!country && each->Number() != kRebelsCountry &&
            Host().CountryPanel()->Controls().FindValue(CCountryPanel::kCountryList, each->Number()) >= 0)
            country = each;
    }
    ASSERT_NE(country, nullptr);
    const int number = country->Number();
    ChooseValue(*Host().CountryPanel(), CCountryPanel::kCountryList, number);
    TypeAndFinish(*Host().CountryPanel()->Overview(), COverviewPage::kGold, "321");
    TypeAndFinish(*Host().CountryPanel()->Overview(), COverviewPage::kBadboy, "12");
    // Two edits and one Undo leave one step on each stack, so the test can see both of them
    // emptied.
    Command(CMainWindow::kUndo);
    ASSERT_TRUE(Window().CommandAction(CMainWindow::kUndo)->isEnabled());
    ASSERT_TRUE(Window().CommandAction(CMainWindow::kRedo)->isEnabled());
    ASSERT_TRUE(Window().isWindowModified());

    // The document is modified at this point, and Open asks about it before it goes on.
    dialogs_.saveChangesAnswers = {SaveChanges::Discard};
    OpenDemoCopy();
    EXPECT_FALSE(Host().DocumentModified());
    EXPECT_FALSE(Window().isWindowModified());
    EXPECT_FALSE(Window().CommandAction(CMainWindow::kUndo)->isEnabled());
    EXPECT_FALSE(Window().CommandAction(CMainWindow::kRedo)->isEnabled());
    EXPECT_FALSE(Window().History()->CanUndo());
    EXPECT_FALSE(Window().History()->CanRedo());
    // Counts steps on either side, so it would also catch a step that the two actions do not show.
    EXPECT_EQ(Window().History()->StepCount(), 0u);
    // Opening over an unmodified document with steps done and saved: the same.
    Window().Tabs()->setCurrentIndex(2);
    // The country is chosen again, because the document was opened anew in between.
    ChooseValue(*Host().CountryPanel(), CCountryPanel::kCountryList, number);
    TypeAndFinish(*Host().CountryPanel()->Overview(), COverviewPage::kGold, "654");
    // Saved under a name of its own in the test's folder. The document is then unmodified although
    // a step was made, so the history must be emptied by opening itself and not by discarding
    // changes.
    dialogs_.fileAnswers = {dir_.Path() + "/saved.kst"};
    Command(CMainWindow::kSave);
    ASSERT_FALSE(Host().DocumentModified());
    OpenDemoCopy();
    EXPECT_FALSE(Window().isWindowModified());
    EXPECT_FALSE(Window().CommandAction(CMainWindow::kUndo)->isEnabled());
    EXPECT_EQ(Window().History()->StepCount(), 0u);
}

}  // namespace
