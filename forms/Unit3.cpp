#include "forms/Unit3.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>

#include "forms/Artwork.h"
#include "forms/Desktop.h"
#include "forms/Links.h"
#include "platform/gui/Shell.h"

TForm3::TForm3(QWidget *parent) : QWidget(parent)
{
    Artwork::Init();
    setupUi(this);
    // Title bar only: no system menu, no close box, no minimise. A dialog, to
    // stay above the main window (see TForm2).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    CentreOnDesktop(this);

    // The product name stands out of the face: a sharp shadow 2 pixels up and
    // to the right, in the colour of a button's highlight.
    auto *shadow = new QGraphicsDropShadowEffect(RxLabel1);
    shadow->setOffset(2, -2);
    shadow->setBlurRadius(0);
    shadow->setColor(palette().color(QPalette::Light));
    RxLabel1->setGraphicsEffect(shadow);

    Image1->setPixmap(Artwork::ProgramIcon().pixmap(32, 32));
    Label3->setText(QString::fromLatin1(Mail_Address));
    Label4->setText(QString::fromLatin1(Homepage_URL) + QLatin1Char(' '));
}

void TForm3::SpeedButton1Click()
{
    emit Closing();
    close();
}

void TForm3::Label3Click()
{
    ShellOpen(this, QStringLiteral("mailto:") + QString::fromLatin1(Mail_Address));
}

void TForm3::Label4Click()
{
    ShellOpen(this, QString::fromLatin1(Homepage_URL));
}

void TForm3::closeEvent(QCloseEvent *event)
{
    emit Closing();
    event->accept();
}
