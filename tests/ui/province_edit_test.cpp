// The Provinces tab in the whole editor: a holding typed over is finished
// before a command lets the document go, and terrain, goods and native
// aggressiveness, values of the game's province table, outlive the undo of
// other steps, are asked about before they would be lost and are written into
// the table by File > Save Province Table.
#include "EditorFixture.h"

#include <QAction>
#include <QTabBar>
#include <filesystem>
#include <functional>
#include <vector>

#include "PanelDriver.h"
#include "gamedb/GameData.h"
#include "gamedb/Goods.h"
#include "model/City.h"
#include "model/Province.h"
#include "panels/ProvincePanel.h"

namespace {

using P = CProvincePanel;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

class ProvinceEditTest : public EditorTest {
protected:
    // The province table gets written: the editor runs on a copy of the game.
    void SetUp() override {
        game_ = dir_.Path() + "/game";
        std::filesystem::copy(TESSARION_DEMO_GAME, game_, std::filesystem::copy_options::recursive);
        editor_ = std::make_unique<CEditor>();
        ASSERT_TRUE(editor_->Start(game_));
        ASSERT_TRUE(errors_.messages.empty()) << errors_.messages.front();
        Window().SetExitHandler([this](int) { ++exits_; });
    }

    QAction& Action(int id) { return *Window().CommandAction(id); }
    std::string TablePath() const { return game_ + "/db/province.csv"; }
    CProvincePanel& Show(int id) {
        Window().Tabs()->setCurrentIndex(3);
        CProvincePanel& panel = *Host().ProvincePanel();
        ChooseValue(panel, P::kProvinceList, id);
        return panel;
    }
    // The first land province that matches.
    int Find(const std::function<bool(const CProvince&)>& wanted) {
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            const CProvince& province = *Document().Province(id);
            if (province.IsLand() && wanted(province)) return id;
        }
        ADD_FAILURE() << "the demo world has no such province";
        return 1;
    }
    int TradingPostProvince() {
        return Find([](const CProvince& p) { return p.tradingPost && p.owner; });
    }
    // The goods code other than the province's.
    int OtherGoods(int id) { return Document().Province(id)->goods == 4 ? 5 : 4; }
    // A game read afresh from the copy's files.
    std::unique_ptr<GameData> ReadGame() {
        auto game = std::make_unique<GameData>();
        game->Load(game_);
        return game;
    }

    std::string game_;
    int exits_ = 0;
};

// The population typed over a trading post waits for its finish; Exit and
// closing the window finish it, ask, and the saved file holds the city.
TEST_F(ProvinceEditTest, AHoldingTypedOverIsFinishedAndSavedByExitAndClose) {
    struct Case {
        const char* name;
        std::function<bool()> run;  // true when the command went on
    };
    const Case commands[] = {
        {"Exit", [&] { const int before = exits_; Command(CMainWindow::kExit); return exits_ > before; }},
        {"Close", [&] { Window().show(); return Window().close(); }},
    };
    for (const Case& command : commands) {
        SCOPED_TRACE(command.name);
        OpenDemoCopy();
        const int id = TradingPostProvince();
        TypeOver(Show(id), P::kPopulation, "2500");
        ASSERT_NE(Document().Province(id)->tradingPost, nullptr);

        const std::string saved = dir_.Path() + "/" + command.name + ".kst";
        dialogs_.saveChangesAsked.clear();
        dialogs_.saveChangesAnswers = {SaveChanges::Save};
        dialogs_.fileAnswers = {saved};
        EXPECT_TRUE(command.run());
        EXPECT_EQ(dialogs_.saveChangesAsked.size(), 1u) << "the finished holding is a change";

        dialogs_.fileAnswers = {saved};
        Command(CMainWindow::kOpen);
        ASSERT_EQ(Document().FileName(), saved);
        const CProvince& province = *Document().Province(id);
        ASSERT_NE(province.city, nullptr);
        EXPECT_EQ(province.city->population, 2500);
        EXPECT_EQ(province.tradingPost, nullptr);
    }
    EXPECT_EQ(exits_, 1);
}

// Open, with the changes discarded: the holding typed over is finished into
// the document that goes, never into the one that comes.
TEST_F(ProvinceEditTest, OpenDiscardingAHoldingTypedOverCommitsNothing) {
    const std::string path = OpenDemoCopy();
    const int id = TradingPostProvince();
    TypeOver(Show(id), P::kPopulation, "2500");
    const std::string other = dir_.Path() + "/other.kst";
    std::filesystem::copy_file(path, other);
    dialogs_.saveChangesAnswers = {SaveChanges::Discard};
    dialogs_.fileAnswers = {other};
    Command(CMainWindow::kOpen);
    EXPECT_EQ(dialogs_.saveChangesAsked.size(), 1u) << "the finished holding is a change";
    ASSERT_EQ(Document().FileName(), other);
    EXPECT_NE(Document().Province(id)->tradingPost, nullptr);
    EXPECT_EQ(Document().Province(id)->city, nullptr);
    EXPECT_FALSE(Host().DocumentModified());
    EXPECT_FALSE(Action(CMainWindow::kUndo).isEnabled());
}

