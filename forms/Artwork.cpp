#include "forms/Artwork.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitAssets()
{
    Q_INIT_RESOURCE(assets);
}

void Artwork::Init()
{
    InitAssets();
}

QIcon Artwork::ProgramIcon()
{
    Init();
    QIcon icon;
    icon.addFile(Icon32, QSize(32, 32));
    icon.addFile(Icon16, QSize(16, 16));
    return icon;
}
