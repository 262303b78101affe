#pragma once

// The main window as start-up leaves it, shown, with the error box recorded
// instead of shown.

#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/Unit1.h"
#include "platform/gui/ErrorBox.h"

class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetErrorBoxHandler([this](const QString &text) { errors.push_back(text); });
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        form.reset();
        SetErrorBoxHandler({});
    }

    std::unique_ptr<TForm1> form;
    std::vector<QString> errors;
};
