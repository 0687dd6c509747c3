#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "app/TForm1.h"

namespace sorvane::test {

// A file of tests/app/data.
QString testData(const QString& name);
void setTestHome(const QString& path);
QString testHome();

// Builds windows the way the program does, but with errors recorded instead of shown,
// a scripted file chooser, and tests/app/data as the data folder. Puts the current
// directory back after each test, since OPEN moves it.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TForm1> makeWindow(const QString& dataFolder = testData({}));
    // The next OPEN picks this path (nothing: cancels).
    void choose(std::optional<QString> path) { nextChoice_ = std::move(path); }

    QStringList errors;

private:
    QString savedDirectory_;
    std::optional<QString> nextChoice_;
};

}  // namespace sorvane::test
