#include "forms/Artwork.h"

#include <QImageReader>
#include <QPixmap>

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
    // Of two images of one size the icon shows the one added last: the file
    // holds the 256-colour image after the 16-colour one of the same size.
    QIcon icon;
    QImageReader reader(IconFile);
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i)
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    return icon;
}
