// SPDX-FileCopyrightText: 2027 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop-api.h>
#include <pulse/operation.h>
#include <pulse/rtclock.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

namespace sorvane {

// Every libpulse function the sound layer calls, without its "pa_" prefix.
#define SORVANE_PULSE_FUNCTIONS(X)     \
    X(context_connect)                 \
    X(context_disconnect)              \
    X(context_get_source_info_by_name) \
    X(context_get_state)               \
    X(context_new)                     \
    X(context_set_state_callback)      \
    X(context_unref)                   \
    X(gettimeofday)                    \
    X(mainloop_api_once)               \
    X(operation_cancel)                \
    X(operation_unref)                 \
    X(rtclock_now)                     \
    X(sample_spec_valid)               \
    X(stream_connect_playback)         \
    X(stream_connect_record)           \
    X(stream_disconnect)               \
    X(stream_drain)                    \
    X(stream_drop)                     \
    X(stream_get_state)                \
    X(stream_get_timing_info)          \
    X(stream_new)                      \
    X(stream_peek)                     \
    X(stream_readable_size)            \
    X(stream_set_read_callback)        \
    X(stream_set_state_callback)       \
    X(stream_set_write_callback)       \
    X(stream_unref)                    \
    X(stream_update_timing_info)       \
    X(stream_write)                    \
    X(threaded_mainloop_free)          \
    X(threaded_mainloop_get_api)       \
    X(threaded_mainloop_lock)          \
    X(threaded_mainloop_new)           \
    X(threaded_mainloop_set_name)      \
    X(threaded_mainloop_signal)        \
    X(threaded_mainloop_start)         \
    X(threaded_mainloop_stop)          \
    X(threaded_mainloop_unlock)        \
    X(threaded_mainloop_wait)          \
    X(timeval_add)                     \
    X(timeval_age)                     \
    X(usec_to_bytes)

// libpulse, opened with the first sound or recording rather than linked in: linked, it
// and the three libraries it brings (libpulsecommon, libasyncns, libX11-xcb) are loaded
// and relocated at every start, before the window can show, though a learner may open
// the program only to read the help.
struct PulseLibrary {
#define SORVANE_PULSE_POINTER(name) decltype(&::pa_##name) name = nullptr;
    SORVANE_PULSE_FUNCTIONS(SORVANE_PULSE_POINTER)
#undef SORVANE_PULSE_POINTER
};

// The library, opened on the first call. Without it there is no audio thread to run,
// as when one cannot be started: the program says why on stderr and aborts.
const PulseLibrary& pulse();

}  // namespace sorvane
