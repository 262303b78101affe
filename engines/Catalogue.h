#pragma once

#include <QString>
#include <array>

#include "engines/SearchEngine.h"
#include "profile/ProjectTexts.h"

// The catalogue of the 32 engines: display names, hosts, submit-address
// templates and the choices each engine asks for, and the rebuild of every
// engine's address from the user's values.

// One host per engine, indexed by engine number 1 to 32 (entry 0 unused).
using HostTable = std::array<QString, EngineCount + 1>;

// The hosts the program submits to (a setting: fixed for the program's life).
const HostTable &EngineHosts();

// Every engine on one host, e.g. "127.0.0.1:8080" for a local test server.
HostTable SameHostForAll(const QString &host);

// The name shown while the engine's page loads (engine number 1 to 32).
QString DisplayName(int engine);

// True for the engines that go by their domain names: their names are
// settings, and their tick boxes take the caption from here.
bool NameIsSetting(int engine);

// The caption of the engine's tick box: its display name, with one trailing
// blank for the ten engines whose boxes carry one.
QString TickBoxCaption(int engine);

// What an engine asks the user to choose on the "Search Engine" tab: the
// object names of its boxes in the category panel, and the caption over the
// category box.
struct EngineChoices
{
    const char *Language;  // nullptr: no language to pick
    const char *Category;
    const char *CategoryCaption;
};

// The engine's choices; nullptr for an engine that asks for none.
const EngineChoices *ChoicesOf(int engine);

// Every value a submit address can carry, as taken at the moment of the rebuild.
struct SubmitValues
{
    // The project's texts by id: the profile fields (the memos hold CR LF
    // between their lines), the texts of the ten choice boxes whose text is
    // sent, and the three category codes as last stored.
    std::array<QString, ProjectTextCount> Texts;
    // Formed by "Submit".
    QString Full_Name;
    // The item chosen in whatUseek's category box, from 0; -1 for none.
    int whatUseek_ItemIndex = -1;

    QString &operator[](ProjectText id) { return Texts[static_cast<size_t>(id)]; }
    const QString &operator[](ProjectText id) const { return Texts[static_cast<size_t>(id)]; }
};

// Sets Name and SubmitURL of engines 1 to 32 from the values and the hosts;
// Selected is left alone. Every value taken from the user travels
// percent-encoded as UTF-8: all but the unreserved A-Z a-z 0-9 - . _ ~ as %XX.
void RebuildEngines(EngineTable &engines, const SubmitValues &values, const HostTable &hosts = EngineHosts());
