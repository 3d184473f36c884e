#include "model/Country.h"

#include <algorithm>
#include <vector>

#include "model/Province.h"
#include "model/TradeCentre.h"
#include "model/PairSink.h"
#include "scenario/Scenario.h"
#include "scenario/Unit.h"
#include "text/BlockReader.h"
#include "text/Convert.h"
#include "text/Writer.h"
#include "text/KeywordIds.h"

namespace {
float Share(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Envoys(float value) { return std::clamp(value, 0.0f, kMaxEnvoys); }

// A share as it is saved, to three decimals: the shares are normalised on
// every load, and normalising what was saved must give what was saved.
float SavedShare(float value) { return Share(static_cast<float>(TextToDouble(CWriter::FloatToken(value).text))); }

// A country that takes part in the game (not the empty slot, the natives'
// and the other pseudo-countries).
bool IsPlayingCountry(int32_t number) { return number != 0 && number != 80 && (number < 233 || number > 237); }

// keyword = { TAG = { date } ... } for each country with a date in the table.
void WriteDateTable(CPairSink& sink, int keyword, const std::array<Date, kCountrySlots>& table) {
    sink.OpenBlock(keyword);
    for (int country = 1; country < kCountrySlots; ++country) {
        if (table[country].year <= 0) continue;
        sink.OpenCountryBlock(country);
        table[country].WritePairs(sink);
        sink.CloseBlock();
    }
    sink.CloseBlock();
}

// Moves a record from one owning list to another (appended unless present).
template <class T>
void MoveRecord(COwningList<T>& from, COwningList<T>& to, T* record) {
    from.Remove(record);
    if (!to.Contains(record)) to.Append(record);
}
}  // namespace

CCountry::CCountry(CScenario* scenario, int32_t number) : scenario_(scenario) {
    SetId(TypedId{kTypedIdCountry, static_cast<uint32_t>(number)});
    diplomacy.Reset(this);
    technology.SetCountry(this);
}

CCountry::~CCountry() {
    // Leaders of the tables leave the units they lead before the units go.
    leaderTable.DeleteAll();
    monarchTable.DeleteAll();
    unitsInService.DeleteAll();
    unitsInDevelopment.DeleteAll();
}

void CCountry::AddMissionaries(float amount) { missionaries = Envoys(missionaries + amount); }
void CCountry::AddMerchants(float amount) { merchants = Envoys(merchants + amount); }
void CCountry::AddColonists(float amount) { colonists = Envoys(colonists + amount); }
void CCountry::AddDiplomats(float amount) { diplomats = Envoys(diplomats + amount); }

int ReadCountryBlock(CScenario& scenario, CParser& parser) {
    for (;;) {
        const int status = parser.ReadStatement();
        if (status == 0) {
            parser.Lexer().ReadToken();
            return 0;
        }
        if (status == -1) return -1;
        if (status == -2) continue;
        if (parser.Left().id != K_tag) {
            parser.ReportError("tag HAS to be first in country");
            return -2;
        }
        if (parser.Right().id == TOKEN_NAME) break;
    }
    const int number = parser.TagToId(parser.Right().text);
    if (number == 0) {
        parser.ReportError("unknown tag");
        // The block is read all the same, into a record that no slot holds
        // and that is thrown away: the country it names does not exist.
        CCountry unknown(nullptr, 0);
        parser.SetCurrentCountry(&unknown);
        const int result = unknown.Read(parser);
        parser.SetCurrentCountry(nullptr);
        return result == -1 ? -1 : 0;
    }
    CCountry* country = scenario.CreateCountry(number);
    parser.SetCurrentCountry(country);
    const int result = country->Read(parser);
    if (scenario.Header() && scenario.Header()->Nation(number)) country->major = true;
    return result == -1 ? -1 : 0;
}

int CCountry::Read(CParser& parser) {
    bool victoryPointsSeen = false;
    const int result = ReadBlock(parser, [&] { return ReadField(parser, victoryPointsSeen); });
    // A block abandoned by an error is finished all the same, so that what is
    // saved from it reads back the same.
    ChooseCapitalAfterBlock();
    NormaliseShares();
    return result;
}

int CCountry::ReadField(CParser& parser, bool& victoryPointsSeen) {
    const Token& right = parser.Right();
    const int left = parser.Left().id;
    const bool isNumber = right.id == TOKEN_NUMBER;
    const bool isBrace = right.id == TOKEN_LBRACE;
    auto flag = [&](bool& field) {
        if (right.id == K_yes) {
            field = true;
        } else if (right.id != K_no) {
            parser.ReportError("Illegal Argument");
        }
        return kReadOn;
    };
    auto integer = [&](int32_t& field) {
        if (isNumber) field = CParser::AsInt(right);
        return kReadOn;
    };
    auto real = [&](float& field) {
        if (isNumber) field = CParser::AsFloat(right);
        return kReadOn;
    };
    auto share = [&](float& field) {
        if (isNumber) field = SavedShare(CParser::AsFloat(right));
        return kReadOn;
    };
    auto envoys = [&](float& field, const char* negative) {
        // A negative count is refused and not kept: saved, it would stop the
        // reading of the saved file at that point.
        const float value = isNumber ? CParser::AsFloat(right) : field;
        if (value < 0) {
            parser.ReportError(negative);
            return -2;
        }
        field = value;
        return kReadOn;
    };
    auto block = [&](auto&& read) {
        if (!isBrace) {
            parser.ReportError("No Left curly");
        } else {
            read();
        }
        return kReadOn;
    };

    switch (left) {
    case K_ai:
        if (right.id == TOKEN_NAME) {
            ai = Cut(right.text, kNameLimit);
        } else {
            parser.ReportError("No filename");
        }
        return kReadOn;
    case K_major: return flag(major);
    case K_colonialnation: return flag(colonialNation);
    case K_bank: return flag(bank);
    case K_stock: return flag(stock);
    case K_badboy: return integer(badboy);
    case K_colonialattempts: return integer(colonialAttempts);
    case K_whiteman: return integer(whiteman);
    case K_cancelledloans: return integer(cancelledLoans);
    case K_extendedloans: return integer(extendedLoans);
    case K_revoltrisk: return integer(revoltRisk);
    case K_dynamism: return integer(dynamism);
    case K_loansize: return integer(loanSize);
    case K_treasury: return real(treasury);
    case K_income: return real(income);
    case K_inflation: return real(inflation);
    case K_beuraucracy: return real(beuraucracy);
    case K_revolt: return real(revolt);
    case K_manpower: return real(manpower);
    case K_landmaintenance: return real(landMaintenance);
    case K_navalmaintenance: return real(navalMaintenance);
    case K_colonists: return envoys(colonists, "Can't have negative colonists");
    case K_merchants: return envoys(merchants, "Can't have negative merchants");
    case K_diplomats: return envoys(diplomats, "Can't have negative diplomats");
    case K_missionaries: return envoys(missionaries, "Can't have negative missionaries");
    case K_navalpercentage: return share(navalPercentage);
    case K_landpercentage: return share(landPercentage);
    case K_tepercentage: return share(tePercentage);
    case K_pepercentage: return share(pePercentage);
    case K_stabilitypercentage: return share(stabilityPercentage);
    case K_treasurypercentage: return share(treasuryPercentage);
    case K_vp:
        if (isNumber) {
            victoryPoints = CParser::AsFloat(right);
            if (!victoryPointsSeen) firstVictoryPoints = victoryPoints;
            victoryPointsSeen = true;
        }
        return kReadOn;
    case K_changedreligion:
        if (isBrace) changedReligion.Read(parser);
        return kReadOn;
    case K_lastpeace: return block([&] { lastPeace.Read(parser); });
    case K_lastbankruptcy: return block([&] { lastBankruptcy.Read(parser); });
    case K_revoltriskdate: return block([&] { revoltRiskDate.Read(parser); });
    case K_war:
        war.Read(parser);
        return kReadOn;
    case K_diplomaticdates: ReadDateTable(parser, diplomaticDates); return kReadOn;
    case K_wardates: ReadDateTable(parser, warDates); return kReadOn;
    case K_knownprovinces: return ReadProvinceSet(parser, knownProvinces, "country.knownprovinces");
    case K_ownedprovinces: return ReadProvinceSet(parser, ownedProvinces, "country.ownedprovinces");
    case K_controlledprovinces: return ReadProvinceSet(parser, controlledProvinces, "country.controlledprovinces");
    case K_nationalprovinces: return ReadProvinceSet(parser, nationalProvinces, "country.nationalprovinces");
    case K_religion: return block([&] { religion.ReadReligion(parser); });
    case K_policy: return block([&] { policy.Read(parser); });
    case K_culture: return block([&] { culture.Read(parser); });
    case K_ledger: return block([&] { ledger.Read(parser); });
    case K_technology: return block([&] { technology.Read(parser); });
    case K_diplomacy: return block([&] { diplomacy.Read(parser); });
    case K_basevp: return block([&] { baseVp.Read(parser); });
    case K_loan:
        return block([&] {
            auto* loan = new CLoan;
            loan->borrower = Id();
            loans.Append(loan);
            loan->Read(parser);
        });
    case K_city:
        return block([&] {
            // The capital is chosen when the block is read.
            auto* city = new CCity(scenario_);
            cities.Append(city);
            city->Read(parser);
        });
    case K_tradingpost:
        return block([&] {
            auto* post = new CTradingPost(scenario_);
            tradingPosts.Append(post);
            post->Read(parser);
        });
    case K_monarch:
    case K_historicalmonarch:
        return block([&] {
            std::unique_ptr<CMonarch> read =
                left == K_monarch ? std::make_unique<CMonarch>() : std::make_unique<CHistoricalMonarch>();
            read->Read(parser);
            monarch = std::move(read);
        });
    case K_monarchtable:
    case K_leadertable:
        if (isBrace) {
            if (left == K_monarchtable) {
                monarchTable.Read(parser);
            } else {
                leaderTable.Read(parser);
            }
        } else if (right.id != TOKEN_NAME) {
            parser.ReportError(left == K_monarchtable ? "No filename" : "No filename ");
        }
        return kReadOn;
    case K_landunit:
    case K_navalunit:
        return block([&] { ReadUnit(parser, left == K_navalunit); });
    case K_missiontype:
    case K_missionareaname:
    case K_missionname:
    case K_missionpercentage:
        return kReadOn;
    case K_missionarea:
        parser.Lexer().ReadToken();
        return kReadOn;
    default:
        parser.ReportError("Country : Unexpected field");
        return -2;
    }
}

void CCountry::ReadUnit(CParser& parser, bool naval) {
    const Date startDate = scenario_ ? scenario_->StartDate() : Date{};
    CUnit* unit = naval ? static_cast<CUnit*>(new CFleet(startDate)) : static_cast<CUnit*>(new CArmy(startDate));
    unit->SetOwner(this);
    unit->Read(parser);
    if (unit->development) {
        unitsInDevelopment.Append(unit);
    } else {
        unitsInService.Append(unit);
        unit->MoveTo(unit->location);
    }
}

void CCountry::ReadDateTable(CParser& parser, std::array<Date, kCountrySlots>& table) {
    while (parser.ReadStatement() == 1) {
        const int country = parser.TagToId(parser.Left().text);
        table[country >= 0 && country < kCountrySlots ? country : 0].Read(parser);
    }
    if (parser.Lexer().PeekToken().id == TOKEN_RBRACE) parser.Lexer().ReadToken();
}

int CCountry::ReadProvinceSet(CParser& parser, CProvinceSet& set, const char* failure) {
    const int keyword = parser.Left().id;
    CProvinceSet::Node* const earlier = set.Tail();
    if (parser.ReadIntList(set) != 0) parser.ReportError(failure);
    // The ids read before a failure are applied too: a set that names
    // provinces the country does not hold would change on the next load.
    ApplyProvinceSet(keyword, set, earlier ? earlier->next : set.Head());
    return kReadOn;
}

void CCountry::ApplyProvinceSet(int keyword, CProvinceSet& set, CProvinceSet::Node* firstRead) {
    // A record read for a tag that is not in the country table touches no province.
    if (!scenario_) return;
    // The ids an earlier block of the country put in a set are applied
    // already: the country knows, controls and owns those provinces still (a
    // country that takes one over takes it out of this set, and an owned
    // province is named once). Applying them again changes one thing: owning
    // a province again moves it to the end of the owned set.
    // The owner bookkeeping changes the set while it is walked.
    std::vector<int32_t> ids;
    for (CProvinceSet::Node* node = firstRead; node; node = node->next) ids.push_back(node->element);
    if (keyword == K_ownedprovinces) set.MoveEarlierProvincesBehind(firstRead);
    for (int32_t id : ids) {
        CProvince* province = scenario_->Province(id);
        if (!province) continue;
        switch (keyword) {
        case K_knownprovinces:
            scenario_->MarkKnown(id, Number());
            break;
        case K_controlledprovinces:
            province->SetController(this);
            scenario_->MarkKnown(id, Number());
            break;
        case K_ownedprovinces: {
            CCountry* previous = province->owner;
            // The settlements go over with the province; one that a third
            // country's list holds (read in a province it did not own) stays
            // there: a record is held by one list only.
            if (previous && previous != this) {
                CCity* city = province->city;
                if (city && previous->cities.Contains(city)) {
                    city->ClearCapital();
                    previous->ForgetCity(city);
                    MoveRecord(previous->cities, cities, city);
                }
                CTradingPost* post = province->tradingPost;
                if (post && previous->tradingPosts.Contains(post)) MoveRecord(previous->tradingPosts, tradingPosts, post);
            }
            province->SetOwner(this);
            scenario_->MarkKnown(id, Number());
            break;
        }
        default:
            break;
        }
    }
}

void CCountry::ChooseCapital() {
    // The scan of the blocks read is over; the cities may now change in any way.
    capitalScan_ = CapitalScan{};
    capital = kDefaultCapital;
    for (const CCity* city : cities) {
        if (city->capital) {
            capital = city->province;
            return;
        }
    }
    CCity* chosen = nullptr;
    int best = -1001;  // populations below -1000 are never chosen
    for (CCity* city : cities) {
        const int population = TruncToInt(city->population);
        if (population > best) {
            best = population;
            chosen = city;
        }
    }
    if (chosen) {
        chosen->capital = true;
        capital = chosen->province;
    }
}

void CCountry::ChooseCapitalAfterBlock() {
    // What ChooseCapital does, with the cities looked at by the blocks before
    // taken from the last scan: while a file is read the cities of a country
    // only change by cities added at the end of the list and cities that
    // leave it, and a country may be read in any number of blocks.
    CapitalScan& scan = capitalScan_;
    for (auto* node = scan.scanned ? scan.scanned->next : cities.Head(); node; node = node->next) {
        CCity* city = node->element;
        const CapitalScan::Seen seen{scan.places++, TruncToInt(city->population)};
        scan.seen[city] = seen;
        if (city->capital) scan.marked.emplace(seen.place, city);
        if (seen.population > -1001) scan.candidates.emplace(std::pair(-seen.population, seen.place), city);
        scan.scanned = node;
    }
    // A city that lost its mark otherwise than by leaving is no capital.
    while (!scan.marked.empty() && !scan.marked.begin()->second->capital) scan.marked.erase(scan.marked.begin());
    if (scan.marked.empty() && !scan.candidates.empty()) {
        CCity* best = scan.candidates.begin()->second;
        best->capital = true;
        scan.marked.emplace(scan.seen[best].place, best);
    }
    capital = scan.marked.empty() ? kDefaultCapital : scan.marked.begin()->second->province;
}

void CCountry::ForgetCity(const CCity* city) {
    CapitalScan& scan = capitalScan_;
    const auto found = scan.seen.find(city);
    if (found == scan.seen.end()) return;
    const CapitalScan::Seen seen = found->second;
    scan.seen.erase(found);
    scan.marked.erase(seen.place);
    scan.candidates.erase(std::pair(-seen.population, seen.place));
    if (scan.scanned && scan.scanned->element == city) scan.scanned = scan.scanned->previous;
}

void CCountry::NormaliseShares() {
    if (navalPercentage > 1) navalPercentage = 1;
    float rest = 1 - navalPercentage;
    for (float* share : {&landPercentage, &stabilityPercentage, &tePercentage, &pePercentage}) {
        if (*share > rest) *share = Share(rest);
        rest -= *share;
    }
    treasuryPercentage = Share(rest);
}

CListValue* CCountry::ToValue() const { return PairList(*this); }

void CCountry::WritePairs(CPairSink& sink) const {
    sink.Reference(K_tag, Id());
    sink.Text(K_ai, ai);
    sink.Pair(K_policy, policy.ToValue());
    sink.Pair(K_culture, culture.ToValue());
    sink.Int(K_badboy, badboy);
    sink.Int(K_colonialattempts, colonialAttempts);
    sink.Int(K_whiteman, whiteman);
    sink.Bool(K_colonialnation, colonialNation);
    sink.Bool(K_major, major);
    sink.Bool(K_bank, bank);
    sink.Bool(K_stock, stock);
    sink.Pair(K_ledger, ledger.ToValue());
    sink.Pair(K_basevp, baseVp.ToValue());
    sink.Number(K_vp, firstVictoryPoints);
    sink.Number(K_vp, victoryPoints);
    sink.Block(K_lastbankruptcy, lastBankruptcy);
    sink.Block(K_war, war);
    sink.Block(K_lastpeace, lastPeace);
    sink.Int(K_cancelledloans, cancelledLoans);
    sink.Int(K_extendedloans, extendedLoans);
    sink.Number(K_treasury, treasury);
    sink.Number(K_income, income);
    sink.Number(K_inflation, inflation);
    sink.Number(K_beuraucracy, beuraucracy);
    sink.Number(K_revolt, revolt);
    sink.Int(K_revoltrisk, revoltRisk);
    sink.Block(K_revoltriskdate, revoltRiskDate);
    sink.Number(K_manpower, manpower);
    sink.Number(K_landmaintenance, landMaintenance);
    sink.Number(K_navalmaintenance, navalMaintenance);
    sink.Number(K_navalpercentage, navalPercentage);
    sink.Number(K_landpercentage, landPercentage);
    sink.Number(K_tepercentage, tePercentage);
    sink.Number(K_pepercentage, pePercentage);
    sink.Number(K_stabilitypercentage, stabilityPercentage);
    sink.Number(K_treasurypercentage, treasuryPercentage);
    sink.Pair(K_religion, religion.ToValue());
    if (monarch) sink.Block(monarch->IsHistoricalMonarch() ? K_historicalmonarch : K_monarch, *monarch);
    sink.Block(K_diplomacy, diplomacy);
    sink.Block(K_changedreligion, changedReligion);
    sink.Ints(K_knownprovinces, knownProvinces);
    sink.Ints(K_ownedprovinces, ownedProvinces);
    sink.Ints(K_controlledprovinces, controlledProvinces);
    sink.Ints(K_nationalprovinces, nationalProvinces);
    sink.ValueRun(K_loan, loans);
    sink.ValueRun(K_city, cities);
    sink.ValueRun(K_tradingpost, tradingPosts);
    if (!monarchTable.IsEmpty()) sink.Block(K_monarchtable, monarchTable);
    if (!leaderTable.IsEmpty()) sink.Block(K_leadertable, leaderTable);
    // Armies aboard a fleet are written inside it.
    const auto writtenAlone = [](CUnit& unit) { return unit.IsFleet() || !unit.AsArmy()->carrier; };
    int unitPairs = 0;
    for (const COwningList<CUnit>* units : {&unitsInService, &unitsInDevelopment}) {
        for (CUnit* unit : *units) unitPairs += writtenAlone(*unit) ? 1 : 0;
    }
    sink.Run(unitPairs, [this, writtenAlone](CPairSink& unitSink) {
        for (const COwningList<CUnit>* units : {&unitsInService, &unitsInDevelopment}) {
            for (CUnit* unit : *units) {
                if (writtenAlone(*unit)) unitSink.Block(unit->IsFleet() ? K_navalunit : K_landunit, *unit);
            }
        }
    });
    sink.Pair(K_technology, technology.ToValue());
    WriteDateTable(sink, K_diplomaticdates, diplomaticDates);
    WriteDateTable(sink, K_wardates, warDates);
    sink.Number(K_colonists, colonists);
    sink.Number(K_diplomats, diplomats);
    sink.Number(K_merchants, merchants);
    sink.Number(K_missionaries, missionaries);
    sink.Int(K_dynamism, dynamism);
    sink.Int(K_loansize, loanSize);
}

CUnit* CCountry::FindUnit(TypedId id) const {
    for (const COwningList<CUnit>* units : {&unitsInService, &unitsInDevelopment}) {
        for (CUnit* unit : *units) {
            if (unit->Id() == id) return unit;
        }
    }
    return nullptr;
}

bool CCountry::DeleteUnit(TypedId id) {
    CUnit* unit = FindUnit(id);
    if (!unit) return false;
    DestroyUnit(unit);
    return true;
}

void CCountry::DestroyUnit(CUnit* unit) {
    if (CFleet* fleet = unit->AsFleet()) {
        // The armies aboard go with their fleet.
        const std::vector<CArmy*> carried(fleet->CarriedUnits().begin(), fleet->CarriedUnits().end());
        // Each army leaves the list of the country that owns it, which need not
        // be this one; an army that no list holds is deleted on its own.
        for (CArmy* army : carried) {
            CCountry* owner = army->Owner() ? army->Owner() : this;
            if (!owner->unitsInService.RemoveAndDelete(army) && !owner->unitsInDevelopment.RemoveAndDelete(army)) {
                delete army;
            }
        }
    }
    if (!unitsInService.RemoveAndDelete(unit)) unitsInDevelopment.RemoveAndDelete(unit);
}

bool CCountry::OwnsProvince(int32_t province) const {
    return scenario_ && scenario_->ProvinceOwner(province) == this;
}

namespace {
// Whether the country, owning the province, takes its control back from the
// country that holds it.
bool ControlGoesBack(const CCountry& country, const CProvince* province) {
    if (!province || !province->controller || province->controller == &country) return false;
    const int32_t controller = province->controller->Number();
    return IsPlayingCountry(controller) && !country.diplomacy.Relation(controller).atWar;
}

bool TakesPartInControlPass(const CCountry& country) {
    const int32_t number = country.Number();
    return number < 235 || number > 237;
}

// Gives every country back the control of its owned provinces held by a
// playing country it is not at war with.
void ControlPass(CScenario& scenario) {
    for (CCountry* country : scenario.CountryList()) {
        if (!TakesPartInControlPass(*country)) continue;
        const std::vector<int32_t> owned(country->ownedProvinces.begin(), country->ownedProvinces.end());
        for (int32_t id : owned) {
            CProvince* province = scenario.Province(id);
            if (ControlGoesBack(*country, province)) province->SetController(country);
        }
    }
}
}  // namespace

std::vector<std::pair<int32_t, int32_t>> ControlPassReturns(const CScenario& scenario) {
    std::vector<std::pair<int32_t, int32_t>> returns;
    for (const CCountry* country : scenario.CountryList()) {
        if (!TakesPartInControlPass(*country)) continue;
        for (int32_t id : country->ownedProvinces) {
            if (ControlGoesBack(*country, scenario.Province(id))) returns.emplace_back(country->Number(), id);
        }
    }
    return returns;
}

CCity* CCountry::AddCity(int32_t provinceId) {
    CProvince* province = scenario_ ? scenario_->Province(provinceId) : nullptr;
    if (!province) return nullptr;
    auto* city = new CCity(scenario_, 100);
    city->SetLocation(provinceId);
    city->name = province->cityName;
    cities.Append(city);
    province->SetController(this);
    province->SetOwner(this);
    ControlPass(*scenario_);
    if (scenario_->TradeCentres()) scenario_->TradeCentres()->AssignTradeCentre(provinceId);
    if (province->portSeaZone != 0) scenario_->MarkKnown(province->portSeaZone, Number());
    return city;
}

CTradingPost* CCountry::AddTradingPost(int32_t provinceId) {
    CProvince* province = scenario_ ? scenario_->Province(provinceId) : nullptr;
    if (!province) return nullptr;
    auto* post = new CTradingPost(scenario_);
    post->SetLevel(1.0f);
    province->SetController(this);
    province->SetOwner(this);
    post->SetLocation(provinceId);
    tradingPosts.Append(post);
    ControlPass(*scenario_);
    if (scenario_->TradeCentres()) scenario_->TradeCentres()->AssignTradeCentre(provinceId);
    return post;
}

bool CScenario::RemoveCountry(int number) {
    CCountry* country = Country(number);
    if (number == kRebelsCountry || !country) return false;
    if (CScenarioHeader* header = Header()) header->RemoveNation(number);
    for (CCountry* other : countries_) other->diplomacy.Relation(number).refuseTrade = false;
    const std::vector<int32_t> owned(country->ownedProvinces.begin(), country->ownedProvinces.end());
    for (int32_t id : owned) {
        CProvince* province = Province(id);
        if (!province) continue;
        if (province->owner != country) continue;
        province->SetOwner(nullptr);
        if (province->city) province->city->ClearCapital();
        // A province without owner has no controller, and no centre of trade:
        // the game refuses a file that gives it either.
        province->SetController(nullptr);
        if (CTradeCentreTable* centres = TradeCentres(); centres && province->tradeCentre &&
                                                          centres->IsTradeCentreLocation(id)) {
            centres->Remove(province->tradeCentre);
        }
    }
    const std::vector<int32_t> controlled(country->controlledProvinces.begin(), country->controlledProvinces.end());
    // Control goes back to the owner: the game refuses an owned province without controller.
    for (int32_t id : controlled) {
        CProvince* province = Province(id);
        if (province && province->controller == country) province->SetController(province->owner);
    }
    country->leaderTable.DeleteAll();
    country->monarchTable.DeleteAll();
    // The units in service leave the scenario with the country.
    for (CUnit* unit : country->unitsInService) unit->DropLeaders();
    country->unitsInService.DeleteAll();
    for (CAlliance* alliance : global_.alliances) {
        if (alliance->IsEffectiveMember(number)) {
            while (alliance->participants.Remove(number)) {
            }
        }
    }
    for (auto* node = global_.wars.Head(); node;) {
        auto* next = node->next;
        CWar* war = node->element;
        bool emptied = false;
        for (CAlliance* side : {war->attackers.get(), war->defenders.get()}) {
            if (!side || !side->IsEffectiveMember(number)) continue;
            while (side->participants.Remove(number)) {
            }
            if (side->participants.IsEmpty()) emptied = true;
        }
        if (emptied) {
            global_.wars.RemoveNode(node);
            delete war;
        }
        node = next;
    }
    countries_.Remove(country);
    return true;
}

void CScenario::SettleCapitals() {
    for (CCountry* country : countries_) country->ChooseCapital();
}

void CScenario::DropCountry(int number) {
    CCountry* country = Country(number);
    if (!RemoveCountry(number)) return;
    // No province keeps a pointer to the record that goes now.
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        CProvince* province = Province(id);
        if (!province) continue;
        if (province->owner == country) province->owner = nullptr;
        if (province->controller == country) province->controller = nullptr;
    }
    slots_[number] = nullptr;
    delete country;
}
