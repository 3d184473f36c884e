#pragma once
// The long-lived objects every panel and dialog works on. The shell creates
// them in start-up order and hands this record to the panel host; nothing
// here is owned by the panels.
class GameData;
class CScenario;
class CMap;
class CStringTree;
class CTextDatabase;

struct CEditorContext {
    GameData& game;
    CScenario& scenario;
    CMap& map;
    CStringTree& editorTexts;  // the editor's own T_ captions
    CTextDatabase& texts;      // the game's names of countries, provinces, goods
};
