#pragma once

// The three windows as start-up builds them: the main window shown centred,
// the Country ID window and the About box created hidden. Outside links are
// recorded instead of reaching the desktop.

#include <QPointer>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/Desktop.h"
#include "forms/Unit1.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/Shell.h"

struct ShellCall
{
    QWidget *Parent;
    QString Address;
};

class AllWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetShellHandler([this](QWidget *parent, const QString &address) { opened.push_back({parent, address}); });
        SetErrorBoxHandler([this](const QString &text) { errors.push_back(text); });
        form1 = std::make_unique<TForm1>();
        form2 = form1->Form2.get();
        form3 = form1->Form3.get();
        CentreOnDesktop(form1.get());
        form1->show();
    }

    void TearDown() override
    {
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        form1.reset();
        SetShellHandler({});
        SetErrorBoxHandler({});
    }

    std::unique_ptr<TForm1> form1;
    TForm2 *form2 = nullptr;  // the main window's own
    TForm3 *form3 = nullptr;
    std::vector<ShellCall> opened;
    std::vector<QString> errors;
};
