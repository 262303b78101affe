#pragma once

#include <QString>
#include <array>

// One engine of the catalogue.
struct SearchEngine
{
    QString Name;       // display name, shown after "Engine : " during a run
    QString SubmitURL;  // complete submit address, as last built
    bool Selected = false;  // takes part in the next run; follows its tick box
};

constexpr int EngineCount = 32;

// Indexed by engine number 1 to 32; entry 0 is unused so numbers read as they are.
using EngineTable = std::array<SearchEngine, EngineCount + 1>;
