// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace sorvane {

// Asks the desktop to open a web address in the user's browser. Returns at once;
// `onFailure` runs later, on this thread, if the desktop could not do it (no opener
// installed, or the opener said it failed). `context` bounds the request's life: once
// it is destroyed, nothing more is reported.
void openWithDesktop(const QUrl& url, QObject* context, std::function<void()> onFailure);

}  // namespace sorvane
