#pragma once

#include <QWidget>

#include "ui_Unit3.h"

// The About box: product name, version, icon, and the maker's mail address
// and homepage as links. Made hidden by the main window; "OK" is its way out.
class TForm3 : public QWidget, public Ui::TForm3
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);

public slots:
    void SpeedButton1Click();
    void Label3Click();  // the mail address
    void Label4Click();  // the homepage

signals:
    // The box is on its way out: "OK", and a close by the window system.
    void Closing();

protected:
    // The box shows no close box, but the window system may still close it
    // (its keyboard command): the main window must not stay disabled.
    void closeEvent(QCloseEvent *event) override;
};
