// Edit > Go To: a province or a country by name, id or tag; the map centres on
// it and selects it, the lists choose it where their tab shows, and the
// document stays as it was.
#include <QLineEdit>
#include <QTabBar>

#include "EditorFixture.h"
#include "gamedb/GameData.h"
#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/CountryPanel.h"
#include "panels/EditHistory.h"
#include "panels/ProvincePanel.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"
#include "shell/GoToDialog.h"

namespace {

class GoToTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        path_ = OpenDemoCopy();
    }
    CMap& Map() { return editor_->Map(); }
    // A land province whose name no other province or country has.
    const CProvince& UniqueLand() {
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            const CProvince* province = Document().Province(id);
            if (!province || !province->IsLand() || province->id == Map().SelectedProvince()) continue;
            const auto target = FindGoToTarget(Host().Context(), ToQString(province->name));
            if (target && target->id == id && target->kind == GoToTarget::Kind::Province) return *province;
        }
        ADD_FAILURE() << "no province with a name of its own";
        return *Document().Province(1);
    }
    // A country of the document with a capital, other than the current one.
    const CCountry& CountryWithCapital(int other = 0) {
        for (int number = 1; number < kRebelsCountry; ++number) {
            const CCountry* country = Document().Country(number);
            if (country && number != other && country->capital >= 1 && country->capital != Map().SelectedProvince())
                return *country;
        }
        ADD_FAILURE() << "no country with a capital";
        return *Document().Country(1);
    }
    void ExpectShown(int province) {
        const CProvince& shown = *Document().Province(province);
        EXPECT_EQ(Map().SelectedProvince(), province);
        EXPECT_EQ(Map().CentreX(), shown.centrePosition.x);
        EXPECT_EQ(Map().CentreY(), shown.centrePosition.y);
        EXPECT_EQ(Host().Selection().selectedProvince, province);
    }
    void ExpectDocumentUnchanged() {
        EXPECT_FALSE(Host().DocumentModified());
        EXPECT_FALSE(Window().History()->CanUndo());
        EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;
    }
    std::string path_;
};

}  // namespace

TEST_F(GoToTest, ProvinceByNameAndById) {
    const CProvince& byName = UniqueLand();
    GoTo(byName.name);
    ExpectShown(byName.id);

    // On the Provinces tab the list shows it too, as choosing it there does.
    Window().Tabs()->setCurrentIndex(3);
    const int other = byName.id == 1 ? 2 : byName.id - 1;
    ASSERT_TRUE(Document().Province(other)->IsLand());
    GoTo(std::to_string(other));
    ExpectShown(other);
    CControlTable& list = Host().ProvincePanel()->Controls();
    EXPECT_EQ(list.SelectedValue(CProvincePanel::kProvinceList), other);
    ExpectDocumentUnchanged();
}

TEST_F(GoToTest, CountryByNameAndByTag) {
    // Away from the Countries tab the map centres on the capital.
    const CCountry& first = CountryWithCapital();
    GoTo(first.name);
    ExpectShown(first.capital);
    EXPECT_EQ(Host().Selection().currentCountry, 0);

    // On it the country list makes the country the current one.
    Window().Tabs()->setCurrentIndex(2);
    const CCountry& second = CountryWithCapital(first.Number());
    std::string tag = editor_->Game().IdToTag(second.Number());
    for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    GoTo(tag);
    ExpectShown(second.capital);
    EXPECT_EQ(Host().Selection().currentCountry, second.Number());
    EXPECT_EQ(Host().CountryPanel()->Controls().SelectedValue(CCountryPanel::kCountryList), second.Number());
    ExpectDocumentUnchanged();
}

TEST_F(GoToTest, CompletionOffersEveryProvinceAndCountryAndUnknownTextsAreSaidSo) {
    const QStringList entries = GoToEntries(Host().Context());
    const CProvince& province = UniqueLand();
    const CCountry& country = CountryWithCapital();
    const QString provinceEntry = ToQString(province.name) + QString(" (province %1)").arg(province.id);
    const QString countryEntry = ToQString(country.name + " (" + editor_->Game().IdToTag(country.Number()) + ")");
    EXPECT_TRUE(entries.contains(provinceEntry));
    EXPECT_TRUE(entries.contains(countryEntry));
    // The completer's own entry leads there.
    const auto chosen = FindGoToTarget(Host().Context(), countryEntry);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (GoToTarget{GoToTarget::Kind::Country, country.Number()}));

    const int selected = Map().SelectedProvince();
    for (const char* nothing : {"No Such Place Anywhere", "0", "99999", ""}) {
        EXPECT_FALSE(FindGoToTarget(Host().Context(), nothing)) << nothing;
    }
    GoTo("No Such Place Anywhere");
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find("No Such Place Anywhere"), std::string::npos);
    EXPECT_EQ(Map().SelectedProvince(), selected);
}
