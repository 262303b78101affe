#include "forms/Unit1.h"

#include "engines/Catalogue.h"

// Rebuilds every engine's name and submit address from what the window holds
// now; the Selected flags stay as they are.
void TForm1::ReadEngine(QObject *)
{
    SubmitValues v;
    for (const ProjectTextRow &row : ProjectTexts)
        v[row.Id] = TextOf(row.Id);
    v.Full_Name = Full_Name;
    v.whatUseek_ItemIndex = whatUseek_Cat->ItemIndex();

    RebuildEngines(Engines, v, Hosts);
}
