// The editor as a whole: every edit marks the document, nothing is lost
// without asking, and what the panels change is what Save writes.
#include "EditorFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>

#include "PanelDriver.h"
#include "map/Map.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/EditHistory.h"
#include "panels/OverviewPage.h"
#include "panels/PanelHost.h"
#include "panels/ProvincePanel.h"
#include "platform/qt/ModalRunner.h"
#include "scenario/ScenarioCommand.h"
#include "shell/MapWidget.h"
#include "shell/RecentFiles.h"

namespace {

class DocumentEditTest : public EditorTest {
protected:
    void Modify() {
        Host().Commit("Test", [] {});
        ASSERT_TRUE(Host().DocumentModified());
    }
};

TEST_F(DocumentEditTest, TheTitleShowsTheModifiedMarkUntilSaved) {
    OpenDemoCopy();
    EXPECT_FALSE(Window().isWindowModified());
    Modify();
    EXPECT_TRUE(Window().isWindowModified());
    dialogs_.fileAnswers = {dir_.Path() + "/saved.kst"};
    Command(CMainWindow::kSave);
    EXPECT_FALSE(Host().DocumentModified());
    EXPECT_FALSE(Window().isWindowModified());
    Modify();
    OpenDemoCopy();  // answered Cancel: nothing happens
    EXPECT_TRUE(Host().DocumentModified());
}

// Exit, closing the window, New and Open on a modified document ask first;
// Save, Discard and Cancel each do what they say.
TEST_F(DocumentEditTest, NothingIsLostWithoutAsking) {
    struct Case {
        const char* name;
        std::function<bool()> run;  // true when the command went on
    };
    const std::string path = OpenDemoCopy();
    int exits = 0;
    int opens = 0;
    Window().SetExitHandler([&](int) { ++exits; });
    const Case commands[] = {
        {"Exit", [&] { const int before = exits; Command(CMainWindow::kExit); return exits > before; }},
        {"Close", [&] {
             Window().show();
             const bool closed = Window().close();
             return closed;
         }},
        {"New", [&] {
             CScopedModalAnswer answer([](QDialog& dialog) { dialog.reject(); });
             Command(CMainWindow::kNew);
             return answer.Count() == 1;
         }},
        {"Open", [&] {
             const std::string other = dir_.Path() + "/other" + std::to_string(++opens) + ".kst";
             std::filesystem::copy_file(path, other, std::filesystem::copy_options::overwrite_existing);
             dialogs_.fileAnswers.push_back(other);  // after the answer to a save dialog
             Command(CMainWindow::kOpen);
             const bool opened = Document().FileName() == other;
             dialogs_.fileAnswers.clear();
             return opened;
         }},
    };
    for (const Case& command : commands) {
        SCOPED_TRACE(command.name);
        // Unmodified: no question.
        dialogs_.saveChangesAsked.clear();
        EXPECT_TRUE(command.run());
        EXPECT_TRUE(dialogs_.saveChangesAsked.empty());

        Modify();
        dialogs_.saveChangesAnswers = {SaveChanges::Cancel};
        EXPECT_FALSE(command.run());
        ASSERT_EQ(dialogs_.saveChangesAsked.size(), 1u);
        EXPECT_EQ(dialogs_.saveChangesAsked[0], Document().FileName()) << "the question names the file";
        EXPECT_TRUE(Host().DocumentModified());

        dialogs_.saveChangesAnswers = {SaveChanges::Save};
        dialogs_.fileAnswers = {""};  // the save dialog is cancelled: so is the command
        EXPECT_FALSE(command.run());
        dialogs_.saveChangesAnswers = {SaveChanges::Save};
        dialogs_.fileAnswers = {dir_.Path() + "/no such folder/x.kst"};  // the save fails
        EXPECT_FALSE(command.run());
        EXPECT_TRUE(Host().DocumentModified());

        const std::string saved = dir_.Path() + "/" + command.name + ".kst";
        dialogs_.saveChangesAnswers = {SaveChanges::Save};
        dialogs_.fileAnswers = {saved};
        EXPECT_TRUE(command.run());
        EXPECT_TRUE(std::filesystem::exists(saved));
        EXPECT_FALSE(Host().DocumentModified());

        Modify();
        dialogs_.saveChangesAnswers = {SaveChanges::Discard};
        EXPECT_TRUE(command.run());
        if (Window().DocumentOpen() && Host().DocumentModified()) Host().SetDocumentModified(false);
    }
    EXPECT_GE(exits, 3);
}

// A file that is no scenario, chosen in File > Open or given as the command
// line's FILE or by Open Recent, is refused with a message before the open
// document is let go: its contents, modified mark, undo step and name stay, and
// the file does not join the recent files.
TEST_F(DocumentEditTest, AFileThatIsNoScenarioLeavesTheDocumentAsItWas) {
    const std::string path = OpenDemoCopy();
    const std::string opened = Document().SaveToBytes();
    Host().Commit("Dutch", [this] { Document().Global().dutch = !Document().Global().dutch; });
    const std::string edited = Document().SaveToBytes();
    ASSERT_NE(edited, opened);
    const std::string picture = dir_.Write("picture.bmp", std::string("BM\x36\x10\0\0\0\0\0\0\x36\0\0\0", 14));
    const std::vector<std::function<void()>> opens = {
        [&] {
            dialogs_.saveChangesAnswers = {SaveChanges::Discard};
            dialogs_.fileAnswers = {picture};
            Command(CMainWindow::kOpen);
        },
        [&] { Window().OpenFile(picture); },
    };
    for (size_t i = 0; i < opens.size(); ++i) {
        SCOPED_TRACE(i);
        errors_.messages.clear();
        opens[i]();
        ASSERT_EQ(errors_.messages.size(), 1u);
        EXPECT_NE(errors_.messages[0].find("Not a scenario file"), std::string::npos) << errors_.messages[0];
        EXPECT_NE(errors_.messages[0].find(picture), std::string::npos) << errors_.messages[0];
        EXPECT_TRUE(Window().DocumentOpen());
        EXPECT_EQ(Document().FileName(), path);
        EXPECT_TRUE(SameText(Document().SaveToBytes(), edited));
        EXPECT_TRUE(Host().DocumentModified());
        EXPECT_TRUE(Window().isWindowModified());
        EXPECT_EQ(Window().RecentFiles().Files().filter("picture.bmp"), QStringList());
        ASSERT_TRUE(Window().History()->CanUndo());
        EXPECT_EQ(Window().History()->UndoName(), "Dutch");
    }
    Window().History()->Undo();
    EXPECT_TRUE(SameText(Document().SaveToBytes(), opened));
    EXPECT_FALSE(Host().DocumentModified());
}

// Open the demo world, paint ten provinces to another country, change a
// city's population and name, save through the dialog: the file holds
// exactly those changes and checks clean.
TEST_F(DocumentEditTest, PaintedAndTypedChangesAreWhatSaveWrites) {
    OpenDemoCopy();
    CScenario& scenario = Document();
    Window().Tabs()->setCurrentIndex(2);
    CCountryPanel& strip = *Host().CountryPanel();

    // The painter: the country with the most provinces; the ten provinces: land
    // of other owners.
    CCountry* painter = nullptr;
    for (CCountry* country : scenario.CountryList()) {
        if (country->Number() != kRebelsCountry &&
            strip.Controls().FindValue(CCountryPanel::kCountryList, country->Number()) >= 0 &&
            (!painter || country->ownedProvinces.Count() > painter->ownedProvinces.Count()))
            painter = country;
    }
    ASSERT_NE(painter, nullptr);
    ChooseValue(strip, CCountryPanel::kCountryList, painter->Number());
    std::map<int, int> ownersBefore;
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CCountry* owner = scenario.Province(id)->owner;
        ownersBefore[id] = owner ? owner->Number() : 0;
    }
    std::vector<int> painted;
    for (int id = 1; id <= kLastWorldProvince && painted.size() < 10; ++id) {
        const CProvince& province = *scenario.Province(id);
        // Not a capital: a country left without one gets a new one when the file is read.
        if (province.IsLand() && province.owner && province.owner != painter && province.owner->capital != id)
            painted.push_back(id);
    }
    ASSERT_EQ(painted.size(), 10u);
    for (int id : painted) PressMap(id, Qt::LeftButton, Qt::ControlModifier);
    for (int id : painted) ASSERT_EQ(scenario.Province(id)->owner, painter) << id;

