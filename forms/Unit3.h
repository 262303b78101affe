#pragma once

#include <QWidget>

#include "ui_Unit3.h"

// The About box: product name, version, icon, and the maker's mail address
// and homepage as links. Created hidden at start-up; "OK" is its way out.
class TForm3 : public QWidget, public Ui::TForm3
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

public slots:
    void SpeedButton1Click();
    void Label3Click();  // the mail address
    void Label4Click();  // the homepage

protected:
    // The box shows no close box, but the window system may still close it
    // (its keyboard command): the main window must not stay disabled.
    void closeEvent(QCloseEvent *event) override;
};

extern TForm3 *Form3;
