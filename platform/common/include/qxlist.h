/*
 * qxlist.h — the "window handle" through which a service library fills a list box of the console.
 *
 * Where a library entry is handed a list box (GetMSNet, GetMSUsers, the 0xABBB / 0xABBC registry
 * reads, the 0x1111 member type) it receives a pointer to this struct and adds each entry with
 * addString. The console's window system provides the struct; the library never sees a real
 * window.
 */
#ifndef QXLIST_H
#define QXLIST_H

#ifdef __cplusplus
extern "C" {
#endif

#define QXLIST_MAGIC 0x51584C42u /* "QXLB": guards against a stray pointer passed as a list */

typedef struct QxListWindow {
    unsigned int magic; /* QXLIST_MAGIC */
    void* context;      /* owner's data, passed back to addString */
    /* Adds one entry; answers its index, or a negative value when the list refused it. */
    int (*addString)(void* context, const char* text);
} QxListWindow;

#ifdef __cplusplus
}
#endif

#endif /* QXLIST_H */
