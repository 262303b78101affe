#include "forms/Unit2.h"

#include <QCloseEvent>

#include "forms/Desktop.h"

TForm2::TForm2(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // Fixed size; system menu, close box and minimise, no maximise. A dialog,
    // since only for one does Qt tell the window manager which window it
    // belongs to, and so keep it above the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    CentreOnDesktop(this);
}

void TForm2::SpeedButton1Click()
{
    emit Closing();
    close();
}

void TForm2::FormClose(QObject *Sender, TCloseAction &Action)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Action);
    emit Closing();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    FormClose(this, action);
    if (action == TCloseAction::caNone)
        event->ignore();
    else
        event->accept();
}
