/* Preloaded into the real program by the kill tests: it counts the moments saved state is
 * committed (an SQLite journal or super-journal unlinked, a file renamed onto UserDefault.xml)
 * and SIGKILLs the process at one of them.
 *
 *   BRIGHTMOOR_KILL_ARM    counting starts once a file of this name is opened for writing
 *                          (a script's "screenshot NAME" step); unset: from the start
 *   BRIGHTMOOR_KILL_AT     the commit number (1 is the first counted) to kill at; unset or 0: none
 *   BRIGHTMOOR_KILL_WHEN   "before" (the commit never happens) or "after" (it has happened)
 *   BRIGHTMOOR_COMMIT_LOG  each counted commit appends "N kind path" to this file
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int sArmed = -1;
static long sCount = 0;

static int endsWith(const char* text, const char* tail)
{
    size_t n = strlen(text), m = strlen(tail);
    return n >= m && strcmp(text + n - m, tail) == 0;
}

static const char* baseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static int armed(void)
{
    if (sArmed < 0) {
        const char* arm = getenv("BRIGHTMOOR_KILL_ARM");
        sArmed = arm && *arm ? 0 : 1;
    }
    return sArmed;
}

/* A journal, a super-journal ("-mj" and eight hex digits) or the settings file. */
static const char* commitKind(const char* path, int renaming)
{
    if (!path)
        return NULL;
    if (renaming)
        return strcmp(baseName(path), "UserDefault.xml") == 0 ? "settings" : NULL;
    if (endsWith(path, "-journal"))
        return "journal";
    const char* mj = strstr(baseName(path), "-mj");
    if (mj && strlen(mj) == 11)
        return "super-journal";
    return NULL;
}

static void note(long number, const char* kind, const char* path)
{
    const char* log = getenv("BRIGHTMOOR_COMMIT_LOG");
    if (!log || !*log)
        return;
    int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    int fd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[4200];
    int length = snprintf(line, sizeof line, "%ld %s %s\n", number, kind, path);
    if (length > 0 && (size_t)length < sizeof line && write(fd, line, (size_t)length) < 0) {
        /* the log is only a help for reading a failure */
    }
    close(fd);
}

/* Before the commit: kills when it is the one aimed at "before"; returns its number, 0 when
 * it is not counted. */
static long before(const char* path, int renaming)
{
    const char* kind = commitKind(path, renaming);
    if (!kind || !armed())
        return 0;
    long number = ++sCount;
    note(number, kind, path);
    const char* at = getenv("BRIGHTMOOR_KILL_AT");
    const char* when = getenv("BRIGHTMOOR_KILL_WHEN");
    if (at && atol(at) == number && (!when || strcmp(when, "after") != 0))
        raise(SIGKILL);
    return number;
}

static void after(long number)
{
    const char* at = getenv("BRIGHTMOOR_KILL_AT");
    const char* when = getenv("BRIGHTMOOR_KILL_WHEN");
    if (number > 0 && at && atol(at) == number && when && strcmp(when, "after") == 0)
        raise(SIGKILL);
}

static void watchOpen(const char* path, int flags)
{
    if (sArmed == 0 && path && (flags & (O_WRONLY | O_RDWR))
        && strcmp(baseName(path), getenv("BRIGHTMOOR_KILL_ARM")) == 0)
        sArmed = 1;
}

int unlink(const char* path)
{
    static int (*real)(const char*);
    if (!real)
        real = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    long number = before(path, 0);
    int result = real(path);
    after(number);
    return result;
}

int unlinkat(int dirfd, const char* path, int flags)
{
    static int (*real)(int, const char*, int);
    if (!real)
        real = (int (*)(int, const char*, int))dlsym(RTLD_NEXT, "unlinkat");
    long number = before(path, 0);
    int result = real(dirfd, path, flags);
    after(number);
    return result;
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    long number = before(to, 1);
    int result = real(from, to);
    after(number);
    return result;
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static int (*real)(int, const char*, int, const char*);
    if (!real)
        real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    long number = before(to, 1);
    int result = real(fromDir, from, toDir, to);
    after(number);
    return result;
}

/* The arming file is written through stdio (the screenshot's PNG). */
FILE* fopen(const char* path, const char* mode)
{
    static FILE* (*real)(const char*, const char*);
    if (!real)
        real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    armed();
    if (mode && (strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+')))
        watchOpen(path, O_WRONLY);
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static FILE* (*real)(const char*, const char*);
    if (!real)
        real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
    armed();
    if (mode && (strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+')))
        watchOpen(path, O_WRONLY);
    return real(path, mode);
}
