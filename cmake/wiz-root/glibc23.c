/* What glibc 2.3 left to each program in its libc_nonshared.a and today's
 * headers expect from the C library itself: atexit, and stat, fstat and lstat,
 * which became functions of the library only in 2.33. Before that they called
 * __xstat, __fxstat and __lxstat with the version of struct stat the program
 * was built with. */
#include <stddef.h>
#include <stdlib.h>
#include <sys/stat.h>

/* _STAT_VER_LINUX: the struct stat below, as glibc 2.3 declares it for ARM
 * Linux. The old ABI aligns 64-bit members to 4 bytes, which leaves this
 * layout as it is under either ABI. */
#define STAT_VERSION 3
_Static_assert(sizeof(struct stat) == 88, "struct stat of glibc 2.3");
_Static_assert(offsetof(struct stat, st_mode) == 16, "struct stat of glibc 2.3");
_Static_assert(offsetof(struct stat, st_size) == 44, "struct stat of glibc 2.3");
_Static_assert(offsetof(struct stat, st_mtime) == 64, "struct stat of glibc 2.3");

extern int __xstat(int version, const char* path, struct stat* st);
extern int __fxstat(int version, int fd, struct stat* st);
extern int __lxstat(int version, const char* path, struct stat* st);
extern int __cxa_atexit(void (*function)(void*), void* argument, void* dso_handle);
extern void* __dso_handle;

int stat(const char* path, struct stat* st)
{
    return __xstat(STAT_VERSION, path, st);
}

int fstat(int fd, struct stat* st)
{
    return __fxstat(STAT_VERSION, fd, st);
}

int lstat(const char* path, struct stat* st)
{
    return __lxstat(STAT_VERSION, path, st);
}

int atexit(void (*function)(void))
{
    return __cxa_atexit((void (*)(void*))function, NULL, __dso_handle);
}
