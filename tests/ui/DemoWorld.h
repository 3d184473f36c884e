#pragma once
// The editor's long-lived objects on the build's demo game, made once for the
// desktop tests, and a panel strip with its tab bar and panel host as the main
// window makes them.
#include <QTabBar>
#include <QWidget>
#include <memory>
#include <string>

#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "panels/EditorContext.h"
#include "panels/PanelHost.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"
#include "text/EditorTexts.h"
#include "text/Keywords.h"
#include "text/StringTree.h"
#include "text/TextDatabase.h"

struct DemoWorld {
    DemoWorld() : root(TESSARION_DEMO_GAME), display(root) {
        CScopedErrorHandler quiet(&messages);
        texts.Load(root, 0);
        LoadEditorTexts(editorTexts, root);
        game.Load(root);
        RegisterKeywords();
        scenario = std::make_unique<CScenario>(game);
        scenario->SetTextLookup([this](const std::string& key) { return texts.GetText(key); });
        display.Setup(0);
        display.Init(608, 544, 16, true);
        map = std::make_unique<CMap>(display, game);
        map->InitMap();
        context = std::make_unique<CEditorContext>(CEditorContext{game, *scenario, *map, editorTexts, texts});
    }

    // The template as New opens it: a fresh document with the template's contents.
    void OpenTemplate() {
        CScopedErrorHandler quiet(&messages);
        scenario->ClearScenario();
        scenario->SetFileName(game.GamePath(kScenarioTemplate));
        scenario->OpenScenario();
    }

    std::string root;
    CRecordingErrorHandler messages;
    CTextDatabase texts;
    CStringTree editorTexts;
    GameData game;
    std::unique_ptr<CScenario> scenario;
    CDisplay display;
    std::unique_ptr<CMap> map;
    std::unique_ptr<CEditorContext> context;
};

inline DemoWorld& Demo() {
    static DemoWorld world;
    return world;
}

struct PanelStrip {
    explicit PanelStrip(DemoWorld& world) : tabs(new QTabBar(&strip)) {
        strip.resize(182, 576);
        for (const char* label : {"Alliances", "CoTs", "Countries", "Provinces"}) tabs->addTab(label);
        host = std::make_unique<CPanelHost>(*world.context, &strip, tabs);
        QObject::connect(tabs, &QTabBar::currentChanged, [this](int tab) { host->ShowTab(tab); });
    }

    QWidget strip;
    QTabBar* tabs;
    std::unique_ptr<CPanelHost> host;
};
