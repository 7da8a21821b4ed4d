/* Preloaded into a program under test: every network socket it opens (IPv4 or IPv6) is
   written as one line to the file named by TORVEX_SOCKET_LOG. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>

int socket(int domain, int type, int protocol) {
    static int (*real)(int, int, int);
    if (!real) real = (int (*)(int, int, int))dlsym(RTLD_NEXT, "socket");
    if (domain == AF_INET || domain == AF_INET6) {
        const char* path = getenv("TORVEX_SOCKET_LOG");
        FILE* f = path ? fopen(path, "a") : NULL;
        if (f) {
            fprintf(f, "socket %s\n", domain == AF_INET ? "inet" : "inet6");
            fclose(f);
        }
    }
    return real(domain, type, protocol);
}