// Undoing another step keeps the value; undoing its own step takes it back.
TEST_F(ProvinceEditTest, TableValuesOutliveTheUndoOfOtherStepsAndTheirOwnUndoTakesThemBack) {
    OpenDemoCopy();
    const int id = Find([](const CProvince& p) { return p.owner != nullptr; });
    const CProvince& province = *Document().Province(id);
    struct Case {
        const char* step;
        std::function<int32_t()> value;
        std::function<void(CProvincePanel&, int32_t)> edit;
        int32_t edited;
    };
    const Case cases[] = {
        {"Goods", [&] { return province.goods; },
         [](CProvincePanel& panel, int32_t value) { ChooseValue(panel, P::kGoods, value); }, OtherGoods(id)},
        {"Terrain", [&] { return province.terrain; },
         [](CProvincePanel& panel, int32_t value) { ChooseValue(panel, P::kTerrain, value); },
         province.terrain == 0 ? 1 : 0},
        {"Native Aggressiveness", [&] { return province.tolerance; },
         [](CProvincePanel& panel, int32_t value) {
             TypeAndFinish(panel, P::kNativeAggressiveness, QString::number(value));
         },
         province.tolerance == 7 ? 3 : 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const int32_t original = c.value();
        c.edit(Show(id), c.edited);
        ASSERT_EQ(c.value(), c.edited);
        TypeAndFinish(Show(id), P::kIncome, QString::number(province.income + 5));

        Command(CMainWindow::kUndo);  // the income
        EXPECT_EQ(c.value(), c.edited) << "another step's undo keeps it";
        EXPECT_EQ(Action(CMainWindow::kUndo).text().toStdString(), std::string("Undo ") + c.step);
        Command(CMainWindow::kUndo);
        EXPECT_EQ(c.value(), original);
        Command(CMainWindow::kRedo);
        EXPECT_EQ(c.value(), c.edited);
        Command(CMainWindow::kRedo);  // the income
        EXPECT_EQ(c.value(), c.edited);
    }
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
}

// Only the edited fields of the edited rows change; the previous file stays
// beside it, and the game reads the new values from it.
TEST_F(ProvinceEditTest, SaveProvinceTableWritesOnlyTheEditedFieldsAndKeepsABackup) {
    OpenDemoCopy();
    const std::string original = ReadBytes(TablePath());
    EXPECT_FALSE(Action(CMainWindow::kSaveProvinceTable).isEnabled()) << "nothing to save yet";
    const int first = Find([](const CProvince&) { return true; });
    const int second = Find([&](const CProvince& p) { return p.id > first + 3; });
    const int goods = OtherGoods(first);
    const int tolerance = Document().Province(first)->tolerance == 7 ? 3 : 7;
    const int terrain = Document().Province(second)->terrain == 0 ? 2 : 0;
    ChooseValue(Show(first), P::kGoods, goods);
    TypeAndFinish(Show(first), P::kNativeAggressiveness, QString::number(tolerance));
    ChooseValue(Show(second), P::kTerrain, terrain);
    ASSERT_TRUE(Action(CMainWindow::kSaveProvinceTable).isEnabled());
    Command(CMainWindow::kSaveProvinceTable);
    EXPECT_FALSE(Action(CMainWindow::kSaveProvinceTable).isEnabled());
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;

    EXPECT_TRUE(ReadBytes(TablePath() + ".bak") == original) << "the backup is the previous file";
    EXPECT_FALSE(std::filesystem::exists(TablePath() + ".saving"));
    // Row n of the table is province n; its columns 14, 17 and 25 are terrain,
    // goods and tolerance.
    std::vector<std::string> expected = Split(original, '\n');
    const auto set = [&](int id, int column, const std::string& value) {
        std::vector<std::string> fields = Split(expected[id + 1], ';');
        fields[column - 1] = value;
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + fields[i];
        expected[id + 1] = line;
    };
    set(first, 17, GoodsKey(goods));
    set(first, 25, std::to_string(tolerance));
    set(second, 14, std::to_string(terrain));
    const std::vector<std::string> written = Split(ReadBytes(TablePath()), '\n');
    ASSERT_EQ(written.size(), expected.size());
    for (size_t line = 0; line < written.size(); ++line) EXPECT_EQ(written[line], expected[line]) << "line " << line;

    const std::unique_ptr<GameData> game = ReadGame();
    EXPECT_EQ(game->ProvinceById(first).goods, goods);
    EXPECT_EQ(game->ProvinceById(first).tolerance, tolerance);
    EXPECT_EQ(game->ProvinceById(second).terrain, terrain);
    // The editor's next document reads the table as it is now.
    dialogs_.saveChangesAnswers = {SaveChanges::Discard};
    OpenDemoCopy();
    EXPECT_EQ(Document().Province(first)->goods, goods);
    EXPECT_EQ(Document().Province(second)->terrain, terrain);
}

// Exit, New and Open ask about the table's unsaved edits after the document's
// question: Cancel keeps them, Discard drops them, Save writes them.
TEST_F(ProvinceEditTest, UnsavedTableEditsAreAskedAboutBeforeTheyWouldBeLost) {
    OpenDemoCopy();
    const std::string original = ReadBytes(TablePath());
    const int id = Find([](const CProvince&) { return true; });
    const int before = Document().Province(id)->goods;
    const int goods = OtherGoods(id);
    ChooseValue(Show(id), P::kGoods, goods);

    dialogs_.saveChangesAnswers = {SaveChanges::Discard, SaveChanges::Cancel};
    Command(CMainWindow::kExit);
    EXPECT_EQ(exits_, 0);
    ASSERT_EQ(dialogs_.saveChangesAsked.size(), 2u);
    EXPECT_TRUE(std::filesystem::equivalent(dialogs_.saveChangesAsked[1], TablePath()))
        << dialogs_.saveChangesAsked[1] << ": the question names the table";
    EXPECT_EQ(Document().Province(id)->goods, goods);

    dialogs_.saveChangesAnswers = {SaveChanges::Discard, SaveChanges::Discard};
    OpenDemoCopy();
    EXPECT_EQ(Document().Province(id)->goods, before) << "the next document reads the table's file";
    EXPECT_TRUE(ReadBytes(TablePath()) == original);
    dialogs_.saveChangesAsked.clear();
    Command(CMainWindow::kExit);
    EXPECT_EQ(exits_, 1);
    EXPECT_TRUE(dialogs_.saveChangesAsked.empty()) << "nothing is left to ask about";

    ChooseValue(Show(id), P::kGoods, goods);
    dialogs_.saveChangesAnswers = {SaveChanges::Discard, SaveChanges::Save};
    Command(CMainWindow::kExit);
    EXPECT_EQ(exits_, 2);
    EXPECT_EQ(ReadGame()->ProvinceById(id).goods, goods);
}

// Reading a file takes the natives of a full city away: the panel offers none
// to edit there, and a colony grown into a town loses them with the finished
// number, so that the document is what its saved file reads back.
TEST_F(ProvinceEditTest, AFullCityKeepsNoNativesAsItsFileDoes) {
    OpenDemoCopy();
    const int town = Find([](const CProvince& p) { return p.owner && p.HasFullCity(); });
    CProvincePanel& panel = Show(town);
    EXPECT_FALSE(panel.Controls().Widget(P::kNatives)->isEnabled());
    EXPECT_EQ(panel.Controls().Text(P::kNatives), "0");

    const int colony = Find([](const CProvince& p) { return p.owner && p.city && p.city->IsColony() && p.natives > 0; });
    const int32_t natives = Document().Province(colony)->natives;
    const std::string before = Document().SaveToBytes();
    Show(colony);
    EXPECT_TRUE(panel.Controls().Widget(P::kNatives)->isEnabled());
    TypeOver(panel, P::kPopulation, "900");
    EXPECT_EQ(Document().Province(colony)->natives, natives) << "a number on its way keeps them";
    Finish(panel, P::kPopulation);
    EXPECT_EQ(Document().Province(colony)->natives, 0);
    EXPECT_EQ(panel.Controls().Text(P::kNatives), "0");
    EXPECT_FALSE(panel.Controls().Widget(P::kNatives)->isEnabled());

    const std::string grown = Document().SaveToBytes();
    Command(CMainWindow::kUndo);
    EXPECT_EQ(Document().Province(colony)->natives, natives);
    EXPECT_TRUE(SameText(Document().SaveToBytes(), before));
    Command(CMainWindow::kRedo);
    EXPECT_TRUE(SameText(Document().SaveToBytes(), grown));
    SaveCheckAndReopen("grown.kst");
    EXPECT_TRUE(SameText(Document().SaveToBytes(), grown));
    EXPECT_EQ(Document().Province(colony)->natives, 0);
}

}  // namespace
