// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/WebOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace sorvane {

void openWithDesktop(const QUrl& url, QObject* context, std::function<void()> onFailure) {
    // xdg-open reports through its exit status whether a browser took the address;
    // Qt's own opener starts it detached and so cannot tell. It runs without a shell,
    // with the address as its only argument.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        if (!QDesktopServices::openUrl(url) && onFailure) onFailure();
        return;
    }
    auto* process = new QProcess(context);
    process->setProgram(xdgOpen);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto reported = std::make_shared<bool>(false);
    const auto fail = [onFailure, reported] {
        if (*reported) return;
        *reported = true;
        if (onFailure) onFailure();
    };
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, fail](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             fail();
                             process->deleteLater();
                         }
                     });
    QObject::connect(process, &QProcess::finished, context,
                     [process, fail](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0) fail();
                         process->deleteLater();
                     });
    process->start();
}

}  // namespace sorvane
