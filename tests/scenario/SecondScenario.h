#pragma once
// A second document on game tables of its own, beside the fixture's: the
// province records live in the tables, so two open scenarios need two sets.
#include <memory>
#include <string>

#include "gamedb/GameData.h"
#include "scenario/Scenario.h"

class SecondScenario {
public:
    explicit SecondScenario(const std::string& gameRoot) {
        game_.Load(gameRoot);
        scenario_ = std::make_unique<CScenario>(game_);
    }
    // Opens the file as the editor's Open command does.
    CScenario& Open(const std::string& path) {
        game_.ReloadCountryDatabase();
        scenario_->ClearScenario();
        scenario_->SetFileName(path);
        scenario_->OpenScenario();
        return *scenario_;
    }
    CScenario& Doc() { return *scenario_; }

private:
    GameData game_;
    std::unique_ptr<CScenario> scenario_;
};
