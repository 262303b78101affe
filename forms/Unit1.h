#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "engines/Catalogue.h"
#include "engines/RunState.h"
#include "engines/SearchEngine.h"
#include "forms/Controls.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/gui/FileDialogs.h"
#include "profile/ProjectTexts.h"
#include "ui_Unit1.h"

class QTimer;

// The main window. Its controls come from the stored layout (Unit1.ui) and are
// reachable under their own names; its handlers are spread over the Unit1*.cpp
// files by what they do. It owns the state that no control holds, and the
// Country ID window and the About box.
class TForm1 : public QMainWindow, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // ---- The window's state beside its controls ----
    EngineTable Engines;
    QString Start_Dir;
    QString Full_Name;
    QString AllDeal_Code;
    QString MSN_Code;
    QString whatUseek_Code;
    QString Project_File;
    RunState Run;
    std::array<uint16_t, EngineCount + 1> CheckBox_Value{};  // positions 1 to 32
    // The hosts the submit addresses are built with (tests point them at a
    // local server).
    HostTable Hosts = EngineHosts();

    // The Country ID window and the About box, made hidden once the window
    // itself is built. They tell the window by their Closing signal.
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;

    // The project's texts by id, through the controls and code variables
    // bound to them once, at construction. Putting a text raises an edit's or
    // memo's change handler only when the text differs; a combo box's none.
    QString TextOf(ProjectText id) const;
    void PutText(ProjectText id, const QString &text);
    // The control bound to the id; nullptr for a category code.
    QWidget *ControlOf(ProjectText id) const;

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
    void Show_Choices(int N);
    void PageControl1Change(QObject *Sender);
    void GroupBox1MouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    // The press handler of all 32 tick boxes (CheckBox1MouseDown to
    // CheckBox32MouseDown); N is the engine of the pressed box.
    void CheckBoxMouseDown(int N, QObject *Sender, Qt::MouseButton Button);
    // The user's toggle of box N, by mouse or keyboard.
    void CheckBoxClick(int N, bool Ticked);
    void AllDeal_CatChange();
    void MSN_CatChange();
    void whatUseek_CatChange();
    void Button1Click();
    void Button2Click();

    // Submit run (Unit1_Run.cpp)
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton5Click();
    void Timer1Timer();
    void WebBrowser1ProgressChange(QObject *Sender, int Progress, int ProgressMax);

    // Project files and the File menu (Unit1_Files.cpp)
    // The project file at FileName: the writer stores the window's profile,
    // ticks, choices and codes; the reader puts them back. Sender is not used.
    void WriteData(QObject *Sender, const QString &FileName);
    void ReadData(QObject *Sender, const QString &FileName);

    // File > Open, Save, Save As and the unsaved-changes mark (Unit1_FileMenu.cpp)
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void CompanyChange();
    void EmailChange();
    void First_NameChange();
    void Last_NameChange();
    void StreetChange();
    void CityChange();
    void StateChange();
    void ZipChange();
    void Country_IDChange();
    void CountryChange();
    void PhoneChange();
    void FaxChange();
    void TitleChange();
    void URLChange();
    void KeyWordsChange();
    void DescriptionChange();

public:
    // The File menu's dialogs, both on project files.
    TFileDialog OpenDialog1{FileDialogRequest::Open, QStringLiteral("Tarnwick Files (*.twk)"), QStringLiteral("twk")};
    TFileDialog SaveDialog1{FileDialogRequest::Save, QStringLiteral("Tarnwick Files (*.twk)"), QStringLiteral("twk")};

public slots:

    // Country ID window, About box, outside links (Unit1_Links.cpp)
    void SpeedButton6Click();
    void About1Click();
    void Image1Click();
    void RxGIFAnimator1Click();
    void Label32Click();
    void Label22Click();
    void RxGIFAnimator2Click();

public:
    // Gives the "Special Offers!" banners their animations, which play only
    // while that page shows. Called once by the constructor.
    void SetUpOffers();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Run once by the constructor: binds each project text to its control
    // or code variable (Unit1.cpp); binds each engine's choice boxes and the
    // panel's, the tick boxes' and the tab bar's events, before FormCreate
    // (Unit1_Panel.cpp); makes the run's parts (Unit1_Run.cpp).
    void BindTexts(const NamedChildren &named);
    void SetUpPanel(const NamedChildren &named);
    void SetUpRun();

    // Enables the window again as a secondary window closes, and gives the
    // focus back to the control that had it when that window opened
    // (Unit1_Links.cpp).
    void EnableAgain();
    QPointer<QWidget> focusBeforeSecondary_;

    struct TextPlace
    {
        QLineEdit *edit = nullptr;
        TMemo *memo = nullptr;
        TComboBox *box = nullptr;
        QString TForm1::*code = nullptr;
    };
    std::array<TextPlace, ProjectTextCount> texts_;

    // The category panel's boxes of each engine that asks for choices, bound
    // by SetUpPanel; engines without choices have no category box.
    struct ChoiceBoxes
    {
        TComboBox *language = nullptr;
        TComboBox *category = nullptr;
        QString categoryCaption;
    };
    std::array<ChoiceBoxes, EngineCount + 1> choices_;
    bool ChoicesFilled(const ChoiceBoxes &boxes) const;

    // The run's parts: the page's view of the run, the browser, the run.
    struct RunParts;
    struct RunPartsDeleter
    {
        void operator()(RunParts *parts) const;
    };
    std::unique_ptr<RunParts, RunPartsDeleter> run_;
};