    Window().Tabs()->setCurrentIndex(3);
    CProvincePanel& provinces = *Host().ProvincePanel();
    int cityProvince = 0;
    for (int id = 1; id <= kLastWorldProvince && !cityProvince; ++id) {
        if (scenario.Province(id)->city && scenario.Province(id)->owner) cityProvince = id;
    }
    ChooseValue(provinces, CProvincePanel::kProvinceList, cityProvince);
    TypeAndFinish(provinces, CProvincePanel::kPopulation, "23456");
    TypeAndFinish(provinces, CProvincePanel::kCityName, "Neuhafen");
    EXPECT_TRUE(Window().isWindowModified());

    const int painterNumber = painter->Number();
    // What the file says, read again by a fresh document.
    const std::string saved = SaveCheckAndReopen("edited.kst");
    for (int id : painted) {
        ASSERT_NE(scenario.Province(id)->owner, nullptr);
        EXPECT_EQ(scenario.Province(id)->owner->Number(), painterNumber) << id;
    }
    for (const auto& [id, owner] : ownersBefore) {
        if (std::find(painted.begin(), painted.end(), id) != painted.end()) continue;
        const CCountry* now = scenario.Province(id)->owner;
        EXPECT_EQ(now ? now->Number() : 0, owner) << "province " << id << " kept its owner";
    }
    const CCity* city = scenario.Province(cityProvince)->city;
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->population, 23456);
    EXPECT_EQ(city->name, "Neuhafen");
    // Nothing else moved: saving the reopened file gives the same bytes.
    const std::string again = dir_.Path() + "/again.kst";
    ASSERT_TRUE(scenario.SaveScenarioAs(again));
    EXPECT_TRUE(ReadBytes(again) == ReadBytes(saved)) << "diff " << saved << " " << again;
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
}

}  // namespace
