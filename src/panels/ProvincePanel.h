#pragma once
// CProvincePanel: the Provinces tab. Shows and edits one land province and
// its city or trading post, or a selection of many provinces at once.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gamedb/ProvinceDatabase.h"
#include "panels/Panel.h"

class CCity;
class CProvince;
class CTradingPost;

class CProvincePanel : public CPanel {
public:
    static constexpr int kProvinceList = 1027;
    static constexpr int kDiscovered = 1068;
    static constexpr int kCulture = 1007;
    static constexpr int kReligion = 1006;
    static constexpr int kCityName = 1008;
    static constexpr int kPopulation = 1020;
    static constexpr int kFortress = 1015;
    static constexpr int kTradePost = 1019;
    static constexpr int kGoods = 1016;
    static constexpr int kTerrain = 1017;
    static constexpr int kIncome = 1018;
    static constexpr int kNatives = 1021;
    static constexpr int kNativeAggressiveness = 1022;
    static constexpr int kGovernor = 1066;
    static constexpr int kShipyard = 1013;
    static constexpr int kTaxCollector = 1063;
    static constexpr int kChiefJustice = 1065;
    static constexpr int kConscriptionCentre = 1014;
    // Manufactory types 1 to 5.
    static constexpr int kManufactoryButtons[] = {1004, 1009, 1010, 1012, 1011};
    static constexpr int kImprovementBoxes[] = {kGovernor, kShipyard, kTaxCollector, kChiefJustice,
                                                kConscriptionCentre};
    static constexpr int kCityNameLimit = 31;

    CProvincePanel(QWidget* parent, CPanelHost& host);

    // The province, culture, religion, goods and terrain lists, captions.
    void SetUp() override;
    // Fills every control from the province, which becomes the selected one.
    void ShowProvince(int province);
    // The selected province, or what a selection of many shares; every field
    // empty without one.
    void Refresh() override;

protected:
    // The provinces edited (the selection) with their owners and controllers.
    EditScope OwnEditScope() override;
    void OnControl(int id, CControlTable::Event event) override;
    // The holding fields follow the province: see EnableHoldingControls.
    void RestrictControls() override;

private:
    CProvince* Selected();
    // The province's city, or a new one of its owner in place of a trading
    // post; null for a province without owner.
    CCity* GetOrCreateCity(CProvince& province);
    // The same for a trading post (level 1), in place of a city.
    CTradingPost* GetOrCreateTradingPost(CProvince& province);
    // Holding fields only with a city or trading post; improvements and
    // manufactories only for a city that is no colony, the shipyard only with
    // a port.
    void EnableHoldingControls(const CProvince& province);
    void ShowCityFields(const CCity& city, int except);
    void UncheckHoldingBoxes();

    // Terrain, goods and native aggressiveness are values of the game's
    // province table: the edit goes into the table in memory, which keeps it
    // over every reload until it is written or discarded.
    void EditTable(const CProvince& province, int32_t ProvinceTableValues::*field, int32_t value);

    void OnListChosen(CProvince& province, int id);
    void OnBoxClicked(CProvince& province, int id);
    void OnFieldTyped(CProvince& province, int id, bool finished);

    // A selection of many: each field shows the value every province it
    // applies to shares, and nothing where they differ.
    std::vector<CProvince*> ManyProvinces();
    void ShowMany();
    // A holding field is enabled when one province at least has what it
    // applies to; the city name is one province's.
    void EnableManyHoldingControls(const std::vector<CProvince*>& provinces);
    void OnManyEdited(int id, CControlTable::Event event);
    // One step, "Culture on 37 provinces", over the provinces that the change
    // changes; none changed is no step. The panel shows the selection again.
    void CommitMany(const std::string& what, const std::vector<CProvince*>& provinces,
                    const std::function<bool(const CProvince&)>& changes,
                    const std::function<void(CProvince&)>& change, bool recolour = false);

    // The population before the user began typing it, and where: a city that
    // becomes a colony loses its manufactory only on the number typed last.
    std::optional<bool> colonyBeforeTyping_;
};
