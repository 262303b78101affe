#pragma once

#include <QIcon>
#include <QString>

// The pictures built into the program (assets/assets.qrc).
namespace Artwork {
inline const QString Icon32 = QStringLiteral(":/tarnwick32.png");
inline const QString Icon16 = QStringLiteral(":/tarnwick16.png");
inline const QString OfferBanner = QStringLiteral(":/offer_banner.gif");          // banner 1
inline const QString AffiliateBanner = QStringLiteral(":/affiliate_banner.gif");  // banner 2
inline const QString ContestBanner = QStringLiteral(":/contest_banner.gif");      // "Submit Now!"

// Makes the pictures reachable. The resources live in a static library, whose
// registration the linker would otherwise drop; calling this keeps it.
void Init();

// The program's icon: a globe circled by two golden arrows, held out on an
// open hand; 32 and 16 pixels.
QIcon ProgramIcon();
}  // namespace Artwork
