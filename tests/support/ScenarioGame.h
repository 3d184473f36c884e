#pragma once
// A small but complete game installation for the scenario tests, the
// command-line tests and the scenario fuzz target: every table the editor
// reads at start-up, written so that loading it shows no message.
//
// The world: province 0 is nowhere; 1 to 30 and 51 upward are catholic French
// land in Europe (5 has its port in sea province 41; 7 is sunni and Turkish);
// 31 to 40 are pagan land in America with natives; 41 to 50 are sea; 399 is
// Italian. Country table rows give SWE, DAN, ENG and TUR their policies.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace scenario_game {

inline void WriteFile(const std::filesystem::path& root, const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ProvinceRow(int id) {
    std::string religion = "catholic", culture = "french", area = "France", region = "Western Europe";
    std::string continent = "Europe";
    int terrain = 0, natives = 0, income = 3, manpower = 2, sea = 0;
    if (id == 0) {
        religion = "exotic";
        culture = "none";
        area = region = continent = "-";
        terrain = 8;
        income = manpower = 0;
    } else if (id >= 31 && id <= 40) {
        religion = "exotic";
        culture = "aztek";
        area = "Sonora";
        region = "Central America";
        continent = "America";
        natives = 500;
    } else if (id >= 41 && id <= 50) {
        religion = "exotic";
        culture = "none";
        area = "Sea";
        region = "NorthSeaSea";
        continent = "-";
        terrain = 5;
        income = manpower = 0;
    } else if (id == 399) {
        culture = "italian";
        area = "Italy";
        region = "Southern Europe";
    } else if (id == 7) {
        religion = "sunni";
        culture = "turkish";
    }
    if (id == 5) sea = 41;
    std::string row = std::to_string(id) + ";Province" + std::to_string(id) + ";x;" + religion + ";" + culture +
                      ";0;0;0;0;0;0;" + std::to_string(manpower) + ";" + std::to_string(income) + ";" +
                      std::to_string(terrain) + ";0;0;GRAI;0;0;0;" + std::to_string(natives) +
                      ";1.5;0.5;2;3;0;0;0;0;0;0;0;0;" + std::to_string(sea) + ";";
    for (int picture = 0; picture < 4; ++picture) row += "-1;0;0;";
    row += area + ";" + region + ";" + continent + ";City" + std::to_string(id) + ";0;0;0;\n";
    return row;
}

inline std::string ZeroBytes(size_t count) { return std::string(count, '\0'); }

// Writes the installation below root.
inline void WriteScenarioGame(const std::filesystem::path& root) {
    std::string provinces =
        "id;name;x;religion;culture;a;b;c;d;e;f;manpower;income;terrain;g;mine;goods;h;i;wild;natives;fer;eff;"
        "neg;tol;cx;cy;ax;ay;fx;fy;px;py;sea;l1x;l1y;l1;l2x;l2y;l2;l3x;l3y;l3;l4x;l4y;l4;area;region;continent;"
        "city;k1;k2;k3;\n";
    for (int id = 0; id < 1615; ++id) provinces += ProvinceRow(id);
    WriteFile(root, "db/province.csv", provinces);
    WriteFile(root, "db/country.csv",
              "tag;colour1;colour2;techgroup;r1;r2;r3;r4;p1;p2;p3;p4;p5;p6;p7;p8;last;\n"
              "SWE;Yellow;Blue;latin;SWE;SWE;SWE;SWE;5;5;5;5;5;5;5;5;0;\n"
              "DAN;Red;Red;latin;DAN;DAN;DAN;DAN;1;2;3;4;5;6;7;8;0;\n"
              "ENG;Red;White;latin;ENG;ENG;ENG;ENG;10;10;10;10;10;10;10;12;0;\n"
              "TUR;Green;Green;muslim;TUR;TUR;TUR;TUR;5;5;5;5;5;5;5;5;0;\n"
              "END;;;;\n");
    WriteFile(root, "db/religion.csv", "name;a;b;c;d;e;f;g;h;i;\ncatholic;1;1;1;1;1;1;1;1;1;\nEND;\n");
    WriteFile(root, "db/tax_stab.csv", "stability;tax\n0;0\n");
    WriteFile(root, "map/terrain types.csv",
              "id;name;cost\n0;Plains;1.0\n1;Forest;1.25\n2;Mountains;2\n3;Desert;0.5\n4;Marsh;1.5\n5;Sea;0\n"
              "6;Inland water;0\n7;Unused;0\n8;Unselectable;0\n9;Invalid;0\n");
    WriteFile(root, "map/adjacent.tbl", ZeroBytes(1616 * 4));
    WriteFile(root, "map/boundbox.tbl", ZeroBytes(1615 * 16));
    std::string texts = "key;english;l1;l2;l3;l4;l5;l6;l7;l8;l9;x\n";
    for (const char* entry : {"SWE;Sweden", "DAN;Denmark", "ENG;England", "FRA;France", "SPA;Spain", "POR;Portugal",
                              "TUR;Ottomans", "HOL;Holland", "HAB;Austria", "PAP;Papacy", "VEN;Venice"}) {
        texts += std::string(entry) + ";;;;;;;;;;\n";
    }
    texts += "#EOF;\n";
    WriteFile(root, "config/text.csv", texts);
    WriteFile(root, "config/editor.csv", "T_OK;OK\nT_CANCEL;Cancel\n#EOF;\n");
}

}  // namespace scenario_game
