// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "check/QuizReport.h"

namespace sorvane::check {

// Decodes the whole file with the sound layer's decoder: its length and loudest sample.
SoundFacts decodeSoundFacts(const std::string& path);

}  // namespace sorvane::check
