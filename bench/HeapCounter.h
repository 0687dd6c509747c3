// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace sorvane::bench {

// Heap bytes in use and the highest mark since the last reset, counted by the bench
// program's own global operator new and delete (HeapCounter.cpp replaces them). Linked
// only into benchmark programs.
std::size_t heapInUse();
std::size_t heapPeak();
// Starts a new peak from what is in use now.
void resetHeapPeak();

}  // namespace sorvane::bench
