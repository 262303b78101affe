#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>

#include "engines/RunState.h"
#include "engines/SearchEngine.h"
#include "ui_Unit1.h"

class QTimer;

// The main window. Its controls come from the stored layout (Unit1.ui) and are
// reachable under their own names; its handlers are spread over the Unit1*.cpp
// files by what they do.
class TForm1 : public QMainWindow, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

public slots:
    // Start-up and the File menu's New and Exit (Unit1.cpp)
    void FormCreate(QObject *Sender);
    void New1Click();
    void Exit1Click();

public:
    // The tick box of engine n (1 to 32).
    QCheckBox *EngineBox(int n) const;
    QTimer *Timer1 = nullptr;

public slots:

    // Engine catalogue (Unit1_Engines.cpp)
    void ReadEngine(QObject *Sender);

    // Category panel, ticking, Select All / Unselect All, category codes (Unit1_Panel.cpp)
    void Hide_All(QObject *Sender);

    // Submit run (Unit1_Run.cpp)

    // Project files and the File menu (Unit1_Files.cpp)

    // Country ID window, About box, outside links (Unit1_Links.cpp)
};

// Module state shared by every part of the main window.
extern TForm1 *Form1;
extern EngineTable Engines;
extern QString Start_Dir;
extern QString Full_Name;
extern QString AllDeal_Code;
extern QString MSN_Code;
extern QString whatUseek_Code;
extern QString Project_File;
extern RunState Run;
extern std::array<uint16_t, 33> CheckBox_Value;  // positions 1 to 32
