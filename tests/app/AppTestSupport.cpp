#include "AppTestSupport.h"

#include <QDir>

namespace sorvane::test {

namespace {
QString& home() {
    static QString path;
    return path;
}
}  // namespace

QString testData(const QString& name) {
    const QString folder = QStringLiteral(SORVANE_APP_TEST_DATA);
    return name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
}

void setTestHome(const QString& path) { home() = path; }
QString testHome() { return home(); }

void WindowTest::SetUp() { savedDirectory_ = QDir::currentPath(); }

void WindowTest::TearDown() { QDir::setCurrent(savedDirectory_); }

std::unique_ptr<TForm1> WindowTest::makeWindow(const QString& dataFolder) {
    return std::make_unique<TForm1>([this](const QString& message) { errors << message; },
                                    [this] { return nextChoice_; }, dataFolder);
}

}  // namespace sorvane::test
