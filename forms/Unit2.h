#pragma once

#include <QWidget>

#include "ui_Unit2.h"

// What a window does when it closes; the Country ID window keeps the default.
enum class TCloseAction { caNone, caHide };

// The Country ID window: a read-only list of the two-letter country codes
// with their countries. Made hidden by the main window and only ever hidden
// again, so every showing shows the same window.
class TForm2 : public QWidget, public Ui::TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // Runs for every way the window closes: "OK", the close box, the system
    // menu, the window system's close key.
    void FormClose(QObject *Sender, TCloseAction &Action);

public slots:
    void SpeedButton1Click();

signals:
    // The window is on its way out: "OK", and every close.
    void Closing();

protected:
    void closeEvent(QCloseEvent *event) override;
};
