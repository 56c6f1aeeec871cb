/*
 * qxclock.h — the one clock of the platform: the tick count (milliseconds, like Windows'
 * GetTickCount) and the calendar time (seconds since 1 January 1970). The console, the service
 * libraries and the network engine all read it, so a test that installs its own source moves
 * every wait and every time stamp of the run together and never sleeps.
 *
 * libqxclock is a shared library on purpose: a source installed by the console is also seen by
 * the service libraries it loads.
 */
#ifndef QXCLOCK_H
#define QXCLOCK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QxClockSource {
    void* context;
    uint32_t (*tickCount)(void* context); /* milliseconds, wraps at 2^32 */
    int64_t (*now)(void* context);        /* seconds since 1 January 1970, UTC */
    /* Called by waits instead of sleeping; a test source advances its ticks here. May be NULL. */
    void (*yield)(void* context);
} QxClockSource;

__attribute__((visibility("default"))) uint32_t QxClock_TickCount(void);
__attribute__((visibility("default"))) int64_t QxClock_Now(void);
/* Gives the processor away for a moment (a real source sleeps about a millisecond). */
__attribute__((visibility("default"))) void QxClock_Yield(void);
/* Installs source (NULL restores the system clock). The source must outlive its use. */
__attribute__((visibility("default"))) void QxClock_Install(const QxClockSource* source);

#ifdef __cplusplus
}
#endif

#endif /* QXCLOCK_H */
