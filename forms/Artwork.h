#pragma once

#include <QIcon>
#include <QString>

// The pictures built into the program (assets/assets.qrc).
namespace Artwork {
// The program's icon: a globe circled by two golden arrows, held out on an
// open hand. Three images: 32 x 32 in 16 colours, 16 x 16 in 16 colours and
// 32 x 32 in 256 colours, in that order.
inline const QString IconFile = QStringLiteral(":/tarnwick.ico");
inline const QString OfferBanner = QStringLiteral(":/offer_banner.gif");          // banner 1
inline const QString AffiliateBanner = QStringLiteral(":/affiliate_banner.gif");  // banner 2
inline const QString ContestBanner = QStringLiteral(":/contest_banner.gif");      // "Submit Now!"

// Makes the pictures reachable. The resources live in a static library, whose
// registration the linker would otherwise drop; calling this keeps it.
void Init();

// The program's icon with all three images of IconFile; at 32 x 32 it shows
// the one in 256 colours.
QIcon ProgramIcon();
}  // namespace Artwork
